/*
 * Keeps three lists of actions and calls them from the frame, physics-step and after-frame
 * callbacks of one persistent behaviour. Instance() finds or makes that behaviour and remembers it
 * in _curMgr, while IsAlive() lets callers ask first without making one.
 */
#include "infosystems/update_provider.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "frame/tidewell_log.h"

namespace Quenby::Common {

UpdateProvider& UpdateProvider::Instance() {
  if (UpdateProvider* current = _curMgr.Get()) return *current;
  auto& host = engine::Engine::Current();
  UpdateProvider* provider = host.FindObjectOfType<UpdateProvider>();
  if (provider) {
    Tidewell::Utils::TidewellLog::LogError("Dont create UpdateProvider manually");
  } else {
    provider = &host.CreateObject("UpdateProvider").AddComponent<UpdateProvider>();
  }
  host.MarkPersistent(provider->Owner());
  provider->_alive = true;
  _curMgr = provider;
  return *provider;
}

bool UpdateProvider::IsAlive() {
  UpdateProvider* current = _curMgr.Get();
  if (!current) return false;
  // Quitting is noticed only when someone asks; the flag then stays false for this provider.
  if (engine::Application::QuitRequested()) current->_alive = false;
  return current->_alive;
}

void UpdateProvider::SubscribeUpdate(const UpdateAction& action) {
  // A duplicate would be called twice per tick, and one later removal would leave a copy behind.
  if (!OnUpdate.Contains(action)) OnUpdate.Add(action);
}

void UpdateProvider::SubscribeFixedUpdate(const TickAction& action) {
  if (!OnFixedUpdate.Contains(action)) OnFixedUpdate.Add(action);
}

void UpdateProvider::SubscribeLateUpdate(const TickAction& action) {
  if (!OnLateUpdate.Contains(action)) OnLateUpdate.Add(action);
}

void UpdateProvider::UnSubscribeUpdate(const UpdateAction& action) {
  OnUpdate.Remove(action);
}

void UpdateProvider::UnSubscribeFixedUpdate(const TickAction& action) {
  OnFixedUpdate.Remove(action);
}

void UpdateProvider::UnSubscribeLateUpdate(const TickAction& action) {
  OnLateUpdate.Remove(action);
}

void UpdateProvider::OnFrame() {
  // With no subscribers the time step is not read.
  if (OnUpdate.IsEmpty()) return;
  OnUpdate(static_cast<float>(Owner().GetEngine().DeltaTime()));
}

void UpdateProvider::OnPhysicsStep() {
  OnFixedUpdate();
}

void UpdateProvider::OnAfterFrame() {
  OnLateUpdate();
}

void UpdateProvider::OnDestroy() {
  // Makes IsAlive() false even if _curMgr still resolves to this object.
  _alive = false;
}

}  // namespace Quenby::Common
