/*
 * Registers a getter and a setter for each property with the main registry. They look the
 * component up on the object at every call and keep no pointer to it, so components may come and
 * go between calls.
 */
#include "ui/animatable_properties.h"

#include <optional>

#include "animation/property_registry.h"
#include "engine/scene_object.h"
#include "ui/canvas_group.h"
#include "ui/graphic.h"

namespace ui {

void RegisterAnimatableProperties() {
  auto& registry = animation::PropertyRegistry::Main();
  registry.RegisterFloat(
      "alpha",
      [](engine::SceneObject& o) -> std::optional<float> {
        auto* group = o.GetComponent<CanvasGroup>();
        // An empty result tells a missing group from an alpha of 0; the setter likewise skips such
        // objects.
        return group ? std::optional<float>(group->Alpha()) : std::nullopt;
      },
      [](engine::SceneObject& o, float alpha) {
        if (auto* group = o.GetComponent<CanvasGroup>()) group->SetAlpha(alpha);
      });
  registry.RegisterColor(
      "color",
      [](engine::SceneObject& o) -> std::optional<math::Color> {
        auto* graphic = o.GetComponent<Graphic>();
        return graphic ? std::optional<math::Color>(graphic->Color()) : std::nullopt;
      },
      [](engine::SceneObject& o, const math::Color& color) {
        if (auto* graphic = o.GetComponent<Graphic>()) graphic->SetColor(color);
      });
}

}  // namespace ui
