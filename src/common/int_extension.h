// common/int_extension.h: random integers up to a bound (shared generator,
// common/random.h) and counted repetition.
#pragma once

namespace Quenby::Common::Extensions {

namespace IntExtension {

// A random integer in [0, max], max included; a negative max is an ArgumentError.
int RandomInRange(int max);

// Calls action(i) for i = 0 .. count - 1; nothing when count <= 0.
template <class Action>
void Every(int count, Action&& action) {
  for (int i = 0; i < count; ++i) action(i);
}

}  // namespace IntExtension

}  // namespace Quenby::Common::Extensions
