/*
 * Builds, resolves and frees the GL objects behind an offscreen colour target, and holds the
 * process-wide active target. Size, depth bits and samples can change only until Create marks the
 * target created; the GL storage follows when a framebuffer or texture is first asked for.
 * DrawFramebuffer, ReadFramebuffer and PrepareForSampling all go through EnsureGpu, which rebuilds
 * the storage when the context generation differs from the one it was made in. With multisampling,
 * drawing goes to a separate framebuffer, and the two reading paths first blit it into the
 * single-sampled texture.
 */
#include "render/render_target.h"

#include <cstdio>
#include <string>

#include "logging/log.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"

namespace render {
namespace {

// Keeps the framebuffer bindings (and the scissor switch) of the draw in progress while a
// target builds or resolves its storage in the middle of it.
class KeepBindings {
 public:
  KeepBindings() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    // A blit is clipped by the scissor rectangle, so with the test left on Resolve could copy only
    // part of the image.
    if (scissor_) glDisable(GL_SCISSOR_TEST);
  }
  ~KeepBindings() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
    if (scissor_) glEnable(GL_SCISSOR_TEST);
  }
  KeepBindings(const KeepBindings&) = delete;
  KeepBindings& operator=(const KeepBindings&) = delete;

 private:
  GLint draw_ = 0, read_ = 0;
  GLboolean scissor_ = GL_FALSE;
};

// The slot shares ownership, so a target set through an owning pointer lives at least until
// another one replaces it.
std::shared_ptr<RenderTarget>& ActiveSlot() {
  static std::shared_ptr<RenderTarget> active;
  return active;
}

}  // namespace

RenderTarget::RenderTarget(int width, int height, int depth_bits, std::string name)
    : Texture(std::move(name), width, height), depth_bits_(0) {
  SetDepthBits(depth_bits);
  SetWrapMode(WrapMode::Clamp);
}

RenderTarget::~RenderTarget() {
  FreeGpu();
}

void RenderTarget::SetDepthBits(int bits) {
  if (created_) {
    logging::LogError("render target '" + Name() + "': depth bits cannot change once created");
    return;
  }
  // For example 0 or -1 gives 0, 12 gives 16 and 32 gives 24.
  depth_bits_ = bits <= 0 ? 0 : (bits <= 16 ? 16 : 24);
}

void RenderTarget::SetSamples(int samples) {
  if (created_) {
    logging::LogError("render target '" + Name() + "': samples cannot change once created");
    return;
  }
  // A request for 6 becomes 4, and 0 or a negative count becomes 1. The limit of the context is
  // applied later, in EnsureGpu.
  samples_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
}

void RenderTarget::SetSize(int width, int height) {
  if (created_) {
    logging::LogError("render target '" + Name() + "': the size cannot change once created");
    return;
  }
  width_ = width;
  height_ = height;
}

bool RenderTarget::Create() {
  if (created_) return true;
  if (width_ < 1 || height_ < 1 || width_ > 8192 || height_ > 8192) {
    logging::LogError("render target '" + Name() + "': size " + std::to_string(width_) + " x " +
                      std::to_string(height_) + " is outside 1..8192");
    return false;
  }
  created_ = true;
  return true;
}

// Clearing created_ also lets the setters accept changes again; the next use goes through Create
// with the new values.
void RenderTarget::Release() {
  FreeGpu();
  created_ = false;
}

std::shared_ptr<RenderTarget> RenderTarget::Active() {
  return ActiveSlot();
}

void RenderTarget::SetActive(std::shared_ptr<RenderTarget> target) {
  ActiveSlot() = std::move(target);
}

