/*
 * Keeps active lights in activation order, so the oldest active one is the main light.
 */
#include "render/light.h"

#include <algorithm>

#include "engine/transform.h"

namespace render {
namespace {

std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}

}  // namespace

Light::~Light() {
  // Takes a light destroyed while active out of the registry, which would otherwise keep a
  // dangling pointer; erasing an absent light does nothing.
  OnDeactivate();
}

math::Vector3 Light::Direction() const {
  return GetTransform().Forward();
}

Light* Light::Main() {
  return Registry().empty() ? nullptr : Registry().front();
}

const std::vector<Light*>& Light::ActiveLights() {
  return Registry();
}

void Light::OnActivate() {
  Registry().push_back(this);
}

void Light::OnDeactivate() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace render
