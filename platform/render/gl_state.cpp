/*
 * Sends GL state through a global record of what was last sent, and skips a call whose values
 * match that record. Setters compare, send, then store, so the record holds only while state
 * changes pass through here; code that calls GL directly has to invalidate it afterwards. Nothing
 * locks the record, so use it from the thread that owns the GL context.
 */
#include "render/gl_state.h"

#include "render/gl.h"

namespace render {
namespace {

// Zero cannot mark the unknown state, because 0 is a valid argument for both binds: no program,
// and the default framebuffer.
constexpr unsigned kUnknown = ~0u;

// Every field starts unknown, so the first call of each kind reaches GL.
struct Cache {
  // While this is false, the pipeline field holds defaults rather than what GL has, so Apply sends
  // each group without trusting the comparison.
  bool pipeline_known = false;
  PipelineState pipeline;
  bool blend_on = false;
  unsigned program = kUnknown;
  unsigned fbo = kUnknown;
  int viewport[4] = {-1, -1, -1, -1};
  int scissor_on = -1;  // -1 unknown, 0 off, 1 on
  int scissor[4] = {-1, -1, -1, -1};
};
Cache g_cache;

GLenum ToGl(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

GLenum ToGl(CompareFunction f) {
  switch (f) {
    case CompareFunction::Always:
      return GL_ALWAYS;
    case CompareFunction::Less:
      return GL_LESS;
    case CompareFunction::LessEqual:
      return GL_LEQUAL;
    case CompareFunction::Equal:
      return GL_EQUAL;
    case CompareFunction::Greater:
      return GL_GREATER;
  }
  return GL_LEQUAL;
}

}  // namespace

void GlState::Invalidate() {
  g_cache = Cache{};
}

void GlState::UseProgram(unsigned program) {
  if (g_cache.program == program) return;
  glUseProgram(program);
  g_cache.program = program;
}

void GlState::Apply(const PipelineState& s) {
  const bool first = !g_cache.pipeline_known;
  PipelineState& c = g_cache.pipeline;
  // One and Zero write the source unchanged, which equals no blending, so this pair switches
  // blending off; SrcAlpha with OneMinusSrcAlpha switches it on.
  const bool blend_on = !(s.src == BlendFactor::One && s.dst == BlendFactor::Zero);
  if (first || blend_on != g_cache.blend_on) {
    blend_on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    g_cache.blend_on = blend_on;
  }
  // Factors are not sent while blending is off, yet none is missed: the stored pair is then One
  // and Zero, and a pair that turns blending on differs from it in at least one factor.
  if (blend_on && (first || s.src != c.src || s.dst != c.dst))
    glBlendFunc(ToGl(s.src), ToGl(s.dst));
  if (first || s.z_write != c.z_write) glDepthMask(s.z_write ? GL_TRUE : GL_FALSE);
  if (first || s.z_test != c.z_test) {
    // Depth testing stays on so that "always" still writes depth when asked to.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(ToGl(s.z_test));
  }
  if (first || s.cull != c.cull) {
    if (s.cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // Front faces wind clockwise on screen (see mesh.h).
      glFrontFace(GL_CW);
      glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
  }
  c = s;
  g_cache.pipeline_known = true;
}

void GlState::BindFramebuffer(unsigned fbo) {
  if (g_cache.fbo == fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  g_cache.fbo = fbo;
}

// Asks GL instead of the cache, so the answer also holds after a direct bind; the cache is left as
// it was.
unsigned GlState::BoundFramebuffer() {
  GLint fbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
  return static_cast<unsigned>(fbo);
}

void GlState::Viewport(int x, int y, int width, int height) {
  int* v = g_cache.viewport;
  if (v[0] == x && v[1] == y && v[2] == width && v[3] == height) return;
  glViewport(x, y, width, height);
  v[0] = x, v[1] = y, v[2] = width, v[3] = height;
}

void GlState::Scissor(bool enabled, int x, int y, int width, int height) {
  if (g_cache.scissor_on != static_cast<int>(enabled)) {
    enabled ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    g_cache.scissor_on = enabled;
  }
  // The rectangle is compared only when enabling. GL keeps its scissor box while the test is off,
  // so enabling again with the same box needs no second glScissor.
  int* s = g_cache.scissor;
  if (enabled && (s[0] != x || s[1] != y || s[2] != width || s[3] != height)) {
    glScissor(x, y, width, height);
    s[0] = x, s[1] = y, s[2] = width, s[3] = height;
  }
}

}  // namespace render
