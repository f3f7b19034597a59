// common/bool_extension.h: random yes/no draws with a given chance, from the shared
// generator (common/random.h).
#pragma once

namespace Quenby::Common::Extensions {

namespace BoolExtension {

// True with the given probability (clamped to [0, 1]): true when it is at least a random
// float in [0, 1]. A probability of 0 or less is never true.
bool RandomBool(float probability = 0.5f);

}  // namespace BoolExtension

}  // namespace Quenby::Common::Extensions
