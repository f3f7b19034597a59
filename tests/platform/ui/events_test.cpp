/*
 * Feeds made-up pointer input to the UI and checks which objects get which events. The pointer
 * tests put panels on the canvas from SetUp, inject presses, moves, releases or scrolls in screen
 * coordinates and then run a frame, since the queued input reaches the objects during a frame.
 * What arrived is read from a Recorder, from the stream of a button or toggle, or from the state
 * kept by PointerInput and EventSystem. Counters and lists add up over a test, so later
 * expectations include earlier clicks.
 */
#include <memory>

#include "recorder.h"
#include "rx/disposable.h"
#include "ui/button.h"
#include "ui/canvas_group.h"
#include "ui/event_system.h"
#include "ui/toggle.h"
#include "ui/ui_system.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using math::Vector2;

class Events : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &AddCanvas("canvas");
  }

  // Returns the image's object, so that a test can add handlers to it. With the default size and
  // position it reaches 40 units from the canvas centre on every side.
  engine::SceneObject& Panel(const std::string& name, Vector2 position = {0, 0},
                             Vector2 size = {80, 80}) {
    return AddImage(canvas_->Owner(), name, position, size).Owner();
  }

  // Press and release share one frame, so down, up, click and exit have all been sent when this
  // returns.
  void Click(Vector2 p) {
    ui::PointerInput::InjectClick(p);
    Frame();
  }

  // Presses at from, moves in steps to to (one frame each), releases there.
  void Drag(Vector2 from, Vector2 to, int steps = 4) {
    ui::PointerInput::InjectDown(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      // The cast prevents an integer division, which would give 0 until the last step. A drag from
      // 0 to 40 in 4 steps stops at 10, 20, 30 and 40.
      ui::PointerInput::InjectMove(from + (to - from) * (static_cast<float>(i) / steps));
      Frame();
    }
    ui::PointerInput::InjectUp(to);
    Frame();
  }

  ui::Canvas* canvas_ = nullptr;
};

TEST_F(Events, PressAndReleaseOnAnObjectSendDownUpAndClickWithThePosition) {
  auto& recorder = Panel("panel").AddComponent<Recorder>();
  Click(Centre({5, -5}));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"down", "up", "click", "exit"}));
  EXPECT_EQ(recorder.data[0].position, Centre({5, -5}));
  EXPECT_EQ(recorder.data[0].button, ui::PointerButton::Left);
  EXPECT_EQ(recorder.data[0].press_camera, nullptr);
}

TEST_F(Events, EventsGoToTheNearestAncestorThatHandlesThem) {
  auto& outer = Panel("outer");
  auto& recorder = outer.AddComponent<Recorder>();
  AddImage(outer, "inner", {0, 0}, {20, 20});
  Click(Centre());
  EXPECT_EQ(recorder.Count("click"), 1);
}

TEST_F(Events, ReleasingElsewhereIsNoClick) {
  auto& recorder = Panel("panel", {-50, 0}, {60, 60}).AddComponent<Recorder>();
  Panel("other", {50, 0}, {60, 60});
  // The pointer travels 100 pixels. With the threshold at 1000 that is no drag, so the missing
  // click has to come from releasing over the other panel.
  ui::EventSystem::Current()->SetDragThreshold(1000);
  // All three inputs wait for the same frame and are handled in this order. The up still goes to
  // the panel that was pressed, although the pointer is over the other one by then.
  ui::PointerInput::InjectDown(Centre({-50, 0}));
  ui::PointerInput::InjectMove(Centre({50, 0}));
  ui::PointerInput::InjectUp(Centre({50, 0}));
  Frame();
  EXPECT_EQ(recorder.Count("up"), 1);
  EXPECT_EQ(recorder.Count("click"), 0);
  EXPECT_EQ(recorder.Count("exit"), 1);
}

TEST_F(Events, CanvasGroupThatDoesNotBlockLetsTheClickThroughToWhatLiesBeneath) {
  auto& beneath = Panel("beneath").AddComponent<Recorder>();
  auto& cover_object = Panel("cover");
  auto& cover = cover_object.AddComponent<Recorder>();
  auto& group = cover_object.AddComponent<ui::CanvasGroup>();
  Click(Centre());
  EXPECT_EQ(cover.Count("click"), 1);
  EXPECT_EQ(beneath.Count("click"), 0);

  group.SetBlocksRaycasts(false);
  Click(Centre());
  EXPECT_EQ(cover.Count("click"), 1);
  EXPECT_EQ(beneath.Count("click"), 1);
}

