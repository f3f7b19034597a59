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

std::unordered_map<std::string, engine::Ref<ObjectPool>>& Registry() {
  static std::unordered_map<std::string, engine::Ref<ObjectPool>> pools;
  return pools;
}

void TellPoolables(engine::SceneObject& root, bool spawned) {
  for (auto* c : root.GetComponentsInChildren<engine::Component>(true)) {
    if (auto* p = dynamic_cast<Poolable*>(c)) {
      if (spawned) {
        p->OnSpawned();
      } else {
        p->OnDespawned();
      }
    }
  }
}

bool Contains(const std::vector<engine::Ref<engine::SceneObject>>& list,
              const engine::SceneObject& o) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &o; });
}

void Erase(std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject& o) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &o; }),
             list.end());
}

async::Task<> DespawnLater(engine::Ref<ObjectPool> pool, engine::Ref<engine::SceneObject> instance,
                           std::uint64_t generation, double seconds,
                           const std::unordered_map<int, std::uint64_t>* generations) {
  co_await async::Delay(seconds);
  if (!pool || !instance) co_return;
  auto it = generations->find(instance->InstanceId());
  if (it == generations->end() || it->second != generation) co_return;
  if (pool->IsSpawned(*instance)) pool->Despawn(*instance);
}

}  // namespace

void TemplatePool::Prune() {
  auto dead = [](const engine::Ref<engine::SceneObject>& r) { return !r; };
  spawned_.erase(std::remove_if(spawned_.begin(), spawned_.end(), dead), spawned_.end());
  despawned_.erase(std::remove_if(despawned_.begin(), despawned_.end(), dead), despawned_.end());
}

ObjectPool* ObjectPool::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.Get();
}

void ObjectPool::SetPoolName(std::string name) {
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
  if (TemplatePool* p = FindTemplatePool(t.name)) return *p;
  template_pools_.push_back(std::unique_ptr<TemplatePool>(new TemplatePool(t)));
  return *template_pools_.back();
}

TemplatePool* ObjectPool::PoolOf(const engine::SceneObject& instance) const {
  for (const auto& p : template_pools_)
    if (Contains(p->spawned_, instance) || Contains(p->despawned_, instance)) return p.get();
  return nullptr;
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
  p->Prune();
  engine::SceneObject& group = Owner();
  engine::SceneObject* target = parent ? parent : &group;
  engine::SceneObject* instance = nullptr;
  if (!p->despawned_.empty()) {
    instance = p->despawned_.back().Get();
    p->despawned_.pop_back();
    instance->SetParent(target, false);
  } else {
    try {
      instance = &p->template_.instantiate(target);
    } catch (const std::exception& e) {
      logging::LogError("Pool \"" + pool_name_ + "\": cannot make \"" + template_name +
                        "\": " + e.what());
      return nullptr;
    }
  }
  p->spawned_.emplace_back(instance);
  ++spawn_generation_[instance->InstanceId()];
  engine::Ref<engine::SceneObject> ref(instance);
  instance->SetActive(true);
  if (ref) TellPoolables(*instance, true);
  return ref.Get();
}

bool ObjectPool::Despawn(engine::SceneObject& instance) {
  for (const auto& p : template_pools_) {
    if (!Contains(p->spawned_, instance)) continue;
    Erase(p->spawned_, instance);
    p->despawned_.emplace_back(&instance);
    ++spawn_generation_[instance.InstanceId()];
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
  async::Forget(
      DespawnLater(engine::Ref<ObjectPool>(this), engine::Ref<engine::SceneObject>(&instance),
                   spawn_generation_[instance.InstanceId()], seconds, &spawn_generation_));
}

void ObjectPool::DespawnAll() {
  for (const auto& p : template_pools_) {
    p->Prune();
    auto spawned = p->spawned_;
    for (auto& r : spawned)
      if (r) Despawn(*r);
  }
}

bool ObjectPool::IsSpawned(const engine::SceneObject& instance) const {
  return std::any_of(template_pools_.begin(), template_pools_.end(),
                     [&](const auto& p) { return Contains(p->spawned_, instance); });
}

}  // namespace pool
