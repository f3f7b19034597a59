/*
 * Builds a lit 3D scene with a UI panel and hands back references to the parts a caller may want
 * to inspect. BuildDemoScene places the camera before the primitives, because the splats on the
 * sphere are laid out from its position, and ends with BuildPanel. The panel is put together from
 * small helpers that create a rect object or add one graphic to it. At run time ClickCounter links
 * the button to its label, and ButtonScreenPoint tells where the button is drawn.
 */
#include "demo_scene.h"

#include <cmath>
#include <cstdint>

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "math/color32.h"
#include "math/quaternion.h"
#include "paint/paintable_mesh.h"
#include "paint/shape_texture.h"
#include "render/ambient_lighting.h"
#include "render/light.h"
#include "render/material.h"
#include "render/primitives.h"
#include "render/sprite.h"
#include "rx/disposable.h"
#include "ui/canvas_raycaster.h"
#include "ui/canvas_scaler.h"
#include "ui/layout_group.h"
#include "ui/rect_layout.h"
#include "ui/rect_mask.h"

namespace demo {
namespace {

std::shared_ptr<render::Material> Lit(const std::string& name, math::Color color) {
  auto m = render::Material::Create("Lit", name);
  m->SetColor(color);
  return m;
}

// Paint splats of a few sizes in one saturated colour over the side of the sphere that faces
// the camera, three of them along its UV seam (which faces the camera too, down from the top),
// from a few centimetres to half the sphere's width.
void PaintSplats(paint::PaintableMesh& sphere, math::Vector3 centre, float radius,
                 math::Vector3 towards_camera, math::Vector3 seam) {
  // Four shapes serve all fifteen splats in rotation: paint_at counts on through both loops, so
  // splats 0, 4, 8 and 12 share the first one.
  std::shared_ptr<const paint::ShapeTexture> shapes[4];
  for (std::uint32_t i = 0; i < 4; ++i)
    shapes[i] = std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::Splat(128, 11 + i));
  // Two axes across the line of sight, of unit length as long as towards_camera is. It must not
  // point straight up or down, or the cross product would be zero. With the camera on the -z side,
  // side runs towards world -x.
  const math::Vector3 side = math::Vector3::Cross(math::Vector3::kUp, towards_camera).Normalized();
  const math::Vector3 up = math::Vector3::Cross(towards_camera, side);
  struct Splat {
    float across, rise;  // where, as seen from the camera, in sphere radii from the middle
    float size;          // metres
  };
  const Splat splats[] = {
      {-0.3f, 0.1f, 0.5f},   {0.38f, -0.32f, 0.42f}, {0.15f, 0.5f, 0.26f},   {-0.55f, -0.4f, 0.24f},
      {0.62f, 0.28f, 0.2f},  {0.02f, -0.12f, 0.09f}, {0.22f, 0.12f, 0.06f},  {-0.12f, 0.66f, 0.07f},
      {0.45f, -0.7f, 0.08f}, {-0.72f, 0.22f, 0.1f},  {0.74f, -0.05f, 0.05f}, {-0.3f, -0.72f, 0.06f},
  };
  const math::Color scheme{0.93f, 0.17f, 0.52f, 1.0f};
  int shape = 0;
  const auto paint_at = [&](math::Vector3 direction, float size) {
    const math::Vector3 n = direction.Normalized();
    sphere.Paint({scheme, shapes[shape++ % 4], {size, size, size}}, centre + n * radius, n);
  };
  for (const Splat& s : splats) {
    // The third coordinate that puts the point on the unit sphere: for (-0.3, 0.1) it is sqrt(1 -
    // 0.09 - 0.01) = 0.95. The max keeps the root defined for a pair outside the unit disc.
    const float flat = std::sqrt(std::max(0.0f, 1.0f - s.across * s.across - s.rise * s.rise));
    paint_at(towards_camera * flat + side * s.across + up * s.rise, s.size);
  }
  // Down the seam's meridian from near the top pole.
  for (const float from_top : {0.6f, 1.25f, 1.85f})
    paint_at(math::Vector3::kUp * std::cos(from_top) + seam * std::sin(from_top), 0.22f);
}

// Counts the clicks of the button on its object and shows the count on a label.
class ClickCounter : public engine::Behaviour {
 public:
  explicit ClickCounter(ui::Text* label) : label_(label) {}

 protected:
  // The button is looked up here, so it has to be on the object before this component becomes
  // active; without one nothing is counted.
  void OnActivate() override {
    if (auto* button = GetComponent<ui::Button>())
      subscription_ = button->Clicks().Subscribe([this] {
        ++clicks_;
        if (label_) label_->SetText(CounterLabel(clicks_));
      });
  }
  // Ends the callback, which uses this, while the component is inactive. The count is kept, so a
  // later activation goes on from it.
  void OnDeactivate() override { subscription_.Dispose(); }

