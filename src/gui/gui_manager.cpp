/*
 * Shows and closes GUI controllers and keeps them in _guiStack, bottom first. ShowGui goes through
 * UiShow to Show, which spawns the object, and on to InitController, which places it and enters it
 * in the stack. Close takes the entry out at once, but an animated closing leaves the despawning
 * and CloseCompleted, which brings back what was hidden, to the controller's OnClose action. The
 * blocker's place is worked out from the open dialogs, so UpdateModal has to run again when they
 * change.
 */
#include "gui/gui_manager.h"

#include <algorithm>

#include "common/errors.h"
#include "common/routine_extension.h"
#include "engine/engine.h"
#include "engine/type_name.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "gui/controllers/screen_message.h"
#include "gui/gui_controller.h"
#include "gui/modal.h"
#include "tween/tweens.h"
#include "ui/canvas_raycaster.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui {

using Tidewell::Utils::TidewellLog;

namespace {

GuiController* AsController(GuiControllerBase* c) {
  return dynamic_cast<GuiController*>(c);
}

}  // namespace

GuiManager::~GuiManager() = default;

// ---------------------------------------------------------------- activation

void GuiManager::OnActivate() {
  _contract = Quenby::Common::Contract<CGUI>::Get(static_cast<engine::Component*>(this));
  _spawnPool = pool::ObjectPool::Find(GuiFactory::kPoolName);
  // New GUIs are parented to _root. Without a static canvas the manager's own transform stands in,
  // but both fades then stop with an error, as their canvas group comes from that canvas.
  if (Canvases::StaticCanvas* canvas = _staticCanvas.Get()) {
    _root = &canvas->GetTransform();
  } else {
    TidewellLog::LogError("GuiManager: no static canvas; GUIs go under the manager itself");
    _root = &GetTransform();
  }
  _factory = std::make_unique<GuiFactory>();

  engine::SceneObject& root = _root->Owner();
  BackButtonListener* listener = root.GetComponentInChildren<BackButtonListener>();
  if (!listener) {
    engine::SceneObject& object = Owner().GetEngine().CreateObject("BackButtonListener", &root);
    listener = &object.AddComponent<BackButtonListener>();
  }
  const auto handler = Delegate<void()>::Bind<&GuiManager::OnAndroidBackButtonPressed>(*this);
  listener->OnBackButton.Remove(handler);  // once, however often the manager activates
  listener->OnBackButton.Add(handler);
  _backButtonListener = listener;

  // The subscriptions last until OnDeactivate or Dispose clears the bag, so activating again does
  // not make one request start two fades.
  _lifetimeDisposables.Add(
      _contract->DoFadeIn.Subscribe([this](const FadeRequest& request) { DoFadeIn(request); }));
  _lifetimeDisposables.Add(
      _contract->DoFadeOut.Subscribe([this](const FadeRequest& request) { DoFadeOut(request); }));

  _contract->GuiManager.SetValue(this);
  // The manager keeps no handle: it stays registered. Activated again, it is registered already.
  if (Quenby::Common::Modules::All().Resolve<CGUI>() != _contract)
    (void)Quenby::Common::Modules::All().Register(_contract);
}

// Drops only the fade subscriptions. The back button handler, the registered contract and the
// stack stay; Dispose is what takes the handler off the listener.
void GuiManager::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

void GuiManager::Dispose() {
  _lifetimeDisposables.Clear();
  if (BackButtonListener* listener = _backButtonListener.Get())
    listener->OnBackButton.Remove(
        Delegate<void()>::Bind<&GuiManager::OnAndroidBackButtonPressed>(*this));
}

// ---------------------------------------------------------------- events and back button

void GuiManager::AddOnBackButton(Delegate<void()> handler) {
  if (BackButtonListener* listener = _backButtonListener.Get())
    listener->OnBackButton.Add(std::move(handler));
}

void GuiManager::RemoveOnBackButton(const Delegate<void()>& handler) {
  if (BackButtonListener* listener = _backButtonListener.Get())
    listener->OnBackButton.Remove(handler);
}

void GuiManager::AddTopChanged(Delegate<void(Controller*)> handler) {
  TopChanged.Add(std::move(handler));
}

void GuiManager::RemoveTopChanged(const Delegate<void(Controller*)>& handler) {
  TopChanged.Remove(handler);
}

void GuiManager::AddOnGuiStackChanged(Delegate<void(Controller*, bool)> handler) {
  OnGuiStackChanged.Add(std::move(handler));
}

