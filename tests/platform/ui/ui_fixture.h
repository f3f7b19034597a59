// Engines with canvases for the UI tests: a plain one for layout and events, and one with an
// offscreen surface, a render system and a camera for pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "../render/pixel_checks.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "math/color.h"
#include "math/color32.h"
#include "render/camera.h"
#include "render/graphics.h"
#include "render/render_system.h"
#include "render/render_target.h"
#include "render/surface.h"
#include "ui/canvas.h"
#include "ui/canvas_raycaster.h"
#include "ui/canvas_scaler.h"
#include "ui/image.h"
#include "ui/pointer_input.h"
#include "ui/rebuild_registry.h"
#include "ui/rect_layout.h"
#include "ui/text.h"

namespace uitest {

using pixelcheck::C8;
using pixelcheck::Near;

// Base fixture: each test gets a new engine and a 200 by 200 screen, plus helpers that build rect
// objects below canvases. The pointer input and the rebuild registry are static state that
// outlives an engine, so both are reset before and after the test.
class UiTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 200;

  void SetUp() override {
    ui::PointerInput::Reset();
    ui::RebuildRegistry::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    engine_ = std::make_unique<engine::Engine>();
  }

  void TearDown() override {
    // The engine goes first, so that anything its teardown still puts into the static state is
    // wiped by the two resets after it.
    engine_.reset();
    ui::PointerInput::Reset();
    ui::RebuildRegistry::Reset();
  }

  engine::Engine& Engine() { return *engine_; }

  // The scaler is added in either case. Pass false for raycaster to get a canvas without a
  // CanvasRaycaster component.
  ui::Canvas& AddCanvas(const std::string& name, int sorting_order = 0, bool raycaster = true) {
    auto& object = engine_->CreateRectObject(name);
    auto& canvas = object.AddComponent<ui::Canvas>();
    canvas.SetSortingOrder(sorting_order);
    object.AddComponent<ui::CanvasScaler>();
    if (raycaster) object.AddComponent<ui::CanvasRaycaster>();
    return canvas;
  }

  // The cast is unchecked: the object must own a rect transform, as those from CreateRectObject
  // do. With a plain object the result would be undefined behaviour.
  static engine::RectTransform& RectOf(engine::SceneObject& o) {
    return static_cast<engine::RectTransform&>(o.GetTransform());
  }

  // A rect object centred on its parent's centre (or placed by its anchors when given).
  engine::SceneObject& AddRect(engine::SceneObject& parent, const std::string& name,
                               math::Vector2 position, math::Vector2 size) {
    auto& object = engine_->CreateRectObject(name, &parent);
    RectOf(object).SetAnchoredPosition(position);
    RectOf(object).SetSizeDelta(size);
    return object;
  }

  ui::Image& AddImage(engine::SceneObject& parent, const std::string& name, math::Vector2 position,
                      math::Vector2 size, math::Color color = math::Color::kWhite) {
    auto& image = AddRect(parent, name, position, size).AddComponent<ui::Image>();
    image.SetColor(color);
    return image;
  }

  void Frame() { engine_->Step(1.0 / 60.0); }

  // Screen points of a canvas whose centre is the screen's centre, in pixels.
  static math::Vector2 Centre(math::Vector2 offset = {0, 0}) {
    // With the 200 by 200 screen the centre is (100, 100), so an offset of {10, -20} gives (110,
    // 80).
    return {kWidth / 2.0f + offset.x, kHeight / 2.0f + offset.y};
  }

  // Null before SetUp and after TearDown, so Engine() and the Add helpers may be used just between
  // the two.
  std::unique_ptr<engine::Engine> engine_;
};

// Adds what pixel probes need. The render system holds the engine by reference and gets a raw
// pointer to the surface, so both have to outlive it; this dictates the order in SetUp and
// TearDown.
class UiRenderTest : public UiTest {
 protected:
  static constexpr math::Color kBackground{0.1f, 0.2f, 0.6f, 1.0f};

  void SetUp() override {
    UiTest::SetUp();
    // The base's engine is dropped and a second one built after the surface exists. Scene objects
    // made before this point would be lost with the first.
    engine_.reset();
    render::RenderTarget::SetActive(nullptr);
    render::SurfaceOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.headless = true;
    surface_ = std::make_unique<render::Surface>(options);
    engine_ = std::make_unique<engine::Engine>();
    renderer_ = std::make_unique<render::RenderSystem>(*engine_, surface_.get());
    auto& camera_object = engine_->CreateObject("camera");
    camera_object.GetTransform().SetPosition({0, 0, -5});
    camera_object.AddComponent<render::Camera>().SetBackgroundColor(kBackground);
  }

  void TearDown() override {
    // Renderer, then engine, then surface: the reverse of their construction.
    renderer_.reset();
    UiTest::TearDown();
    surface_.reset();
  }

  static math::Color32 Probe(int x, int y) {
    // The active target is static state. Clearing it keeps a target left active by earlier
    // rendering from being the one that is read.
    render::RenderTarget::SetActive(nullptr);
    return render::Graphics::ReadPixel(x, y);
  }
  static math::Color32 Probe(math::Vector2 p) {
    // Fractions are cut off, not rounded: (100.7, 99.2) probes pixel (100, 99).
    return Probe(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  std::unique_ptr<render::Surface> surface_;
  std::unique_ptr<render::RenderSystem> renderer_;
};

}  // namespace uitest
