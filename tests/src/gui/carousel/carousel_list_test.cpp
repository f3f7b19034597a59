/*
 * Drives the shipped list widget as a user would, with injected clicks and drags, and reads the
 * outcome from the labels of its live views. Each entry's action records its number in ran, while
 * the Clicked stream records indices in clicked, so the two ways of reporting a click can be
 * compared. The tests fill the list first and let a frame pass before they look up positions.
 */
#include <set>

#include "carousel_fixture.h"
#include "gui/carousel/carousel_list.h"

namespace carouseltest {
namespace {

using math::Vector2;
using Tidewell::Gui::Carousel::CarouselList;
using Tidewell::Gui::Carousel::CarouselListEntry;

// The shipped list, 560 x 600 at the screen's centre: a little over five entries show.
class ListTest : public CarouselTest {
 protected:
  void SetUp() override {
    CarouselTest::SetUp();
    auto& panel = Engine().CreateRectObject("panel", canvas_);
    RectOf(panel).SetSizeDelta({560, 600});
    list_ = CarouselList::Create(panel);
    ASSERT_NE(list_, nullptr);
    clicked_ = list_->Clicked().Subscribe([this](std::size_t i) { clicked.push_back(i); });
  }
  void TearDown() override {
    // The subscription's callback writes into this fixture, so it ends before the base class takes
    // the scene down.
    clicked_.Dispose();
    CarouselTest::TearDown();
  }
  void Fill(int count) {
    std::vector<CarouselListEntry> entries;
    // i is captured by value, so an action keeps its number even when its entry later moves to
    // another index.
    for (int i = 0; i < count; ++i)
      entries.push_back({"Cheat " + std::to_string(i), [this, i] { ran.push_back(i); }});
    list_->SetEntries(std::move(entries));
  }
  // The label each view shows, in display order.
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (auto [view, index] : list_->Views())
      out.push_back(view->FindChild("Label")->GetComponent<ui::Text>()->GetText());
    return out;
  }
  std::optional<Vector2> CentreOfEntry(int index) {
    for (auto [view, i] : list_->Views())
      if (i == index) return CentreOf(*view);
    return std::nullopt;
  }
  Vector2 ViewTop() {
    // Canvases are brought up to date first, so the corners reflect the present layout; corner 1
    // is the top left.
    ui::Canvas::UpdateAll();
    return {ViewCentre().x, ui::GetWorldCorners(*list_->Scroller()->ViewRect())[1].y};
  }

  CarouselList* list_ = nullptr;
  rx::Disposable clicked_;
  std::vector<std::size_t> clicked;
  std::vector<int> ran;
};

TEST_F(ListTest, EntriesGivenBeforeItFirstShowsAppearAndAClickRunsTheirAction) {
  Fill(3);
  Frame();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Cheat 0", "Cheat 1", "Cheat 2"}));
  auto at = CentreOfEntry(1);
  ASSERT_TRUE(at);
  Click(*at);
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_EQ(clicked, std::vector<std::size_t>{1});
  // Invoke runs an action without a pointer. Index 3 is one past the end, so it returns false and
  // ran gains only the 2.
  EXPECT_TRUE(list_->Invoke(2));
  EXPECT_FALSE(list_->Invoke(3));
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(ListTest, AThousandEntriesNeedOnlyAScreenfulOfViewsAndADragDoesNotClick) {
  Fill(1000);
  Frame();
  const std::size_t views = list_->ViewCount();
  EXPECT_LE(views, 9u);
  std::set<engine::SceneObject*> objects;
  for (auto [view, index] : list_->Views()) objects.insert(view);
  Press(ViewCentre());
  // A first short move turns the press into a drag; the hundred that follow carry the list 2500
  // units.
  MoveBy({0, 10});
  for (int i = 0; i < 100; ++i) MoveBy({0, 25});
  Release();
  // Leaves time for the motion after the release to run down before the views are read.
  Seconds(2);
  EXPECT_TRUE(ran.empty()) << "the press on an entry became a drag";
  EXPECT_EQ(list_->ViewCount(), views);
  for (auto [view, index] : list_->Views()) {
    EXPECT_TRUE(objects.count(view)) << "a view made anew";
    EXPECT_EQ(view->FindChild("Label")->GetComponent<ui::Text>()->GetText(),
              "Cheat " + std::to_string(index));
  }
  EXPECT_GT(list_->Views().front().second, 15);
}

TEST_F(ListTest, ChangesToTheEntriesShowAtOnce) {
  Fill(3);
  Frame();
  EXPECT_TRUE(list_->SetLabel(1, "Sound: OFF"));
  EXPECT_FALSE(list_->SetLabel(7, "nothing there"));
  // Inserting at 0 pushes "Sound: OFF" from index 1 to 2, and removing "Cheat 0" at 1 brings it
  // back to 1. Its action still records the 1 captured in Fill.
  list_->Insert(0, "First", [this] { ran.push_back(100); });
  list_->Add("Last", nullptr);
  EXPECT_EQ(Labels(),
            (std::vector<std::string>{"First", "Cheat 0", "Sound: OFF", "Cheat 2", "Last"}));
  EXPECT_TRUE(list_->RemoveAt(1));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"First", "Sound: OFF", "Cheat 2", "Last"}));
  EXPECT_EQ(list_->At(1).Label, "Sound: OFF");
  list_->Invoke(1);
  EXPECT_EQ(ran, std::vector<int>{1}) << "the relabelled entry kept its action";
  list_->Clear();
  EXPECT_EQ(list_->Count(), 0u);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(ListTest, APartOfAnEntryPastTheViewsEdgeTakesNoClick) {
  Fill(20);
  Frame();
  // The sixth entry is cut by the view's bottom edge: a click just below the edge is on its
  // hidden part.
  const float bottom = ViewCentre().y - 300;
  auto sixth = CentreOfEntry(5);
  ASSERT_TRUE(sixth);
  // 48 is half an entry's height, so this proves that the entry really crosses the edge; otherwise
  // the first click would miss it for the wrong reason.
  ASSERT_LT(sixth->y - 48, bottom) << "the entry reaches past the edge";
  Click({ViewCentre().x, bottom - 10});
  EXPECT_TRUE(ran.empty());
  // Same entry, 20 units higher and inside the view: now the click counts.
  Click({ViewCentre().x, bottom + 10});
  EXPECT_EQ(ran, std::vector<int>{5});
}

TEST_F(ListTest, ScrollToBringsAnEntryToTheTop) {
  Fill(200);
  Frame();
  list_->ScrollTo(120);
  Frame();
  auto entry = CentreOfEntry(120);
  ASSERT_TRUE(entry);
  EXPECT_NEAR(entry->y + 48, ViewTop().y, 0.5f) << "its top edge on the view's";
}

}  // namespace
}  // namespace carouseltest
