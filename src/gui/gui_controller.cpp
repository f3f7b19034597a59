/*
 * Runs a GUI controller from setup through opening and closing to reuse. Setup places its canvas
 * above what is shown, AnimateOpen and AnimateClose choose a path by _animationType, and these
 * paths end in Opened or Closed, which call OnOpen and OnClose. currentAnimationRoutine holds the
 * running Animator or fade routine so that a later open or close can stop it. Closing on request
 * goes through the GuiManager, and Dispose resets the state for the next use.
 */
#include "gui/gui_controller.h"

#include <algorithm>

#include "animation/animator.h"
#include "engine/engine.h"
#include "engine/type_name.h"
#include "frame/tidewell_log.h"
#include "gui/canvases/static_canvas.h"
#include "gui/gentle_animation.h"
#include "gui/gui_manager.h"
#include "gui/gui_popup_tweener.h"
#include "ui/canvas_raycaster.h"

namespace Tidewell::Gui {

using Tidewell::Utils::TidewellLog;

namespace {
int StaticCanvasOrder() {
  Canvases::StaticCanvas* root = Canvases::StaticCanvas::Instance();
  ui::Canvas* canvas = root ? root->CanvasObject() : nullptr;
  return canvas ? canvas->SortingOrder() : 0;
}
}  // namespace

GuiController::~GuiController() = default;

GuiManager* GuiController::Manager() const {
  return _guiManager.Get();
}

void GuiController::OnActivate() {
  GuiControllerBase::OnActivate();
  // The first activation only clears the flag; Init runs from here on later activations.
  if (firstEnable) {
    firstEnable = false;
    return;
  }
  Init();
}

void GuiController::OnDeactivate() {
  _lifetimeDisposables.Clear();
  _buttonBindings.Clear();
  GuiControllerBase::OnDeactivate();
}

void GuiController::OnFirstFrame() {
  GuiControllerBase::OnFirstFrame();
  // An animation that is already set is kept. Otherwise this object is searched first, then its
  // direct children in order; deeper descendants are not looked at.
  if (_closing || _gentleAnimation) return;
  _gentleAnimation = GetComponent<Tidewell::Utils::GentleAnimation>();
  if (_gentleAnimation) return;
  for (engine::SceneObject* child : Owner().Children()) {
    if (auto* found = child->GetComponent<Tidewell::Utils::GentleAnimation>()) {
      _gentleAnimation = found;
      return;
    }
  }
}

void GuiController::Setup(DisplayMode displayMode) {
  GuiControllerBase::Setup(displayMode);
  ui::Canvas* canvas = _canvas.Get();
  if (!canvas) return;
  _sortingOrder = canvas->SortingOrder();
  if (!forceNoAutoSorting) {
    GuiManager* manager = _guiManager.Get();
    // _sortingOrder stays relative to the static canvas. With a current maximum of 4 it becomes 6,
    // and with the static canvas at 10 the canvas itself gets 16.
    _sortingOrder = (manager ? manager->GetCurrentMaxSortingOrder() : 0) + 2;
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(StaticCanvasOrder() + _sortingOrder);
  }
  if (!GetComponent<ui::CanvasRaycaster>())
    _addedRaycaster = &Owner().AddComponent<ui::CanvasRaycaster>();
}

void GuiController::ResetSortingOrder() {
  // The same place Setup gives when the current maximum is 0; _sortingOrder is left unchanged.
  if (ui::Canvas* canvas = _canvas.Get()) canvas->SetSortingOrder(StaticCanvasOrder() + 2);
}

void GuiController::SetEnvironment(GuiManager* guiManager) {
  _guiManager = guiManager;
}

void GuiController::Opened() {
  // Set before OnOpen so that its listeners already find the dialog marked as open.
  _isDialogOpened = true;
  if (OnOpen) OnOpen();
}

void GuiController::Closed() {
  if (OnClose) OnClose();
}

void GuiController::AnimateOpen() {
  if (_animationDisabled) {
    // A fade cut short by the disabling close left the group transparent.
    StopCurrentAnimationRoutine();
    if (_animationType == AnimationType::CrossFade || _animationType == AnimationType::PopupTweener)
      CanvasGroup().SetAlpha(1);
    Opened();
    return;
  }
  switch (_animationType) {
    case AnimationType::None:
      Opened();
      return;
    case AnimationType::Animator:
      Animate("open", _openSpeed, [this] { Opened(); });
      return;
    case AnimationType::GentleAnimation:
      StopCurrentAnimationRoutine();
      if (Tidewell::Utils::GentleAnimation* gentle = _gentleAnimation.Get()) {
        // If the open clip is missing, PlayClipByIndex leaves the current clip alone; stopping
        // first keeps a half-played close from calling Closed later.
        gentle->Stop();
        gentle->PlayClipByIndex(static_cast<int>(GentleAnimationType::Open),
                                [this](const std::string&) { Opened(); });
      } else {
        TidewellLog::LogWarningFormat("No GentleAnimation for {0}", engine::TypeNameOf(*this));
        Opened();
      }
      return;
    case AnimationType::CrossFade:
      StopCurrentAnimationRoutine();
      CanvasGroup().SetAlpha(0);
      currentAnimationRoutine = CrossFadeAlpha(1, _crossFadeSpeed, 0, [this] {
        // Dropped before Opened, so a listener that closes the dialog from OnOpen finds no
        // finished routine to stop.
        currentAnimationRoutine = {};
        Opened();
      });
      return;
    case AnimationType::PopupTweener:
      if (GuiPopupTweener* popup = _popupTweener.Get()) {
        popup->StartOpenTween();
      } else {
        TidewellLog::LogWarningFormat("No PopupFX for {0}", engine::TypeNameOf(*this));
      }
      // The open is reported without waiting for the tween to end.
      Opened();
      return;
  }
  Opened();
}

void GuiController::AnimateClose() {
  _closing = true;
  if (_animationDisabled) {
    Closed();
    return;
  }
  switch (_animationType) {
    case AnimationType::None:
      Closed();
      return;
    case AnimationType::Animator:
      // A close during a running Animator routine cuts it off and closes at once, without playing
      // the close clip.
      if (currentAnimationRoutine) {
        StopCurrentAnimationRoutine();
        Closed();
      } else {
        Animate("close", _closeSpeed, [this] { Closed(); });
      }
      return;
    case AnimationType::GentleAnimation:
      StopCurrentAnimationRoutine();
      if (Tidewell::Utils::GentleAnimation* gentle = _gentleAnimation.Get()) {
        gentle->Stop();
        gentle->PlayClipByIndex(static_cast<int>(GentleAnimationType::Close),
                                [this](const std::string&) { Closed(); });
      } else {
        TidewellLog::LogWarningFormat("No GentleAnimation for {0}", engine::TypeNameOf(*this));
        Closed();
      }
      return;
    case AnimationType::CrossFade:
    case AnimationType::PopupTweener:
      StopCurrentAnimationRoutine();
      // A popup closes with the same fade as CrossFade. Starting from 1 makes a half-finished
      // opening fade jump to full before it fades out.
      CanvasGroup().SetAlpha(1);
      currentAnimationRoutine = CrossFadeAlpha(0, _crossFadeSpeed, 0, [this] { Closed(); });
      return;
  }
  // Reached only when _animationType matches none of the cases; the close is still reported.
  Closed();
}

void GuiController::Dispose() {
  _lifetimeDisposables.Clear();
  _buttonBindings.Clear();
  _isDialogOpened = false;
  _closing = false;
  _sortingOrder = 0;
  // Undoes hiding in either form: the canvas is enabled again, or a controller without one is
  // moved back to its anchor. Otherwise a reused controller would come up invisible.
  if (_isHidden) {
    _isHidden = false;
    if (ui::Canvas* canvas = _canvas.Get()) {
      canvas->SetEnabled(true);
    } else if (engine::RectTransform* rect = ThisRectTransform()) {
      rect->SetAnchoredPosition({0, 0});
    }
  }
}

bool GuiController::OnAndroidBackButton() {
  // False leaves the back button unhandled for overlays and screens; dialogs close and report it
  // as handled.
  if (_displayMode == DisplayMode::Persistent || _displayMode == DisplayMode::Screen) return false;
  Close();
  return true;
}

void GuiController::Close() {
  if (GuiManager* manager = _guiManager.Get()) manager->Close(this, true);
}

void GuiController::CloseImmediate() {
  // Subscriptions go before the manager is told, so none of them reacts during the close. Unlike
  // Close, this still calls OnClose when there is no manager.
  _lifetimeDisposables.Clear();
  _buttonBindings.Clear();
  if (GuiManager* manager = _guiManager.Get()) manager->Close(this, false);
  if (OnClose) OnClose();
}

void GuiController::StopCurrentAnimationRoutine() {
  if (currentAnimationRoutine) StopRoutine(currentAnimationRoutine);
  currentAnimationRoutine = {};
}

float GuiController::GetAnimationTime(const std::string& animationName, float speed,
                                      bool activateAnimation) {
  float longest = 0;
  for (animation::Animator* animator : Owner().GetComponentsInChildren<animation::Animator>()) {
    // The speed is set on each animator found, even on one that has no clip of this name.
    animator->SetSpeed(speed);
    for (const auto& clip : animator->Clips()) {
      if (clip->Name() != animationName) continue;
      if (activateAnimation) animator->SetTrigger(animationName);
      longest = std::max(longest, clip->Length());
      break;
    }
  }
  // The longest clip decides, so no animator is cut short: clips of 0.5 and 0.8 seconds at speed 2
  // give 0.4 seconds. A speed of 0 gives no wait.
  return speed != 0 ? longest / speed : 0;
}

void GuiController::Animate(const std::string& animationName, float speed, Action done) {
  StopCurrentAnimationRoutine();
  // With no clip to wait for the routine ends inside StartRoutine: keep no handle then.
  _animateRunning = true;
  engine::RoutineHandle handle =
      StartRoutine(AnimateRoutine(animationName, speed, std::move(done)));
  // AnimateRoutine clears the flag when it ends. Storing the handle of a routine that has already
  // ended would make AnimateClose believe an animation is running and skip the close clip.
  if (_animateRunning) currentAnimationRoutine = std::move(handle);
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine GuiController::AnimateRoutine(std::string animationName, float speed, Action done) {
  const float seconds = GetAnimationTime(animationName, speed, true);
  co_await engine::WaitSeconds(seconds);
  // Handle and flag are cleared before done, which may start the next animation and store a handle
  // of its own.
  currentAnimationRoutine = {};
  _animateRunning = false;
  if (done) done();
}

}  // namespace Tidewell::Gui
