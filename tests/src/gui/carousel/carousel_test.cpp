/*
 * Tests the carousel's recycling of views: which elements get one, how views move from one end to
 * the other during a drag, and how the window follows changes to its data. Each test makes a
 * scroller, then a carousel on it, then hands over data by Init or Bind; MakeCarousel uses the
 * scroller and card size left by MakeScroller, so that order matters. Alignment and its callback
 * come at the end of a frame, hence the Frame calls before positions are checked. CreatedCount and
 * the sets of view objects show whether views were reused or made anew.
 */
#include <algorithm>
#include <cmath>

#include "carousel_fixture.h"
#include "gui/carousel/carousel_chat_scroller.h"
#include "gui/carousel/chat_carousel.h"

namespace carouseltest {
namespace {

using math::Vector2;

// ---------------------------------------------------------------- building the views

struct BuildCase {
  const char* name;
  bool looped;
  int count;
  float view_height;  // cards are 100 high
  // Rows wanted beyond those that fill the view.
  int extras;
  std::optional<int> initial;
  std::vector<int> live;  // the indices shown, in display order
  // Views that were made but have no element to show.
  std::size_t hidden;
};

// GoogleTest finds this by the type's namespace and prints the case name instead of raw bytes.
void PrintTo(const BuildCase& c, std::ostream* os) {
  *os << c.name;
}

class CarouselBuild : public CarouselTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(CarouselBuild, MakesTheViewsItNeedsInDisplayOrder) {
  const BuildCase& c = GetParam();
  Layout layout;
  layout.view = {400, c.view_height};
  layout.looped = c.looped;
  MakeScroller<CarouselVerticalScroller>(layout);
  auto carousel = MakeCarousel(c.extras);
  auto data = Range(c.count);
  carousel->Init(&data, false, nullptr, c.initial);
  EXPECT_EQ(carousel->LiveIndices(), c.live);
  EXPECT_EQ(carousel->ExtraItemCount(), c.hidden);
  // Shown and hidden views account for all that were created, so building makes none to throw
  // away.
  EXPECT_EQ(factory_->CreatedCount(), static_cast<int>(c.live.size() + c.hidden));
  std::vector<std::string> labels, expected;
  for (const Card* card : Cards(*carousel)) labels.push_back(card->Label());
  for (int i : c.live) expected.push_back("Item " + std::to_string(i));
  EXPECT_EQ(labels, expected);
  // The content's children stand in the same order.
  std::vector<std::string> order;
  // Layout places children by their order under the content, so that order must match the
  // carousel's own. Hidden extras are inactive and are passed over.
  for (engine::SceneObject* child : scroller_->Content()->Owner().Children())
    if (child->ActiveSelf())
      order.push_back(child->FindChild("Label")->GetComponent<ui::Text>()->GetText());
  EXPECT_EQ(order, expected);
}

// A 400-high view holds four cards, and two extras make six: indices 0 to 5. Starting at 8 of 10
// leaves two elements ahead, too few to fill that view, so four more are taken from before it, 4
// to 7. In a 100-high view 8 and 9 already suffice, and the third view stays hidden. A loop of
// three elements shows three views however tall the view is.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarouselBuild,
    ::testing::Values(
        BuildCase{"DataShorterThanTheView", false, 2, 400, 2, std::nullopt, {0, 1}, 0},
        BuildCase{"FromTheStart", false, 10, 400, 2, std::nullopt, {0, 1, 2, 3, 4, 5}, 0},
        BuildCase{"FromEightOfTenGoesBackAtTheHead", false, 10, 400, 2, 8, {4, 5, 6, 7, 8, 9}, 0},
        BuildCase{"NearTheEndOfASmallViewHidesAnExtra", false, 10, 100, 2, 8, {8, 9}, 1},
        BuildCase{"LoopedFillsOutwardsAroundZero", true, 5, 300, 1, std::nullopt, {4, 0, 1, 2}, 0},
        BuildCase{
            "LoopedFillsOutwardsAroundTheInitialIndex", true, 20, 250, 2, 7, {5, 6, 7, 8, 9}, 0},
        BuildCase{"WithoutExtrasThereIsStillOneRowToSpare",
                  true,
                  5,
                  300,
                  0,
                  std::nullopt,
                  {4, 0, 1, 2},
                  0},
        BuildCase{"LoopedNeverShowsAnElementTwice", true, 3, 800, 4, std::nullopt, {2, 0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class CarouselUse : public CarouselTest {
 protected:
  // Keeps the data in a member because the carousel works on the caller's vector by address. The
  // callback counts completed alignments in aligned_.
  Carousel<int>& Build(Layout layout, int count, int extras, std::optional<int> initial = {}) {
    MakeScroller<CarouselVerticalScroller>(layout);
    carousel_ = MakeCarousel(extras);
    data_ = Range(count);
    carousel_->Init(
        &data_, false, [this] { ++aligned_; }, initial);
    return *carousel_;
  }
  // The screen height of a card's centre, for element `index`.
  float CentreY(int index) {
    // NAN makes any EXPECT_NEAR fail, so an element without a live view cannot pass a position
    // check by accident.
    auto centre = ScreenCentreOf(*carousel_, index);
    return centre ? centre->y : NAN;
  }

  // Declared before carousel_, so it is destroyed after the carousel that points to it.
  std::vector<int> data_;
  std::unique_ptr<Carousel<int>> carousel_;
  int aligned_ = 0;
};

TEST_F(CarouselUse, DataShorterThanTheViewNeverSwaps) {
  auto& carousel = Build({}, 2, 2);
  EXPECT_EQ(carousel.SwapForward(), std::nullopt);
  EXPECT_EQ(carousel.SwapBackward(), std::nullopt);
  // The elastic scroller lets the content be pulled away, then brings it back to 0 within the
  // second.
  Drag(ViewCentre(), {0, 150}, 5);
  Seconds(1);
  EXPECT_EQ(carousel.LiveIndices(), (std::vector<int>{0, 1}));
  EXPECT_NEAR(ContentPosition().y, 0, 0.01f);
}

TEST_F(CarouselUse, AnInitialIndexIsAlignedAtTheTopThenTheSpringKeepsTheEndInView) {
  Build({}, 10, 2, 8);
  EXPECT_EQ(aligned_, 0) << "at the end of the frame";
  Frame();
  EXPECT_EQ(aligned_, 1);
  Seconds(1);
  // Half the 400-high view. Card 9 resting on the bottom has its centre 50 above the edge; card 6
  // is three cards higher, at 350.
  const float view_bottom = ViewCentre().y - 200;
  EXPECT_NEAR(CentreY(9), view_bottom + 50, 0.05f) << "the last card rests on the bottom";
  EXPECT_NEAR(CentreY(6), view_bottom + 350, 0.05f);
}

TEST_F(CarouselUse, ALoopedCarouselCentresItsInitialElement) {
  Layout layout;
  layout.looped = true;
  layout.view = {400, 250};
  Build(layout, 20, 1, 7);
  Frame();
  EXPECT_EQ(aligned_, 1);
  EXPECT_NEAR(CentreY(7), ViewCentre().y, 0.05f);
  Seconds(1);
  EXPECT_NEAR(CentreY(7), ViewCentre().y, 0.05f) << "and it stays there";
}

TEST_F(CarouselUse, ScrollingALoopedListWrapsAroundEndlessly) {
  Layout layout;
  layout.looped = true;
  layout.view = {400, 250};
  auto& carousel = Build(layout, 5, 0);
  ASSERT_EQ(carousel.LiveIndices(), (std::vector<int>{4, 0, 1, 2}));
  Frame();
  const auto views = ViewObjects(carousel);
  std::vector<int> appended;
  // Runs on each swap. Going forward, the last live index is the element that has just been given
  // a view.
  carousel.swapUpdate = [&] { appended.push_back(carousel.LiveIndices().back()); };
  const float start = CentreY(0);
  // Five cards forward, slowly: the list comes round to where it began.
  Press(ViewCentre());
  MoveBy({0, 10});  // the drag begins here
  // The move that begins the drag does not shift the content, so these 500 units are exactly five
  // cards of 100. The window ended at 2, so the swaps bring in 3, 4, 0, 1 and 2.
  for (int i = 0; i < 50; ++i) MoveBy({0, 10});
  EXPECT_EQ(appended, (std::vector<int>{3, 4, 0, 1, 2}));
  EXPECT_NEAR(CentreY(0), start, 0.05f) << "element 0 is back where it was, five cards on";
  EXPECT_EQ(ViewObjects(carousel), views);
  // And back the other way, past the start.
  appended.clear();
  // 700 units back is two cards beyond the starting point, so the loop is crossed in this
  // direction as well.
  for (int i = 0; i < 70; ++i) MoveBy({0, -10});
  Release();
  EXPECT_EQ(carousel.LiveIndices().size(), 4u);
  EXPECT_EQ(ViewObjects(carousel), views);
  EXPECT_EQ(factory_->CreatedCount(), 4);
}

TEST_F(CarouselUse, RecyclingReusesTheSameViewsAndLeavesNoStateBehind) {
  // Cards hold a pointer to marked_ and read it when they show an element.
  marked_ = 3;
  auto& carousel = Build({}, 100, 2);
  Frame();
  const auto views = ViewObjects(carousel);
  ASSERT_EQ(views.size(), 6u);
  auto check = [&](const char* when) {
    for (const Card* card : Cards(carousel)) {
      const int index = card->Data();
      EXPECT_EQ(card->Label(), "Item " + std::to_string(index)) << when;
      // Show only ever switches the badge on. A view that once showed 3 would carry the badge to
      // its next element if Hide did not clear it.
      EXPECT_EQ(card->Badge(), index == marked_) << when << ": the view of " << index;
      // An element on show has been shown but not yet hidden, so shows may lead hides by one at
      // most.
      EXPECT_GE(card->hides, card->shows - 1) << "cleared before each new element";
    }
    EXPECT_EQ(ViewObjects(carousel), views) << when;
  };
  Press(ViewCentre());
  MoveBy({0, 10});
  for (int i = 0; i < 150; ++i) MoveBy({0, 20});  // 3000 units: thirty cards on
  Release();
  check("after scrolling forward");
  // Thirty cards on, the first live index may lag a little because of the extras kept at the head.
  EXPECT_GE(carousel.GetFirstIndex().value_or(0), 25);
  Press(ViewCentre());
  MoveBy({0, -10});
  // 3200 units back overshoots the 3000 gone forward, so the list is pulled past its start and
  // needs the following second to spring back.
  for (int i = 0; i < 160; ++i) MoveBy({0, -20});
  Release();
  Seconds(1);
  check("after scrolling back to the start");
  EXPECT_EQ(carousel.GetFirstIndex(), 0);
  EXPECT_EQ(factory_->CreatedCount(), 6);
}

// A drag along each kind of scroller, forward then back: the card under the finger follows it.
struct FollowCase {
  const char* name;
  bool horizontal;
  // Up for a vertical list and left for a horizontal one; both go forward through the data.
  Vector2 step;  // one move of the finger
};

void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << c.name;
}

class FingerFollow : public CarouselTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FingerFollow, TheCardUnderTheFingerFollowsItAcrossSwaps) {
  const FollowCase& c = GetParam();
  Layout layout;
  if (c.horizontal) {
    // Turned on its side so that a card measures 100 along the scroll direction in both cases.
    layout.card = {100, 300};
    MakeScroller<CarouselHorizontalScroller>(layout);
  } else {
    MakeScroller<CarouselVerticalScroller>(layout);
  }
  auto carousel = MakeCarousel(2);
  auto data = Range(100);
  carousel->Init(&data, false, nullptr, std::nullopt);
  Frames(2);
  int swaps = 0;
  carousel->swapUpdate = [&] { ++swaps; };
  auto centre = [&](int index) {
    auto at = ScreenCentreOf(*carousel, index);
    return at ? *at : Vector2{NAN, NAN};
  };
  // On card 2, the third from the start.
  Press(centre(2));
  // Starts the drag outside the measured loop, since this move need not carry the content along.
  MoveBy(c.step);
  for (float direction : {1.0f, -1.0f}) {
    for (int i = 0; i < 25; ++i) {
      // Compared move by move, not just at the end: a swap shifts the content to make up for the
      // card it takes away, and an error there would show as a jump in that one frame. Card 2
      // spans 200 to 300 from the start, so after 250 units it is still partly in view.
      const Vector2 finger = pointer_, card = centre(2);
      MoveBy(c.step * direction);
      const Vector2 moved = centre(2) - card, expected = pointer_ - finger;
      EXPECT_NEAR(moved.x, expected.x, 0.01f) << "move " << i;
      EXPECT_NEAR(moved.y, expected.y, 0.01f) << "move " << i;
    }
  }
  Release();
  EXPECT_GE(swaps, 2) << "cards moved across both ways during the drag";
  // Equal distances forward and back bring the window to its starting elements.
  EXPECT_EQ(carousel->GetFirstIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FingerFollow,
                         ::testing::Values(FollowCase{"Vertical", false, {0, 10}},
                                           FollowCase{"Horizontal", true, {-10, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarouselUse, AGridOfThreePerRowSwapsThreeAtATime) {
  Layout layout;
  layout.view = {400, 300};
  layout.card = {100, 100};
  layout.grid_columns = 3;
  auto& carousel = Build(layout, 30, 1);
  EXPECT_EQ(carousel.RowMultiplier(), 3);
  // Three rows fill the 300-high view and extras count rows, so one more gives four rows of three.
  ASSERT_EQ(carousel.LiveIndices(), Range(12));
  Frame();
  Press(ViewCentre());
  MoveBy({0, 10});
  // 110 units pass one row of 100, so a whole row moves across: 0 to 2 leave and 12 to 14 come in.
  for (int i = 0; i < 11; ++i) MoveBy({0, 10});
  Release();
  std::vector<int> expected;
  for (int i = 3; i < 15; ++i) expected.push_back(i);
  EXPECT_EQ(carousel.LiveIndices(), expected);
  EXPECT_EQ(factory_->CreatedCount(), 12);
}

TEST_F(CarouselUse, ScrollToAnElementWithoutAViewRebuildsAroundIt) {
  auto& carousel = Build({}, 100, 2);
  Frame();
  const auto views = ViewObjects(carousel);
  // An index outside the list yields null and leaves the window as it was.
  EXPECT_EQ(carousel.ScrollTo(1000, nullptr), nullptr) << "not in the list";
  EXPECT_EQ(carousel.LiveIndices(), Range(6));
  bool done = false;
  engine::RectTransform* rect = carousel.ScrollTo(50, [&] { done = true; });
  ASSERT_NE(rect, nullptr);
  Frame();
  EXPECT_TRUE(done);
  // Half the view less half a card, 200 - 50, puts the card's top edge level with the view's.
  EXPECT_NEAR(CentreY(50), ViewCentre().y + 150, 0.05f) << "its top at the view's top";
  EXPECT_EQ(ViewObjects(carousel), views) << "the views came back from their pool";
}

TEST_F(CarouselUse, ReplaceAndUpdateShowTheNewElementInPlace) {
  auto& carousel = Build({}, 10, 2);
  // The first argument is an index, the second the new value, which is written through to the
  // caller's vector.
  carousel.ReplaceData(3, 30);
  EXPECT_EQ(data_[3], 30);
  EXPECT_EQ(Cards(carousel)[3]->Label(), "Item 30");
  marked_ = 30;
  // Takes the element's value, not its index: the list has ten elements, and 30 is what now stands
  // at index 3.
  carousel.UpdateItem(30);
  EXPECT_TRUE(Cards(carousel)[3]->Badge());
  marked_ = 1;
  // Shows every live element again, so the badge leaves the view of 30 and appears on that of 1.
  carousel.UpdateCurrentItems();
  EXPECT_FALSE(Cards(carousel)[3]->Badge());
  EXPECT_TRUE(Cards(carousel)[1]->Badge());
}

TEST_F(CarouselUse, ANullListIsLoggedAndLeavesNothingBuilt) {
  Layout layout;
  MakeScroller<CarouselVerticalScroller>(layout);
  auto carousel = MakeCarousel(2);
  // Set up before Init so that it catches the line Init logs.
  guitest::LogLines errors(logging::LogType::Error);
  carousel->Init(nullptr, false, nullptr, std::nullopt);
  EXPECT_TRUE(errors.Has("Null argument: data"));
  EXPECT_EQ(carousel->LiveItemCount(), 0u);
}

TEST_F(CarouselUse, SnappingBringsTheNearestCardToTheCentre) {
  Layout layout;
  // A loop has no ends, so any card can reach the centre without the edge spring pulling against
  // it.
  layout.looped = true;
  MakeScroller<CarouselVerticalScroller>(layout).SetSnapToCenter(true);
  carousel_ = MakeCarousel(1);
  data_ = Range(20);
  carousel_->Init(&data_, false, nullptr, std::nullopt);
  Frames(2);
  // None of these is a whole number of 100-unit cards, and both directions are covered.
  for (float by : {130.0f, -270.0f, 640.0f}) {
    Drag(ViewCentre(), {0, by}, 8);
    Seconds(2);
    float nearest = 1e9f;
    // Elements without a live view give no centre and are skipped.
    for (int i = 0; i < 20; ++i)
      if (auto c = ScreenCentreOf(*carousel_, i))
        nearest = std::min(nearest, std::fabs(c->y - ViewCentre().y));
    EXPECT_LT(nearest, 0.01f) << "after a drag of " << by;
    // Exactly zero, not merely small: the snap has finished and is no longer creeping.
    EXPECT_EQ(scroller_->Velocity(), Vector2{});
  }
}

// ---------------------------------------------------------------- following a list

class CarouselBinding : public CarouselTest {
 protected:
  void SetUp() override {
    CarouselTest::SetUp();
    Layout layout;
    MakeScroller<CarouselVerticalScroller>(layout);
    carousel_ = MakeCarousel(1);
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (const Card* card : Cards(*carousel_)) out.push_back(card->Label());
    return out;
  }
  std::unique_ptr<Carousel<int>> carousel_;
};

TEST_F(CarouselBinding, ABoundCollectionIsFollowedThroughEveryChange) {
  // Starts with fewer elements than fill the view, so the additions below must create views as
  // well as leave some elements without one.
  rx::ReactiveCollection<int> list(std::vector<int>{10, 11});
  carousel_->Bind(list);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 10", "Item 11"}));
  const auto first_views = ViewObjects(*carousel_);

  for (int v : {12, 13, 14, 15, 16}) list.Add(v);
  EXPECT_EQ(carousel_->LiveIndices(), Range(5)) << "four fill the view, one extra";
  auto now = ViewObjects(*carousel_);
  // std::includes needs sorted ranges, which std::set gives. The two first views are still in use,
  // so growth adds to them and does not rebuild.
  EXPECT_TRUE(std::includes(now.begin(), now.end(), first_views.begin(), first_views.end()));

  list.Set(1, 42);
  EXPECT_EQ(Labels()[1], "Item 42");

  // The live window was 10, 42, 12, 13, 14. With 10 gone, 15 comes in at the end to keep five, and
  // 16 still waits.
  list.RemoveAt(0);
  EXPECT_EQ(Labels(),
            (std::vector<std::string>{"Item 42", "Item 12", "Item 13", "Item 14", "Item 15"}));

  const int made = factory_->CreatedCount();
  list.Clear();
  EXPECT_EQ(carousel_->LiveItemCount(), 0u);
  EXPECT_EQ(carousel_->ExtraItemCount(), static_cast<std::size_t>(made)) << "kept, hidden";
  // Both additions must draw on the hidden views, so the created count stays where it was.
  list.Add(7);
  list.Add(8);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 7", "Item 8"}));
  EXPECT_EQ(factory_->CreatedCount(), made) << "the hidden views came back";
}

TEST_F(CarouselBinding, AnInsertionBeforeTheWindowKeepsTheVisibleElementsInPlace) {
  rx::ReactiveCollection<int> list(Range(50));
  carousel_->Bind(list);
  Frame();
  Press(ViewCentre());
  MoveBy({0, 10});
  for (int i = 0; i < 30; ++i) MoveBy({0, 20});  // six cards on
  Release();
  // Stops the motion left over from the drag; otherwise the window could slide on and the labels
  // would differ for that reason alone.
  scroller_->StopMovement();
  Frame();
  const auto before = Labels();
  // Every later element's index goes up by one, while the labels show values. Unchanged labels
  // therefore mean that the window moved along with its elements.
  list.Insert(0, 99);
  EXPECT_EQ(Labels(), before);
  list.RemoveAt(0);
  EXPECT_EQ(Labels(), before);
}

TEST_F(CarouselBinding, APlainListIsReadAgainOnRefresh) {
  std::vector<int> list{1, 2};
  carousel_->Init(&list, false, nullptr, std::nullopt);
  // A plain vector announces nothing, so the views learn of this only through Refresh.
  list.insert(list.end(), {3, 4, 5, 6, 7});
  list[0] = 100;
  carousel_->Refresh();
  EXPECT_EQ(Labels(),
            (std::vector<std::string>{"Item 100", "Item 2", "Item 3", "Item 4", "Item 5"}));
  // Shrinking below the number of live views must also take away those that lost their element.
  list.resize(1);
  carousel_->Refresh();
  EXPECT_EQ(Labels(), std::vector<std::string>{"Item 100"});
}

// ---------------------------------------------------------------- chat

class ChatHistory : public CarouselTest {
 protected:
  void SetUp() override {
    CarouselTest::SetUp();
    Layout layout;
    auto& scroller = MakeScroller<Tidewell::Gui::Carousel::CarouselChatScroller>(layout);
    // Called only to fill factory_; the carousel it returns is dropped at once.
    MakeCarousel(0);  // the card factory
    chat_ = std::make_unique<Tidewell::Gui::Carousel::ChatCarousel<int>>(scroller, factory_,
                                                                         nullptr, std::nullopt, 5);
    for (int i = 0; i < 30; ++i) messages_.push_back(100 + i);  // 100 is the newest
    chat_->Init(&messages_, true, nullptr, std::nullopt);
    Frame();
  }
  // Reads the elements themselves, not the label texts, in display order.
  std::vector<int> Shown() {
    std::vector<int> out;
    chat_->ForEachLiveItem(
        [&](const ICarouselItem<int>& item, int) { out.push_back(item.Data()); });
    return out;
  }
  std::vector<int> messages_;
  std::unique_ptr<Tidewell::Gui::Carousel::ChatCarousel<int>> chat_;
};

TEST_F(ChatHistory, ANewMessageShowsAtOnceWhenTheNewestAreInView) {
  ASSERT_EQ(Shown().front(), 100);
  const std::size_t views = chat_->LiveItemCount();
  // Puts the message at the front of the fixture's own vector. The view count must not grow, so a
  // view is reused for it.
  chat_->InsertNewMessage(999);
  EXPECT_EQ(messages_.front(), 999);
  EXPECT_EQ(Shown().front(), 999);
  EXPECT_EQ(Shown()[1], 100);
  EXPECT_EQ(chat_->LiveItemCount(), views);
  EXPECT_EQ(chat_->GetFirstIndex(), 0);
}

TEST_F(ChatHistory, ANewMessageLeavesAWindowOnOlderMessagesAlone) {
  // Three skips move the window from 100 to 103, off the newest messages.
  for (int i = 0; i < 3; ++i) chat_->SkipItem();
  const auto before = Shown();
  ASSERT_EQ(before.front(), 103);
  chat_->InsertNewMessage(999);
  EXPECT_EQ(Shown(), before);
  // 103 stood at index 3, and the insertion at the front makes it 4.
  EXPECT_EQ(chat_->GetFirstIndex(), 4) << "the same messages, one further from the newest";
  EXPECT_EQ(chat_->GetFirstVisibleElement(), 103);
}

}  // namespace
}  // namespace carouseltest
