// render/ambient_lighting.h: scene-wide lighting settings: the ambient colour that lit
// shaders add to the directional light. Process-wide; scenes and the demo set it.
#pragma once

#include "math/color.h"

namespace render {

class AmbientLighting {
 public:
  static math::Color AmbientLight() { return ambient_; }
  static void SetAmbientLight(math::Color color) { ambient_ = color; }

  static constexpr math::Color kDefaultAmbient{0.25f, 0.25f, 0.25f, 1.0f};

  // ---- test support: switches for tests only, never for game code
  static void Reset() { ambient_ = kDefaultAmbient; }  // back to the default

 private:
  static inline math::Color ambient_ = kDefaultAmbient;
};

}  // namespace render
