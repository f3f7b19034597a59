// ui/graphic.h: the base of everything a canvas draws (images, texts): colour, material,
// whether it is a target of pointer raycasts, the state tint that widgets set, and the
// vertices it produces in its rect transform's local space. The UI system collects graphics
// under each canvas, multiplies in the tint and the canvas groups' alpha, and batches them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/transform.h"
#include "math/color.h"
#include "math/color32.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "math/vector3.h"

namespace render {
class Camera;
class Material;
class Texture;
}  // namespace render

namespace ui {

class Canvas;

struct UiVertex {
  math::Vector3 position;  // local space of the graphic
  math::Color32 color;
  math::Vector2 uv;
};

// The vertices and triangles a graphic fills.
class QuadBuilder {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // A rectangle of local space with uv over uv_rect, in one colour.
  void AddQuad(const math::Rect& rect, const math::Rect& uv_rect, math::Color32 color);

  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
};

class Graphic : public engine::Behaviour {
 public:
  const math::Color& Color() const { return color_; }
  void SetColor(const math::Color& color) { color_ = color; }
  // The material it draws with; the shared "UI" material unless one is set.
  std::shared_ptr<render::Material> Material() const;
  void SetMaterial(std::shared_ptr<render::Material> material) { material_ = std::move(material); }
  static const std::shared_ptr<render::Material>& DefaultMaterial();
  // False: pointer raycasts pass through it.
  bool RaycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool value) { raycast_target_ = value; }
  // The state colour of a widget that drives it (normal, pressed, disabled); multiplies.
  const math::Color& Tint() const { return tint_; }
  void SetTint(const math::Color& tint) { tint_ = tint; }

  engine::RectTransform& Rect() const;  // its rect transform (the object gets one)
  Canvas* GetCanvas() const;            // the canvas it draws in, or null

  // The texture it samples; white unless a subclass has one.
  virtual std::shared_ptr<render::Texture> MainTexture() const;
  // Fills vh (cleared first) with its geometry in local space.
  virtual void PopulateMesh(QuadBuilder& vh);
  // True when a screen point hits it (inside its rectangle).
  virtual bool Raycast(math::Vector2 screen, const render::Camera* camera);

 protected:
  void OnCreate() override;

 private:
  math::Color color_ = math::Color::kWhite;
  math::Color tint_ = math::Color::kWhite;
  std::shared_ptr<render::Material> material_;
  bool raycast_target_ = true;
};

}  // namespace ui
