/*
 * Checks how the carousel scrollers move and how they keep their position, from the rubber band
 * and inertia to scrollbars and saved positions. In most tests Build makes a vertical scroller and
 * fills it from a list of ints; the test then sends pointer input or calls the scroller, and reads
 * the content's position. Content y grows towards the end of the list while the vertical
 * normalised position p falls from 1 at the top to 0 at the end. With ten cards that makes y = (1
 * - p) * 600.
 */
#include <cmath>

#include "carousel_fixture.h"
#include "ui/layout_element.h"
#include "ui/scrollbar.h"

namespace carouseltest {
namespace {

using math::Vector2;

class ScrollerMotion : public CarouselTest {
 protected:
  // Ten cards of 100 in a 400 view, each with its own view unless `extras` says otherwise:
  // 600 units to scroll.
  void Build(MovementType movement, int count = 10, int extras = 10) {
    Layout layout;
    layout.movement = movement;
    MakeScroller<CarouselVerticalScroller>(layout);
    carousel_ = MakeCarousel(extras);
    data_ = Range(count);
    carousel_->Init(&data_, false, nullptr, std::nullopt);
    Frames(2);
  }
  // Stands before carousel_ because members are destroyed in reverse order: the carousel, which
  // was handed this list's address, goes first.
  std::vector<int> data_;
  std::unique_ptr<Carousel<int>> carousel_;
};

TEST_F(ScrollerMotion, ADragPastTheTopShowsTheRubberBandAndSpringsBackToRest) {
  Build(MovementType::Elastic);
  Press(ViewCentre());
  // The drag begins at the first move (past the threshold): 180 units of drag follow it.
  for (int i = 1; i <= 10; ++i) MoveTo(ViewCentre() + Vector2{0, -20.0f * i});
  // At the top y is 0, so a pull further down makes it negative. Only part of the 180 units
  // reaches the content, and RubberDelta works that part out from the pull and the view's size.
  EXPECT_NEAR(ContentPosition().y, -CarouselScroller::RubberDelta(180, 400), 0.01f);
  EXPECT_NEAR(CarouselScroller::RubberDelta(100, 500), 49.55f, 0.01f);
  Release();
  Seconds(1);
  EXPECT_NEAR(ContentPosition().y, 0, 0.01f);
  EXPECT_EQ(scroller_->Velocity(), Vector2{});
  const float rest = ContentPosition().y;
  Frames(10);
  // Compared exactly: once at rest the content must not creep at all.
  EXPECT_EQ(ContentPosition().y, rest);
}

TEST_F(ScrollerMotion, InertiaKeepsTheDecelerationRatePerSecondThenStops) {
  // Unrestricted movement keeps the pull of an edge out of the velocity being measured.
  Build(MovementType::Unrestricted, 1000, 2);
  Press(ViewCentre());
  for (int i = 1; i <= 6; ++i) MoveBy({0, 40});
  Release();
  const float v0 = scroller_->Velocity().y;
  ASSERT_GT(v0, 1000);
  Seconds(1);
  // The speed left after t seconds is v0 * 0.135^t, so 2000 units a second become 270 after one
  // second.
  EXPECT_NEAR(scroller_->Velocity().y / v0, 0.135f, 0.002f);
  Seconds(4);
  // After five seconds that rule alone would still leave about 0.000045 of v0. An exact zero needs
  // the scroller to stop outright once it is slow enough.
  EXPECT_EQ(scroller_->Velocity().y, 0);
  const float stopped = ContentPosition().y;
  Frames(5);
  EXPECT_EQ(ContentPosition().y, stopped);
}

TEST_F(ScrollerMotion, ClampedNeverLeavesItsBoundsByDragFlickOrWheel) {
  Build(MovementType::Clamped);
  auto in_bounds = [&] {
    const float y = ContentPosition().y;
    return y >= -0.001f && y <= 600.001f;
  };
  Press(ViewCentre());
  for (int i = 1; i <= 8; ++i) {
    MoveBy({0, -30});
    EXPECT_TRUE(in_bounds()) << ContentPosition().y;
  }
  Release();
  Drag(ViewCentre(), {0, 300}, 3);  // a flick towards the end
  // Two seconds of frames, each checked, since inertia could carry the content out between the
  // release and the rest.
  for (int i = 0; i < 120; ++i) {
    Frame();
    ASSERT_TRUE(in_bounds()) << ContentPosition().y;
  }
  EXPECT_NEAR(ContentPosition().y, 600, 0.01f);
  scroller_->SetScrollSensitivity(50);
  // The content already lies at its end, and 20 turns at 50 units each ask for 1000, more than the
  // whole range of 600, so the clamp has to cut the move.
  ui::PointerInput::InjectScroll(ViewCentre(), {0, -20});
  Frame();
  EXPECT_TRUE(in_bounds()) << ContentPosition().y;
}

TEST_F(ScrollerMotion, AWheelTurnOnAHorizontalScrollerMovesTheContentSideways) {
  Layout layout;
  layout.card = {100, 300};
  layout.movement = MovementType::Unrestricted;
  MakeScroller<CarouselHorizontalScroller>(layout);
  auto carousel = MakeCarousel(0);
  auto data = Range(10);
  carousel->Init(&data, false, nullptr, std::nullopt);
  Frames(2);
  scroller_->SetScrollSensitivity(20);
  const Vector2 before = ContentPosition();
  ui::PointerInput::InjectScroll(ViewCentre(), {0, 3});
  Frame();
  // The wheel turns on the vertical axis only, and the scroller has to carry that over to x: 3
  // turns at 20 units each.
  EXPECT_NEAR(ContentPosition().x - before.x, 60, 0.001f);
  EXPECT_EQ(ContentPosition().y, before.y);
}

TEST_F(ScrollerMotion, SettingTheNormalisedPositionItAlreadyHasKeepsTheVelocity) {
  Build(MovementType::Elastic);
  // The second argument is the axis, 1 for the vertical one.
  scroller_->SetNormalizedPosition(0.5f, 1);
  EXPECT_NEAR(scroller_->verticalNormalizedPosition(), 0.5f, 0.001f);
  EXPECT_NEAR(ContentPosition().y, 300, 0.01f);
  scroller_->SetVelocity({0, 250});
  // So small a change is dropped as a whole: neither the content nor the velocity is touched. The
  // real move further down sets the velocity to 0.
  scroller_->SetNormalizedPosition(0.50001f, 1);  // 0.006 units away
  EXPECT_EQ(scroller_->Velocity().y, 250);
  EXPECT_NEAR(ContentPosition().y, 300, 0.01f);
  scroller_->SetNormalizedPosition(1, 1);
  EXPECT_EQ(scroller_->Velocity().y, 0);
  EXPECT_NEAR(ContentPosition().y, 0, 0.01f);
}

TEST_F(ScrollerMotion, AContentShorterThanTheViewCountsAsViewSized) {
  // Two cards make 200 units in a view of 400, which leaves no range to divide by. The value is
  // then 0 at rest and 1 once the content is pulled down past the top.
  Build(MovementType::Elastic, 2);
  EXPECT_EQ(scroller_->verticalNormalizedPosition(), 0);
  Press(ViewCentre());
  MoveBy({0, -20});
  MoveBy({0, -40});
  EXPECT_EQ(scroller_->verticalNormalizedPosition(), 1);
  Release();
  Seconds(1);
  EXPECT_NEAR(ContentPosition().y, 0, 0.01f) << "springs back to the top, not to its own size";
}

TEST_F(ScrollerMotion, AScrollToFollowedAtOnceByAnotherRunsOnlyTheSecondCallback) {
  Build(MovementType::Elastic);
  std::vector<std::string> calls;
  auto cards = Cards(*carousel_);
  // A scroll waits for the end of the frame, and a newer call replaces the waiting one together
  // with its callback. Two cards of 100 lie above the third, hence y = 200.
  scroller_->ScrollTo(cards[1]->Rect(), [&] { calls.push_back("first"); });
  scroller_->ScrollTo(cards[2]->Rect(), [&] { calls.push_back("second"); });
  EXPECT_TRUE(calls.empty()) << "at the end of the frame";
  Frame();
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_NEAR(ContentPosition().y, 200, 0.01f) << "the third card's top at the view's top";
}

TEST_F(ScrollerMotion, ALockedScrollerIgnoresDragsButItsSpringGoesOn) {
  Build(MovementType::Elastic);
  Press(ViewCentre());
  for (int i = 1; i <= 5; ++i) MoveBy({0, -30});
  // Locks with the finger still down and the content pulled past the top, so the next move must do
  // nothing while the spring still works after the release.
  scroller_->SetLocked(true);
  const float held = ContentPosition().y;
  MoveBy({0, -60});
  EXPECT_EQ(ContentPosition().y, held);
  Release();
  Seconds(1);
  EXPECT_NEAR(ContentPosition().y, 0, 0.01f);
}

TEST_F(ScrollerMotion, EveryMoveIsReportedWithTheNormalisedPositionAndStillnessIsNot) {
  Build(MovementType::Elastic);
  std::vector<Vector2> reports;
  auto subscription =
      scroller_->ValueChangedEvent().Subscribe([&](Vector2 p) { reports.push_back(p); });
  Frames(5);
  EXPECT_TRUE(reports.empty());
  Press(ViewCentre());
  MoveBy({0, 10});
  // The small move before these starts the drag, so each of the six has to bring its own report.
  for (int i = 0; i < 6; ++i) MoveBy({0, 50});
  ASSERT_GE(reports.size(), 6u);
  EXPECT_NEAR(reports.back().y, 1 - ContentPosition().y / 600, 0.001f);
  const std::size_t before = reports.size();
  MoveBy({0, 0.2f});  // less than the report threshold
  EXPECT_EQ(reports.size(), before);
  Release();
  // The handler writes into the local vector, so it is taken off before the test returns.
  subscription.Dispose();
}

TEST_F(ScrollerMotion, AScrollbarFollowsThePositionAndDrivesIt) {
  Build(MovementType::Elastic);
  auto& bar_object = Engine().CreateRectObject("bar", canvas_);
  auto& bar = bar_object.AddComponent<ui::Scrollbar>();
  // The bar has to run upwards to agree with the normalised position, which is 1 at the top.
  bar.SetDirection(ui::Scrollbar::Direction::BottomToTop);
  static_cast<CarouselVerticalScroller*>(scroller_)->SetVerticalScrollbar(&bar);
  scroller_->SetNormalizedPosition(0.25f, 1);
  Frame();
  EXPECT_NEAR(bar.Value(), 0.25f, 0.001f);
  EXPECT_NEAR(bar.Size(), 0.4f, 0.001f) << "400 of 1000 show";
  bar.SetValue(0.75f);
  // Holds without a frame in between, as the bar moves the content within SetValue: (1 - 0.75) *
  // 600 = 150.
  EXPECT_NEAR(ContentPosition().y, 150, 0.01f);
  static_cast<CarouselVerticalScroller*>(scroller_)->SetVerticalScrollbar(nullptr);
  bar.SetValue(0.1f);
  // Had the bar still been attached, 0.1 would have moved the content to 540.
  EXPECT_NEAR(ContentPosition().y, 150, 0.01f) << "a bar taken away drives nothing";
}

// One run of save, optional drag and restore. A negative restored_y says that nothing is restored
// and the content stays where it was just before the call.
struct SavedCase {
  const char* name;
  bool reset_on_drag;
  bool drag;
  float restored_y;  // where RestorePosition leaves the content
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const SavedCase& c, std::ostream* os) {
  *os << c.name;
}

class SavedPosition : public ScrollerMotion, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedPosition, RestoresWhatWasSavedUnlessADragForgotIt) {
  const SavedCase& c = GetParam();
  Build(MovementType::Elastic);
  scroller_->SetNormalizedPosition(0.5f, 1);  // y = 300
  scroller_->SavePosition(c.reset_on_drag);
  scroller_->SetNormalizedPosition(0, 1);  // y = 600
  if (c.drag) {
    Press(ViewCentre());
    MoveBy({0, -10});
    MoveBy({0, -10});
    Release();
  }
  // Ends what the release left of the drag's motion, so that only the restore can change the
  // position read next.
  scroller_->StopMovement();
  const float before = ContentPosition().y;
  scroller_->RestorePosition(true);
  EXPECT_NEAR(ContentPosition().y, c.restored_y < 0 ? before : c.restored_y, 0.01f);
  // Holds in all three cases: a saved position is used up by restoring it, and a drag may have
  // dropped it before.
  EXPECT_FALSE(scroller_->HasSavedPosition());
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedPosition,
                         ::testing::Values(SavedCase{"Kept", false, false, 300},
                                           SavedCase{"KeptThroughADrag", false, true, 300},
                                           SavedCase{"ForgottenByADrag", true, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollerMotion, AlignedToCentreAShortRowSitsInTheMiddle) {
  Layout layout;
  layout.card = {100, 300};
  MakeScroller<CarouselHorizontalScroller>(layout, [](CarouselHorizontalScroller& scroller) {
    auto& content = scroller.Content()->Owner();
    content.AddComponent<ui::LayoutElement>();
    content.GetComponent<ui::HorizontalLayoutGroup>()->SetChildAlignment(
        ui::TextAnchor::MiddleCenter);
    // Both anchors lie on one point of the left edge, so the content's size does not stretch with
    // the view.
    RectOf(content).SetAnchorMin({0, 0.5f});
    RectOf(content).SetAnchorMax({0, 0.5f});
    scroller.SetAlignToCenter(true);
  });
  auto carousel = MakeCarousel(0);
  auto data = Range(2);
  carousel->Init(&data, false, nullptr, std::nullopt);
  Frames(3);
  const auto left = ScreenCentreOf(*carousel, 0), right = ScreenCentreOf(*carousel, 1);
  ASSERT_TRUE(left && right);
  // Half way between the two card centres is the middle of the row, whatever the cards' size.
  EXPECT_NEAR((left->x + right->x) / 2, ViewCentre().x, 0.05f);
  EXPECT_NEAR(right->x - left->x, 100, 0.05f);
}

}  // namespace
}  // namespace carouseltest
