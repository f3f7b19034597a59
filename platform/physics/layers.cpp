/*
 * Keeps one 32-bit mask per layer in a single matrix, built on first use and shared by the whole
 * process. IgnoreCollision edits the masks of both layers of a pair, and each edit or reset raises
 * a version counter that tells readers their copies may be stale.
 */
#include "physics/layers.h"

#include <array>
#include <stdexcept>
#include <string>

namespace physics {
namespace {

struct Matrix {
  std::array<std::uint32_t, kLayerCount> masks;
  std::uint64_t version = 1;
  Matrix() { masks.fill(kAllLayers); }
};

Matrix& TheMatrix() {
  static Matrix matrix;
  return matrix;
}

void CheckLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount)
    throw std::out_of_range("physics: layer " + std::to_string(layer) + " is outside 0..31");
}

}  // namespace

void Layers::IgnoreCollision(int a, int b, bool ignore) {
  CheckLayer(a);
  CheckLayer(b);
  auto& m = TheMatrix();
  // For layers 1 and 3 the bits are 0x2 and 0x8: ignoring clears 0x8 in masks[1] and 0x2 in
  // masks[3].
  const std::uint32_t bit_a = 1u << a, bit_b = 1u << b;
  if (ignore) {
    m.masks[a] &= ~bit_b;
    m.masks[b] &= ~bit_a;
  } else {
    m.masks[a] |= bit_b;
    m.masks[b] |= bit_a;
  }
  ++m.version;
}

bool Layers::IsCollisionIgnored(int a, int b) {
  CheckLayer(a);
  CheckLayer(b);
  return (TheMatrix().masks[a] & (1u << b)) == 0;
}

std::uint32_t Layers::CollisionMask(int layer) {
  CheckLayer(layer);
  return TheMatrix().masks[layer];
}

void Layers::ResetCollisions() {
  auto& m = TheMatrix();
  m.masks.fill(kAllLayers);
  ++m.version;
}

std::uint64_t Layers::Version() {
  return TheMatrix().version;
}

}  // namespace physics
