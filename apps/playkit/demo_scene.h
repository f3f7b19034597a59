// demo_scene.h: the scene `playkit --demo` shows: lit primitives on a floor, a sphere painted
// with splats through the paint module, and a repeating particle burst, under one directional
// light, with a UI panel along the bottom of the screen (an image, a text, a button that counts
// its clicks on its label, a toggle and a three-page scroll view). The app builds it; the app's
// tests build it too to know where each primitive and widget is drawn.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ref.h"
#include "math/color.h"
#include "math/vector3.h"
#include "paint/paintable_texture.h"
#include "render/camera.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/texture.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/page_scroll_view.h"
#include "ui/text.h"
#include "ui/toggle.h"

namespace demo {

struct Primitive {
  std::string name;
  engine::Ref<render::MeshRenderer> renderer;
  math::Color albedo;   // its base colour
  math::Vector3 probe;  // a world point on its surface that faces the camera
};

// The UI panel over the scene.
struct DemoPanel {
  engine::Ref<ui::Canvas> canvas;
  engine::Ref<ui::Image> background;
  engine::Ref<ui::Image> icon;
  engine::Ref<ui::Text> title;
  engine::Ref<ui::Button> button;
  engine::Ref<ui::Text> counter;  // the button's label: "CLICKS: n"
  engine::Ref<ui::Toggle> toggle;
  engine::Ref<ui::PageScrollView> pages;
};

struct DemoScene {
  engine::Ref<render::Camera> camera;
  std::vector<Primitive> primitives;
  engine::Ref<render::ParticleSystem> burst;
  engine::Ref<paint::PaintableTexture> paint;  // on the sphere
  math::Color floor_albedo;
  DemoPanel panel;
};

// Builds the scene in engine's active scene.
DemoScene BuildDemoScene(engine::Engine& engine);

// The screen point (pixels, origin bottom-left) at the centre of the panel's button, with the
// layout brought up to date first.
math::Vector2 ButtonScreenPoint(const DemoScene& scene);
// The label the button shows after n clicks.
std::string CounterLabel(int clicks);

}  // namespace demo
