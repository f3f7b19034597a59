// frame/broadcaster.h: the process-wide publish/subscribe hub keyed by integer event codes,
// for signals that travel on no contract (the loading screen's "start-up finished", heard by
// the game flow). Listeners register globally or for one scene object; an invocation reaches
// only the listeners of the collection it addresses. Main thread only.
//
// Listeners are delegates (frame/delegate.h): removing one removes the last equal listener.
// An invocation calls the listeners as they were when it began. Diagnostics go to the log
// facade at error level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "frame/broadcaster_event_codes.h"
#include "frame/delegate.h"
#include "frame/event_params.h"
#include "frame/multicast_delegate.h"

namespace Tidewell::Utils {

// A listener of an event: called with the event's arguments (its own copy).
using EventListener = Common::Delegate<void(EventParams)>;

class IBroadcaster {
 public:
  virtual ~IBroadcaster() = default;

  // AddListener when `isSubscribe`, else RemoveListener (global collection).
  virtual void SetListener(bool isSubscribe, std::int32_t eventCode,
                           const EventListener& listener) = 0;
  virtual void AddListener(std::int32_t eventCode, const EventListener& listener) = 0;
  // For one scene object; a null object is logged and ignored.
  virtual void AddListener(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                           const EventListener& listener) = 0;
  virtual void RemoveListener(std::int32_t eventCode, const EventListener& listener) = 0;
  virtual void RemoveListener(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                              const EventListener& listener) = 0;
  // Calls the global listeners of the code.
  virtual void Invoke(std::int32_t eventCode, const EventParams& args = EventParams()) = 0;
  // Calls the object's listeners of the code; with `requireReceiver`, a missing one is logged.
  virtual void Invoke(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                      bool requireReceiver, const EventParams& args = EventParams()) = 0;
  // Calls the listeners of the component's scene object.
  virtual void Invoke(const engine::Component* component, std::int32_t eventCode,
                      bool requireReceiver, const EventParams& args = EventParams()) = 0;
  virtual void ClearAndRemoveAllListeners() = 0;
  // Logs "Type.Method" of each global listener of the code.
  virtual void PrintListenersFor(std::int32_t eventCode) = 0;
};

class Broadcaster final : public IBroadcaster {
 public:
  // The listeners of one event code.
  class InternalEvent {
   public:
    void Add(const EventListener& listener) { m_Event.Add(listener); }
    void Remove(const EventListener& listener) { m_Event.Remove(listener); }
    void Invoke(const EventParams& args) const { m_Event(args); }
    std::size_t ListenerCount() const { return m_Event.Count(); }
    bool IsEmpty() const { return m_Event.IsEmpty(); }
    void RemoveAllListeners() { m_Event.Clear(); }
    std::vector<EventListener> Listeners() const { return m_Event.GetInvocationList(); }

   private:
    Common::MulticastDelegate<void(EventParams)> m_Event;
  };

  // The events of one collection; an entry exists only while its event has a listener.
  class InternalEventCollection {
   public:
    using Map = std::map<std::int32_t, InternalEvent>;
    void AddListener(std::int32_t eventCode, const EventListener& listener);
    void RemoveListener(std::int32_t eventCode, const EventListener& listener);
    // False when the code has no entry.
    bool Invoke(std::int32_t eventCode, const EventParams& args) const;
    const InternalEvent* Find(std::int32_t eventCode) const;
    void Clear();
    bool IsEmpty() const { return m_Events.empty(); }
    Map::const_iterator begin() const { return m_Events.begin(); }
    Map::const_iterator end() const { return m_Events.end(); }

   private:
    Map m_Events;
  };

  // The single instance, created on first use. ClearAndRemoveAllListeners resets it.
  static Broadcaster& Instance();

  void SetListener(bool isSubscribe, std::int32_t eventCode,
                   const EventListener& listener) override;
  void AddListener(std::int32_t eventCode, const EventListener& listener) override;
  void AddListener(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                   const EventListener& listener) override;
  void RemoveListener(std::int32_t eventCode, const EventListener& listener) override;
  void RemoveListener(const engine::SceneObject* sceneObject, std::int32_t eventCode,
                      const EventListener& listener) override;
  void Invoke(std::int32_t eventCode, const EventParams& args = EventParams()) override;
  void Invoke(const engine::SceneObject* sceneObject, std::int32_t eventCode, bool requireReceiver,
              const EventParams& args = EventParams()) override;
  void Invoke(const engine::Component* component, std::int32_t eventCode, bool requireReceiver,
              const EventParams& args = EventParams()) override;
  void ClearAndRemoveAllListeners() override;
  void PrintListenersFor(std::int32_t eventCode) override;

  // How many scene objects have a collection (for diagnostics and tests).
  std::size_t ObjectCollectionCount() const { return m_ObjectEventCollection.size(); }
  // The global collection.
  const InternalEventCollection& DefaultEventCollection() const { return m_DefaultEventCollection; }

 private:
  Broadcaster() = default;

  InternalEventCollection m_DefaultEventCollection;
  std::unordered_map<int, InternalEventCollection> m_ObjectEventCollection;  // by instance id
};

}  // namespace Tidewell::Utils