void GuiManager::RemoveOnGuiStackChanged(const Delegate<void(Controller*, bool)>& handler) {
  OnGuiStackChanged.Remove(handler);
}

void GuiManager::OnAndroidBackButtonPressed() {
  Prune();
  // A handler may close or show GUIs and so change _guiStack, hence the copy. Each ref is tested
  // again because an earlier handler may have destroyed that controller. The first true ends the
  // walk.
  std::vector<engine::Ref<GuiControllerBase>> top_down;
  for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it)
    top_down.push_back(it->Controller);
  for (auto& ref : top_down)
    if (GuiControllerBase* c = ref.Get(); c && c->OnAndroidBackButton()) return;
  OnAndroidBackButtonPressedAndNobodyCares();
}

// A call below the highest priority accepted so far is ignored; an equal one counts. After (true,
// 5), a call of (false, 3) changes nothing and (false, 5) turns processing back on. The starting
// level is 0.
void GuiManager::DisableBackButtonProcessing(bool value, int priority) {
  if (priority < _priorityOfDisableBackButtonProcessing) return;
  _priorityOfDisableBackButtonProcessing = priority;
  if (BackButtonListener* listener = _backButtonListener.Get()) listener->DisableProcessing = value;
}

// Sets the flag whatever priority is recorded, and leaves that priority as it was for later calls.
void GuiManager::DisableBackButtonProcessing(bool disable) {
  if (BackButtonListener* listener = _backButtonListener.Get())
    listener->DisableProcessing = disable;
}

std::string GuiManager::LastOpenedGui() const {
  return _openedGui.empty() ? std::string() : _openedGui.front();
}

// ---------------------------------------------------------------- lookups

void GuiManager::Prune() {
  // Drops entries whose controller was destroyed without going through Close. Loops that
  // dereference e.Controller without a test depend on this having run first.
  _guiStack.remove_if([](const DisplayVO& e) { return !e.Controller; });
}

std::vector<GuiManager::Controller*> GuiManager::GetAll(const GuiType& type) {
  Prune();
  std::vector<Controller*> out;
  for (const DisplayVO& e : _guiStack)
    if (type.is_instance(*e.Controller)) out.push_back(e.Controller.Get());
  return out;
}

GuiManager::Controller* GuiManager::TryGet(const GuiType& type) {
  Prune();
  for (const DisplayVO& e : _guiStack)
    if (type.is_instance(*e.Controller)) return e.Controller.Get();
  return nullptr;
}

