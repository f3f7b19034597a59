// render/shader_variant.h: one compiled and linked keyword variant of a shader, with the
// table of its active uniforms. Internal to platform/render (the draw code binds it).
#pragma once

#include <string>
#include <vector>

#include "math/vector4.h"

namespace render {

struct UniformSlot {
  int id = -1;               // property id (Shader::PropertyToId of the uniform's name)
  int location = -1;         // GL uniform location
  unsigned type = 0;         // GL type (GL_FLOAT_VEC4, GL_SAMPLER_2D...)
  int unit = -1;             // texture unit for samplers
  bool builtin = false;      // filled by the renderer itself
  math::Vector4 fallback;    // the shader's default value (floats in x)
  int fallback_texture = 0;  // 0 white, 1 black, 2 clear
};

struct ShaderVariant {
  std::string key;  // the joined keywords
  unsigned program = 0;
  bool failed = false;
  std::string error;
  std::vector<UniformSlot> uniforms;
};

// Ids of the uniforms the renderer fills itself.
struct BuiltinUniforms {
  int object_to_world, object_to_world_normal, view_projection, view, projection;
  int camera_position, light_direction, light_color, ambient_color, time, screen_params;
  static const BuiltinUniforms& Get();
};

}  // namespace render
