/*
 * Drives a circular strip of cards with injected pointer input and simulated frames, and checks
 * where its value and its cards end up. The fixture builds the strip from a template and records
 * the scroller's click and step events. A test acts with the pointer or sets the magnet, lets time
 * run, then reads the value, the selected card or those records. Time has to run before a card's
 * place is read, because the magnet brings the card to the middle over several frames.
 */
#include <cmath>

#include "carousel_fixture.h"
#include "gui/custom_scroller/card_circle_layout.h"
#include "gui/custom_scroller/custom_horizontal_scroller.h"
#include "gui/gui_templates.h"

namespace carouseltest {
namespace {

using math::Vector2;
using Tidewell::Gui::CardCircleLayout;
using Tidewell::Gui::CustomHorizontalScroller;

// Eight cards around the circle on a 720 x 300 strip at the screen's centre.
class CardScroller : public CarouselTest {
 protected:
  void SetUp() override {
    CarouselTest::SetUp();
    auto source = assets::Database::Main().LoadTemplate("carouseltest/CardScroller.json");
    auto& strip = Tidewell::Gui::GuiTemplates::Instantiate(*source, canvas_);
    scroller_ = strip.GetComponent<CustomHorizontalScroller>();
    layout_ = strip.GetComponent<CardCircleLayout>();
    scroller_->Click.Add(Tidewell::Common::Delegate<void(math::Vector3)>::FromCallable(
        [this](math::Vector3 at) { clicks_.push_back(at); }));
    scroller_->ScrollToNext.Add(Tidewell::Common::Delegate<void(float)>::FromCallable(
        [this](float direction) { steps_.push_back(direction); }));
    Frame();
  }
  float Value() const { return scroller_->NormalizedValue; }
  // Finds the card by its name under the cards root, so the index must be that of an existing
  // card, 0 to 7. An x of 0 is the middle of the strip.
  float CardX(int index) {
    auto& card = RectOf(*layout_->CardsRoot()->Owner().FindChild("Card " + std::to_string(index)));
    return card.AnchoredPosition().x;
  }

