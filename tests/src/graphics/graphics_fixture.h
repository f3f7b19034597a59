// A small offscreen screen with an engine and its renderer, the stored settings in a fresh
// folder, an asset folder of our own read through a registry holding the graphics types, and
// a device rating whose score the test chooses (the real one is timed, so not exact).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "assets/database.h"
#include "assets/instantiate.h"
#include "assets/registry.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "frame/modules.h"
#include "graphics/graphics_types.h"
#include "graphics/image_effects.h"
#include "graphics/quality_manager.h"
#include "log_capture.h"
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
#include "services/device_rating/device_rating.h"
#include "settings/stored_settings.h"
#include "temp_dir.h"

namespace graphicstest {

using frame_test::LogCapture;
using frame_test::LoggedLine;
using pixelcheck::C8;
using pixelcheck::Near;
using Tidewell::GameGraphics::GeneralDownsample;
using Tidewell::GameGraphics::Quality;
using Tidewell::GameGraphics::QualityData;
using Tidewell::GameGraphics::QualityManager;
using Tidewell::GameGraphics::TargetFps;

// One tier of a quality configuration, as JSON.
inline std::string TierJson(const std::string& name, const std::string& downsample = "Native",
                            const std::string& fps = "Fps30", bool post = true) {
  return R"({"Key": ")" + name + R"(", "Value": {"GeneralDownsample": ")" + downsample +
         R"(", "GeneralTargetFps": ")" + fps + R"(", "PostProcessEnabled": )" +
         (post ? "true" : "false") + "}}";
}

class GraphicsTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 160;

  void SetUp() override {
    render::AmbientLighting::Reset();
    render::Shader::ClearGlobals();
    render::QualityLevels::Reset();
    render::RenderTarget::SetActive(nullptr);
    Quenby::Common::Modules::ResetAllForTests();
    services::DeviceRating::ResetForTests();
    services::DeviceRating::SetMeasureForTests([this] {
      return services::DeviceRatingResult{score_, score_, score_, 0};
    });
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    engine::Application::SetTargetFrameRate(-1);
    engine::Application::SetVSyncCount(1);
    OpenLaunch();
    engine::Screen::SetDpi(160);
    Tidewell::GameGraphics::RegisterGraphicsTypes(registry_);
    database_ = std::make_unique<assets::Database>(registry_);
    database_->SetRoot(assets_dir_);
  }

  void TearDown() override {
    CloseLaunch();
    QualityManager::SetStoredSettings(nullptr);
    services::DeviceRating::ResetForTests();
    render::QualityLevels::Reset();
    render::Shader::ClearGlobals();
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    engine::Application::SetTargetFrameRate(-1);
    engine::Application::SetVSyncCount(1);
    engine::Screen::SetDpi(160);
  }

  // A launch of the app: the screen, the engine and the stored settings of the same folder.
  void OpenLaunch() {
    render::SurfaceOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    surface_ = std::make_unique<render::Surface>(options);
    engine_ = std::make_unique<engine::Engine>();
    renderer_ = std::make_unique<render::RenderSystem>(*engine_, surface_.get());
    store_ = settings::StoredSettings::OpenInDir(settings_dir_);
    QualityManager::SetStoredSettings(store_.get());
  }
  void CloseLaunch() {
    QualityManager::SetStoredSettings(nullptr);
    store_.reset();
    render::RenderTarget::SetActive(nullptr);
    renderer_.reset();
    engine_.reset();
    surface_.reset();
    Quenby::Common::Modules::ResetAllForTests();
  }

  void WriteAsset(const std::string& id, const std::string& json) {
    const std::filesystem::path path = assets_dir_ / id;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json;
    database_->ClearCache();
  }

  // The production scene's quality object: the manager with its thresholds, its quality
  // camera as a child, and the configuration of the given tiers.
  QualityManager& MakeManager(const std::vector<std::string>& tiers, float low = 40,
                              float medium = 160, float high = 400) {
    std::string dict;
    for (const auto& t : tiers) dict += (dict.empty() ? "" : ", ") + t;
    WriteAsset("configs/quality.json",
               R"({"type": "QualityConfig", "fields": {"qualitySettingsDict": [)" + dict + "]}}");
    WriteAsset("templates/quality.json", R"({
      "name": "Quality",
      "components": [{"type": "QualityManager", "fields": {
        "_lowMaxScores": )" + std::to_string(low) +
                                             R"(, "_mediumMaxScores": )" + std::to_string(medium) +
                                             R"(,
        "_highMaxScores": )" + std::to_string(high) +
                                             R"(, "_qualityCamera": "QualityCamera",
        "_qualityConfig": "configs/quality.json"}}],
      "children": [{"name": "QualityCamera"}]
    })");
    engine::SceneObject& object =
        assets::Instantiate(*database_->LoadTemplate("templates/quality.json"));
    return *object.GetComponent<QualityManager>();
  }

  // Four tiers that differ only in their frame rate, all native with post effects.
  static std::vector<std::string> AllTiers() {
    return {TierJson("Low"), TierJson("Medium"), TierJson("High", "Native", "Fps60"),
            TierJson("Ultra", "Native", "Fps60")};
  }

  // The main camera of the scene, looking down +z at the origin.
  render::Camera& AddMainCamera(math::Color background = {0, 0, 0, 1}) {
    auto& object = engine_->CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 0, -5});
    auto& camera = object.AddComponent<render::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1);
    camera.SetBackgroundColor(background);
    return camera;
  }

  // An unlit white quad over the right half of the main camera's view.
  void AddRightHalfWhite() {
    auto& object = engine_->CreateObject("white");
    object.GetTransform().SetPosition({0.5f * kWidth / kHeight, 0, 0});
    object.GetTransform().SetLocalScale({1.0f * kWidth / kHeight, 2, 1});
    auto& r = object.AddComponent<render::MeshRenderer>();
    r.SetMesh(render::Primitives::Quad());
    auto material = render::Material::Create("Unlit");
    material->SetColor({1, 1, 1, 1});
    r.SetSharedMaterial(material);
  }

  ImageEffects* Effects() { return engine_->FindObjectOfType<ImageEffects>(true); }

  void Frame() { engine_->Step(1.0 / 60.0); }

  static math::Color32 Probe(int x, int y) {
    render::RenderTarget::SetActive(nullptr);
    return render::Graphics::ReadPixel(x, y);
  }

  // The lines of the capture whose text matches the pattern.
  static std::vector<LoggedLine> Matching(const LogCapture& log, const std::string& pattern) {
    std::vector<LoggedLine> out;
    const std::regex re(pattern);
    for (const auto& line : log.Lines())
      if (std::regex_match(line.text, re)) out.push_back(line);
    return out;
  }

  float score_ = 100;
  rendertest::TempDir dir_;
  std::filesystem::path settings_dir_ = dir_ / "data";
  std::filesystem::path assets_dir_ = dir_ / "assets";
  std::unique_ptr<render::Surface> surface_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<render::RenderSystem> renderer_;
  std::unique_ptr<settings::StoredSettings> store_;
  assets::Registry registry_;
  std::unique_ptr<assets::Database> database_;
};

}  // namespace graphicstest