TEST_F(Events, NestedGroupsCombineUnlessOneIgnoresItsParents) {
  auto& outer = AddRect(canvas_->Owner(), "outer", {0, 0}, {100, 100});
  auto& outer_group = outer.AddComponent<ui::CanvasGroup>();
  auto& inner = AddRect(outer, "inner", {0, 0}, {100, 100});
  auto& inner_group = inner.AddComponent<ui::CanvasGroup>();
  auto& leaf = AddImage(inner, "leaf", {0, 0}, {50, 50}).Owner();
  outer_group.SetInteractable(false);
  EXPECT_FALSE(ui::CanvasGroup::AllowsInteraction(leaf));
  // From here the outer group no longer counts for the leaf: its interactable flag, and then its
  // raycast flag, have no effect until the inner group heeds its parents again.
  inner_group.SetIgnoreParentGroups(true);
  EXPECT_TRUE(ui::CanvasGroup::AllowsInteraction(leaf));
  outer_group.SetBlocksRaycasts(false);
  EXPECT_TRUE(ui::CanvasGroup::AllowsRaycasts(leaf));
  inner_group.SetIgnoreParentGroups(false);
  EXPECT_FALSE(ui::CanvasGroup::AllowsRaycasts(leaf));
}

TEST_F(Events, ButtonClickStreamFiresOncePerClickAndNotWhenNotInteractable) {
  auto& object = Panel("button");
  auto& button = object.AddComponent<ui::Button>();
  int clicks = 0;
  rx::Disposable d = button.Clicks().Subscribe([&] { ++clicks; });
  Click(Centre());
  EXPECT_EQ(clicks, 1);
  Click(Centre());
  EXPECT_EQ(clicks, 2);

  button.SetInteractable(false);
  Click(Centre());
  EXPECT_EQ(clicks, 2);

  button.SetInteractable(true);
  auto& group = object.AddComponent<ui::CanvasGroup>();
  group.SetInteractable(false);
  Click(Centre());
  EXPECT_EQ(clicks, 2) << "a group that is not interactable disables the button";

  group.SetInteractable(true);
  button.SetEnabled(false);
  Click(Centre());
  EXPECT_EQ(clicks, 2) << "a disabled button gets no events";
  button.SetEnabled(true);
  // The button reaches 40 units from the centre, so an offset of 100 misses it. It is enabled
  // again first, or the miss would prove nothing.
  Click(Centre({100, 100}));
  EXPECT_EQ(clicks, 2) << "a click outside";
  d.Dispose();
}

// Logs each handler's name before handing the event on to Button. An override that left out the
// base call would cut off the button's own reaction, such as the click stream the test counts.
class CountingButton : public ui::Button {
 public:
  void OnPointerDown(ui::PointerEvent& d) override {
    log += "down ";
    Button::OnPointerDown(d);
  }
  void OnPointerUp(ui::PointerEvent& d) override {
    log += "up ";
    Button::OnPointerUp(d);
  }
  void OnPointerExit(ui::PointerEvent& d) override {
    log += "exit ";
    Button::OnPointerExit(d);
  }
  void OnPointerClick(ui::PointerEvent& d) override {
    log += "click ";
    Button::OnPointerClick(d);
  }
  std::string log;
};

TEST_F(Events, ButtonSubclassExtendsThePointerHandlersAndKeepsTheClick) {
  auto& button = Panel("button").AddComponent<CountingButton>();
  int clicks = 0;
  rx::Disposable d = button.Clicks().Subscribe([&] { ++clicks; });
  Click(Centre());
  EXPECT_EQ(button.log, "down up click exit ");
  EXPECT_EQ(clicks, 1);
  d.Dispose();
}

TEST_F(Events, PressedButtonIsTintedUntilReleased) {
  auto& object = Panel("button");
  auto& button = object.AddComponent<ui::Button>();
  auto* image = object.GetComponent<ui::Image>();
  ui::PointerInput::InjectDown(Centre());
  // Press and release get a frame each, because Click does both in one and the pressed colour
  // could not be observed.
  Frame();
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(image->Tint(), button.PressedColor());
  ui::PointerInput::InjectUp(Centre());
  Frame();
  EXPECT_EQ(image->Tint(), button.NormalColor());
  button.SetInteractable(false);
  EXPECT_EQ(image->Tint(), button.DisabledColor());
}

TEST_F(Events, DragPastTheThresholdGivesBeginDragDragAndEndDragAndNoClick) {
  auto& recorder = Panel("panel", {0, 0}, {180, 180}).AddComponent<Recorder>();
  Drag(Centre(), Centre({40, 0}));
  EXPECT_EQ(recorder.Count("begin-drag"), 1);
  // Four moves of 10 are made. The lower bound leaves open whether the move that starts the drag
  // also sends a drag event.
  EXPECT_GE(recorder.Count("drag"), 3);
  EXPECT_EQ(recorder.Count("end-drag"), 1);
  EXPECT_EQ(recorder.Count("click"), 0);
  EXPECT_EQ(recorder.events.front(), "down");
  // The drag deltas add up to the whole movement.
  float moved = 0;
  // Names and event data share their index, so entry i gives the delta of event i. The sum must
  // reach the full 40, so movement made before the threshold was passed may not be lost.
  for (std::size_t i = 0; i < recorder.events.size(); ++i)
    if (recorder.events[i] == "drag") moved += recorder.data[i].delta.x;
  EXPECT_FLOAT_EQ(moved, 40.0f);
}

