// demo_scene.h: the scene `playkit --demo` shows: lit primitives on a floor, a sphere with a
// paint texture, and a repeating particle burst, under one directional light. The app builds
// it; the app's test builds it too to know where each primitive is drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ref.h"
#include "math/color.h"
#include "math/vector3.h"
#include "render/camera.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/texture.h"

namespace demo {

struct Primitive {
  std::string name;
  engine::Ref<render::MeshRenderer> renderer;
  math::Color albedo;   // its base colour
  math::Vector3 probe;  // a world point on its surface that faces the camera
};

struct DemoScene {
  engine::Ref<render::Camera> camera;
  std::vector<Primitive> primitives;
  engine::Ref<render::ParticleSystem> burst;
  std::shared_ptr<render::Texture2D> paint;  // on the sphere
  math::Color floor_albedo;
};

// Builds the scene in engine's active scene.
DemoScene BuildDemoScene(engine::Engine& engine);

}  // namespace demo