// Looks once per frame, with no time limit. The type is taken by value and the manager held by ref
// because the coroutine can outlive the call that started it; with the manager gone it ends
// without calling back.
engine::Routine GuiManager::WaitFor(GuiType type, std::function<void(Controller*)> callback) {
  engine::Ref<GuiManager> manager(this);
  for (;;) {
    if (!manager) co_return;
    if (Controller* found = manager->TryGet(type)) {
      if (callback) callback(found);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void GuiManager::TryGet(const GuiType& type, std::function<void(Controller*)> callback,
                        bool waitForController) {
  if (!waitForController) {
    if (Controller* found = TryGet(type); found && callback) callback(found);
    return;
  }
  RoutineExtension::Run(WaitFor(type, std::move(callback)));
}

GuiManager::Controller* GuiManager::GetStackLast() {
  Prune();
  return _guiStack.empty() ? nullptr : _guiStack.back().Controller.Get();
}

GuiManager::Controller* GuiManager::GetStackLast(DisplayMode mode) {
  Prune();
  for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it)
    if (it->DisplayMode == mode) return it->Controller.Get();
  return nullptr;
}

std::vector<GuiManager::Controller*> GuiManager::GetStack(DisplayMode mode) {
  Prune();
  std::vector<Controller*> out;
  for (const DisplayVO& e : _guiStack)
    if (e.DisplayMode == mode) out.push_back(e.Controller.Get());
  return out;
}

bool GuiManager::HasOpenWindows() {
  Prune();
  return std::any_of(_guiStack.begin(), _guiStack.end(), [](const DisplayVO& e) {
    GuiController* c = AsController(e.Controller.Get());
    return c && c->InOwnCanvas();
  });
}

bool GuiManager::ModalWindowOpened() {
  Prune();
  return std::any_of(_guiStack.begin(), _guiStack.end(),
                     [](const DisplayVO& e) { return IsDialogMode(e.DisplayMode); });
}

int GuiManager::GetCurrentMaxSortingOrder() {
  Prune();
  int best = 0;
  for (const DisplayVO& e : _guiStack)
    if (GuiController* c = AsController(e.Controller.Get()))
      best = std::max(best, c->SortingOrder());
  return best;
}

// Being const, this cannot prune, so it tests each ref itself. The pointer leads into the list and
// holds only until that entry is erased.
const GuiManager::DisplayVO* GuiManager::TopDialog() const {
  for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it)
    if (it->Controller && IsDialogMode(it->DisplayMode)) return &*it;
  return nullptr;
}

// ---------------------------------------------------------------- showing

GuiManager::Controller* GuiManager::ShowGui(const GuiType& type, DisplayMode mode,
                                            const std::function<void(Controller&)>& init) {
  TidewellLog::LogFormat("Show GUI: {0} with mode {1}", type.name,
                         std::string(DisplayModeName(mode)));
  Controller* controller = UiShow(type, mode);
  if (!controller) return nullptr;
  // init is the caller's code and may destroy the controller; the ref shows that, the raw pointer
  // would not.
  engine::Ref<Controller> ref(controller);
  if (init) init(*controller);
  if (!ref) return nullptr;
  controller->GetTransform().SetLocalRotation(math::Quaternion::Identity());
  // The blocker's sorting order is derived from the dialog's, so once the dialog's order is reset
  // UpdateModal has to work it out again.
  if (mode == DisplayMode::DialogCloseOthers) {
    if (GuiController* c = AsController(controller)) {
      c->ResetSortingOrder();
      UpdateModal();
    }
  }
  // Newest first: with ten names held, the eleventh goes to the front and the oldest drops off the
  // end.
  _openedGui.insert(_openedGui.begin(), engine::ShortTypeName(typeid(*controller)));
  if (_openedGui.size() > kOpenedGuiLimit) _openedGui.pop_back();
  OnGuiStackChanged(controller, true);
  return controller;
}

GuiManager::Controller* GuiManager::UiShow(const GuiType& type, DisplayMode mode) {
  return Show(type, mode);
}

GuiManager::Controller* GuiManager::Show(const GuiType& type, DisplayMode mode) {
  Prune();
  if (mode == DisplayMode::DialogHideScreen) {
    for (const DisplayVO& e : _guiStack)
      if (e.DisplayMode == DisplayMode::Screen) e.Controller->Hide(true);
  } else if (mode == DisplayMode::Screen) {
    // GetStack returns a copy, which matters because Close erases from _guiStack during this loop.
    for (Controller* screen : GetStack(DisplayMode::Screen)) Close(screen, true);
  }
  if (!_factory) _factory = std::make_unique<GuiFactory>();
  engine::SceneObject* object = _factory->CreateGuiObject(type);
  if (!object) return nullptr;
  Controller* controller = nullptr;
  for (Controller* c : object->GetComponents<Controller>())
    if (type.is_instance(*c)) {
      controller = c;
      break;
    }
  if (!controller) {
    TidewellLog::LogErrorFormat("The gui {0} has no controller of that type", type.FullName());
    // The object already exists, so it is given back here; otherwise it would stay in the scene
    // with no stack entry to close it by.
    if (pool::ObjectPool* pool = _spawnPool.Get(); pool && pool->IsSpawned(*object)) {
      pool->Despawn(*object);
    } else {
      Owner().GetEngine().Destroy(*object);
    }
    return nullptr;
  }
  // An action left from an earlier showing must not run for this one.
  controller->OnClose = [] {};
  controller->AnimateOpen();
  InitController(*object, controller, mode);
  return controller;
}

void GuiManager::SetEnvironment(Controller* controller) {
  if (GuiController* c = AsController(controller)) c->SetEnvironment(this);
}

void GuiManager::Place(engine::SceneObject& object) {
  // The local values are reset after reparenting because they are relative to the new parent. Zero
  // offsets put the rect's edges on its anchors, so a fully stretched one fills the parent.
  if (_root) object.SetParent(&_root->Owner(), true);
  engine::Transform& t = object.GetTransform();
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalScale({1, 1, 1});
  if (engine::RectTransform* rect = ui::AsRect(t)) {
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
  }
}

void GuiManager::InitController(engine::SceneObject& object, Controller* controller,
                                DisplayMode mode) {
  SetEnvironment(controller);
  Place(object);
  DisplayVO entry{engine::Ref<Controller>(controller), mode};
  controller->Setup(mode);
  auto persistent = std::find_if(_guiStack.begin(), _guiStack.end(), [](const DisplayVO& e) {
    return e.DisplayMode == DisplayMode::Persistent;
  });
  if (mode == DisplayMode::DialogAddFront || mode == DisplayMode::DialogCloseOthers ||
      mode == DisplayMode::DialogHideScreen) {
    for (const DisplayVO& e : _guiStack)
      if (IsDialogMode(e.DisplayMode)) e.Controller->Hide(true);
  }
  if (mode == DisplayMode::Screen && persistent != _guiStack.end()) {
    // Taking the persistent entry's sibling index pushes that entry up by one: if it was at 2, the
    // screen gets 2 and the persistent GUI 3, drawn over it. The top of the stack is unchanged, so
    // TopChanged is not raised.
    const int index = persistent->Controller->Owner().SiblingIndex();
    _guiStack.insert(persistent, entry);
    object.SetSiblingIndex(index);
    return;
  }
  _guiStack.push_back(entry);
  RaiseTopChanged();
  if (IsDialogMode(mode)) {
    if (!_modal) {
      if (engine::SceneObject* modal = _factory->CreateModalObject()) {
        Place(*modal);
        _modal = modal;
      }
    }
    UpdateModal();
  }
  if (mode == DisplayMode::DialogCloseOthers) {
    // Collected first because Close erases from the list. The new dialog is already on the stack,
    // so when CloseCompleted runs for the others it finds this one on top and does not show a
    // closed one again.
    std::vector<Controller*> others;
    for (const DisplayVO& e : _guiStack)
      if (IsDialogMode(e.DisplayMode) && e.Controller.Get() != controller)
        others.push_back(e.Controller.Get());
    for (Controller* other : others) Close(other, true);
  }
}

void GuiManager::RaiseTopChanged() {
  Prune();
  TopChanged(_guiStack.empty() ? nullptr : _guiStack.back().Controller.Get());
}

// ---------------------------------------------------------------- modal blocker

void GuiManager::UpdateModal() {
  engine::SceneObject* modal = _modal.Get();
  if (!modal) return;
  Prune();
  // Moving the blocker to the end first takes it out from between the dialogs. Screen, dialog A,
  // blocker, dialog B become screen 0, A 1, B 2, blocker 3; the best index is 2, and putting the
  // blocker there pushes B to 3, directly above it.
  modal->SetAsLastSibling();
  Controller* chosen = nullptr;
  int best = 0;
  for (const DisplayVO& e : _guiStack) {
    if (!IsDialogMode(e.DisplayMode)) continue;
    const int index = e.Controller->Owner().SiblingIndex();
    if (index > best) {
      best = index;
      chosen = e.Controller.Get();
    }
  }
  modal->SetSiblingIndex(best);
  InitModal(chosen);
  // Sibling order does not decide drawing between canvases that override sorting, so the blocker
  // gets its own canvas one step below that of the topmost GUI in its own canvas: 10 for the GUI
  // gives 9 for the blocker.
  for (auto it = _guiStack.rbegin(); it != _guiStack.rend(); ++it) {
    GuiController* c = AsController(it->Controller.Get());
    if (!c || !c->InOwnCanvas()) continue;
    if (ui::Canvas* dialog_canvas = c->GetComponent<ui::Canvas>()) {
      ui::Canvas* canvas = modal->GetComponent<ui::Canvas>();
      if (!canvas) {
        canvas = &modal->AddComponent<ui::Canvas>();
        if (!modal->GetComponent<ui::CanvasRaycaster>()) modal->AddComponent<ui::CanvasRaycaster>();
      }
      canvas->SetOverrideSorting(true);
      canvas->SetSortingOrder(dialog_canvas->SortingOrder() - 1);
    }
    break;
  }
}

void GuiManager::InitModal(Controller* dialog) {
  engine::SceneObject* modal = _modal.Get();
  if (!modal) return;
  modal->GetTransform().SetLocalRotation(math::Quaternion::Identity());
  if (Modal* component = modal->GetComponent<Modal>()) component->Init(this, dialog);
}

void GuiManager::DespawnModal() {
  engine::SceneObject* modal = _modal.Get();
  _modal = nullptr;
  if (!modal) return;
  if (pool::ObjectPool* pool = _spawnPool.Get(); pool && pool->IsSpawned(*modal)) {
    modal->SetParent(&pool->Owner(), true);
    pool->Despawn(*modal);
  } else {
    Owner().GetEngine().Destroy(*modal);
  }
}

// ---------------------------------------------------------------- closing

void GuiManager::Close(Controller* controller, bool animate) {
  if (!controller) throw Tidewell::Common::ArgumentNullError("controller");
  TidewellLog::LogFormat("Close GUI: {0}", engine::ShortTypeName(typeid(*controller)));
  auto it = std::find_if(_guiStack.begin(), _guiStack.end(), [controller](const DisplayVO& e) {
    return e.Controller.Get() == controller;
  });
  if (it == _guiStack.end()) {
    TidewellLog::LogWarningFormat("Cannot close screen {0}. It's not in the GUI stack",
                                  engine::TypeNameOf(*controller));
    return;
  }
  // Copied because erase ends the list's entry, while its mode and ref are needed after the
  // closing. With the entry gone before the animation starts, a second Close of the same
  // controller only logs the warning.
  const DisplayVO entry = *it;
  _guiStack.erase(it);
  if (animate) {
    engine::Ref<GuiManager> self(this);
    // The manager or the controller may be gone when this runs, so both are held by ref.
    // CloseCompleted still runs without the controller, since it needs the entry's mode.
    controller->OnClose = [self, entry] {
      if (!self) return;
      if (Controller* c = entry.Controller.Get()) self->Despawn(c);
      self->CloseCompleted(entry);
    };
    controller->AnimateClose();
  } else {
    controller->OnClose = [] {};
    Despawn(controller);
    CloseCompleted(entry);
  }
}

void GuiManager::CloseCompleted(const DisplayVO& entry) {
  Prune();
  const bool dialog = IsDialogMode(entry.DisplayMode);
  if (dialog) {
    // If B was shown over A with DialogAddFront, A was hidden. Once B is closed, A is the top
    // dialog and still hidden, so it is shown and animated in again; a visible one is left alone.
    if (const DisplayVO* top = TopDialog(); top && top->Controller->IsHidden()) {
      top->Controller->Hide(false);
      top->Controller->AnimateOpen();
    }
  }
  RaiseTopChanged();
  if (dialog) {
    // The blocker stays until the last dialog has finished closing, so it is still there while
    // that dialog animates out. Of the screens, only the topmost is brought back.
    if (!TopDialog()) {
      DespawnModal();
      if (Controller* screen = GetStackLast(DisplayMode::Screen); screen && screen->IsHidden()) {
        screen->Hide(false);
        screen->AnimateOpen();
      }
    } else {
      UpdateModal();
    }
  }
  // The controller has been despawned by now, so listeners can get null here if its object was
  // destroyed rather than pooled.
  OnGuiStackChanged(entry.Controller.Get(), false);
}

void GuiManager::Despawn(Controller* controller) {
  controller->Dispose();
  engine::SceneObject& object = controller->Owner();
  // Such a controller is only deactivated: it keeps its parent and does not return to the pool,
  // although Dispose has already run on it.
  if (controller->DontDestroyWhenClose()) {
    object.SetActive(false);
    return;
  }
  if (pool::ObjectPool* pool = _spawnPool.Get(); pool && pool->IsSpawned(object)) {
    object.SetParent(&pool->Owner(), true);
    pool->Despawn(object);
  } else {
    Owner().GetEngine().Destroy(object);
  }
}

// Leaves the stack to the caller, who has to take the entry out, because CloseCompleted does not
// run on this path. The callback runs after the despawning, even if the manager or controller is
// gone by then.
void GuiManager::AnimateAndDespawn(Controller* controller, std::function<void()> callback) {
  engine::Ref<GuiManager> self(this);
  engine::Ref<Controller> ref(controller);
  controller->OnClose = [self, ref, callback = std::move(callback)] {
    if (self && ref) self->Despawn(ref.Get());
    if (callback) callback();
  };
  controller->AnimateClose();
}

void GuiManager::CloseAll() {
  Prune();
  DespawnModal();
  // The stack is emptied before the first closing animation starts, so code run by a closing
  // controller finds no open GUI to close a second time.
  auto stack = std::move(_guiStack);
  _guiStack.clear();
  for (const DisplayVO& e : stack)
    if (e.Controller) AnimateAndDespawn(e.Controller.Get(), nullptr);
}

void GuiManager::CloseAll(const std::function<bool(Controller*)>& predicate) {
  Prune();
  DespawnModal();
  std::list<DisplayVO> kept;
  std::vector<Controller*> closing;
  for (const DisplayVO& e : _guiStack) {
    if (predicate && predicate(e.Controller.Get())) {
      closing.push_back(e.Controller.Get());
    } else {
      kept.push_back(e);
    }
  }
  _guiStack = std::move(kept);
  for (Controller* c : closing) AnimateAndDespawn(c, nullptr);
}

void GuiManager::CloseAllExcept(const std::vector<std::type_index>& except) {
  Prune();
  // Types are compared exactly, so a class derived from an excepted one is closed. The blocker is
  // not a stack entry, which is why Modal gets its own test below.
  auto excepted = [&except](const std::type_index& t) {
    return std::find(except.begin(), except.end(), t) != except.end();
  };
  if (!excepted(typeid(Modal))) DespawnModal();
  // The loop runs over a copy because it edits the stack and calls listeners; a controller
  // destroyed meanwhile gives null and is skipped.
  const std::list<DisplayVO> snapshot = _guiStack;
  for (const DisplayVO& e : snapshot) {
    Controller* c = e.Controller.Get();
    if (!c || excepted(typeid(*c))) continue;
    _guiStack.remove_if([c](const DisplayVO& x) { return x.Controller.Get() == c; });
    AnimateAndDespawn(c, nullptr);
    OnGuiStackChanged(c, false);
  }
  RaiseTopChanged();
}

void GuiManager::ImmediatelyCloseAllExcept(const std::vector<std::type_index>& except) {
  Prune();
  for (const DisplayVO& e : _guiStack)
    if (GuiController* c = AsController(e.Controller.Get())) c->DisableAnimation();
  CloseAllExcept(except);
}

void GuiManager::CloseAllDialogs() {
  Prune();
  // Collected first, as Close erases from _guiStack. Each dialog goes through the full Close, so
  // the last to finish also removes the blocker and brings back a hidden screen.
  std::vector<Controller*> dialogs;
  for (const DisplayVO& e : _guiStack)
    if (IsDialogMode(e.DisplayMode)) dialogs.push_back(e.Controller.Get());
  for (Controller* c : dialogs) Close(c, true);
}

// ---------------------------------------------------------------- message overlay

void GuiManager::ShowAlert(const std::string& message) {
  // Shown as persistent, the overlay stays above screens opened later, and Show does not close it
  // when a new screen replaces the old one.
  if (auto* overlay = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
    overlay->ShowAlert(message);
}

void GuiManager::ShowWarning(const std::string& message, float delay) {
  if (auto* overlay = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
    overlay->ShowWarning(message, delay);
}

void GuiManager::ShowMessage(const std::string& message) {
  if (auto* overlay = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
    overlay->ShowMessage(message);
}

void GuiManager::ShowConnection(bool connecting, const std::string& message) {
  if (auto* overlay = TryGetOrCreate<Controllers::ScreenMessage>(DisplayMode::Persistent))
    overlay->ShowConnection(connecting, message);
}

// ---------------------------------------------------------------- fades

void GuiManager::DoFadeIn(const FadeRequest& request) {
  ui::CanvasGroup* group = _staticCanvas ? _staticCanvas->FadeCanvasGroup() : nullptr;
  if (!group) {
    TidewellLog::LogError("No fade canvas group attached");
    return;
  }
  group->Owner().SetAsLastSibling();
  // Input is blocked from the start of the fade, and only if the contract asks for it; DoFadeOut
  // gives it back at its end.
  if (_contract && _contract->IsFadeEffectBlocking.Value()) group->SetBlocksRaycasts(true);
  _fadeTweener.Kill(false);
  auto done = request.second;
  _fadeTweener =
      tween::AlphaTo(*group, 1.0f, request.first).SetUnscaledTime(true).OnComplete([done] {
        if (done) done();
      });
}

void GuiManager::DoFadeOut(const FadeRequest& request) {
  ui::CanvasGroup* group = _staticCanvas ? _staticCanvas->FadeCanvasGroup() : nullptr;
  if (!group) {
    TidewellLog::LogError("No fade canvas group attached");
    return;
  }
  _fadeTweener.Kill(false);
  // The group may be destroyed before the tween ends, so the completion holds a ref. Raycasts are
  // released only there, which keeps input blocked until the overlay has faded out.
  engine::Ref<ui::CanvasGroup> ref(group);
  auto done = request.second;
  _fadeTweener =
      tween::AlphaTo(*group, 0.0f, request.first).SetUnscaledTime(true).OnComplete([ref, done] {
        if (ref) ref->SetBlocksRaycasts(false);
        if (done) done();
      });
}

}  // namespace Tidewell::Gui