  CustomHorizontalScroller* scroller_ = nullptr;
  CardCircleLayout* layout_ = nullptr;
  std::vector<math::Vector3> clicks_;
  std::vector<float> steps_;
};

TEST_F(CardScroller, ATapRaisesClickWithWhereItWasAndDoesNotStep) {
  Press(ViewCentre());
  MoveBy({3, 2});  // below the drag threshold
  Release();
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(clicks_[0], (math::Vector3{ViewCentre().x + 3, ViewCentre().y + 2, 0}));
  EXPECT_TRUE(steps_.empty());
  Press(ViewCentre());
  Frames(30);  // held half a second: no tap
  Release();
  EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(CardScroller, AShortSlowSwipeStepsOnceAndAFastFlickCoastsInstead) {
  Drag(ViewCentre(), {-48, 0}, 4);
  EXPECT_EQ(steps_, std::vector<float>{1}) << "a swipe to the left goes to the next card";
  Seconds(1.5);
  EXPECT_EQ(layout_->Selected().Value(), 1);
  EXPECT_NEAR(CardX(1), 0, 0.5f) << "the magnet settles it in the middle";
  // Eight cards share the range 0 to 1, so card 1 sits at 1/8.
  EXPECT_NEAR(Value(), 0.125f, 0.001f);

  steps_.clear();
  Drag(ViewCentre(), {360, 0}, 6);
  EXPECT_TRUE(steps_.empty());
  EXPECT_TRUE(scroller_->HighVelocity());
  const float released = Value();
  Frames(10);
  // ShortWay measures round the circle, so a coast that wraps past 0 is not read as a jump of
  // almost a whole turn.
  EXPECT_GT(std::fabs(CustomHorizontalScroller::ShortWay(Value(), released)), 0.05f)
      << "it coasts on";
  Seconds(3);
  EXPECT_NEAR(CardX(layout_->Selected().Value()), 0, 0.5f) << "and settles on a card";
}

TEST_F(CardScroller, TheValueWrapsAndTheMagnetTakesTheShortWayRound) {
  scroller_->NormalizedValue = 0.05f;
  scroller_->SetMagnetPosition(0.95f);
  // The short way from 0.05 to 0.95 is -0.1, and the magnet's power cuts that to -0.05.
  EXPECT_FLOAT_EQ(scroller_->CalculateMagneticOffset(), -0.05f) << "backwards, at most its power";
  float closest_to_half = 1;
  for (int i = 0; i < 120; ++i) {
    Frame();
    ASSERT_GE(Value(), 0.0f);
    ASSERT_LT(Value(), 1.0f);
    // Going back over 0 keeps the value at least 0.45 from the half; the long way forwards would
    // bring this minimum near 0.
    closest_to_half = std::min(closest_to_half, std::fabs(Value() - 0.5f));
  }
  EXPECT_NEAR(Value(), 0.95f, 0.001f);
  EXPECT_GT(closest_to_half, 0.4f) << "backwards across 0, never through 0.5";
  EXPECT_FLOAT_EQ(CustomHorizontalScroller::Wrap01(1.25f), 0.25f);
  EXPECT_FLOAT_EQ(CustomHorizontalScroller::Wrap01(-0.25f), 0.75f);
}

TEST_F(CardScroller, TheSameFingerTravelMovesHalfAsFarOnATwiceAsWideScreen) {
  auto travel = [&](int width) {
    engine::Screen::SetSize(width, kHeight);
    const float before = Value();
    Press(ViewCentre());
    MoveBy({-12, 0});
    for (int i = 0; i < 5; ++i) MoveBy({-20, 0});
    const float moved = CustomHorizontalScroller::ShortWay(Value(), before);
    Release();
    // Pulls the strip back to where this run began, so both widths are measured from the same
    // value.
    scroller_->SetMagnetPosition(before);
    Seconds(2);
    return moved;
  };
  const float narrow = travel(720);
  const float wide = travel(1440);
  EXPECT_GT(narrow, 0);
  EXPECT_NEAR(wide / narrow, 0.5f, 0.001f);
}

TEST_F(CardScroller, ASteeperThanWideDragCountsOnlyItsSidewaysPart) {
  Press(ViewCentre());
  MoveBy({-12, 0});
  // Drops what the press and the first move have gathered, so the check sees one OnDrag alone.
  scroller_->SetDragDelta(0);
  ui::PointerEvent move;
  move.delta = {-6, -20};  // down and to the left: still to the left
  scroller_->OnDrag(move);
  EXPECT_FLOAT_EQ(scroller_->dragDelta(), -6 * 1920.0f / (720 * 160));
  scroller_->SetDragDelta(0);
  move.delta = {-8, -6};  // wider than steep: all of it, to the left
  scroller_->OnDrag(move);
  // The length of (-8, -6) is 10 and the sideways part gives the sign: -10 * 1920 / 115200 is
  // about -0.167.
  EXPECT_FLOAT_EQ(scroller_->dragDelta(), -10 * 1920.0f / (720 * 160));
  Release();
}

TEST_F(CardScroller, ATapOnASideCardBringsItToTheMiddle) {
  const Vector2 right_card = ViewCentre() + Vector2{215, 0};
  ui::PointerInput::InjectClick(right_card);
  Frame();
  Seconds(1.5);
  EXPECT_EQ(layout_->Selected().Value(), 1);
  EXPECT_NEAR(CardX(1), 0, 0.5f);
  EXPECT_NEAR(CardX(0), -215, 0.5f);
  // Two places to the left of card 1, past card 0: -2 * 215.
  EXPECT_NEAR(CardX(7), -430, 0.5f) << "card 7 comes round on the left";
}

}  // namespace
}  // namespace carouseltest
