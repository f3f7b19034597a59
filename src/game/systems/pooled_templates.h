// game/systems/pooled_templates.h: the pool templates of the configured gameplay templates
// (player, paint balls, hit effect), made once per template so that spawning costs no
// allocation, and the particle start size the level state gives every hit effect. The rooms
// and shooting systems spawn through these; the level state sets the size.
#pragma once

#include <memory>

#include "assets/template.h"
#include "pool/object_pool.h"

namespace Tidewell::Playkit::Systems {

class PooledTemplates {
 public:
  PooledTemplates() = delete;

  // The pool template of `source` (named after its root), the same object on every call.
  static const pool::PoolTemplate& Of(const std::shared_ptr<const assets::Template>& source);

  // Every particle system of the template's instances starts its particles at `size`: those
  // `pool` holds now (spawned or waiting) and every one made from now on.
  static void SetParticleStartSize(const std::shared_ptr<const assets::Template>& source,
                                   float size, pool::ObjectPool* pool);

  static void Clear();  // forgets every template (tests)
};

}  // namespace Tidewell::Playkit::Systems
