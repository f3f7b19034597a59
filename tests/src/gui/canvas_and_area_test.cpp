/*
 * Checks the two root canvases and the components that keep panels inside the safe area of the
 * screen. The canvas tests change the screen size or the hierarchy, run frames and read the scale
 * or the interactable state. The safe area tests put a panel under the static canvas, set a safe
 * rectangle in pixels and compare the panel's anchors after a frame. Platform, screen size and
 * safe area are static engine state shared by these tests.
 */
#include <gtest/gtest.h>

#include "animation/animation_clip.h"
#include "animation/animator.h"
#include "animation/animator_controller.h"
#include "engine/application.h"
#include "gui/canvases/dynamic_canvas.h"
#include "gui/canvases/static_canvas.h"
#include "gui/safe_area.h"
#include "gui_fixture.h"

namespace guitest {
namespace {

using Tidewell::Gui::Canvases::DynamicCanvas;
using Tidewell::Gui::Canvases::StaticCanvas;

class Canvases : public GuiTest {};

TEST_F(Canvases, BothRootCanvasesScaleToTheScreenWidthOverTheReferenceWidth) {
  EXPECT_FLOAT_EQ(StaticCanvas::Instance()->CanvasObject()->ScaleFactor(), 1.0f);
  // The reference width is 720, so 1080 gives 1080 / 720 = 1.5 and 480 further down gives about
  // 0.667.
  engine::Screen::SetSize(1080, 1920);
  Frames(2);
  EXPECT_FLOAT_EQ(StaticCanvas::Instance()->CanvasObject()->ScaleFactor(), 1.5f);
  EXPECT_FLOAT_EQ(DynamicCanvas::Instance()->CanvasObject()->ScaleFactor(), 1.5f);
  engine::Screen::SetSize(480, 854);
  Frames(2);
  EXPECT_FLOAT_EQ(StaticCanvas::Instance()->CanvasObject()->ScaleFactor(), 480.0f / 720.0f);
}

TEST_F(Canvases, TheyOutliveTheSceneAndASecondStaticCanvasGoesAway) {
  engine::SceneObject& static_object = StaticCanvas::Instance()->Owner();
  EXPECT_TRUE(static_object.GetScene()->IsPersistent());
  engine::SceneObject& second = Engine().CreateRectObject("Second");
  second.AddComponent<ui::CanvasScaler>();
  second.AddComponent<StaticCanvas>();
  // The handle turns false once its object is destroyed, which makes the removal visible without
  // touching a dangling reference.
  engine::Ref<engine::SceneObject> handle(&second);
  Frame();
  EXPECT_FALSE(handle);
  EXPECT_EQ(&StaticCanvas::Instance()->Owner(), &static_object);
}

TEST_F(Canvases, TheGuiIsNotInteractableWhileAScreenAnimatorIsMidOpen) {
  auto* screen = Gui().Show<TestScreen>(DisplayMode::Screen);
  auto controller = std::make_shared<animation::AnimatorController>("screen");
  // Builds a controller with the usual three screen states. Each clip lasts half a second and only
  // Idle loops, which sets resting apart from a transition that is still playing.
  for (auto [state, clip_name, loop] :
       {std::tuple{"Idle", "idle", true}, std::tuple{"Open", "open", false},
        std::tuple{"Close", "close", false}}) {
    auto clip = std::make_shared<animation::AnimationClip>(clip_name, 0.5f, loop);
    // The curve holds alpha at 1 from start to end, so it gives the clip its length without
    // changing how the screen looks.
    clip->AddCurve("", "alpha", math::AnimationCurve::Linear(0, 1, 0.5f, 1));
    controller->AddClip(clip);
    controller->AddState(state, clip_name);
  }
  // The star allows the trigger to open the screen from any state. The next transition has no
  // trigger and returns to Idle when the Open clip has played to its end, at exit time 1.
  controller->AddTransition("*", "Open", std::string("open"));
  controller->AddTransition("Open", "Idle", std::nullopt, 1.0f);
  auto& animator = screen->Owner().AddComponent<animation::Animator>();
  animator.SetController(controller);
  ui::CanvasGroup* group = StaticCanvas::Instance()->GetComponent<ui::CanvasGroup>();
  Frames(2);  // a changed child count only refreshes the watched animators
  EXPECT_TRUE(group->Interactable());
  animator.SetTrigger("open");
  Frames(3);
  EXPECT_FALSE(group->Interactable());
  // Longer than the half second of the Open clip, so the animator is back in Idle afterwards.
  Seconds(0.6);
  EXPECT_TRUE(group->Interactable()) << "back in the looping idle state";
  // The input block wins over the animators: the group stays off although the screen is idle.
  StaticCanvas::Instance()->SetInputBlock(true);
  Frame();
  EXPECT_FALSE(group->Interactable());
}

TEST_F(Canvases, TheDynamicCanvasSwitchesItsChildCanvases) {
  DynamicCanvas* dynamic = DynamicCanvas::Instance();
  ASSERT_NE(dynamic->PersistentContainer(), nullptr);
  // The canvas belongs to a child object, since the switch is meant for the canvases below the
  // dynamic one.
  auto& child = Engine().CreateRectObject("Effects", &dynamic->Owner());
  auto& canvas = child.AddComponent<ui::Canvas>();
  dynamic->SetCanvasesEnabled(false);
  EXPECT_FALSE(canvas.Enabled());
  dynamic->SetCanvasesEnabled(true);
  EXPECT_TRUE(canvas.Enabled());
}

class SafeAreas : public GuiTest {
 protected:
  void TearDown() override {
    // The platform is static, so it goes back to the desktop before the base class cleans up and
    // the next test starts.
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    GuiTest::TearDown();
  }
  // Returns a panel directly under the static canvas, so its anchors are fractions of the whole
  // screen.
  engine::RectTransform& Panel() {
    auto& object = Engine().CreateRectObject("Panel", &StaticCanvas::Instance()->Owner());
    return static_cast<engine::RectTransform&>(object.GetTransform());
  }
};

// One fitter setup with the anchors it must produce. The platform is the one running, while
// platforms are those the fitter is meant for.
struct FitCase {
  const char* name;
  engine::RuntimePlatform platform;
  SafeAreaFitter::TargetPlatforms platforms;
  bool horizontal, vertical;
  math::Vector2 anchor_min, anchor_max;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class Fitting : public SafeAreas, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fitting, TheFitterAnchorsItsPanelToTheSafeArea) {
  const FitCase& c = GetParam();
  engine::Application::SetPlatform(c.platform);
  // A phone with a 72-pixel notch at the top and 36 pixels of gesture bar at the bottom.
  engine::Screen::SetSafeArea({18, 36, 720 - 36, 1280 - 108});
  engine::RectTransform& panel = Panel();
  // The panel starts stretched over the whole canvas, so an axis the fitter leaves alone can be
  // recognised by its anchors of 0 and 1.
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  auto& fitter = panel.Owner().AddComponent<SafeAreaFitter>();
  fitter.platforms = c.platforms;
  fitter.fitHorizontaly = c.horizontal;
  fitter.fitVerticaly = c.vertical;
  Frame();
  EXPECT_NEAR(panel.AnchorMin().x, c.anchor_min.x, 1e-5);
  EXPECT_NEAR(panel.AnchorMin().y, c.anchor_min.y, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().x, c.anchor_max.x, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().y, c.anchor_max.y, 1e-5);
}

// The safe rectangle divided by the 720 by 1280 screen. Its right edge is 18 + 684 = 702 and its
// top edge is 36 + 1172 = 1208, which leaves the 72 pixel notch free.
const math::Vector2 kSafeMin{18.0f / 720, 36.0f / 1280}, kSafeMax{702.0f / 720, 1208.0f / 1280};
using TP = SafeAreaFitter::TargetPlatforms;
using RP = engine::RuntimePlatform;

// The desktop fits the panel even for an iOS-only fitter, whereas on Android that fitter leaves
// the anchors untouched. With one axis switched off, only the other takes the safe values.
INSTANTIATE_TEST_SUITE_P(
    Table, Fitting,
    ::testing::Values(
        FitCase{"DesktopSimulatesThePhone", RP::Desktop, TP::IOS, true, true, kSafeMin, kSafeMax},
        FitCase{"AndroidForAll", RP::Android, TP::All, true, true, kSafeMin, kSafeMax},
        FitCase{"AndroidOnly", RP::Android, TP::Android, true, true, kSafeMin, kSafeMax},
        FitCase{"IosFitterOnAndroidDoesNothing", RP::Android, TP::IOS, true, true, {0, 0}, {1, 1}},
        FitCase{
            "VerticalOnly", RP::Android, TP::All, false, true, {0, kSafeMin.y}, {1, kSafeMax.y}},
        FitCase{
            "HorizontalOnly", RP::Android, TP::All, true, false, {kSafeMin.x, 0}, {kSafeMax.x, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreas, TheFitterFollowsAChangedSafeArea) {
  engine::RectTransform& panel = Panel();
  panel.Owner().AddComponent<SafeAreaFitter>();
  Frame();
  // The safe area still covers the whole screen, so the first fit changes nothing and the later
  // value must come from the change.
  EXPECT_EQ(panel.AnchorMax(), (math::Vector2{1, 1}));
  engine::Screen::SetSafeArea({0, 0, 720, 1180});
  Frame();
  EXPECT_NEAR(panel.AnchorMax().y, 1180.0f / 1280, 1e-5);
}

TEST_F(SafeAreas, SafeAreaAppliesOnceAtTheEndOfItsFirstFrame) {
  engine::Screen::SetSafeArea({0, 40, 720, 1200});
  engine::RectTransform& panel = Panel();
  auto& area = panel.Owner().AddComponent<Quenby::Common::Modules::UI::SafeArea>();
  Frame();
  EXPECT_NEAR(panel.AnchorMin().y, 40.0f / 1280, 1e-5);
  // The component also keeps the rectangle it applied, in pixels and not as anchor fractions.
  EXPECT_EQ(area.safeAreaRect, (math::Rect{0, 40, 720, 1200}));
}

TEST_F(SafeAreas, SafeAreaWithoutARectTransformReportsAndRemovesItself) {
  LogLines errors(logging::LogType::Error);
  // CreateObject gives an object without a RectTransform, unlike CreateRectObject, so there are no
  // anchors to set.
  auto& plain = Engine().CreateObject("Plain");
  plain.AddComponent<Quenby::Common::Modules::UI::SafeArea>();
  engine::Ref<engine::SceneObject> handle(&plain);
  Frame();
  EXPECT_TRUE(errors.Has("Cannot apply safe area - no RectTransform found on Plain"));
  // The handle refers to the scene object, so the whole object is gone and not just the component.
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace guitest
