// gui/gui_controller_base.h: what the GUI manager (gui/gui_manager.h) needs from anything it
// shows: the display mode of the current showing and the own canvas of dialogs, hiding, the
// open and close hooks with their completion actions, and the answer to the back button.
// GuiController (gui/gui_controller.h) is the base the game's screens derive from.
#pragma once

#include <functional>

#include "engine/ref.h"
#include "frame/multicast_delegate.h"
#include "gui/display_mode.h"
#include "gui/ui_canvas_group_base.h"
#include "ui/canvas.h"

namespace Tidewell::Gui {

class GuiControllerBase : public Tidewell::UI::UICanvasGroupBase {
 public:
  using Action = std::function<void()>;

  // A closed controller with this flag is only deactivated, not returned to the pool.
  bool DontDestroyWhenClose() const { return _dontDestroyWhenClose; }
  DisplayMode GetDisplayMode() const { return _displayMode; }  // of the current showing
  bool IsHidden() const { return _isHidden; }

  // Raised with the new hidden state by Hide.
  Tidewell::Common::MulticastDelegate<void(bool)> HiddenStateChanged;
  // Run when the open animation has finished.
  Action OnOpen = [] {};
  // Run when the close animation has finished; the manager replaces it before each close.
  Action OnClose = [] {};

  // Records the mode; a dialog mode gets its own canvas (the object's, or a new one).
  virtual void Setup(DisplayMode displayMode);
  // Base: nothing. Run when the controller goes back to the pool.
  virtual void Dispose() {}
  virtual void AnimateOpen();   // base: runs OnOpen
  virtual void AnimateClose();  // base: runs OnClose
  // Hidden: moved off screen, or its own canvas disabled; then OnHide and HiddenStateChanged.
  virtual void Hide(bool hidden);
  virtual void OnHide(bool /*hidden*/) {}
  // Whether the back press is used up here; base: true, and nothing else happens.
  virtual bool OnAndroidBackButton() { return true; }
  // True exactly when the recorded mode is a dialog mode.
  virtual bool InOwnCanvas() const { return IsDialogMode(_displayMode); }
  virtual void Close() = 0;

  ui::Canvas* OwnCanvas() const { return _canvas.Get(); }  // null outside dialog modes

  template <class T>
  static void Describe(assets::Fields<T>& f) {
    UICanvasGroupBase::Describe(f);
    f.Add("_dontDestroyWhenClose", &GuiControllerBase::_dontDestroyWhenClose);
  }

 protected:
  // Where a controller without its own canvas is moved while hidden.
  static constexpr float kHiddenOffset = 5000.0f;

  bool _dontDestroyWhenClose = false;
  DisplayMode _displayMode = DisplayMode::Screen;
  engine::Ref<ui::Canvas> _canvas;
  bool _isHidden = false;

  // The canvas and raycaster Setup added for a dialog, removed when the controller is shown
  // again in a mode without one.
  engine::Ref<ui::Canvas> _addedCanvas;
  engine::Ref<engine::Component> _addedRaycaster;
};

}  // namespace Tidewell::Gui
