// render/draw_core.h: the one place that issues GL draws: binding a target, filling a
// shader variant's uniforms from the pass, the material and the globals, and drawing a
// sub-mesh. Internal to platform/render (render system and Graphics use it).
#pragma once

#include "math/color.h"
#include "math/vector4.h"
#include "render/camera_view.h"
#include "render/renderer.h"

namespace render {

class RenderTarget;
struct FrameStats;

// Per-pass values every draw of the pass shares.
struct PassData {
  CameraView view;
  math::Vector4 light_direction;  // towards the light
  math::Vector4 light_color;      // colour x intensity; zero without a light
  math::Vector4 ambient;
  math::Vector4 time;
};

namespace draw {

// The pass values of a view, with the current light, ambient colour and time.
PassData MakePass(const CameraView& view);
// Binds target (null: the screen) for drawing; false when it cannot be drawn into. Returns
// its size in pixels.
bool BindTarget(RenderTarget* target, int& width, int& height);
// Draws one item; false when nothing was drawn (no variant, no GPU mesh).
bool Draw(const DrawItem& item, const PassData& pass);
// Counters of this frame.
FrameStats& MutableStats();

}  // namespace draw
}  // namespace render
