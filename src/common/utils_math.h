// common/utils_math.h: distances on the horizontal plane and projection on a line, for
// movement, aiming and room checks.
#pragma once

#include "math/vector2.h"
#include "math/vector3.h"

namespace Quenby::Common::Misc::Utils::Math {

// Squared distance on the horizontal plane: (b.x - a.x)^2 + (a.z - b.z)^2.
float PlaneDistSquared(math::Vector3 a, math::Vector3 b);
// Squared distance of two 2-D points: (b.x - a.x)^2 + (a.y - b.y)^2.
float PlaneDistSquared2D(math::Vector2 a, math::Vector2 b);
// True when the horizontal distance is less than `dist`.
bool IsPlaneDistCloser(math::Vector3 a, math::Vector3 b, float dist);
// True when the horizontal distance is not less than `dist`.
bool IsPlaneDistFarther(math::Vector3 a, math::Vector3 b, float dist);

// The projection of `point` on the infinite line through a and b; a itself when a == b.
math::Vector3 GetProjection(math::Vector3 point, math::Vector3 a, math::Vector3 b);

}  // namespace Quenby::Common::Misc::Utils::Math
