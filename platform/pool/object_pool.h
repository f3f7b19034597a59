// pool/object_pool.h: named object pools. An ObjectPool is a behaviour on the pool's own scene
// object ("SpawnPool" for gameplay objects, "GuiPool" for GUI screens); it keeps, per
// template, the instances it has spawned and those despawned and ready for reuse.
// Gameplay and GUI code spawn and despawn through it instead of creating and destroying.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "math/quaternion.h"
#include "math/vector3.h"

namespace pool {

// What a pool can make instances of: a name (its key in the pool) and a factory that builds
// one instance under a parent. Templates loaded from assets are wrapped into this.
struct PoolTemplate {
  std::string name;
  std::function<engine::SceneObject&(engine::SceneObject* parent)> instantiate;
};

// Components that want to know when their object is spawned or despawned.
class Poolable {
 public:
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}

 protected:
  ~Poolable() = default;
};

// The instances of one template in one pool. Taking an instance out of either list costs
// O(1): its place is emptied and the list compacted when it is next read, so spawning or
// despawning n instances costs O(n).
class TemplatePool {
 public:
  const std::string& Name() const { return template_.name; }
  const PoolTemplate& Template() const { return template_; }
  // Live instances handed out and not yet taken back, in spawn order.
  const std::vector<engine::Ref<engine::SceneObject>>& Spawned() const;
  // Live inactive instances waiting for reuse; the last one is reused first.
  const std::vector<engine::Ref<engine::SceneObject>>& Despawned() const;

 private:
  friend class ObjectPool;
  explicit TemplatePool(PoolTemplate t) : template_(std::move(t)) {}
  bool IsSpawned(const engine::SceneObject& instance) const;
  void AddSpawned(engine::SceneObject& instance);
  void RemoveSpawned(const engine::SceneObject& instance);  // O(1)
  engine::SceneObject* TakeDespawned();                     // the last live one, or null

  PoolTemplate template_;
  // Emptied entries (taken back, or destroyed by someone else) read null until compacted.
  mutable std::vector<engine::Ref<engine::SceneObject>> spawned_;
  mutable std::unordered_map<int, std::size_t> spawned_slots_;  // instance id -> index
  mutable bool spawned_holes_ = false;
  mutable std::vector<engine::Ref<engine::SceneObject>> despawned_;
};

class ObjectPool : public engine::Behaviour {
 public:
  ObjectPool() = default;
  explicit ObjectPool(std::string pool_name) : pool_name_(std::move(pool_name)) {}

  // The pool registered under `name` among active pools, or null.
  static ObjectPool* Find(const std::string& name);

  const std::string& PoolName() const { return pool_name_; }
  void SetPoolName(std::string name);

  // Makes a template known under its name, so that Spawn(name) finds it.
  void AddTemplate(PoolTemplate t);
  bool HasTemplate(const std::string& name) const { return FindTemplatePool(name) != nullptr; }

  // Takes a despawned instance of the template (or makes one), places it at the world
  // position and rotation under `parent` (the pool's own object when null), activates it and
  // tells its Poolable components. Returns null when the template is unknown or fails.
  engine::SceneObject* Spawn(const PoolTemplate& t, const math::Vector3& position,
                             const math::Quaternion& rotation,
                             engine::SceneObject* parent = nullptr);
  engine::SceneObject* Spawn(const std::string& template_name, const math::Vector3& position,
                             const math::Quaternion& rotation,
                             engine::SceneObject* parent = nullptr);
  // Spawns under `parent` keeping the instance's local placement as the template made it.
  engine::SceneObject* Spawn(const std::string& template_name,
                             engine::SceneObject* parent = nullptr);

  // Deactivates an instance and keeps it for reuse; it stays where it is in the tree.
  // An object this pool did not spawn is refused with an error.
  bool Despawn(engine::SceneObject& instance);
  // Despawns after `seconds` of scaled time, unless it was despawned and spawned again since.
  void Despawn(engine::SceneObject& instance, double seconds);
  void DespawnAll();
  bool IsSpawned(const engine::SceneObject& instance) const;

  const std::vector<std::unique_ptr<TemplatePool>>& TemplatePools() const {
    return template_pools_;
  }
  TemplatePool* FindTemplatePool(const std::string& template_name) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  TemplatePool& PoolFor(const PoolTemplate& t);
  void ForgetDestroyedInstances();  // drops what the maps hold for instances freed elsewhere

  std::string pool_name_;
  bool created_here_ = false;  // registered under pool_name_
  std::vector<std::unique_ptr<TemplatePool>> template_pools_;
  std::unordered_map<int, std::uint64_t> spawn_generation_;  // instance id -> spawns + despawns
  std::unordered_map<int, TemplatePool*> pool_of_;           // instance id -> its template's pool
  std::size_t swept_size_ = 0;                               // pool_of_.size() after the last sweep
};

}  // namespace pool
