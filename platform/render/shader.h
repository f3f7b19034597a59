// render/shader.h: shader programs written in GLSL ES 3.00, compiled per keyword variant on
// first use (or ahead of time through WarmUp), with their declared properties and defaults,
// render queue and pipeline state. Built-in shaders ("Unlit", "Lit", "Paintable",
// "Particle", "UI", "Copy", "ColorGrade"; see builtin_shaders.h) are found by name; games may
// register more. Also the process-wide shader globals (textures and vectors every shader can read,
// such as the input samplers of image effects). Materials (material.h) refer to shaders.
//
// Source conventions: vertex inputs at locations 0 position, 1 normal, 2 uv, 3 uv2, 4 colour;
// the renderer fills the uniforms _ObjectToWorld (mat4), _ObjectToWorldNormal (mat3),
// _ViewProjection, _View, _Projection (mat4), _CameraPosition (vec3), _LightDirection (vec4,
// towards the light), _LightColor, _AmbientColor, _Time (t / 20, t, 2t, 3t), _ScreenParams
// (width, height, 1 / width, 1 / height); every other uniform is a property: the material's
// value, else the global of that name, else the shader's default. Each enabled keyword the
// shader declares becomes a "#define KEYWORD 1" before the sources.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/vector4.h"
#include "render/pipeline_state.h"

namespace render {

class Texture;
struct ShaderVariant;

// Queues: lower draws first; from kTransparentQueueStart on, far objects draw first.
inline constexpr int kBackgroundQueue = 1000;
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kAlphaTestQueue = 2450;
inline constexpr int kTransparentQueueStart = 2501;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kOverlayQueue = 4000;

// A property a shader declares, with its default value.
struct ShaderProperty {
  enum class Kind { Float, Vector, Texture };
  std::string name;
  Kind kind = Kind::Float;
  float value = 0.0f;             // Float
  math::Vector4 vector;           // Vector (colours too)
  std::string texture = "white";  // Texture: "white", "black" or "clear"

  static ShaderProperty Float(std::string name, float value);
  static ShaderProperty Vector(std::string name, math::Vector4 value);
  static ShaderProperty Texture(std::string name, std::string default_texture = "white");
};

// Everything a shader is made of.
struct ShaderDesc {
  std::string name;
  std::string vertex_source;               // GLSL ES 3.00 without the #version line
  std::string fragment_source;             // the same; writes its colour to an "out vec4"
  std::vector<std::string> keywords;       // the keywords that select variants
  std::vector<ShaderProperty> properties;  // declared properties with defaults
  int render_queue = kGeometryQueue;
  PipelineState state;  // defaults; see pipeline_state.h for material overrides
};

class Shader {
 public:
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // A shader from its description; nothing is compiled yet.
  static std::shared_ptr<Shader> Create(ShaderDesc desc);
  // A registered or built-in shader by name; null when there is none.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // Makes a shader findable by its name (replacing one of the same name).
  static void Register(std::shared_ptr<Shader> shader);

  const std::string& Name() const { return desc_.name; }
  int RenderQueue() const { return desc_.render_queue; }
  const std::vector<std::string>& Keywords() const { return desc_.keywords; }
  const std::vector<ShaderProperty>& Properties() const { return desc_.properties; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
  const PipelineState& DefaultState() const { return desc_.state; }
  // The keywords among `keywords` that this shader declares, sorted and without repeats.
  std::vector<std::string> VariantKeywords(const std::vector<std::string>& keywords) const;

  // Compiles and links the variant of the keywords now. Throws ShaderError naming the shader,
  // the variant and the driver's log. False without a GL context (nothing to compile into).
  bool WarmUp(const std::vector<std::string>& keywords = {});
  int CompiledVariantCount() const;  // variants compiled in the current context

  // For the renderer: the compiled variant of the material keywords; null when it does not
  // compile (the error is logged once) or without a context.
  ShaderVariant* VariantFor(const std::vector<std::string>& keywords);

  // ---- property names as small integers, for fast lookups
  static int PropertyToId(std::string_view name);
  static const std::string& IdToName(int id);

  // ---- globals
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
  static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);  // null if unset
  static void SetGlobalVector(std::string_view name, math::Vector4 value);
  static math::Vector4 GetGlobalVector(std::string_view name);  // zero if unset
  static void SetGlobalFloat(std::string_view name, float value);
  static float GetGlobalFloat(std::string_view name);  // zero if unset
  static void ClearGlobals();
  // Internal lookups by id.
  static const std::shared_ptr<Texture>* FindGlobalTexture(int id);
  static const math::Vector4* FindGlobalVector(int id);

 private:
  explicit Shader(ShaderDesc desc);
  ShaderVariant& Compile(const std::vector<std::string>& keywords);
  void DropVariantsOfOldContext();

  ShaderDesc desc_;
  std::map<std::string, std::unique_ptr<ShaderVariant>> variants_;  // by joined keywords
  std::uint64_t generation_ = 0;
};

}  // namespace render
