// A frame of 200 lit meshes at 720 x 1280 offscreen against an empty frame (clear and
// present), both rendered through the same surface and render system and waited for, so the
// ratio is the cost of drawing the meshes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "headless_frame.h"
#include "math/quaternion.h"
#include "ratio_main.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/primitives.h"
#include "render/render_system.h"
#include "render/surface.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kMeshes = 200;

struct Setup : bench::HeadlessFrame {
  explicit Setup(bool with_meshes) : HeadlessFrame(kWidth, kHeight) {
    auto& eye = engine->CreateObject("camera");
    eye.SetTag("MainCamera");
    eye.GetTransform().SetPosition({0, 18, -16});
    eye.GetTransform().LookAt({0, 0, 0});
    eye.AddComponent<render::Camera>();
    auto& sun = engine->CreateObject("sun");
    sun.GetTransform().SetRotation(math::Quaternion::Euler(50, -30, 0));
    sun.AddComponent<render::Light>();
    if (!with_meshes) return;

    const render::PrimitiveType types[] = {
        render::PrimitiveType::Cube, render::PrimitiveType::Sphere, render::PrimitiveType::Cylinder,
        render::PrimitiveType::Capsule, render::PrimitiveType::Torus};
    std::shared_ptr<render::Material> materials[4];
    for (int m = 0; m < 4; ++m) {
      materials[m] = render::Material::Create("Lit");
      materials[m]->SetColor({0.3f + 0.2f * m, 0.8f - 0.15f * m, 0.4f, 1});
    }
    // An 8 x 25 grid on the ground, all in view.
    for (int i = 0; i < kMeshes; ++i) {
      auto& object = engine->CreateObject("mesh");
      const float x = static_cast<float>(i % 8) - 3.5f, z = static_cast<float>(i / 8) - 12.0f;
      object.GetTransform().SetPosition({x * 0.8f, 0.3f, z * 0.8f});
      object.GetTransform().SetLocalScale(math::Vector3::kOne * 0.55f);
      auto& r = object.AddComponent<render::MeshRenderer>();
      r.SetMesh(render::Primitives::Shared(types[i % 5]));
      r.SetSharedMaterial(materials[i % 4]);
    }
  }
};

void BM_Frame200Meshes(benchmark::State& state) {
  Setup setup(true);
  setup.Frame();  // compiles the shaders and uploads the meshes
  for (auto _ : state) setup.Frame();
  state.counters["draw_calls"] = setup.renderer->LastFrameStats().draw_calls;
  state.counters["culled"] = setup.renderer->LastFrameStats().culled;
}
BENCHMARK(BM_Frame200Meshes)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
  Setup setup(false);
  setup.Frame();
  for (auto _ : state) setup.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunAndPrintRatio(argc, argv, "200-mesh frame / empty frame at 720x1280");
}
