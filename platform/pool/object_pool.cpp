/*
 * Keeps scene objects for reuse, so that spawning prefers a despawned instance over running the
 * template's factory. A name lookup finds a pool, the pool finds the list pair for a template
 * name, and an instance moves between that pair's spawned and despawned lists. Two maps keyed by
 * instance id sit beside the lists: one leads from an instance back to its list pair, the other
 * counts its spawns and despawns so that a delayed despawn can tell whether it is out of date.
 * Other code may destroy instances at any time, so the lists hold references that then read null
 * and are cleaned up lazily.
 */
#include "pool/object_pool.h"

#include <algorithm>
#include <unordered_map>

#include "async/task.h"
#include "async/waits.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"

namespace pool {

namespace {

// Entries are references that do not own their pool, so a lookup can find a name whose pool is
// gone and gets null.
std::unordered_map<std::string, engine::Ref<ObjectPool>>& Registry() {
  static std::unordered_map<std::string, engine::Ref<ObjectPool>> pools;
  return pools;
}

// Walks the tree in place rather than collecting it: a warm pool spawns without allocating.
// Indices, not iterators: a callback may add components or children as it runs.
void TellPoolables(engine::SceneObject& object, bool spawned) {
  // Components of an object are told before those of its children, depth first. The size is read
  // again on each pass, so a component added by a callback is visited too.
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    engine::Component* c = object.Components()[i].get();
    if (c->IsDestroyRequested()) continue;
    if (auto* p = dynamic_cast<Poolable*>(c)) {
      if (spawned) {
        p->OnSpawned();
      } else {
        p->OnDespawned();
      }
    }
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) TellPoolables(*object.Child(i), spawned);
}

async::Task<> DespawnLater(engine::Ref<ObjectPool> pool, engine::Ref<engine::SceneObject> instance,
                           std::uint64_t generation, double seconds,
                           const std::unordered_map<int, std::uint64_t>* generations) {
  co_await async::Delay(seconds);
  // The pool is checked before the map is touched, because the map is a member of that pool and
  // dies with it.
  if (!pool || !instance) co_return;
  auto it = generations->find(instance->InstanceId());
  // Suppose the count was 1 when the delay began. A despawn and a respawn in the meantime make it
  // 3, so this timer ends without touching the newer use.
  if (it == generations->end() || it->second != generation) co_return;
  if (pool->IsSpawned(*instance)) pool->Despawn(*instance);
}

}  // namespace

const std::vector<engine::Ref<engine::SceneObject>>& TemplatePool::Spawned() const {
  const bool dead = std::any_of(spawned_.begin(), spawned_.end(), [](const auto& r) { return !r; });
  if (spawned_holes_ || dead) {
    // Compacting shifts later entries down, so the slot map is rebuilt with it: in [A, null, C], C
    // moves from index 2 to 1.
    spawned_holes_ = false;
    std::erase_if(spawned_, [](const auto& r) { return !r; });
    spawned_slots_.clear();
    for (std::size_t i = 0; i < spawned_.size(); ++i) spawned_slots_[spawned_[i]->InstanceId()] = i;
  }
  return spawned_;
}

const std::vector<engine::Ref<engine::SceneObject>>& TemplatePool::Despawned() const {
  std::erase_if(despawned_, [](const auto& r) { return !r; });
  return despawned_;
}

// The pointer comparison confirms that the slot still holds this very object, not merely a
// matching id.
bool TemplatePool::IsSpawned(const engine::SceneObject& instance) const {
  auto it = spawned_slots_.find(instance.InstanceId());
  return it != spawned_slots_.end() && it->second < spawned_.size() &&
         spawned_[it->second].Get() == &instance;
}

void TemplatePool::AddSpawned(engine::SceneObject& instance) {
  spawned_slots_[instance.InstanceId()] = spawned_.size();
  spawned_.emplace_back(&instance);
}

void TemplatePool::RemoveSpawned(const engine::SceneObject& instance) {
  auto it = spawned_slots_.find(instance.InstanceId());
  if (it == spawned_slots_.end()) return;
  if (it->second < spawned_.size() && spawned_[it->second].Get() == &instance) {
    // The entry is emptied rather than erased, which keeps the indices stored for the other
    // instances valid.
    spawned_[it->second] = nullptr;
    spawned_holes_ = true;
  }
  spawned_slots_.erase(it);
}

engine::SceneObject* TemplatePool::TakeDespawned() {
  while (!despawned_.empty()) {
    engine::SceneObject* instance = despawned_.back().Get();
    despawned_.pop_back();
    if (instance) return instance;  // else destroyed by someone else meanwhile
  }
  return nullptr;
}

ObjectPool* ObjectPool::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.Get();
}

void ObjectPool::SetPoolName(std::string name) {
  // The name is released only if this pool still holds it, since a later pool may have taken it
  // over. Before OnCreate has run, only the stored name changes.
  if (created_here_ && Find(pool_name_) == this) Registry().erase(pool_name_);
  pool_name_ = std::move(name);
  if (created_here_) Registry()[pool_name_] = engine::Ref<ObjectPool>(this);
}

void ObjectPool::OnCreate() {
  if (pool_name_.empty()) pool_name_ = Owner().Name();
  if (ObjectPool* existing = Find(pool_name_); existing && existing != this) {
    logging::LogWarning("ObjectPool: a second pool named \"" + pool_name_ +
                        "\" replaces the first one");
  }
  Registry()[pool_name_] = engine::Ref<ObjectPool>(this);
  created_here_ = true;
}

void ObjectPool::OnDestroy() {
  // A pool whose name was taken over must leave its successor's entry in place.
  if (Find(pool_name_) == this) Registry().erase(pool_name_);
}

void ObjectPool::AddTemplate(PoolTemplate t) {
  PoolFor(t);
}

