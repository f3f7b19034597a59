// bench/render/lit_grid.h: the scene the render benchmarks draw: a main camera looking down
// at a grid of lit primitives (five shapes, four materials), all in view, under one light.
#pragma once

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "math/quaternion.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"
#include "render/primitives.h"
#include "render/texture.h"

namespace bench {

// The camera and the light; the camera is the scene's main camera.
inline render::Camera& AddCameraAndLight(engine::Engine& engine) {
  auto& eye = engine.CreateObject("camera");
  eye.SetTag("MainCamera");
  eye.GetTransform().SetPosition({0, 18, -16});
  eye.GetTransform().LookAt({0, 0, 0});
  auto& camera = eye.AddComponent<render::Camera>();
  auto& sun = engine.CreateObject("sun");
  sun.GetTransform().SetRotation(math::Quaternion::Euler(50, -30, 0));
  sun.AddComponent<render::Light>();
  return camera;
}

// The five shapes at the primitives' own detail.
inline std::vector<std::shared_ptr<render::Mesh>> DetailedShapes() {
  return {render::Primitives::Shared(render::PrimitiveType::Cube),
          render::Primitives::Shared(render::PrimitiveType::Sphere),
          render::Primitives::Shared(render::PrimitiveType::Cylinder),
          render::Primitives::Shared(render::PrimitiveType::Capsule),
          render::Primitives::Shared(render::PrimitiveType::Torus)};
}

// The same shapes with the detail of a phone game's props (about a hundred triangles).
inline std::vector<std::shared_ptr<render::Mesh>> PropShapes() {
  return {render::Primitives::Cube(), render::Primitives::Sphere(0.5f, 10, 6),
          render::Primitives::Cylinder(0.5f, 2.0f, 10),
          render::Primitives::Capsule(0.5f, 2.0f, 10, 3),
          render::Primitives::Torus(0.5f, 0.2f, 12, 6)};
}

// A lit material: "Lit", or "Paintable" covered by `paint` as the game's objects are.
inline std::shared_ptr<render::Material> LitMaterial(math::Color color,
                                                     std::shared_ptr<render::Texture> paint) {
  auto material = render::Material::Create(paint ? "Paintable" : "Lit");
  material->SetColor(color);
  if (paint) material->SetTexture("_PaintTex", std::move(paint));
  return material;
}

// `count` lit meshes of the given shapes in rows of 8 on the ground, each `size` across
// (0.55: apart; larger ones overlap, so more of the frame is shading work); painted with
// `paint` when one is given.
inline void AddLitGrid(engine::Engine& engine, int count, float size = 0.55f,
                       const std::vector<std::shared_ptr<render::Mesh>>& shapes = DetailedShapes(),
                       std::shared_ptr<render::Texture> paint = nullptr) {
  std::shared_ptr<render::Material> materials[4];
  for (int m = 0; m < 4; ++m)
    materials[m] = LitMaterial({0.3f + 0.2f * m, 0.8f - 0.15f * m, 0.4f, 1}, paint);
  for (int i = 0; i < count; ++i) {
    auto& object = engine.CreateObject("mesh");
    const float x = static_cast<float>(i % 8) - 3.5f, z = static_cast<float>(i / 8) - 12.0f;
    object.GetTransform().SetPosition({x * 0.8f, 0.3f, z * 0.8f});
    object.GetTransform().SetLocalScale(math::Vector3::kOne * size);
    auto& r = object.AddComponent<render::MeshRenderer>();
    r.SetMesh(shapes[static_cast<std::size_t>(i) % shapes.size()]);
    r.SetSharedMaterial(materials[i % 4]);
  }
}

// A room around the grid, as the game's levels are: a floor and three walls that fill the
// rest of the view.
inline void AddRoom(engine::Engine& engine, std::shared_ptr<render::Texture> paint = nullptr) {
  auto material = LitMaterial({0.93f, 0.86f, 0.82f, 1}, std::move(paint));
  struct Slab {
    math::Vector3 position, scale;
  };
  for (const Slab& s : {Slab{{0, -0.05f, 0}, {40, 0.1f, 40}}, Slab{{0, 5, 14}, {40, 10, 0.2f}},
                        Slab{{-9, 5, 0}, {0.2f, 10, 40}}, Slab{{9, 5, 0}, {0.2f, 10, 40}}}) {
    auto& object = engine.CreateObject("room");
    object.GetTransform().SetPosition(s.position);
    object.GetTransform().SetLocalScale(s.scale);
    auto& r = object.AddComponent<render::MeshRenderer>();
    r.SetMesh(render::Primitives::Shared(render::PrimitiveType::Cube));
    r.SetSharedMaterial(material);
  }
}

}  // namespace bench
