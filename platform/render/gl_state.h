// render/gl_state.h: a cache of the GL pipeline state the renderer sets per draw (program,
// blending, depth, culling, framebuffer, viewport), so unchanged state is not sent again.
// Internal to platform/render; anything that changes GL state behind its back calls
// Invalidate().
#pragma once

#include "render/pipeline_state.h"

namespace render {

class GlState {
 public:
  static void Invalidate();  // forget everything: the next calls set state unconditionally
  static void UseProgram(unsigned program);
  static void Apply(const PipelineState& state);
  static void BindFramebuffer(unsigned fbo);
  static void Viewport(int x, int y, int width, int height);
  static void Scissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0);
  static unsigned BoundFramebuffer();
};

}  // namespace render
