// gui/i_gui_manager.h: the GUI manager as everyone else sees it (CGUI::GuiManager, gui/c_gui.h):
// showing, finding and closing GUI controllers on the display stack, the message overlay, the
// back button and the history of opened GUIs. The typed operations are templates over the
// untyped core, which takes a GuiType (the controller type and its template name):
//   auto* lobby = gui->Show<LobbyScreen>(DisplayMode::Screen);
//   gui->Show<RateUsScreen>(DisplayMode::DialogAddFront, [](RateUsScreen* s) { s->... });
//   if (auto* hud = gui->TryGet<GameScreen>()) ...
//   gui->Close<SettingsMenu>();
// Show returns null (nothing is shown) when the pool "GuiPool" has no template for the type.
#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "frame/delegate.h"
#include "gui/display_mode.h"
#include "gui/gui_controller_base.h"
#include "gui/gui_type.h"

namespace Tidewell::Gui {

class IGuiManager {
 public:
  using Controller = GuiControllerBase;
  template <class Signature>
  using Delegate = Tidewell::Common::Delegate<Signature>;

  virtual ~IGuiManager() = default;

  // ---- events
  virtual void AddOnBackButton(Delegate<void()> handler) = 0;  // every back press
  virtual void RemoveOnBackButton(const Delegate<void()>& handler) = 0;
  virtual void AddTopChanged(Delegate<void(Controller*)> handler) = 0;  // the new top, or null
  virtual void RemoveTopChanged(const Delegate<void(Controller*)>& handler) = 0;
  // (controller, true) when shown, (controller, false) when it left the stack.
  virtual void AddOnGuiStackChanged(Delegate<void(Controller*, bool)> handler) = 0;
  virtual void RemoveOnGuiStackChanged(const Delegate<void(Controller*, bool)>& handler) = 0;

  // ---- back button
  // Offers one back press to the stack from the top down; the first that takes it ends it.
  virtual void OnAndroidBackButtonPressed() = 0;
  // Switches back-button processing when `priority` is at least the highest given so far.
  virtual void DisableBackButtonProcessing(bool value, int priority) = 0;
  virtual void DisableBackButtonProcessing(bool disable) = 0;  // whatever the priority

  // ---- history
  virtual std::string LastOpenedGui() const = 0;                  // newest short type name, or ""
  virtual const std::vector<std::string>& OpenedGui() const = 0;  // newest first, at most 10

  // ---- lookups (bottom of the stack first)
  virtual std::vector<Controller*> GetAll(const GuiType& type) = 0;
  virtual Controller* TryGet(const GuiType& type) = 0;  // the lowest one of the type
  // Calls back with the controller: at once if stacked; with waitForController, on the
  // first frame one is stacked (no time limit); otherwise not at all.
  virtual void TryGet(const GuiType& type, std::function<void(Controller*)> callback,
                      bool waitForController) = 0;
  virtual Controller* GetStackLast() = 0;                  // the top entry's controller
  virtual Controller* GetStackLast(DisplayMode mode) = 0;  // the topmost shown with the mode
  virtual std::vector<Controller*> GetStack(DisplayMode mode) = 0;
  virtual bool HasOpenWindows() = 0;     // a controller in its own canvas is stacked
  virtual bool ModalWindowOpened() = 0;  // something shown in a dialog mode is stacked
  virtual int GetCurrentMaxSortingOrder() = 0;

  // ---- showing
  // The untyped core: spawns, animates open, places and stacks a controller of the type.
  virtual Controller* Show(const GuiType& type, DisplayMode mode) = 0;
  // What Show<T> does: the core, then `init` with the controller, then the history and
  // OnGuiStackChanged.
  virtual Controller* ShowGui(const GuiType& type, DisplayMode mode,
                              const std::function<void(Controller&)>& init) = 0;

  // ---- message overlay
  virtual void ShowAlert(const std::string& message) = 0;
  virtual void ShowWarning(const std::string& message, float delay) = 0;
  virtual void ShowMessage(const std::string& message) = 0;
  virtual void ShowConnection(bool connecting, const std::string& message) = 0;

  // ---- closing
  virtual void Close(Controller* controller, bool animate) = 0;
  virtual void CloseAll() = 0;
  virtual void CloseAll(const std::function<bool(Controller*)>& predicate) = 0;
  // Closes every controller whose exact type is not listed (typeid(Modal) keeps the blocker).
  virtual void CloseAllExcept(const std::vector<std::type_index>& except) = 0;
  virtual void ImmediatelyCloseAllExcept(const std::vector<std::type_index>& except) = 0;
  virtual void CloseAllDialogs() = 0;
  virtual void Dispose() = 0;

  // ---- typed forms
  template <class T>
  std::vector<T*> GetAll() {
    std::vector<T*> out;
    for (Controller* c : GetAll(GuiType::Of<T>())) out.push_back(dynamic_cast<T*>(c));
    return out;
  }
  template <class T>
  T* TryGet() {
    return dynamic_cast<T*>(TryGet(GuiType::Of<T>()));
  }
  template <class T>
  void TryGet(std::function<void(T*)> callback, bool waitForController) {
    TryGet(
        GuiType::Of<T>(),
        [callback = std::move(callback)](Controller* c) {
          if (callback) callback(dynamic_cast<T*>(c));
        },
        waitForController);
  }
  template <class T>
  T* Show(DisplayMode mode, std::function<void(T*)> initMethod = nullptr) {
    std::function<void(Controller&)> init;
    if (initMethod)
      init = [initMethod = std::move(initMethod)](Controller& c) {
        initMethod(dynamic_cast<T*>(&c));
      };
    return dynamic_cast<T*>(ShowGui(GuiType::Of<T>(), mode, init));
  }
  template <class T>
  T* TryGetOrCreate(DisplayMode mode, std::function<void(T*)> initMethod = nullptr) {
    if (T* existing = TryGet<T>()) return existing;
    return Show<T>(mode, std::move(initMethod));
  }
  template <class T>
  void Close() {
    for (T* c : GetAll<T>()) Close(c, true);
  }
};

}  // namespace Tidewell::Gui
