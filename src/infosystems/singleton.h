// infosystems/singleton.h: a behaviour of which the process has one, created on first demand
// on its own persistent scene object and never again once shutdown began.
// Base of the info registry (Infos); infos and systems reach the registry through Instance().
#pragma once

#include <mutex>
#include <string>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "engine/type_name.h"
#include "frame/tidewell_log.h"

namespace Quenby::Common::InfoSystems::SystemImplementation {

template <class T>
class Singleton : public engine::Behaviour {
 public:
  // The one T: the remembered one while it lives, else an active T found in the loaded
  // scenes, else a new T on a new persistent object named "<T> (Singleton)". Once shutdown
  // began (the app quits or a T was destroyed) it logs a warning and returns null.
  static T* Instance();

  // ---- test support: switches for tests only, never for game code
  // Forgets the instance and the shutdown, so tests can run one engine after another.
  static void ResetForTests() {
    m_ShuttingDown = false;
    m_Instance = nullptr;
  }

 protected:
  Singleton() = default;

  void OnDestroy() override { m_ShuttingDown = true; }

 private:
  // The only lock of the game; it is reentrant because creating T runs T's callbacks.
  static std::recursive_mutex& m_Lock() {
    static std::recursive_mutex lock;
    return lock;
  }

  static inline bool m_ShuttingDown = false;
  static inline engine::Ref<T> m_Instance;
};

template <class T>
T* Singleton<T>::Instance() {
  if (engine::Application::QuitRequested()) m_ShuttingDown = true;
  if (m_ShuttingDown) {
    Tidewell::Utils::TidewellLog::LogWarning("[Singleton] Instance '" + engine::TypeName<T>() +
                                             "' already destroyed. Returning null.");
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(m_Lock());
  if (!m_Instance) {
    auto& host = engine::Engine::Current();
    T* found = host.FindObjectOfType<T>();
    if (!found) {
      auto& object = host.CreateObject(engine::TypeName<T>() + " (Singleton)");
      found = &object.template AddComponent<T>();
      host.MarkPersistent(object);
    }
    m_Instance = found;
  }
  return m_Instance.Get();
}

}  // namespace Quenby::Common::InfoSystems::SystemImplementation
