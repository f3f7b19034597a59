// A small offscreen surface with an engine and a render system, and pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "math/color.h"
#include "math/color32.h"
#include "math/quaternion.h"
#include "pixel_checks.h"
#include "render/ambient_lighting.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/primitives.h"
#include "render/quality_levels.h"
#include "render/render_system.h"
#include "render/render_target.h"
#include "render/shader.h"
#include "render/surface.h"
#include "rx/disposable.h"

namespace rendertest {

using pixelcheck::C8;
using pixelcheck::Near;

// Collects the error messages logged while it lives.
class ErrorLog {
 public:
  // The callback keeps a pointer to this object, so the object must stay where it was built.
  // handle_ is declared after messages, so the list exists before a callback can arrive.
  ErrorLog()
      : handle_(logging::Subscribe(
            [this](std::string_view text, std::string_view, logging::LogType type) {
              // The text comes as a view, so it is copied; other log types are dropped.
              if (type == logging::LogType::Error) messages.emplace_back(text);
            })) {}
  // Ends the subscription before messages is destroyed, so that no later log call reaches a dead
  // object.
  ~ErrorLog() { handle_.Dispose(); }
  std::vector<std::string> messages;

 private:
  rx::Disposable handle_;
};

// Gives each test its own surface, engine and render system, and resets static state that could
// carry over from the test before. A derived TearDown releases its own handles first and then
// calls this one.
class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;
  static constexpr math::Color kBackground{0.1f, 0.2f, 0.6f, 1.0f};

  void SetUp() override {
    render::AmbientLighting::Reset();
    render::Shader::ClearGlobals();
    render::QualityLevels::Reset();
    render::RenderTarget::SetActive(nullptr);
    engine::Application::ResetQuit();
    render::SurfaceOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    // Built in order of dependence: the render system takes the engine by reference and the
    // surface as a plain pointer.
    surface_ = std::make_unique<render::Surface>(options);
    engine_ = std::make_unique<engine::Engine>();
    renderer_ = std::make_unique<render::RenderSystem>(*engine_, surface_.get());
  }

  void TearDown() override {
    // The active target and the globals are unset while the surface still exists; then the objects
    // go in the reverse order of SetUp.
    render::RenderTarget::SetActive(nullptr);
    render::Shader::ClearGlobals();
    renderer_.reset();
    engine_.reset();
    surface_.reset();
  }

  engine::Engine& Engine() { return *engine_; }

  // Pass main = false for further cameras, so that only one carries the MainCamera tag.
  render::Camera& AddCamera(math::Vector3 position, math::Vector3 target,
                            math::Color background = kBackground, bool main = true) {
    auto& object = engine_->CreateObject("camera");
    if (main) object.SetTag("MainCamera");
    object.GetTransform().SetPosition(position);
    // The direction depends on where the camera stands, so the position is set first.
    object.GetTransform().LookAt(target);
    auto& camera = object.AddComponent<render::Camera>();
    camera.SetBackgroundColor(background);
    return camera;
  }

  render::MeshRenderer& AddRenderer(std::shared_ptr<render::Mesh> mesh,
                                    std::shared_ptr<render::Material> material,
                                    math::Vector3 position,
                                    math::Vector3 scale = math::Vector3::kOne,
                                    math::Quaternion rotation = math::Quaternion::Identity()) {
    // The name is read before mesh is moved from below; mesh must not be null.
    auto& object = engine_->CreateObject(mesh->Name());
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(rotation);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<render::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
  }

  static std::shared_ptr<render::Material> Unlit(math::Color color) {
    auto m = render::Material::Create("Unlit", "unlit");
    m->SetColor(color);
    return m;
  }

  // One engine step of 1/60 s, which also draws; the probes read what the last step left on the
  // screen.
  void Frame() { engine_->Step(1.0 / 60.0); }

  // Leaves no render target active, so a test that was reading from a target must set it again
  // afterwards. y counts up from the bottom row.
  static math::Color32 Probe(int x, int y) {
    render::RenderTarget::SetActive(nullptr);
    return render::Graphics::ReadPixel(x, y);
  }

  // The screen pixel where a world point is drawn by camera.
  static math::Color32 ProbeWorld(const render::Camera& camera, math::Vector3 world) {
    // The cast below cuts off the fraction: a point at 32.7 reads pixel 32.
    const math::Vector3 s = camera.WorldToScreenPoint(world);
    return Probe(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<render::Surface> surface_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<render::RenderSystem> renderer_;
};

}  // namespace rendertest
