/*
 * Supplies the default behaviour of a drawable: one quad over its whole rectangle in its own
 * colour, sampled from a white texture unless a subclass overrides MainTexture. PopulateMesh
 * clears the builder before it adds the quad, so nothing carries over from an earlier fill. The
 * vertices take the plain colour only; the tint is not mixed in here.
 */
#include "ui/graphic.h"

#include "engine/scene_object.h"
#include "render/material.h"
#include "render/texture.h"
#include "ui/canvas.h"
#include "ui/rect_layout.h"

namespace ui {

void QuadBuilder::AddQuad(const math::Rect& rect, const math::Rect& uv_rect, math::Color32 color) {
  // Indices count from the vertices already present, so several quads can share one builder: the
  // second quad has base 4 and indices 4, 5, 6, 6, 7, 4.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  const float x0 = rect.XMin(), x1 = rect.XMax(), y0 = rect.YMin(), y1 = rect.YMax();
  const float u0 = uv_rect.x, u1 = uv_rect.x + uv_rect.width;
  const float v0 = uv_rect.y, v1 = uv_rect.y + uv_rect.height;
  vertices.push_back({{x0, y0, 0}, color, {u0, v0}});
  vertices.push_back({{x0, y1, 0}, color, {u0, v1}});
  vertices.push_back({{x1, y1, 0}, color, {u1, v1}});
  vertices.push_back({{x1, y0, 0}, color, {u1, v0}});
  for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

std::shared_ptr<render::Material> Graphic::Material() const {
  return material_ ? material_ : DefaultMaterial();
}

const std::shared_ptr<render::Material>& Graphic::DefaultMaterial() {
  static const std::shared_ptr<render::Material> material =
      render::Material::Create("UI", "Default UI Material");
  return material;
}

engine::RectTransform& Graphic::Rect() const {
  // The cast below needs the transform to be a RectTransform, so this switch must come first.
  Owner().UseRectTransform(true);
  return static_cast<engine::RectTransform&>(Owner().GetTransform());
}

Canvas* Graphic::GetCanvas() const {
  return Canvas::Of(Owner());
}

std::shared_ptr<render::Texture> Graphic::MainTexture() const {
  return render::Texture2D::WhiteTexture();
}

void Graphic::PopulateMesh(QuadBuilder& vh) {
  vh.Clear();
  vh.AddQuad(GetRect(Rect()), {0, 0, 1, 1}, math::Color32::FromColor(color_));
}

bool Graphic::Raycast(math::Vector2 screen, const render::Camera* camera) {
  return RectContainsScreenPoint(Rect(), screen, camera);
}

void Graphic::OnCreate() {
  Owner().UseRectTransform(true);
}

}  // namespace ui
