/*
 * Keeps one entry per source template in a process-wide map, created by EntryOf on first use. The
 * entry holds the pool template handed out by Of and an optional particle size.
 * SetParticleStartSize stores the size for instances made later and, given a pool, applies it at
 * once to those already there.
 */
#include "game/systems/pooled_templates.h"

#include <map>
#include <optional>

#include "assets/instantiate.h"
#include "engine/scene_object.h"
#include "render/particle_system.h"

namespace Tidewell::Playkit::Systems {

namespace {

struct Entry {
  std::shared_ptr<const assets::Template> source;
  pool::PoolTemplate made;
  std::optional<float> start_size;
};

std::map<const assets::Template*, std::shared_ptr<Entry>>& Entries() {
  static std::map<const assets::Template*, std::shared_ptr<Entry>> entries;
  return entries;
}

void ApplySize(engine::SceneObject& instance, float size) {
  for (auto* particles : instance.GetComponentsInChildren<render::ParticleSystem>(true))
    particles->Main().start_size = size;
}

Entry& EntryOf(const std::shared_ptr<const assets::Template>& source) {
  auto& slot = Entries()[source.get()];
  if (!slot) {
    slot = std::make_shared<Entry>();
    // Holding the source keeps its address, which is the map key, from being reused by another
    // template.
    slot->source = source;
    // The function is stored inside the entry, so a shared pointer here would form a cycle and
    // keep the entry alive after Clear.
    std::weak_ptr<Entry> weak = slot;
    slot->made.name = source->RootName();
    slot->made.instantiate = [weak](engine::SceneObject* parent) -> engine::SceneObject& {
      auto entry = weak.lock();
      engine::SceneObject& made = assets::Instantiate(*entry->source, parent);
      // Read at each call, so a size set after the pool template was made still counts.
      if (entry->start_size) ApplySize(made, *entry->start_size);
      return made;
    };
  }
  return *slot;
}

}  // namespace

const pool::PoolTemplate& PooledTemplates::Of(
    const std::shared_ptr<const assets::Template>& source) {
  return EntryOf(source).made;
}

void PooledTemplates::SetParticleStartSize(const std::shared_ptr<const assets::Template>& source,
                                           float size, pool::ObjectPool* pool) {
  Entry& entry = EntryOf(source);
  entry.start_size = size;
  if (!pool) return;
  if (const pool::TemplatePool* instances = pool->FindTemplatePool(entry.made.name)) {
    for (const auto& o : instances->Spawned())
      if (o) ApplySize(*o, size);
    for (const auto& o : instances->Despawned())
      if (o) ApplySize(*o, size);
  }
}

void PooledTemplates::Clear() {
  Entries().clear();
}

}  // namespace Tidewell::Playkit::Systems
