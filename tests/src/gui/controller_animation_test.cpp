/*
 * Checks the ways a dialog opens and closes: a cross-fade, an animator's clips, a clip stepped at
 * a low frame rate, a tweener that scales elements, and no animation at all. The tests show a
 * dialog, let simulated time run, and read its alpha, its scale, its callbacks and whether its
 * object is still active. A fading close has two stages that are checked apart: the dialog leaves
 * the stack within the call, but its object is switched off only when the fade ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "animation/animation_clip.h"
#include "animation/animator_controller.h"
#include "gui/gentle_animation.h"
#include "gui_fixture.h"

namespace guitest {
namespace {

using AnimationType = GuiController::AnimationType;

class ControllerAnimations : public GuiTest {
 protected:
  // A one-state-per-clip animator controller with "open" and "close" clips of the lengths.
  static std::shared_ptr<const animation::AnimatorController> OpenClose(float open, float close) {
    auto c = std::make_shared<animation::AnimatorController>("OpenClose");
    for (auto [name, length] : {std::pair{"open", open}, std::pair{"close", close}}) {
      auto clip = std::make_shared<animation::AnimationClip>(name, length, false);
      clip->AddCurve("", "alpha", math::AnimationCurve::Linear(0, 0, length, 1));
      c->AddClip(clip);
      // The names are plain character pointers, so one side is made a string to compare the text
      // and not the addresses.
      c->AddState(name == std::string("open") ? "Open" : "Close", name);
    }
    c->AddTransition("*", "Open", std::string("open"));
    c->AddTransition("*", "Close", std::string("close"));
    return c;
  }
};

TEST_F(ControllerAnimations, CrossFadeOpensToFullAlphaThenReportsOpened) {
  auto* dialog = Gui().Show<FadingDialog>(DisplayMode::Dialog);
  int opened = 0;
  // Setting the callback after Show is early enough here, since the fade needs several frames
  // before it reports.
  dialog->OnOpen = [&] { ++opened; };
  EXPECT_FLOAT_EQ(dialog->CanvasGroup().Alpha(), 0.0f);
  Seconds(0.1);
  EXPECT_GT(dialog->CanvasGroup().Alpha(), 0.2f);
  EXPECT_LT(dialog->CanvasGroup().Alpha(), 0.8f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(dialog->CanvasGroup().Alpha(), 1.0f);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(dialog->IsDialogOpened());
}

TEST_F(ControllerAnimations, CrossFadeCloseLeavesTheStackAtOnceAndTheScreenWhenFaded) {
  auto* dialog = Gui().Show<FadingDialog>(DisplayMode::Dialog);
  Seconds(0.4);
  Gui().Close(dialog, true);
  EXPECT_EQ(StackText(), "") << "out of the stack while it fades";
  EXPECT_EQ(Gui().TryGet<FadingDialog>(), nullptr);
  Seconds(0.1);
  EXPECT_TRUE(dialog->Owner().ActiveSelf());
  EXPECT_LT(dialog->CanvasGroup().Alpha(), 1.0f);
  Seconds(0.3);
  EXPECT_FALSE(dialog->Owner().ActiveSelf());
  EXPECT_EQ(Gui().ModalObject(), nullptr);
}

TEST_F(ControllerAnimations, ACrossFadeAlreadyAtItsTargetSnapsOnTheFirstStep) {
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  dialog->CanvasGroup().SetAlpha(0.995f);
  int finished = 0;
  // The call only arranges the fade, even with just 0.005 to go; the first step, a frame later,
  // sets the target and runs the callback.
  dialog->CrossFadeAlpha(1, 4, 0, [&] { ++finished; });
  EXPECT_EQ(finished, 0) << "a zero delay still waits for the next frame";
  Frame();
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(dialog->CanvasGroup().Alpha(), 1.0f);
}

TEST_F(ControllerAnimations, AnimatorOpenWaitsForTheClipAndACloseDuringItEndsAtOnce) {
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  // Closed first, so that the animator is in place before the dialog opens again. The later Show
  // calls bring back this same instance, which is why the pointer stays in use.
  Gui().Close(dialog, false);
  Frame();
  auto& animator = dialog->Owner().AddComponent<animation::Animator>();
  animator.SetController(OpenClose(0.5f, 0.3f));
  dialog->SetAnimationType(AnimationType::Animator);

  Gui().Show<TestDialog>(DisplayMode::Dialog);
  // The clip's length divided by the speed: 0.3 / 2. A clip that is not there takes no time.
  EXPECT_FLOAT_EQ(dialog->GetAnimationTime("close", 2, false), 0.15f);
  EXPECT_FLOAT_EQ(dialog->GetAnimationTime("missing", 1, false), 0.0f);
  int opened = 0;
  dialog->OnOpen = [&] { ++opened; };
  // Half way through the 0.5 s open clip, so the close below interrupts the opening.
  Seconds(0.25);
  EXPECT_EQ(opened, 0);
  Gui().Close(dialog, true);
  EXPECT_FALSE(dialog->Owner().ActiveSelf()) << "closed at once, without the close clip";

  Gui().Show<TestDialog>(DisplayMode::Dialog);
  dialog->OnOpen = [&] { ++opened; };
  // Longer than the open clip, so this time the dialog is fully open when it is closed and the
  // close clip gets its turn.
  Seconds(0.6);
  EXPECT_EQ(opened, 1);
  Gui().Close(dialog, true);
  EXPECT_TRUE(dialog->Owner().ActiveSelf()) << "the close clip plays first";
  Seconds(0.4);
  EXPECT_FALSE(dialog->Owner().ActiveSelf());
}

TEST_F(ControllerAnimations, GentleAnimationStepsItsClipAtThirtyFramesASecondWhilePaused) {
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  auto& clips = dialog->Owner().AddComponent<animation::ClipListAnimation>();
  auto open = std::make_shared<animation::AnimationClip>("open", 1.0f, false);
  open->AddCurve("", "localScale.x", math::AnimationCurve::Linear(0, 0, 1, 1));
  clips.AddClip(open);
  auto& gentle = dialog->Owner().AddComponent<Tidewell::Utils::GentleAnimation>();
  // Stops scaled time; the clip must go on by unscaled time or the loop below would never see it
  // finish.
  Engine().SetTimeScale(0);
  std::string finished;
  int advances = 0;
  gentle.Play("open", [&](const std::string& name) { finished = name; });
  EXPECT_EQ(gentle.FramesCount(), 30);
  // Play applies the clip's first frame itself, before any engine frame has run.
  EXPECT_FLOAT_EQ(dialog->GetTransform().LocalScale().x, 0.0f);
  int frames = 0;
  // The limit of 200 frames makes a clip that never ends fail the test instead of hanging it.
  for (int last = 0; finished.empty() && frames < 200; ++frames) {
    Frame();
    if (gentle.CurrentFrame() != last) ++advances;
    last = gentle.CurrentFrame();
    // About half a second has passed after 31 engine frames, so the linear curve is near its
    // middle.
    if (frames == 30) EXPECT_NEAR(dialog->GetTransform().LocalScale().x, 0.5f, 0.05f);
  }
  EXPECT_EQ(finished, "open");
  EXPECT_EQ(advances, 31) << "30 frames shown, the 31st advance ends it";
  // 31 advances at 30 a second take about 1.03 s.
  EXPECT_NEAR(frames * kDt, 1.03, 0.03);
}

TEST_F(ControllerAnimations, AMissingGentleClipCompletesAtOnce) {
  auto* dialog = Gui().Show<TestDialog>(DisplayMode::Dialog);
  auto& gentle = dialog->Owner().AddComponent<Tidewell::Utils::GentleAnimation>();
  std::string finished = "not yet";
  // The dialog was given no clip list, so there is nothing at index 3. The callback has to run
  // within the call, as no frame passes before the check.
  gentle.PlayClipByIndex(3, [&](const std::string& name) { finished = name; });
  EXPECT_EQ(finished, "");
}

TEST_F(ControllerAnimations, PopupTweenerGrowsEachElementBackToItsScaleLaterOnesTakingLonger) {
  auto* dialog = Gui().Show<PopupDialog>(DisplayMode::Dialog);
  engine::Transform& panel = dialog->Owner().FindChild("Panel")->GetTransform();
  engine::Transform& button = dialog->Owner().FindChild("Panel/Button")->GetTransform();
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 0.3f);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f) << "the first element takes 0.5 s";
  EXPECT_NE(button.LocalScale().x, 1.0f) << "the second one 0.7 s";
  // Brings the total to 0.75 s, just past the 0.7 s of the second element.
  Seconds(0.25);
  EXPECT_FLOAT_EQ(button.LocalScale().x, 1.0f);
}

TEST_F(ControllerAnimations, RestartingThePopupMidwayLeavesNoElementShrunk) {
  auto* dialog = Gui().Show<PopupDialog>(DisplayMode::Dialog);
  engine::Transform& panel = dialog->Owner().FindChild("Panel")->GetTransform();
  Seconds(0.2);
  auto* popup = dialog->GetComponent<Tidewell::Gui::GuiPopupTweener>();
  int ended = 0;
  // Added after Show has started the first tweens, so it counts one end for each of the two
  // elements when they are cancelled and two more when the new tweens finish.
  popup->EffectEnded.Add(Tidewell::Common::Delegate<void()>::FromCallable([&] { ++ended; }));
  popup->StartOpenTween();
  EXPECT_EQ(ended, 2) << "the cancelled tweens completed";
  Seconds(1.0);
  // The restart caught the panel part-grown. Taking that size for its own scale would leave it
  // below 1 here.
  EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);
  EXPECT_EQ(ended, 4);
}

TEST_F(ControllerAnimations, DisabledAnimationOpensAndClosesAtOnceForGood) {
  auto* dialog = Gui().Show<FadingDialog>(DisplayMode::Dialog);
  // An empty list of exceptions closes every dialog, and also turns animation off for the ones
  // closed, as the next Show proves.
  Gui().ImmediatelyCloseAllExcept({});
  EXPECT_FALSE(dialog->Owner().ActiveSelf());
  Gui().Show<FadingDialog>(DisplayMode::Dialog);
  EXPECT_FLOAT_EQ(dialog->CanvasGroup().Alpha(), 1.0f) << "no cross-fade any more";
  EXPECT_TRUE(dialog->IsDialogOpened());
}

}  // namespace
}  // namespace guitest
