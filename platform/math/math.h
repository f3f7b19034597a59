// math/math.h: everything of platform/math in one include.
#pragma once

#include "math/animation_curve.h"
#include "math/color.h"
#include "math/color32.h"
#include "math/html_color.h"
#include "math/matrix4x4.h"
#include "math/quaternion.h"
#include "math/rect.h"
#include "math/scalar.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "math/vector4.h"
