/*
 * Records the current GL context's screen and limits, and numbers each context so that resources
 * can tell a new one from the old.
 */
#include "render/gpu_context.h"

#include "render/gl.h"
#include "render/gl_state.h"

namespace render {

void GpuContext::Attach(unsigned screen_fbo, int width, int height) {
  // The last number survives Detach, so contexts get 1, 2, 3 and never reuse one.
  generation_ = ++last_generation_;
  GLint samples = 1, size = 2048;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  max_samples_ = samples < 1 ? 1 : samples;
  max_texture_size_ = size;
  GlState::Invalidate();
  SetScreen(screen_fbo, width, height);
}

void GpuContext::SetScreen(unsigned screen_fbo, int width, int height) {
  screen_fbo_ = screen_fbo;
  screen_width_ = width;
  screen_height_ = height;
}

void GpuContext::Detach() {
  generation_ = 0;
  screen_fbo_ = 0;
  screen_width_ = screen_height_ = 0;
  GlState::Invalidate();
}

}  // namespace render
