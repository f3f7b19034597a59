/*
 * Feeds injected pointer events to the game's production scene and checks the gestures, joystick
 * values and press state that CInput publishes in answer. Each test starts the game, subscribes to
 * the commands it needs, then injects a pointer state and steps the engine so that the frame can
 * turn it into an event. Expected distances are worked out from the screen size given to Start.
 * Scene fields have to be changed before Start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame/modules.h"
#include "gameplay_fixture.h"
#include "modules/input/c_input.h"

namespace game_test {
namespace {

namespace Input = Quenby::Common::Modules::Input;

class TouchInput : public GameplayTest {
 protected:
  // Changes a field of the input module in the production scene before the game starts.
  void InputField(const std::string& field, const json& value) {
    // The fixture has copied the scenes folder into its temporary directory, so this rewrite
    // leaves the real assets alone. The field goes to the first component of MInput, and without a
    // child of that name the scene is written back unchanged.
    json scene = ReadJson("scenes/production.json");
    for (auto& root : scene["roots"])
      if (root.contains("children"))
        for (auto& child : root["children"])
          if (child["name"] == "MInput") child["components"][0]["fields"][field] = value;
    WriteJson("scenes/production.json", scene);
  }
  // Resolved again on each call, because Start resets the module containers and a pointer kept
  // from an earlier start would belong to the earlier game.
  std::shared_ptr<Input::CInput> In() const {
    return Quenby::Common::Modules::All().Resolve<Input::CInput>();
  }
  // Moves the finger from `from` by `step` per frame, `count` times.
  void Drag(math::Vector2 from, math::Vector2 step, int count) {
    // Counting from 1 makes the first frame already move and the last one end exactly at from +
    // step * count: 100 + 6 * 140 = 940.
    for (int i = 1; i <= count; ++i) {
      ui::PointerInput::InjectMove(from + step * static_cast<float>(i));
      Step();
    }
  }
  // The x (or y) of the finger at each swipe of that command.
  void Record(const rx::ReactiveCommand<>& swipe, std::vector<float>& at, bool vertical = false) {
    // The vector is held by reference, so it must outlive the last swipe. Positions are read while
    // the command fires, which makes them only as fine as the drag's step; hence the tolerance of
    // 6 for drags of 6 px per frame.
    subs_.Add(swipe.Subscribe([this, &at, vertical] {
      at.push_back(vertical ? ui::PointerInput::Position().y : ui::PointerInput::Position().x);
    }));
  }
  // Being a member of the derived class, the bag is destroyed before the base destructor calls
  // Stop, while the engine still exists.
  rx::DisposableBag subs_;
};

TEST_F(TouchInput, HorizontalSwipesNeedAThirdOfTheWidthThenMoreAndAReversalStartsOver) {
  Start(1080, 1920);
  std::vector<float> right, left;
  Record(In()->OnSwipeRight, right);
  Record(In()->OnSwipeLeft, left);
  ui::PointerInput::InjectDown({100, 900});
  Step();
  // The 840 px cover both thresholds, 324 + 486 = 810, and the 30 px left over are too few for a
  // third swipe.
  Drag({100, 900}, {6, 0}, 140);  // to x = 940
  ASSERT_EQ(right.size(), 2u);
  EXPECT_NEAR(right[0] - 100, 324, 6) << "(1 - 0.7) x 1080";
  EXPECT_NEAR(right[1] - right[0], 486, 6) << "(1 - 0.55) x 1080";
  // Going back covers 720 px, enough for a first left swipe after 324 px, while the count of right
  // swipes must stay at two.
  Drag({940, 900}, {-6, 0}, 120);  // back to x = 220
  ASSERT_GE(left.size(), 1u);
  EXPECT_GE(940 - left[0], 324 - 6) << "turning back measures again from the turn or later";
  EXPECT_EQ(right.size(), 2u);
  ui::PointerInput::InjectUp({220, 900});
  Step();
}

TEST_F(TouchInput, VerticalSwipesMeasureByTheWidthAndASecondSensitivityOfZeroMeansTheHeight) {
  // Zero makes the second swipe need (1 - 0) x 1920 px. After the first one near y = 424, the drag
  // has only about 1476 px left.
  InputField("_secondVerticalSwipeSensitivity", 0);
  Start(1080, 1920);
  std::vector<float> up;
  Record(In()->OnSwipeUp, up, true);
  ui::PointerInput::InjectDown({500, 100});
  Step();
  Drag({500, 100}, {0, 6}, 300);  // to y = 1900
  ASSERT_EQ(up.size(), 1u) << "the second would need the screen's full height";
  // The first swipe needs 0.3 x 1080 = 324 px; measured by the height it would be 0.3 x 1920 =
  // 576.
  EXPECT_NEAR(up[0] - 100, 324, 6) << "width-based, not 576";
}

TEST_F(TouchInput, AShortStillTapIsATimedTapAndALongOneIsNot) {
  struct Case {
    double seconds;
    float moved;
    bool timed;
  };
  // The first case is short and moves little, the second is held too long, the third moves too
  // far. They only bracket the limits: between 0.25 and 0.35 s, and between 30 and 45 px.
  for (const Case c : {Case{0.25, 30, true}, Case{0.35, 0, false}, Case{0.1, 45, false}}) {
    SCOPED_TRACE(c.seconds);
    Start(1080, 1920);
    int taps = 0, left = 0, right = 0, started = 0, timed = 0;
    std::vector<math::Vector2> positions;
    std::vector<float> held;
    subs_.Add(In()->OnTap.Subscribe([&] { ++taps; }));
    subs_.Add(In()->OnLeftTap.Subscribe([&] { ++left; }));
    subs_.Add(In()->OnRightTap.Subscribe([&] { ++right; }));
    subs_.Add(In()->OnHoldStarted.Subscribe([&] { ++started; }));
    subs_.Add(In()->OnTimedTap.Subscribe([&] { ++timed; }));
    subs_.Add(In()->OnTapWithPosition.Subscribe([&](math::Vector2 p) { positions.push_back(p); }));
    subs_.Add(In()->OnHoldReleased.Subscribe([&](float s) { held.push_back(s); }));
    ui::PointerInput::InjectDown({800, 600});
    Step();
    EXPECT_TRUE(In()->IsPressed.Value());
    // The step after the press has already used one frame. For 0.25 s this adds 14 more, so the
    // release comes 15 frames after the press.
    StepSeconds(c.seconds - kDt);
    ui::PointerInput::InjectUp({800 - c.moved, 600});
    Step();
    EXPECT_FALSE(In()->IsPressed.Value());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(right, 1) << "800 lies in the right half";
    EXPECT_EQ(left, 0);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(positions.size(), 1u);
    // The tap reports where the finger went down, although it was lifted up to 45 px further left.
    EXPECT_EQ(positions[0], (math::Vector2{800, 600}));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_NEAR(held[0], c.seconds, 1e-3);
    EXPECT_EQ(timed, c.timed ? 1 : 0);
    // The handlers refer to locals of this pass, so they are dropped before those go out of scope
    // and before Stop destroys the engine.
    subs_.Clear();
    Stop();
  }
}

TEST_F(TouchInput, JoystickDistancesScaleWithTheScreenArea) {
  Start(720, 1280);
  const math::Vector2 anchor{360, 640};
  ui::PointerInput::InjectDown(anchor);
  Step();
  Drag(anchor, {3, 0}, 8);  // past the drag threshold: the joystick is in use
  EXPECT_TRUE(In()->StaticJoystickInputActive.Value());
  EXPECT_TRUE(In()->DynamicJoystickInputActive.Value());
  const float dead = 10.0f * 720 * 1280 / (1920 * 1080);  // about 4.44 px
  // The finger comes back from 24 px to just inside the dead zone. The value must be zero again,
  // which shows that the distance is taken from the anchor and not from the last position.
  ui::PointerInput::InjectMove(anchor + math::Vector2{dead - 0.3f, 0});
  Step();
  EXPECT_EQ(In()->CurrentStaticJoystickInput.Value(), (math::Vector2{0, 0}));
  ui::PointerInput::InjectMove(anchor + math::Vector2{dead + 0.3f, 0});
  Step();
  EXPECT_GT(In()->CurrentStaticJoystickInput.Value().x, 0.0f);
  // About 66.7 px on this screen. The move goes 20 px beyond it, so the value must be capped at
  // -1.
  const float full = 150.0f * 720 * 1280 / (1920 * 1080);
  ui::PointerInput::InjectMove(anchor + math::Vector2{0, -(full + 20)});
  Step();
  EXPECT_NEAR(In()->CurrentStaticJoystickInput.Value().y, -1.0f, 1e-4f) << "full deflection";
  ui::PointerInput::InjectUp(anchor);
  Step();
  EXPECT_FALSE(In()->StaticJoystickInputActive.Value());
  EXPECT_EQ(In()->CurrentDynamicJoystickInput.Value(), (math::Vector2{0, 0}));
}

TEST_F(TouchInput, PointerMovementFallsToZeroWhenTheFingerRestsAndDragEventsArePassedOn) {
  Start(720, 1280);
  std::vector<math::Vector2> begun, ended;
  subs_.Add(In()->OnDragBegin.Subscribe([&](math::Vector2 p) { begun.push_back(p); }));
  subs_.Add(In()->OnDragEnd.Subscribe([&](math::Vector2 p) { ended.push_back(p); }));
  ui::PointerInput::InjectDown({300, 300});
  Step();
  Drag({300, 300}, {0, 8}, 4);
  EXPECT_EQ(begun.size(), 1u);
  ui::PointerInput::InjectMove({300, 340});
  Step(0);
  engine::Engine& e = Host();
  // The drag ended at y = 332, so the move to 340 is worth 8 px. A frame of 5 ms stays below the
  // 10 ms of rest that clear the value; a normal one lasts 16.7 ms.
  e.Step(0.005);
  EXPECT_EQ(In()->CurrentPointerMovement.Value(), (math::Vector2{0, 8}));
  Step();  // more than 10 ms without a drag event
  EXPECT_EQ(In()->CurrentPointerMovement.Value(), (math::Vector2{0, 0}));
  ui::PointerInput::InjectUp({300, 340});
  Step();
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TouchInput, EventsWithoutAUsablePositionMakeNoGesture) {
  Start(720, 1280);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  int taps = 0;
  subs_.Add(In()->OnTap.Subscribe([&] { ++taps; }));
  // Two points are not finite and two lie outside the 720 x 1280 screen, one left of it and one
  // beyond its height.
  for (const math::Vector2 p : {math::Vector2{nan, 400}, math::Vector2{400, inf},
                                math::Vector2{-40, 400}, math::Vector2{400, 1400}}) {
    ui::PointerInput::InjectDown(p);
    Step();
    EXPECT_FALSE(In()->IsPressed.Value()) << p.x << ", " << p.y;
    ui::PointerInput::InjectUp(p);
    Step();
  }
  EXPECT_EQ(taps, 0);
  // A good press afterwards shows that the rejected ones left no state behind that blocks input.
  ui::PointerInput::InjectDown({400, 400});
  Step();
  EXPECT_TRUE(In()->IsPressed.Value()) << "and the next good one works";
}

}  // namespace
}  // namespace game_test
