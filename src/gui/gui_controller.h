// gui/gui_controller.h: the base of every screen and dialog of the game. It opens and closes
// with one of five animations (none, the animator's "open"/"close" clips, a gentle clip
// animation, a cross-fade of its canvas group, or a popup tween), sorts the canvas of a dialog
// above what is open, holds the two bags a screen puts its subscriptions into (both cleared
// whenever the controller is deactivated, so a subscription made in Init lives for one
// showing), and calls Init() on every activation after its first.
//
// A screen derives from it, overrides Init() to subscribe to contracts and bind its buttons,
// and is registered under its short type name (RegisterController in gui/gui_types.h) so that
// its template (assets/gui/<ShortName>.json) can name it:
//   class LobbyScreen : public Tidewell::Gui::GuiController {
//    protected:
//     void Init() override { ... ButtonBindings.Add(...); }
//   };
#pragma once

#include <string>

#include "engine/ref.h"
#include "engine/routine.h"
#include "gui/gentle_animation.h"
#include "gui/gui_controller_base.h"
#include "gui/gui_popup_tweener.h"
#include "rx/disposable.h"

namespace Tidewell::Gui {

class GuiManager;

class GuiController : public GuiControllerBase {
 public:
  enum class AnimationType : std::int32_t {
    None = 0,
    Animator = 1,
    GentleAnimation = 2,
    CrossFade = 3,
    PopupTweener = 4,
  };
  // The clip indices of a gentle animation.
  enum class GentleAnimationType : std::int32_t { Open = 0, Close = 1 };

  ~GuiController() override;

  void Setup(DisplayMode displayMode) override;
  void AnimateOpen() override;
  void AnimateClose() override;
  // Clears both bags and the open and closing flags; a hidden controller comes back shown.
  void Dispose() override;
  // Screens and persistent overlays pass the press on; a dialog closes and uses it up.
  bool OnAndroidBackButton() override;
  // Asks the manager to close this controller with its animation.
  void Close() override;

  // The hook screens override to bind themselves for one showing; the base does nothing.
  virtual void Init() {}
  virtual void StopCurrentAnimationRoutine();
  virtual void SetEnvironment(GuiManager* guiManager);  // the manager that shows it
  // Clears both bags, closes at once (no animation), then runs OnClose.
  virtual void CloseImmediate();

  // The own canvas's sorting order back to the static canvas's plus 2.
  void ResetSortingOrder();
  // Open and close skip their animation from now on, for the rest of the object's life.
  void DisableAnimation() { _animationDisabled = true; }
  bool AnimationDisabled() const { return _animationDisabled; }

  // Seconds of the longest clip named `animationName` of the animators on the object and
  // below, at `speed` (their playback speed is set to it); fires their trigger of that name
  // when asked.
  float GetAnimationTime(const std::string& animationName, float speed, bool activateAnimation);
  // Plays the animators' clip and trigger `animationName` and runs `done` when it has played.
  void Animate(const std::string& animationName, float speed, Action done);

  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  bool IsModal() const { return _isModal; }  // a click on the blocker leaves it open
  void SetIsModal(bool value) { _isModal = value; }
  AnimationType GetAnimationType() const { return _animationType; }
  void SetAnimationType(AnimationType type) { _animationType = type; }
  GuiManager* Manager() const;
  bool IsDialogOpened() const { return _isDialogOpened; }
  bool IsClosing() const { return _closing; }

  // Subscriptions of one showing; cleared on deactivation.
  rx::DisposableBag& LifetimeDisposables() { return _lifetimeDisposables; }
  rx::DisposableBag& ButtonBindings() { return _buttonBindings; }

  template <class T>
  static void Describe(assets::Fields<T>& f) {
    GuiControllerBase::Describe(f);
    f.Add("_animationType", &GuiController::_animationType)
        .Add("_gentleAnimation", &GuiController::_gentleAnimation)
        .Add("_popupTweener", &GuiController::_popupTweener)
        .Add("_crossFadeSpeed", &GuiController::_crossFadeSpeed)
        .Add("_openSpeed", &GuiController::_openSpeed)
        .Add("_closeSpeed", &GuiController::_closeSpeed)
        .Add("forceNoAutoSorting", &GuiController::forceNoAutoSorting)
        .Add("IsModal", &GuiController::_isModal);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFirstFrame() override;

  AnimationType _animationType = AnimationType::CrossFade;
  engine::Ref<Tidewell::Utils::GentleAnimation> _gentleAnimation;
  engine::Ref<GuiPopupTweener> _popupTweener;
  float _crossFadeSpeed = 4;
  float _openSpeed = 1;
  float _closeSpeed = 1;
  bool forceNoAutoSorting = false;

  rx::DisposableBag _lifetimeDisposables;
  rx::DisposableBag _buttonBindings;

 private:
  void Opened();
  void Closed();
  engine::Routine AnimateRoutine(std::string animationName, float speed, Action done);

  engine::Ref<GuiManager> _guiManager;
  bool _isDialogOpened = false;
  bool _closing = false;
  bool _animationDisabled = false;
  int _sortingOrder = 0;
  bool _isModal = false;
  bool firstEnable = true;
  engine::RoutineHandle currentAnimationRoutine;
  bool _animateRunning = false;  // an Animate routine has not yet finished
};

}  // namespace Tidewell::Gui