TEST_F(Events, MovementBelowTheThresholdStaysAClick) {
  auto& recorder = Panel("panel", {0, 0}, {180, 180}).AddComponent<Recorder>();
  ASSERT_EQ(ui::EventSystem::Current()->DragThreshold(), ui::EventSystem::kDefaultDragThreshold);
  Drag(Centre(), Centre({ui::EventSystem::kDefaultDragThreshold - 1, 0}));
  EXPECT_EQ(recorder.Count("begin-drag"), 0);
  EXPECT_EQ(recorder.Count("click"), 1);
}

TEST_F(Events, ScrollGoesToTheObjectUnderThePointer) {
  auto& recorder = Panel("panel").AddComponent<Recorder>();
  ui::PointerInput::InjectScroll(Centre(), {0, -2});
  Frame();
  ASSERT_EQ(recorder.Count("scroll"), 1);
  EXPECT_EQ(recorder.data[0].scroll_delta, (Vector2{0, -2}));
}

TEST_F(Events, CanvasWithoutRaycasterGetsNoPointerInput) {
  // The 10 is the sorting order, and false leaves out the raycaster. The panel covers the same
  // spot as the one beneath, which must get the click instead.
  auto& silent = AddCanvas("silent", 10, false);
  auto& recorder =
      AddImage(silent.Owner(), "panel", {0, 0}, {80, 80}).Owner().AddComponent<Recorder>();
  auto& beneath = Panel("beneath").AddComponent<Recorder>();
  Click(Centre());
  EXPECT_EQ(recorder.Count("click"), 0);
  EXPECT_EQ(beneath.Count("click"), 1);
}

TEST_F(Events, ToggleValueStreamDeliversTheCurrentStateThenEachChange) {
  auto& object = Panel("toggle");
  auto& toggle = object.AddComponent<ui::Toggle>();
  auto& check = AddImage(object, "check", {0, 0}, {20, 20});
  toggle.SetOnGraphic(&check);
  // Set before subscribing, so the first value in the list is the state handed over on
  // subscription, not a change.
  toggle.SetIsOn(true);
  std::vector<bool> values;
  rx::Disposable d = toggle.ValueChanges().Subscribe([&](bool v) { values.push_back(v); });
  EXPECT_EQ(values, std::vector<bool>{true});
  Click(Centre());
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.Enabled());
  toggle.SetInteractable(false);
  Click(Centre());
  toggle.SetInteractable(true);
  Click(Centre());
  EXPECT_EQ(values, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(check.Enabled());
  d.Dispose();
}

TEST_F(Events, ANewEventSystemTakesOverTheCanvasesOfADestroyedOne) {
  auto& recorder = Panel("panel").AddComponent<Recorder>();
  // The frame completes the destruction, after which there is no current system. Adding a canvas
  // brings a new one, and it must also serve the panel on the older canvas.
  Engine().Destroy(ui::UiSystem::Current()->Owner());
  Frame();
  EXPECT_EQ(ui::UiSystem::Current(), nullptr);
  AddCanvas("late");
  Click(Centre());
  EXPECT_EQ(recorder.Count("click"), 1);
}

TEST_F(Events, BackButtonWentDownOnlyInTheFrameItWasPressed) {
  // The flag lasts for a single frame: the second one clears it without a release being injected.
  ui::PointerInput::InjectBackButton();
  Frame();
  EXPECT_TRUE(ui::PointerInput::BackButtonDown());
  Frame();
  EXPECT_FALSE(ui::PointerInput::BackButtonDown());
}

TEST_F(Events, PointerStateFollowsTheFirstPressOnly) {
  ui::PointerInput::InjectDown(Centre());
  ui::PointerInput::InjectDown(Centre({30, 0}));  // a second press while held is ignored
  Frame();
  EXPECT_TRUE(ui::PointerInput::IsPressed());
  EXPECT_TRUE(ui::PointerInput::WentDownThisFrame());
  EXPECT_EQ(ui::EventSystem::Current()->Pointer().press_position, Centre());
  Frame();
  EXPECT_FALSE(ui::PointerInput::WentDownThisFrame());
  ui::PointerInput::InjectUp(Centre());
  Frame();
  EXPECT_FALSE(ui::PointerInput::IsPressed());
  EXPECT_TRUE(ui::PointerInput::WentUpThisFrame());
}

}  // namespace
}  // namespace uitest
