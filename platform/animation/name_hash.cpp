/*
 * Folds a name into 32 bits, one byte at a time, using wrapping unsigned arithmetic.
 */
#include "animation/name_hash.h"

namespace animation {

std::int32_t NameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // Without the cast, bytes above 127 could sign-extend and alter the upper bits.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<std::int32_t>(hash);
}

}  // namespace animation
