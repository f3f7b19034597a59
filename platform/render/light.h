// render/light.h: directional lights: a colour and intensity shining along the object's
// forward axis. The first active light is the one lit shaders use (with the ambient colour
// of ambient_lighting.h); without a light they get ambient only. Scenes add it.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "math/color.h"
#include "math/vector3.h"

namespace render {

enum class LightType { Directional };

class Light : public engine::Behaviour {
 public:
  ~Light() override;
  LightType Type() const { return LightType::Directional; }
  math::Color Color() const { return color_; }
  void SetColor(math::Color color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  // The direction the light travels in world space.
  math::Vector3 Direction() const;

  // The light lit shaders use: the first active one, or null.
  static Light* Main();
  static const std::vector<Light*>& ActiveLights();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  math::Color color_{1, 1, 1, 1};
  float intensity_ = 1.0f;
};

}  // namespace render
