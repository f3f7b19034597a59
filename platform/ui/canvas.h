// ui/canvas.h: a canvas: the root of a tree of UI graphics drawn over the cameras, in screen
// pixels. Canvases are drawn by sorting order, then by hierarchy order; a canvas nested in
// another draws as part of it unless it overrides the sorting. A root canvas's rect transform
// is driven each layout pass: it covers the screen, scaled by the scale factor (which a
// canvas scaler on the same object sets). Disabling the canvas component hides its tree.
// Scenes and GUI templates add canvases; the UI system (ui_system.h) draws them.
#pragma once

#include <cstdint>

#include "engine/behaviour.h"
#include "engine/transform.h"
#include "math/rect.h"

namespace ui {

// Extra vertex data a canvas's shaders may read (the bits can be combined).
enum class ShaderChannels : std::uint32_t {
  None = 0,
  TexCoord1 = 1,
  TexCoord2 = 2,
  TexCoord3 = 4,
  Normal = 8,
  Tangent = 16,
};
constexpr ShaderChannels operator|(ShaderChannels a, ShaderChannels b) {
  return static_cast<ShaderChannels>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

class Canvas : public engine::Behaviour {
 public:
  // Draw order among canvases: higher draws later (on top) and is hit first.
  int SortingOrder() const;  // a nested canvas without override reports its root's order
  void SetSortingOrder(int order) { sorting_order_ = order; }
  bool OverrideSorting() const { return override_sorting_; }  // nested canvases only
  void SetOverrideSorting(bool value) { override_sorting_ = value; }
  ShaderChannels AdditionalShaderChannels() const { return channels_; }
  void SetAdditionalShaderChannels(ShaderChannels channels) { channels_ = channels; }

  // Screen pixels per canvas unit of a root canvas; nested canvases report their root's.
  float ScaleFactor() const;
  void SetScaleFactor(float factor) { scale_factor_ = factor > 0 ? factor : scale_factor_; }

  bool IsRootCanvas() const;            // no enabled canvas above it
  Canvas& RootCanvas();                 // the topmost enabled canvas of its tree (itself if root)
  bool DrawsSeparately() const;         // a root canvas, or a nested one that overrides sorting
  engine::RectTransform& Rect() const;  // its rect transform
  math::Rect PixelRect() const;         // the screen area it covers, in pixels

  // The nearest enabled canvas on the object or above it, or null.
  static Canvas* Of(const engine::SceneObject& object);
  // Runs the layout pass now (scalers, layout groups, rebuild registry, positions).
  static void UpdateAll();

  // For the UI system: drives a root canvas's rect transform to cover a screen of the size.
  void DriveRootRect(int screen_width, int screen_height);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  int sorting_order_ = 0;
  bool override_sorting_ = false;
  ShaderChannels channels_ = ShaderChannels::None;
  float scale_factor_ = 1.0f;
};

}  // namespace ui
