// common/utils_physics.h: the physics layer matrix as a mask.
#pragma once

#include <cstdint>

namespace Quenby::Common::Misc::Utils {

// The mask of the 32 physics layers whose collisions with `layer` are not ignored (bit i
// set for layer i).
std::uint32_t GetPhysicsLayerMask(int layer);

}  // namespace Quenby::Common::Misc::Utils
