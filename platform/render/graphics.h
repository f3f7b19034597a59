// render/graphics.h: immediate drawing and pixel access for code outside the camera passes:
// the plain copy of a texture to the screen or a target (image effects, downsampled
// rendering), drawing a mesh now into the active render target (the UI toolkit's batches),
// clearing, scissoring, reading pixels back (screenshots, pixel tests), and the draw counters
// of the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "math/color.h"
#include "math/color32.h"
#include "math/matrix4x4.h"
#include "math/rect.h"
#include "render/camera_view.h"
#include "render/image.h"

namespace render {

class Material;
class Mesh;
class RenderTarget;
class Texture;

// Counters since the last ResetStats (the render system resets them every frame).
struct FrameStats {
  int cameras = 0;     // camera passes
  int draw_calls = 0;  // meshes drawn
  int triangles = 0;
  int culled = 0;  // renderers outside every frustum they were tested against
};

class Graphics {
 public:
  // Copies source over the whole of dest (null: the screen), scaling with the source's
  // filter: a render target framebuffer to framebuffer, other textures with the plain copy
  // shader.
  static void Blit(Texture& source, RenderTarget* dest = nullptr);
  // The same through material, whose "_MainTex" is source for this draw.
  static void Blit(Texture& source, RenderTarget* dest, Material& material);

  // Draws one sub-mesh now into the active render target (or the screen) as seen by view.
  static void DrawMeshNow(Mesh& mesh, const math::Matrix4x4& model, Material& material,
                          const CameraView& view, int submesh = 0);
  // A view whose units are the pixels of a width x height target, (0, 0) at the bottom-left
  // and depth -1..1 along z: for screen-space drawing (UI).
  static CameraView PixelView(int width, int height);
  // Clears the active render target (or the screen).
  static void Clear(bool color, bool depth, math::Color background = {0, 0, 0, 1});
  // Restricts immediate draws to a rectangle of pixels; null lifts the restriction.
  static void SetScissor(const math::Rect* pixels);

  // Reads pixels of the active render target (or the screen); rows bottom first.
  static Image ReadPixels(int x, int y, int width, int height);
  static math::Color32 ReadPixel(int x, int y);
  // Size of the active render target (or the screen).
  static int ActiveWidth();
  static int ActiveHeight();
  // Waits until the GPU has done all work sent so far.
  static void Finish();

  static const FrameStats& Stats();
  static void ResetStats();
};

}  // namespace render
