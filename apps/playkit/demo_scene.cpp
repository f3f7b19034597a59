#include "demo_scene.h"

#include <cstdint>

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "math/color32.h"
#include "math/quaternion.h"
#include "render/light.h"
#include "render/material.h"
#include "render/primitives.h"
#include "render/render_settings.h"

namespace demo {
namespace {

std::shared_ptr<render::Material> Lit(const std::string& name, math::Color color) {
  auto m = render::Material::Create("Lit", name);
  m->SetColor(color);
  return m;
}

// Round paint splats in a few colours, placed by a fixed generator so every run looks alike.
std::shared_ptr<render::Texture2D> MakePaint() {
  constexpr int kSize = 128;
  auto paint =
      std::make_shared<render::Texture2D>(kSize, kSize, math::Color32{0, 0, 0, 0}, "demo paint");
  const math::Color32 colours[] = {{235, 40, 120, 255}, {40, 200, 90, 255}, {250, 200, 30, 255}};
  std::uint32_t state = 7;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % kSize);
  };
  for (int splat = 0; splat < 22; ++splat) {
    const int cx = next(), cy = 24 + next() % 80, r = 7 + next() % 10;
    const math::Color32 c = colours[splat % 3];
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
          paint->SetPixel((x + kSize) % kSize, y, c);
  }
  paint->Apply();
  return paint;
}

}  // namespace

DemoScene BuildDemoScene(engine::Engine& engine) {
  DemoScene scene;
  render::RenderSettings::SetAmbientLight({0.34f, 0.37f, 0.45f, 1});

  auto& camera_object = engine.CreateObject("Main Camera");
  camera_object.SetTag("MainCamera");
  camera_object.GetTransform().SetPosition({0, 5.0f, -7.4f});
  camera_object.GetTransform().LookAt({0, 0.4f, -0.3f});
  auto& camera = camera_object.AddComponent<render::Camera>();
  camera.SetFieldOfView(58);
  camera.SetBackgroundColor({0.55f, 0.74f, 0.92f, 1});
  scene.camera = &camera;

  auto& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetRotation(math::Quaternion::Euler(50, -35, 0));
  auto& light = sun.AddComponent<render::Light>();
  light.SetColor({1.0f, 0.96f, 0.88f, 1});
  light.SetIntensity(0.95f);

  scene.floor_albedo = {0.62f, 0.64f, 0.58f, 1};
  auto& floor = engine.CreateObject("Floor");
  auto& floor_renderer = floor.AddComponent<render::MeshRenderer>();
  floor.GetTransform().SetLocalScale({3, 1, 3});
  floor_renderer.SetMesh(render::Primitives::Shared(render::PrimitiveType::Plane));
  floor_renderer.SetSharedMaterial(Lit("Floor", scene.floor_albedo));

  struct Placement {
    const char* name;
    render::PrimitiveType type;
    math::Vector3 position;
    math::Vector3 euler;
    float scale;
    math::Color color;
    math::Vector3 probe;  // offset from the position to a visible surface point
  };
  const Placement placements[] = {
      {"Sphere",
       render::PrimitiveType::Sphere,
       {0.0f, 0.65f, -2.3f},
       {0, 200, 0},
       1.3f,
       {0.95f, 0.95f, 0.95f, 1},
       {0, 0, 0}},
      {"Cube",
       render::PrimitiveType::Cube,
       {-1.25f, 0.5f, -0.4f},
       {0, 30, 0},
       1.0f,
       {0.86f, 0.18f, 0.16f, 1},
       {0, 0, 0}},
      {"Cylinder",
       render::PrimitiveType::Cylinder,
       {1.25f, 0.6f, -0.4f},
       {0, 0, 0},
       0.6f,
       {0.20f, 0.42f, 0.88f, 1},
       {0, 0, 0}},
      {"Capsule",
       render::PrimitiveType::Capsule,
       {-1.1f, 0.75f, 1.7f},
       {0, 0, 0},
       0.75f,
       {0.95f, 0.78f, 0.20f, 1},
       {0, 0, 0}},
      // Probed on the ring, not in the hole.
      {"Torus",
       render::PrimitiveType::Torus,
       {0.9f, 0.75f, 1.9f},
       {-65, 0, 0},
       1.5f,
       {0.93f, 0.46f, 0.14f, 1},
       {-0.75f, 0, 0}},
  };
  for (const Placement& p : placements) {
    auto& object = engine.CreateObject(p.name);
    auto& t = object.GetTransform();
    t.SetPosition(p.position);
    t.SetRotation(math::Quaternion::Euler(p.euler));
    t.SetLocalScale(math::Vector3::kOne * p.scale);
    auto& renderer = object.AddComponent<render::MeshRenderer>();
    renderer.SetMesh(render::Primitives::Shared(p.type));
    if (p.type == render::PrimitiveType::Sphere) {
      scene.paint = MakePaint();
      auto m = render::Material::Create("Paintable", "Painted sphere");
      m->SetColor(p.color);
      m->SetTexture("_PaintTex", scene.paint);
      renderer.SetSharedMaterial(m);
    } else {
      renderer.SetSharedMaterial(Lit(p.name, p.color));
    }
    scene.primitives.push_back({p.name, &renderer, p.color, p.position + p.probe});
  }

  auto& burst_object = engine.CreateObject("Burst");
  burst_object.GetTransform().SetPosition({0.0f, 0.2f, 3.2f});
  burst_object.GetTransform().SetRotation(math::Quaternion::Euler(-90, 0, 0));  // cone up
  auto& burst = burst_object.AddComponent<render::ParticleSystem>();
  burst.Main().duration = 1.5f;
  burst.Main().looping = true;
  burst.Main().start_lifetime = {0.9f, 1.3f};
  burst.Main().start_speed = {3.0f, 4.5f};
  burst.Main().start_size = {0.25f, 0.45f};
  burst.Main().start_color = {1.0f, 0.55f, 0.9f, 1};
  burst.Main().gravity_modifier = 0.35f;
  burst.Main().simulation_space = render::SimulationSpace::World;
  burst.Emission().rate_over_time = 0;
  burst.Emission().bursts = {{0.25f, 80}};
  burst.Shape().shape = render::ParticleShape::Cone;
  burst.Shape().radius = 0.15f;
  burst.Shape().angle = 30;
  burst.OverLifetime().end_size = 0.4f;
  burst.OverLifetime().end_alpha = 0.5f;
  burst.SetRandomSeed(2024);
  scene.burst = &burst;
  return scene;
}

}  // namespace demo