TemplatePool* ObjectPool::FindTemplatePool(const std::string& template_name) const {
  for (const auto& p : template_pools_)
    if (p->Name() == template_name) return p.get();
  return nullptr;
}

TemplatePool& ObjectPool::PoolFor(const PoolTemplate& t) {
  // The first template registered under a name wins; a later one with the same name is ignored,
  // factory included.
  if (TemplatePool* p = FindTemplatePool(t.name)) return *p;
  // Each TemplatePool is allocated separately because pool_of_ keeps raw pointers to it, which
  // must survive growth of this vector. The constructor is private, so std::make_unique could not
  // call it.
  template_pools_.push_back(std::unique_ptr<TemplatePool>(new TemplatePool(t)));
  return *template_pools_.back();
}

engine::SceneObject* ObjectPool::Spawn(const PoolTemplate& t, const math::Vector3& position,
                                       const math::Quaternion& rotation,
                                       engine::SceneObject* parent) {
  return Spawn(PoolFor(t).Name(), position, rotation, parent);
}

engine::SceneObject* ObjectPool::Spawn(const std::string& template_name,
                                       const math::Vector3& position,
                                       const math::Quaternion& rotation,
                                       engine::SceneObject* parent) {
  engine::SceneObject* instance = Spawn(template_name, parent);
  if (!instance) return nullptr;
  instance->GetTransform().SetPosition(position);
  instance->GetTransform().SetRotation(rotation);
  return instance;
}

engine::SceneObject* ObjectPool::Spawn(const std::string& template_name,
                                       engine::SceneObject* parent) {
  TemplatePool* p = FindTemplatePool(template_name);
  if (!p) {
    logging::LogError("Pool \"" + pool_name_ + "\": no template named \"" + template_name + "\"");
    return nullptr;
  }
  engine::SceneObject& group = Owner();
  engine::SceneObject* target = parent ? parent : &group;
  engine::SceneObject* instance = p->TakeDespawned();
  if (instance) {
    instance->SetParent(target, false);
  } else {
    // A factory that throws a std::exception costs only this spawn: nothing has been recorded yet,
    // so there is nothing to undo.
    try {
      instance = &p->template_.instantiate(target);
    } catch (const std::exception& e) {
      logging::LogError("Pool \"" + pool_name_ + "\": cannot make \"" + template_name +
                        "\": " + e.what());
      return nullptr;
    }
  }
  // Instances destroyed by others leave entries behind: sweep them once they could be half.
  if (pool_of_.size() >= 2 * swept_size_ + 64) ForgetDestroyedInstances();
  // All bookkeeping comes before activation, so a callback that asks about this instance already
  // sees it as spawned.
  p->AddSpawned(*instance);
  pool_of_[instance->InstanceId()] = p;
  ++spawn_generation_[instance->InstanceId()];
  // Activation or a callback may destroy the instance. The reference then reads null, which skips
  // the callbacks or makes the result null.
  engine::Ref<engine::SceneObject> ref(instance);
  instance->SetActive(true);
  if (ref) TellPoolables(*instance, true);
  return ref.Get();
}

bool ObjectPool::Despawn(engine::SceneObject& instance) {
  if (auto it = pool_of_.find(instance.InstanceId());
      it != pool_of_.end() && it->second->IsSpawned(instance)) {
    TemplatePool* p = it->second;
    p->RemoveSpawned(instance);
    p->despawned_.emplace_back(&instance);
    // Changing the count makes delayed despawns requested during this use stale.
    ++spawn_generation_[instance.InstanceId()];
    // Poolables are told while the instance has not yet been deactivated by this call.
    TellPoolables(instance, false);
    instance.SetActive(false);
    return true;
  }
  logging::LogError("Pool \"" + pool_name_ + "\": \"" + instance.Name() +
                    "\" was not spawned by this pool");
  return false;
}

void ObjectPool::Despawn(engine::SceneObject& instance, double seconds) {
  if (seconds <= 0) {
    Despawn(instance);
    return;
  }
  // The current count is captured now, as an argument, and compared when the delay ends.
  async::Forget(
      DespawnLater(engine::Ref<ObjectPool>(this), engine::Ref<engine::SceneObject>(&instance),
                   spawn_generation_[instance.InstanceId()], seconds, &spawn_generation_));
}

void ObjectPool::DespawnAll() {
  for (const auto& p : template_pools_) {
    // This is a copy because Despawn empties entries of the original list, and callbacks may spawn
    // into it.
    auto spawned = p->Spawned();
    for (auto& r : spawned)
      if (r) Despawn(*r);
  }
}

void ObjectPool::ForgetDestroyedInstances() {
  std::unordered_map<int, TemplatePool*> live;
  std::unordered_map<int, std::uint64_t> generations;
  for (const auto& p : template_pools_) {
    // Both accessors drop null references before returning, so the ids below can be read without a
    // check.
    for (const auto* list : {&p->Spawned(), &p->Despawned()}) {
      for (const auto& ref : *list) {
        const int id = ref->InstanceId();
        live[id] = p.get();
        generations[id] = spawn_generation_[id];
      }
    }
  }
  pool_of_ = std::move(live);
  spawn_generation_ = std::move(generations);
  // The survivors set the next threshold: the first sweep comes at 64 entries, and with 100
  // survivors the next comes at 264. Spreading sweeps out this way keeps their cost per spawn
  // small.
  swept_size_ = pool_of_.size();
}

bool ObjectPool::IsSpawned(const engine::SceneObject& instance) const {
  auto it = pool_of_.find(instance.InstanceId());
  // An entry in pool_of_ outlasts a despawn, so the list itself must confirm that the instance is
  // out.
  return it != pool_of_.end() && it->second->IsSpawned(instance);
}

}  // namespace pool
