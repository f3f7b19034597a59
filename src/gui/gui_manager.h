// gui/gui_manager.h: the one behaviour that shows and closes GUI controllers. It keeps the
// display stack (what is on screen, bottom first, each entry with the mode it was shown in),
// applies what each display mode does to what is already shown, puts the modal blocker
// beneath the topmost dialog, owns the full-screen fade overlay, routes the back button down
// the stack and keeps the names of the last opened GUIs. It registers its contract CGUI
// (gui/c_gui.h) in Modules::All() on activation; everyone else reaches it through that.
//
// What each mode does (the new controller is spawned from the pool "GuiPool" and starts its
// open animation before it is placed):
//   Persistent         nothing else; stacked on top.
//   Screen             closes every open screen first; stacked on top, or directly below
//                      the lowest persistent entry (and drawn below it).
//   DialogAddFront     hides every dialog; on top; blocker.
//   DialogCloseOthers  hides, then closes every other dialog; on top; blocker.
//   DialogHideScreen   hides every screen first, then every dialog; on top; blocker.
//   Dialog             nothing else; on top; blocker.
// Closing a dialog shows the dialog below it again (or, when it was the last, removes the
// blocker and shows the screen again).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "frame/multicast_delegate.h"
#include "gui/back_button_listener.h"
#include "gui/c_gui.h"
#include "gui/canvases/dynamic_canvas.h"
#include "gui/canvases/static_canvas.h"
#include "gui/gui_factory.h"
#include "gui/i_gui_manager.h"
#include "pool/object_pool.h"
#include "rx/disposable.h"
#include "tween/tween_runner.h"

namespace Tidewell::Gui {

class GuiManager : public engine::Behaviour, public IGuiManager {
 public:
  // One entry of the display stack.
  struct DisplayVO {
    engine::Ref<GuiControllerBase> Controller;
    Tidewell::Gui::DisplayMode DisplayMode = DisplayMode::Screen;
  };

  static constexpr std::size_t kOpenedGuiLimit = 10;

  ~GuiManager() override;

  using IGuiManager::Close;
  using IGuiManager::GetAll;
  using IGuiManager::Show;
  using IGuiManager::TryGet;

  // ---- IGuiManager
  void AddOnBackButton(Delegate<void()> handler) override;
  void RemoveOnBackButton(const Delegate<void()>& handler) override;
  void AddTopChanged(Delegate<void(Controller*)> handler) override;
  void RemoveTopChanged(const Delegate<void(Controller*)>& handler) override;
  void AddOnGuiStackChanged(Delegate<void(Controller*, bool)> handler) override;
  void RemoveOnGuiStackChanged(const Delegate<void(Controller*, bool)>& handler) override;
  void OnAndroidBackButtonPressed() override;
  void DisableBackButtonProcessing(bool value, int priority) override;
  void DisableBackButtonProcessing(bool disable) override;
  std::string LastOpenedGui() const override;
  const std::vector<std::string>& OpenedGui() const override { return _openedGui; }
  std::vector<Controller*> GetAll(const GuiType& type) override;
  Controller* TryGet(const GuiType& type) override;
  void TryGet(const GuiType& type, std::function<void(Controller*)> callback,
              bool waitForController) override;
  Controller* GetStackLast() override;
  Controller* GetStackLast(DisplayMode mode) override;
  std::vector<Controller*> GetStack(DisplayMode mode) override;
  bool HasOpenWindows() override;
  bool ModalWindowOpened() override;
  int GetCurrentMaxSortingOrder() override;
  Controller* Show(const GuiType& type, DisplayMode mode) override;
  Controller* ShowGui(const GuiType& type, DisplayMode mode,
                      const std::function<void(Controller&)>& init) override;
  void ShowAlert(const std::string& message) override;
  void ShowWarning(const std::string& message, float delay) override;
  void ShowMessage(const std::string& message) override;
  void ShowConnection(bool connecting, const std::string& message) override;
  void Close(Controller* controller, bool animate) override;
  void CloseAll() override;
  void CloseAll(const std::function<bool(Controller*)>& predicate) override;
  void CloseAllExcept(const std::vector<std::type_index>& except) override;
  void ImmediatelyCloseAllExcept(const std::vector<std::type_index>& except) override;
  void CloseAllDialogs() override;
  void Dispose() override;

  // ---- overridable steps
  virtual void SetEnvironment(Controller* controller);
  virtual void InitModal(Controller* dialog);
  virtual void UpdateModal();
  virtual Controller* UiShow(const GuiType& type, DisplayMode mode);
  virtual void OnAndroidBackButtonPressedAndNobodyCares() {}

  // ---- fades of the overlay (the CGUI commands reach these)
  void DoFadeIn(const FadeRequest& request);
  void DoFadeOut(const FadeRequest& request);

  // ---- state, for tools and tests
  const std::list<DisplayVO>& Stack() const { return _guiStack; }
  engine::SceneObject* ModalObject() const { return _modal.Get(); }
  BackButtonListener* Listener() const { return _backButtonListener.Get(); }
  const std::shared_ptr<CGUI>& Contract() const { return _contract; }
  Canvases::StaticCanvas* GetStaticCanvas() const { return _staticCanvas.Get(); }
  Canvases::DynamicCanvas* GetDynamicCanvas() const { return _dynamicCanvas.Get(); }
  bool IsFading() const { return _fadeTweener.IsActive(); }

  static void Describe(assets::Fields<GuiManager>& f) {
    f.Add("_staticCanvas", &GuiManager::_staticCanvas)
        .Add("_dynamicCanvas", &GuiManager::_dynamicCanvas);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Prune();
  void InitController(engine::SceneObject& object, Controller* controller, DisplayMode mode);
  void Place(engine::SceneObject& object);
  void Despawn(Controller* controller);
  void DespawnModal();
  void CloseCompleted(const DisplayVO& entry);
  void AnimateAndDespawn(Controller* controller, std::function<void()> callback);
  void RaiseTopChanged();
  const DisplayVO* TopDialog() const;
  engine::Routine WaitFor(GuiType type, std::function<void(Controller*)> callback);

  engine::Ref<Canvases::StaticCanvas> _staticCanvas;
  engine::Ref<Canvases::DynamicCanvas> _dynamicCanvas;
  engine::Ref<engine::Transform> _root;
  std::unique_ptr<GuiFactory> _factory;
  std::list<DisplayVO> _guiStack;
  engine::Ref<engine::SceneObject> _modal;
  engine::Ref<BackButtonListener> _backButtonListener;
  tween::TweenHandle _fadeTweener;
  engine::Ref<pool::ObjectPool> _spawnPool;
  Tidewell::Common::MulticastDelegate<void(Controller*)> TopChanged;
  Tidewell::Common::MulticastDelegate<void(Controller*, bool)> OnGuiStackChanged;
  rx::DisposableBag _lifetimeDisposables;
  std::shared_ptr<CGUI> _contract;
  std::vector<std::string> _openedGui;
  int _priorityOfDisableBackButtonProcessing = 0;
};

}  // namespace Tidewell::Gui
