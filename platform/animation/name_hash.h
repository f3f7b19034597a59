// animation/name_hash.h: the string hash of animation names. State short-name hashes and
// trigger ids are this hash of the name, so callers can keep ids instead of strings.
// Used by the animator, its controller, and UI code that watches animator states.
#pragma once

#include <cstdint>
#include <string_view>

namespace animation {

// 32-bit FNV-1a over the bytes of `name` (offset basis 2166136261, prime 16777619), read as
// a two's-complement signed integer. Stable across runs, builds and platforms; "" hashes to
// -2128831035.
std::int32_t NameHash(std::string_view name);

}  // namespace animation
