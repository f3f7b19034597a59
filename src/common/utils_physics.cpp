/*
 * Passes the layer to the physics layer table for its mask.
 */
#include "common/utils_physics.h"

#include "physics/layers.h"

namespace Quenby::Common::Misc::Utils {

std::uint32_t GetPhysicsLayerMask(int layer) {
  return physics::Layers::CollisionMask(layer);
}

}  // namespace Quenby::Common::Misc::Utils
