// physics/layers.h: the 32 collision layers and the matrix of layer pairs that ignore each
// other. A collider's layer is the layer of its scene object (a rigid body's colliders use the
// body's object's layer). The matrix is process-wide, like the other project settings; every
// physics world reads it at its next step or query. Game helpers that need "the layers that
// collide with layer L" call CollisionMask(L).
#pragma once

#include <cstdint>

namespace physics {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;  // a mask of every layer

class Layers {
 public:
  // Makes layers a and b ignore (or again collide with) each other; the matrix stays symmetric.
  // Throws std::out_of_range for a layer outside 0..31.
  static void IgnoreCollision(int a, int b, bool ignore = true);
  // True when bodies and colliders of layers a and b pass through each other.
  static bool IsCollisionIgnored(int a, int b);
  // Bit i is set when layer i collides with `layer` (its collisions are not ignored).
  static std::uint32_t CollisionMask(int layer);
  // Every pair collides again (start-up and tests).
  static void ResetCollisions();
  // Changes on every edit; worlds compare it to refresh their contact pairs.
  static std::uint64_t Version();
};

}  // namespace physics
