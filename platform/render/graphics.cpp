/*
 * Draws and copies at once, outside the camera passes. Drawing calls bind a target, set viewport
 * and scissor where they matter, and hand a DrawItem to draw::Draw; copies between targets and
 * pixel reads call GL directly and then invalidate the GlState cache. The scissor set by the
 * caller is kept here and applied by DrawMeshNow and Clear, while Blit ignores it.
 */
#include "render/graphics.h"

#include <algorithm>

#include "render/draw_core.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/render_target.h"
#include "render/texture.h"

namespace render {
namespace {

// Two triangles over clip space, UV 0..1.
Mesh& FullScreenQuad() {
  // Built on first use and kept for the process. Both triangles wind clockwise, the front-face
  // order GlState::Apply sets, so back-face culling keeps them.
  static const std::shared_ptr<Mesh> quad = [] {
    auto m = std::make_shared<Mesh>("full-screen quad");
    m->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
    m->SetUv({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    m->SetTriangles({0, 1, 2, 2, 1, 3});
    return m;
  }();
  return *quad;
}

Material& CopyMaterial() {
  static const std::shared_ptr<Material> copy = Material::Create("Copy", "plain copy");
  return *copy;
}

// Binds the active target (or the screen) with a viewport over all of it.
bool BindActive(int& width, int& height) {
  if (!draw::BindTarget(RenderTarget::Active().get(), width, height)) return false;
  GlState::Viewport(0, 0, width, height);
  return true;
}

// Either null or the address of g_scissor_rect, so it serves as the on/off flag for that copy.
const math::Rect* g_scissor = nullptr;
math::Rect g_scissor_rect;

// Casting drops fractions, so an edge at 10.7 becomes 10. Negative sizes change sign because
// glScissor rejects them.
void ApplyScissor() {
  if (g_scissor)
    GlState::Scissor(
        true, static_cast<int>(g_scissor_rect.XMin()), static_cast<int>(g_scissor_rect.YMin()),
        static_cast<int>(g_scissor_rect.width < 0 ? -g_scissor_rect.width : g_scissor_rect.width),
        static_cast<int>(g_scissor_rect.height < 0 ? -g_scissor_rect.height
                                                   : g_scissor_rect.height));
  else
    GlState::Scissor(false);
}

}  // namespace

void Graphics::Blit(Texture& source, RenderTarget* dest) {
  // A target copies framebuffer to framebuffer: no shading work for the plain copy.
  if (auto* target = dynamic_cast<RenderTarget*>(&source); target && target != dest) {
    int width = 0, height = 0;
    const unsigned read = target->ReadFramebuffer();
    // With no read framebuffer or no usable destination, control falls through to the material
    // copy below, which tries the bind again and draws nothing if that fails.
    if (read && draw::BindTarget(dest, width, height)) {
      // glBlitFramebuffer obeys the scissor test, so a leftover rectangle would crop the copy.
      GlState::Scissor(false);
      // Has to follow the destination bind: binding GL_FRAMEBUFFER sets the read and draw sides
      // together and would overwrite this one.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
      const GLenum filter = target->GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
      glBlitFramebuffer(0, 0, target->Width(), target->Height(), 0, 0, width, height,
                        GL_COLOR_BUFFER_BIT, filter);
      // The read side changed without the cache knowing; forgetting everything makes the next
      // BindFramebuffer reach GL and set both sides again.
      GlState::Invalidate();
      return;
    }
  }
  Blit(source, dest, CopyMaterial());
}

void Graphics::Blit(Texture& source, RenderTarget* dest, Material& material) {
  int width = 0, height = 0;
  if (!draw::BindTarget(dest, width, height)) return;
  GlState::Viewport(0, 0, width, height);
  GlState::Scissor(false);
  // A non-owning handle: the material holds the texture only for this draw.
  const std::shared_ptr<Texture> previous = material.GetTexture("_MainTex");
  // The empty owner means no reference count and no deletion, so source has to outlive the draw,
  // and the previous texture goes back right after it.
  material.SetTexture("_MainTex", std::shared_ptr<Texture>(std::shared_ptr<Texture>{}, &source));
  DrawItem item;
  item.mesh = &FullScreenQuad();
  item.material = &material;
  // Only the pixel size is filled in, since the quad's corners are already in clip space.
  CameraView view;
  view.pixel_width = width;
  view.pixel_height = height;
  draw::Draw(item, draw::MakePass(view));
  material.SetTexture("_MainTex", previous);
}

void Graphics::DrawMeshNow(Mesh& mesh, const math::Matrix4x4& model, Material& material,
                           const CameraView& view, int submesh) {
  int width = 0, height = 0;
  // The index is tested before binding, so a bad sub-mesh returns without touching GL.
  if (submesh < 0 || submesh >= mesh.SubMeshCount() || !BindActive(width, height)) return;
  ApplyScissor();
  DrawItem item;
  item.mesh = &mesh;
  item.submesh = submesh;
  item.material = &material;
  item.model = model;
  draw::Draw(item, draw::MakePass(view));
}

CameraView Graphics::PixelView(int width, int height) {
  CameraView v;
  // A size of at least 1 keeps the projection from dividing by an empty range: 0 x 0 gives a 1 x 1
  // view.
  v.pixel_width = std::max(1, width);
  v.pixel_height = std::max(1, height);
  v.projection = math::Matrix4x4::Ortho(0, static_cast<float>(v.pixel_width), 0,
                                        static_cast<float>(v.pixel_height), -1, 1);
  v.Finish();
  return v;
}

void Graphics::Clear(bool color, bool depth, math::Color background) {
  int width = 0, height = 0;
  if (!BindActive(width, height)) return;
  // glClear obeys the scissor too, so a set rectangle limits the clear.
  ApplyScissor();
  GLbitfield mask = 0;
  if (color) {
    glClearColor(background.r, background.g, background.b, background.a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    GlState::Invalidate();  // the depth mask changes behind the cache
    // glClear leaves depth untouched while the depth mask is off, as it may be after a draw
    // without depth writes.
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
}

void Graphics::SetScissor(const math::Rect* pixels) {
  if (pixels) {
    // Copied, so the caller's rectangle may go away. It reaches GL at the next DrawMeshNow or
    // Clear.
    g_scissor_rect = *pixels;
    g_scissor = &g_scissor_rect;
  } else {
    g_scissor = nullptr;
  }
}

Image Graphics::ReadPixels(int x, int y, int width, int height) {
  // The result has the requested size even when nothing can be read; its pixels then stay
  // transparent black. Negative sizes become 0.
  Image image(std::max(0, width), std::max(0, height));
  if (width <= 0 || height <= 0 || !GpuContext::Available()) return image;
  const auto active = RenderTarget::Active();
  const unsigned fbo = active ? active->ReadFramebuffer() : GpuContext::ScreenFramebuffer();
  // Zero means failure only for a target; without one, 0 is the window's own framebuffer and is
  // read.
  if (active && !fbo) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // Rows are written without padding, to match the tightly packed vector; this also needs Color32
  // to be four bytes in r, g, b, a order.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  GlState::Invalidate();
  return image;
}

math::Color32 Graphics::ReadPixel(int x, int y) {
  // A 1 x 1 image holds one pixel even without a context, so the index is valid.
  return ReadPixels(x, y, 1, 1).pixels[0];
}

int Graphics::ActiveWidth() {
  const auto active = RenderTarget::Active();
  return active ? active->Width() : GpuContext::ScreenWidth();
}

int Graphics::ActiveHeight() {
  const auto active = RenderTarget::Active();
  return active ? active->Height() : GpuContext::ScreenHeight();
}

void Graphics::Finish() {
  if (GpuContext::Available()) glFinish();
}

// Refers to the live counters, so later draws change what the caller sees; copy them to keep a
// snapshot.
const FrameStats& Graphics::Stats() {
  return draw::MutableStats();
}

void Graphics::ResetStats() {
  draw::MutableStats() = FrameStats{};
}

}  // namespace render
