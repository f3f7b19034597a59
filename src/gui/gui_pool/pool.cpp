/*
 * Reuses scene objects made from templates instead of creating and destroying them each time.
 * PoolManager keeps one Pool per template name; a Pool moves its objects between a free and a
 * spawned list, and deactivates them while they are free. Each object carries a PoolComponent that
 * points back to its pool, so it can be returned without knowing the template. Both lists hold
 * refs, which Prune clears of objects destroyed elsewhere.
 */
#include "gui/gui_pool/pool.h"

#include <algorithm>

#include "common/errors.h"
#include "engine/engine.h"
#include "frame/tidewell_log.h"
#include "gui/gui_pool/pool_manager.h"
#include "gui/gui_pool/poolable.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::GuiPool {

namespace {
void ResetLocal(engine::Transform& t) {
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalEulerAngles({0, 0, 0});
  t.SetLocalScale({1, 1, 1});
}
bool Contains(const std::vector<engine::Ref<engine::SceneObject>>& list,
              const engine::SceneObject& o) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &o; });
}
void Tell(engine::SceneObject& root, bool spawn) {
  for (auto* c : root.GetComponentsInChildren<engine::Component>(true))
    if (auto* p = dynamic_cast<IPoolable*>(c)) spawn ? p->OnSpawn() : p->OnUnspawn();
}
engine::Ref<PoolManager>& Instance() {
  static engine::Ref<PoolManager> instance;
  return instance;
}
}  // namespace

void PoolableUtils::NotifySpawn(engine::SceneObject& root) {
  Tell(root, true);
}

void PoolableUtils::NotifyUnspawn(engine::SceneObject& root) {
  Tell(root, false);
}

// ---------------------------------------------------------------- Pool

Pool::Pool(pool::PoolTemplate template_, engine::Transform* parent)
    : _template(std::move(template_)), _parent(parent) {
  // Tests the member, because the argument has already been moved from. Allocate calls instantiate
  // without a further check.
  if (!_template.instantiate) throw Tidewell::Common::ArgumentNullError("template_");
}

void Pool::Prune() {
  auto dead = [](const engine::Ref<engine::SceneObject>& r) { return !r; };
  _freeObjects.erase(std::remove_if(_freeObjects.begin(), _freeObjects.end(), dead),
                     _freeObjects.end());
  _spawnedObjects.erase(std::remove_if(_spawnedObjects.begin(), _spawnedObjects.end(), dead),
                        _spawnedObjects.end());
}

std::size_t Pool::FreeCount() {
  Prune();
  return _freeObjects.size();
}

std::size_t Pool::SpawnedCount() {
  Prune();
  return _spawnedObjects.size();
}

void Pool::Allocate(int count) {
  engine::SceneObject* parent = _parent ? &_parent->Owner() : nullptr;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& o = _template.instantiate(parent);
    // The offsets are read once, from the first object and before ResetLocal touches it.
    // SpawnInParent can put them back on any object of this pool after reparenting.
    if (!_hasOffsets) {
      if (auto* rect = ui::AsRect(o.GetTransform())) {
        _offsetMin = rect->OffsetMin();
        _offsetMax = rect->OffsetMax();
      }
      _hasOffsets = true;
    }
    ResetLocal(o.GetTransform());
    o.SetActive(false);
    // The weak pointer keeps objects from holding their pool alive. It is only set when the Pool
    // is owned by a shared_ptr, as PoolFor makes it; otherwise PoolComponent::Unspawn would
    // destroy the object.
    o.AddComponent<PoolComponent>().Pool = weak_from_this();
    _freeObjects.emplace_back(&o);
  }
}

engine::SceneObject& Pool::Spawn() {
  // Pruning first means the object taken from the back is alive. The last one returned is the
  // first reused: with A and B free, in that order, B is handed out.
  Prune();
  if (_freeObjects.empty()) Allocate(1);
  engine::SceneObject& o = *_freeObjects.back();
  _freeObjects.pop_back();
  _spawnedObjects.emplace_back(&o);
  o.SetActive(true);
  return o;
}

engine::SceneObject& Pool::SpawnInParent(engine::Transform* parent, bool saveOffests) {
  engine::SceneObject& o = Spawn();
  o.SetParent(parent ? &parent->Owner() : nullptr, true);
  o.GetTransform().SetLocalRotation(math::Quaternion::Identity());
  o.GetTransform().SetLocalPosition({0, 0, 0});
  o.GetTransform().SetLocalScale({1, 1, 1});
  if (saveOffests) {
    if (auto* rect = ui::AsRect(o.GetTransform())) {
      rect->SetOffsetMin(_offsetMin);
      rect->SetOffsetMax(_offsetMax);
    }
  }
  return o;
}

void Pool::Unspawn(engine::SceneObject& go) {
  // This also stops a second Unspawn of the same object, which would otherwise enter the free list
  // twice and be handed to two users.
  if (!Contains(_spawnedObjects, go)) {
    Tidewell::Utils::TidewellLog::LogError("Trying to unspawn object from another pool");
    return;
  }
  go.SetParent(_parent ? &_parent->Owner() : nullptr, true);
  ResetLocal(go.GetTransform());
  go.SetActive(false);
  _spawnedObjects.erase(std::remove_if(_spawnedObjects.begin(), _spawnedObjects.end(),
                                       [&](const auto& r) { return r.Get() == &go; }),
                        _spawnedObjects.end());
  _freeObjects.emplace_back(&go);
}

void PoolComponent::Unspawn() {
  if (auto pool = Pool.lock()) {
    pool->Unspawn(Owner());
  } else {
    Owner().GetEngine().Destroy(Owner());
  }
}

// ---------------------------------------------------------------- PoolManager

PoolManager& PoolManager::GetInstance() {
  engine::Engine& e = engine::Engine::Current();
  // The cached manager counts only if it is alive and belongs to the current engine; with another
  // engine current, a new one is made and replaces it in the cache.
  if (PoolManager* m = Instance().Get(); m && &m->Owner().GetEngine() == &e) return *m;
  engine::SceneObject& object = e.CreateObject("PoolManager");
  e.MarkPersistent(object);
  PoolManager& manager = object.AddComponent<PoolManager>();
  Instance() = &manager;
  return manager;
}

std::shared_ptr<Pool> PoolManager::PoolFor(const pool::PoolTemplate& template_) {
  // The name alone is the key: a second template with the same name gets the first one's pool, and
  // its own instantiate is not used. Free objects are parented to the manager.
  auto& slot = _pools[template_.name];
  if (!slot) slot = std::make_shared<Pool>(template_, &Owner().GetTransform());
  return slot;
}

std::shared_ptr<Pool> PoolManager::GetPool(const pool::PoolTemplate& template_) {
  return GetInstance().PoolFor(template_);
}

engine::SceneObject& PoolManager::Spawn(const pool::PoolTemplate& template_) {
  return GetPool(template_)->Spawn();
}

void PoolManager::Unspawn(engine::SceneObject& go) {
  if (auto* component = go.GetComponent<PoolComponent>(); component && !component->Pool.expired()) {
    component->Unspawn();
    return;
  }
  go.GetEngine().Destroy(go);
}

}  // namespace Tidewell::Gui::GuiPool