 private:
  engine::Ref<ui::Text> label_;
  int clicks_ = 0;
  rx::Disposable subscription_;
};

// The cast is unchecked: pass only objects made with CreateRectObject, whose transform is a
// RectTransform.
engine::RectTransform& RectOf(engine::SceneObject& object) {
  return static_cast<engine::RectTransform&>(object.GetTransform());
}

// A rect object with anchors, pivot, anchored position and size delta.
engine::SceneObject& Rect(engine::Engine& engine, const std::string& name,
                          engine::SceneObject& parent, math::Vector2 anchor_min,
                          math::Vector2 anchor_max, math::Vector2 pivot, math::Vector2 position,
                          math::Vector2 size) {
  // Position and size are relative to the anchors. Where these coincide on an axis the size is the
  // extent itself; where they span the parent it is added to the parent's extent, so a width of
  // -24 in a 720 wide parent gives 696.
  auto& object = engine.CreateRectObject(name, &parent);
  auto& rt = RectOf(object);
  rt.SetAnchorMin(anchor_min);
  rt.SetAnchorMax(anchor_max);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return object;
}

// The inset is taken off on both sides, hence the factor of two: 8 becomes a size delta of -16,
// and the centred pivot leaves 8 on each side.
engine::SceneObject& Fill(engine::Engine& engine, const std::string& name,
                          engine::SceneObject& parent, math::Vector2 inset = {0, 0}) {
  return Rect(engine, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, inset * -2.0f);
}

ui::Image& AddImage(engine::SceneObject& object, math::Color color) {
  auto& image = object.AddComponent<ui::Image>();
  image.SetColor(color);
  return image;
}

ui::Text& AddText(engine::SceneObject& object, const std::string& text, int size,
                  math::Color color = math::Color::kWhite) {
  auto& label = object.AddComponent<ui::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(ui::TextAnchor::MiddleCenter);
  // A label takes no pointer hits, so a click on the button's text lands on the button's image
  // beneath it.
  label.SetRaycastTarget(false);
  return label;
}

// A paint-drop icon: a round splat in a soft gradient.
std::shared_ptr<render::Sprite> MakeIcon() {
  constexpr int kSize = 32;
  auto texture =
      std::make_shared<render::Texture2D>(kSize, kSize, math::Color32{0, 0, 0, 0}, "demo icon");
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = x - 15.5f, dy = y - 15.5f;
      if (dx * dx + dy * dy > 15.0f * 15.0f) continue;
      // Only rows 1 to 30 touch the disc, so the shade runs from 153 to 240 and fits in a byte.
      const auto shade = static_cast<std::uint8_t>(150 + y * 3);
      texture->SetPixel(x, y, {235, static_cast<std::uint8_t>(shade / 3), shade, 255});
    }
  texture->Apply();
  return render::Sprite::Create(texture);
}

// The panel along the bottom: 720 x 1280 reference units, scaled to the screen's width.
DemoPanel BuildPanel(engine::Engine& engine) {
  DemoPanel panel;
  auto& root = engine.CreateRectObject("UI");
  auto& canvas = root.AddComponent<ui::Canvas>();
  auto& scaler = root.AddComponent<ui::CanvasScaler>();
  scaler.SetUiScaleMode(ui::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({720, 1280});
  root.AddComponent<ui::CanvasRaycaster>();
  panel.canvas = &canvas;

  // Leaves 12 units free at the left, right and bottom. Of its height of 330, the row takes the
  // top 150 and the pages 150 from 16 up, which leaves a gap of 14 between them.
  auto& frame = Rect(engine, "Panel", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {-24, 330});
  panel.background = &AddImage(frame, {0.08f, 0.10f, 0.16f, 0.82f});

  auto& row = Rect(engine, "Row", frame, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150});
  // The layout group places the children from left to right in the order they are created, so
  // their own positions below stay at zero.
  auto& layout = row.AddComponent<ui::HorizontalLayoutGroup>();
  layout.SetPadding({18, 18, 14, 14});
  layout.SetSpacing(18);
  layout.SetChildAlignment(ui::TextAnchor::MiddleLeft);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);

  auto& icon = Rect(engine, "Icon", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {110, 110});
  panel.icon = &AddImage(icon, math::Color::kWhite);
  panel.icon->SetSprite(MakeIcon());
  panel.icon->SetRaycastTarget(false);

  auto& title = Rect(engine, "Title", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {150, 110});
  panel.title = &AddText(title, "PLAYKIT\nUI", 34, {1.0f, 0.85f, 0.35f, 1});

  auto& button = Rect(engine, "Button", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  AddImage(button, {0.93f, 0.46f, 0.14f, 1});
  panel.button = &button.AddComponent<ui::Button>();
  auto& label = Fill(engine, "Label", button);
  panel.counter = &AddText(label, CounterLabel(0), 32);
  // Added after the button, which it looks up when it becomes active. The label already reads
  // zero, so text and count agree before the first click.
  button.AddComponent<ClickCounter>(panel.counter.Get());

  auto& toggle = Rect(engine, "Toggle", row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {150, 100});
  AddImage(toggle, {0.2f, 0.24f, 0.32f, 1});
  panel.toggle = &toggle.AddComponent<ui::Toggle>();
  // The box ends 68 units from the left edge and the label begins at 74. With 80 taken off the
  // toggle's 150, the label is 70 wide and stops 6 short of the right edge.
  auto& box = Rect(engine, "Box", toggle, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {56, 56});
  AddImage(box, math::Color::kWhite).SetRaycastTarget(false);
  auto& check =
      Rect(engine, "Check", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36});
  auto& check_image = AddImage(check, {0.15f, 0.75f, 0.35f, 1});
  check_image.SetRaycastTarget(false);
  panel.toggle->SetOnGraphic(&check_image);
  panel.toggle->SetIsOn(true);
  auto& toggle_label = Rect(engine, "Label", toggle, {0, 0}, {1, 1}, {0, 0.5f}, {74, 0}, {-80, 0});
  AddText(toggle_label, "FX", 30);

  auto& viewport = Rect(engine, "Pages", frame, {0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {-36, 150});
  AddImage(viewport, {0.14f, 0.17f, 0.24f, 1});
  viewport.AddComponent<ui::RectMask>();
  auto& content =
      Rect(engine, "Content", viewport, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0});
  // One colour for each page: the loop's bound and the "/ 3" in the label have to change along
  // with this table.
  const math::Color page_colours[] = {
      {0.20f, 0.42f, 0.88f, 1}, {0.15f, 0.62f, 0.40f, 1}, {0.72f, 0.25f, 0.55f, 1}};
  for (int i = 0; i < 3; ++i) {
    auto& page = engine.CreateRectObject("Page " + std::to_string(i + 1), &content);
    auto& inner = Fill(engine, "Face", page, {8, 8});
    AddImage(inner, page_colours[i]);
    AddText(Fill(engine, "Label", inner), "PAGE " + std::to_string(i + 1) + " / 3", 40);
  }
  panel.pages = &viewport.AddComponent<ui::PageScrollView>();
  panel.pages->SetContent(&RectOf(content));
  return panel;
}

}  // namespace

