/*
 * Routes integer event codes to delegates held in one global collection and in one collection per
 * scene object, keyed by instance id. An invocation looks up the collection, then the code, and
 * calls a copy of the listeners found there. A global invocation does not reach object listeners,
 * nor the other way round. Removing the last listener drops its event entry, and for a scene
 * object the emptied collection as well, so lookups can treat a missing entry as having no
 * listeners.
 */
#include "frame/broadcaster.h"

#include "frame/tidewell_log.h"

namespace Tidewell::Utils {

// ---------------------------------------------------------------- InternalEventCollection

void Broadcaster::InternalEventCollection::AddListener(std::int32_t eventCode,
                                                       const EventListener& listener) {
  // The subscript creates the entry when this is the code's first listener.
  m_Events[eventCode].Add(listener);
}

void Broadcaster::InternalEventCollection::RemoveListener(std::int32_t eventCode,
                                                          const EventListener& listener) {
  auto it = m_Events.find(eventCode);
  if (it == m_Events.end()) return;
  it->second.Remove(listener);
  // Keeps the rule that an entry has at least one listener; without the erase, Invoke would return
  // true for a code nobody listens to.
  if (it->second.IsEmpty()) m_Events.erase(it);
}

bool Broadcaster::InternalEventCollection::Invoke(std::int32_t eventCode,
                                                  const EventParams& args) const {
  auto it = m_Events.find(eventCode);
  if (it == m_Events.end()) return false;
  // A copy: listeners may add or remove listeners of this very event, or drop the entry.
  const InternalEvent event = it->second;
  // The map is not touched after this call, since a listener may have erased the entry or the
  // whole collection.
  event.Invoke(args);
  return true;
}

const Broadcaster::InternalEvent* Broadcaster::InternalEventCollection::Find(
    std::int32_t eventCode) const {
  auto it = m_Events.find(eventCode);
  // The pointer goes stale once the entry is erased, so use it before listeners are removed.
  return it == m_Events.end() ? nullptr : &it->second;
}

void Broadcaster::InternalEventCollection::Clear() {
  for (auto& [_, event] : m_Events) event.RemoveAllListeners();
  m_Events.clear();
}

// ---------------------------------------------------------------- Broadcaster

Broadcaster& Broadcaster::Instance() {
  // Never deleted, so code that runs during static destruction can still reach it.
  static Broadcaster* instance = new Broadcaster;  // lives for the whole process
  return *instance;
}

void Broadcaster::SetListener(bool isSubscribe, std::int32_t eventCode,
                              const EventListener& listener) {
  if (isSubscribe) {
    AddListener(eventCode, listener);
  } else {
    RemoveListener(eventCode, listener);
  }
}

void Broadcaster::AddListener(std::int32_t eventCode, const EventListener& listener) {
  m_DefaultEventCollection.AddListener(eventCode, listener);
}

void Broadcaster::AddListener(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                              const EventListener& listener) {
  if (!sceneObject) {
    TidewellLog::LogError("Trying to add listener, but target game object in null");
    return;
  }
  // Creates the object's collection on its first listener. The key is the id, not the pointer, so
  // the map keeps no hold on the object; the entry stays until its last listener is removed or
  // everything is cleared.
  m_ObjectEventCollection[sceneObject->InstanceId()].AddListener(eventCode, listener);
}

void Broadcaster::RemoveListener(std::int32_t eventCode, const EventListener& listener) {
  m_DefaultEventCollection.RemoveListener(eventCode, listener);
}

void Broadcaster::RemoveListener(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                                 const EventListener& listener) {
  if (!sceneObject) {
    TidewellLog::LogError("Trying to remove listener, but target game object in null");
    return;
  }
  auto it = m_ObjectEventCollection.find(sceneObject->InstanceId());
  if (it == m_ObjectEventCollection.end()) return;
  it->second.RemoveListener(eventCode, listener);
  if (it->second.IsEmpty()) m_ObjectEventCollection.erase(it);
}

void Broadcaster::Invoke(std::int32_t eventCode, const EventParams& args) {
  m_DefaultEventCollection.Invoke(eventCode, args);
}

void Broadcaster::Invoke(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                         bool requireReceiver, const EventParams& args) {
  if (!sceneObject) {
    TidewellLog::LogError("Target game object is null");
    return;
  }
  auto it = m_ObjectEventCollection.find(sceneObject->InstanceId());
  if (it == m_ObjectEventCollection.end()) {
    if (requireReceiver) {
      TidewellLog::LogErrorFormat("Target game object {0} doesn't registered", sceneObject->Name());
    }
    return;
  }
  // The name is read first: a listener may destroy the object.
  const std::string name = sceneObject->Name();
  // A listener may remove the object's last listener and so erase this collection, which is why
  // the iterator is not used again below.
  const bool found = it->second.Invoke(eventCode, args);
  if (!found && requireReceiver) {
    TidewellLog::LogErrorFormat(
        "Unable to find any event with code {0} that is registered for game object {1}", eventCode,
        name);
  }
}

void Broadcaster::Invoke(const engine::Component* component, std::int32_t eventCode,
                         bool requireReceiver, const EventParams& args) {
  if (!component) {
    TidewellLog::LogError("Target component is null");
    return;
  }
  // Components have no collection of their own: sending to any component of an object reaches that
  // object's listeners.
  Invoke(&component->Owner(), eventCode, requireReceiver, args);
}

void Broadcaster::ClearAndRemoveAllListeners() {
  m_DefaultEventCollection.Clear();
  for (auto& [_, collection] : m_ObjectEventCollection) collection.Clear();
  m_ObjectEventCollection.clear();
}

void Broadcaster::PrintListenersFor(std::int32_t eventCode) {
  const InternalEvent* event = m_DefaultEventCollection.Find(eventCode);
  if (!event) {
    TidewellLog::LogErrorFormat("No listeners for event with code {0}", eventCode);
    return;
  }
  for (const auto& listener : event->Listeners()) {
    TidewellLog::LogErrorFormat("{0}.{1}", listener.DeclaringTypeName(), listener.MethodName());
  }
}

}  // namespace Tidewell::Utils
