/*
 * Draws one submesh with one material at a time and counts the work. MakePass gathers the camera
 * view, light, ambient colour and time once; BindTarget selects the framebuffer and reports its
 * size, leaving the viewport to the caller; Draw then runs for each item with that pass. Built-in
 * uniforms come from the item and the pass, the others from the material, then the shader globals,
 * then the shader's own default.
 */
#include "render/draw_core.h"

#include "engine/engine.h"
#include "render/ambient_lighting.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"
#include "render/graphics.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/render_target.h"
#include "render/shader.h"
#include "render/shader_variant.h"
#include "render/texture.h"

namespace render::draw {
namespace {

// Draw only adds to these counters; resetting them is left to whoever holds the reference from
// MutableStats.
FrameStats g_stats;

math::Vector4 ToVector(math::Color c) {
  return {c.r, c.g, c.b, c.a};
}

// The upper 3 x 3 of the inverse transpose, for normals under non-uniform scale.
void NormalMatrix(const math::Matrix4x4& model, float out[9]) {
  // Scaling x by 2 scales a normal's x by 0.5, which keeps it perpendicular to the stretched
  // surface. The output is column by column, as the upload without transposing expects.
  const math::Matrix4x4 n = model.Inverse().Transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

Texture& FallbackTexture(int kind) {
  switch (kind) {
    case 1:
      return *Texture2D::BlackTexture();
    case 2:
      return *Texture2D::ClearTexture();
    default:
      return *Texture2D::WhiteTexture();
  }
}

// One Vector4 feeds uniforms of one to four components and drops the rest. Integers and booleans
// truncate, so 1.9 becomes 1; other types are left unset.
void SetVector(const UniformSlot& slot, const math::Vector4& v) {
  switch (slot.type) {
    case GL_FLOAT:
      glUniform1f(slot.location, v.x);
      break;
    case GL_FLOAT_VEC2:
      glUniform2f(slot.location, v.x, v.y);
      break;
    case GL_FLOAT_VEC3:
      glUniform3f(slot.location, v.x, v.y, v.z);
      break;
    case GL_FLOAT_VEC4:
      glUniform4f(slot.location, v.x, v.y, v.z, v.w);
      break;
    case GL_INT:
    case GL_BOOL:
      glUniform1i(slot.location, static_cast<int>(v.x));
      break;
    default:
      break;
  }
}

void SetBuiltin(const UniformSlot& slot, const DrawItem& item, const PassData& pass) {
  const BuiltinUniforms& b = BuiltinUniforms::Get();
  if (slot.id == b.object_to_world) {
    glUniformMatrix4fv(slot.location, 1, GL_FALSE, item.model.m);
  } else if (slot.id == b.object_to_world_normal) {
    float n[9];
    NormalMatrix(item.model, n);
    glUniformMatrix3fv(slot.location, 1, GL_FALSE, n);
  } else if (slot.id == b.view_projection) {
    glUniformMatrix4fv(slot.location, 1, GL_FALSE, pass.view.view_projection.m);
  } else if (slot.id == b.view) {
    glUniformMatrix4fv(slot.location, 1, GL_FALSE, pass.view.view.m);
  } else if (slot.id == b.projection) {
    glUniformMatrix4fv(slot.location, 1, GL_FALSE, pass.view.projection.m);
  } else if (slot.id == b.camera_position) {
    const math::Vector3 p = pass.view.position;
    SetVector(slot, {p.x, p.y, p.z, 1});
  } else if (slot.id == b.light_direction) {
    SetVector(slot, pass.light_direction);
  } else if (slot.id == b.light_color) {
    SetVector(slot, pass.light_color);
  } else if (slot.id == b.ambient_color) {
    SetVector(slot, pass.ambient);
  } else if (slot.id == b.time) {
    SetVector(slot, pass.time);
  } else if (slot.id == b.screen_params) {
    const auto w = static_cast<float>(pass.view.pixel_width);
    const auto h = static_cast<float>(pass.view.pixel_height);
    SetVector(slot, {w, h, 1.0f / w, 1.0f / h});
  }
}

}  // namespace

FrameStats& MutableStats() {
  return g_stats;
}

PassData MakePass(const CameraView& view) {
  PassData pass;
  pass.view = view;
  // Without a main light the pass keeps PassData's own initial light values.
  if (const Light* light = Light::Main()) {
    // Negated because the lit shader takes the dot product of the normal with the direction
    // towards the light.
    const math::Vector3 to_light = -light->Direction().Normalized();
    pass.light_direction = {to_light.x, to_light.y, to_light.z, 0};
    const math::Color c = light->Color() * light->Intensity();
    pass.light_color = {c.r, c.g, c.b, 1};
  }
  pass.ambient = ToVector(AmbientLighting::AmbientLight());
  const engine::Engine* e = engine::Engine::TryCurrent();
  const auto t = static_cast<float>(e ? e->Time() : 0.0);
  // At 10 seconds this is (0.5, 10, 20, 30); without a current engine all four are 0.
  pass.time = {t / 20.0f, t, t * 2.0f, t * 3.0f};
  return pass;
}

// Without a context or framebuffer it returns false and leaves width and height untouched. An
// empty size also returns false, but only after binding and writing both.
bool BindTarget(RenderTarget* target, int& width, int& height) {
  if (!GpuContext::Available()) return false;
  if (target) {
    const unsigned fbo = target->DrawFramebuffer();
    if (!fbo) return false;
    GlState::BindFramebuffer(fbo);
    width = target->Width();
    height = target->Height();
  } else {
    GlState::BindFramebuffer(GpuContext::ScreenFramebuffer());
    width = GpuContext::ScreenWidth();
    height = GpuContext::ScreenHeight();
  }
  return width > 0 && height > 0;
}

bool Draw(const DrawItem& item, const PassData& pass) {
  if (!item.mesh || !item.material) return false;
  Material& material = *item.material;
  ShaderVariant* variant = material.Variant();
  if (!variant) return false;
  if (!item.mesh->BindForDraw()) return false;
  GlState::UseProgram(variant->program);
  GlState::Apply(material.ResolvedState());

  for (const UniformSlot& slot : variant->uniforms) {
    if (slot.builtin) {
      SetBuiltin(slot, item, pass);
      continue;
    }
    const Material::Value* value = material.FindValue(slot.id);
    if (slot.type == GL_SAMPLER_2D) {
      Texture* texture = value && value->texture ? value->texture.get() : nullptr;
      // Globals are consulted only when the material has no entry at all; an entry with a null
      // texture goes straight to the fallback.
      if (!texture && !value)
        if (const auto* global = Shader::FindGlobalTexture(slot.id)) texture = global->get();
      // The unit is selected first because texture binds act on the active unit.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
      if (!texture || texture->PrepareForSampling() == 0)
        FallbackTexture(slot.fallback_texture).PrepareForSampling();
      continue;
    }
    // Values here are vectors, so a matrix uniform that is not built in keeps what the program
    // already holds.
    if (slot.type == GL_FLOAT_MAT4 || slot.type == GL_FLOAT_MAT3) continue;
    if (value) {
      SetVector(slot, value->vector);
    } else if (const math::Vector4* global = Shader::FindGlobalVector(slot.id)) {
      SetVector(slot, *global);
    } else {
      SetVector(slot, slot.fallback);
    }
  }
  // Back to unit 0, so that later texture binds do not land on the last sampler's unit.
  glActiveTexture(GL_TEXTURE0);

  const int count = item.mesh->IndexCount(item.submesh);
  // With an index buffer bound, the last argument is a byte offset into it, not an address.
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(item.mesh->IndexByteOffset(item.submesh)));
  // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
  glBindVertexArray(0);
  ++g_stats.draw_calls;
  g_stats.triangles += count / 3;
  return true;
}

}  // namespace render::draw