std::string CounterLabel(int clicks) {
  return "CLICKS: " + std::to_string(clicks);
}

math::Vector2 ButtonScreenPoint(const DemoScene& scene) {
  ui::Canvas::UpdateAll();
  if (!scene.panel.button) return {0, 0};
  // Corners 0 and 2 are diagonal opposites, so their mean is the centre wherever the pivot sits.
  const auto corners = ui::GetWorldCorners(RectOf(scene.panel.button->Owner()));
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

DemoScene BuildDemoScene(engine::Engine& engine) {
  DemoScene scene;
  render::AmbientLighting::SetAmbientLight({0.34f, 0.37f, 0.45f, 1});

  auto& camera_object = engine.CreateObject("Main Camera");
  camera_object.SetTag("MainCamera");
  // Position comes before LookAt, which aims from where the camera stands.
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
  // The sphere has a radius of 0.5 * 1.3 = 0.65 and its centre at that height, so it rests on the
  // floor at y = 0. Its turn of 200 degrees about y takes local +z to about (-0.34, 0, -0.94), on
  // the camera's side.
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
    // The transform is final before painting starts, since the splats are given as points in world
    // space.
    t.SetPosition(p.position);
    t.SetRotation(math::Quaternion::Euler(p.euler));
    t.SetLocalScale(math::Vector3::kOne * p.scale);
    auto& renderer = object.AddComponent<render::MeshRenderer>();
    renderer.SetMesh(render::Primitives::Shared(p.type));
    if (p.type == render::PrimitiveType::Sphere) {
      auto m = render::Material::Create("Paintable", "Painted sphere");
      m->SetColor(p.color);
      renderer.SetSharedMaterial(m);
      scene.paint = &object.AddComponent<paint::PaintableTexture>();
      auto& paintable = object.AddComponent<paint::PaintableMesh>();
      paintable.FitTexture();
      // The sphere's UV seam lies at its local +z, the back, turned here towards the camera.
      PaintSplats(paintable, p.position, 0.5f * p.scale,
                  (camera_object.GetTransform().Position() - p.position).Normalized(),
                  t.Rotation() * math::Vector3::kForward);
    } else {
      renderer.SetSharedMaterial(Lit(p.name, p.color));
    }
    // For the solids without a hole the offset is zero, as the centre projects onto a spot the
    // shape covers. The torus's offset runs along x, which its rotation about x leaves unchanged,
    // so it needs no turning with the object.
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
  // No steady stream: 80 particles appear at once 0.25 s into each loop of 1.5 s. The longest
  // lived are gone by 0.25 + 1.3 = 1.55 s, before the next burst at 1.75 s, so two bursts do not
  // overlap.
  burst.Emission().rate_over_time = 0;
  burst.Emission().bursts = {{0.25f, 80}};
  burst.Shape().shape = render::ParticleShape::Cone;
  burst.Shape().radius = 0.15f;
  burst.Shape().angle = 30;
  burst.OverLifetime().end_size = 0.4f;
  burst.OverLifetime().end_alpha = 0.5f;
  // A fixed seed makes the random lifetimes, speeds and sizes come out the same in each run.
  burst.SetRandomSeed(2024);
  scene.burst = &burst;
  scene.panel = BuildPanel(engine);
  return scene;
}

}  // namespace demo