void RenderTarget::FreeGpu() {
  // Names from an earlier context may belong to other objects in the current one, so those are
  // only forgotten, not deleted. Generation 0 means no storage was built.
  if (gpu_generation_ != 0 && gpu_generation_ == GpuContext::Generation()) {
    if (color_fbo_) glDeleteFramebuffers(1, &color_fbo_);
    if (msaa_fbo_) glDeleteFramebuffers(1, &msaa_fbo_);
    if (color_texture_) glDeleteTextures(1, &color_texture_);
    if (msaa_color_) glDeleteRenderbuffers(1, &msaa_color_);
    if (depth_rb_) glDeleteRenderbuffers(1, &depth_rb_);
    GlState::Invalidate();  // a deleted framebuffer may have been the bound one
  }
  color_texture_ = color_fbo_ = msaa_fbo_ = msaa_color_ = depth_rb_ = 0;
  gpu_generation_ = 0;
  needs_resolve_ = false;
}

bool RenderTarget::EnsureGpu() {
  if (!GpuContext::Available()) return false;
  if (!created_ && !Create()) return false;
  if (gpu_generation_ == GpuContext::Generation() && color_fbo_) return true;
  if (gpu_generation_ != GpuContext::Generation()) {
    color_texture_ = color_fbo_ = msaa_fbo_ = msaa_color_ = depth_rb_ = 0;
  }
  // Set before the first object is made, because FreeGpu deletes only names of the current
  // generation and has to clean up after a failed build.
  gpu_generation_ = GpuContext::Generation();
  // samples_ keeps the requested count: 8 with a limit of 4 builds with 4, and a later context
  // with a higher limit can still give 8.
  gpu_samples_ = samples_ > GpuContext::MaxSamples() ? GpuContext::MaxSamples() : samples_;
  KeepBindings keep;

  glGenTextures(1, &color_texture_);
  glBindTexture(GL_TEXTURE_2D, color_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampling(true);

  if (depth_bits_ > 0) {
    glGenRenderbuffers(1, &depth_rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
    const GLenum format = depth_bits_ == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
    if (gpu_samples_ > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, gpu_samples_, format, width_, height_);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
  }
  // The attachment point has to match the format above: 24-bit depth is packed with stencil,
  // 16-bit depth stands alone.
  const GLenum depth_attachment =
      depth_bits_ == 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;

  glGenFramebuffers(1, &color_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, color_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
  // Attachments of one framebuffer need equal sample counts, so a multisampled depth buffer goes
  // to msaa_fbo_ below and color_fbo_ keeps colour alone.
  if (depth_rb_ && gpu_samples_ == 1)
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth_attachment, GL_RENDERBUFFER, depth_rb_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);

  if (status == GL_FRAMEBUFFER_COMPLETE && gpu_samples_ > 1) {
    glGenRenderbuffers(1, &msaa_color_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, gpu_samples_, GL_RGBA8, width_, height_);
    glGenFramebuffers(1, &msaa_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
    if (depth_rb_)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth_attachment, GL_RENDERBUFFER, depth_rb_);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    logging::LogError("render target '" + Name() + "': framebuffer incomplete (status 0x" + [&] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%x", status);
      return std::string(buf);
    }() + ")");
    // This also resets the generation to 0, so the next use tries the build again instead of
    // taking a half-made target as ready.
    FreeGpu();
    return false;
  }
  return true;
}

unsigned RenderTarget::DrawFramebuffer() {
  if (!EnsureGpu()) return 0;
  // Marked on each request, whether or not anything is then drawn, since the draws themselves do
  // not pass through here.
  needs_resolve_ = gpu_samples_ > 1;
  return gpu_samples_ > 1 ? msaa_fbo_ : color_fbo_;
}

void RenderTarget::Resolve() {
  if (!needs_resolve_) return;
  KeepBindings keep;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, color_fbo_);
  // Only colour is resolved; multisampled depth stays behind. The rectangles are equal because a
  // multisampled source cannot be scaled by a blit.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  needs_resolve_ = false;
}

unsigned RenderTarget::ReadFramebuffer() {
  if (!EnsureGpu()) return 0;
  Resolve();
  return color_fbo_;
}

unsigned RenderTarget::PrepareForSampling() {
  if (!EnsureGpu()) return 0;
  Resolve();
  glBindTexture(GL_TEXTURE_2D, color_texture_);
  ApplySampling(false);
  return color_texture_;
}

}  // namespace render
