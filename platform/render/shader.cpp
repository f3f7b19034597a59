/*
 * Turns shader descriptions into linked GL programs, one per set of keywords, and keeps the
 * process-wide property ids, global values and shader registry. VariantFor and WarmUp check for a
 * context and then call Compile, which reduces the keywords to those the shader declares, looks
 * for a cached variant and otherwise builds one with its uniform table. Uniforms, properties and
 * globals all meet through the integer ids of PropertyToId. Cached variants belong to one context
 * generation and are dropped when it changes.
 */
#include "render/shader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "logging/log.h"
#include "render/builtin_shaders.h"
#include "render/errors.h"
#include "render/gl.h"
#include "render/gl_state.h"
#include "render/gpu_context.h"
#include "render/shader_variant.h"
#include "render/texture.h"

namespace render {
namespace {

// An id is the index of its name in names, and ids maps back; the two grow together and nothing is
// removed, so an id stays valid for the life of the process.
struct Names {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

Names& PropertyNames() {
  static Names names;
  return names;
}

struct Globals {
  std::unordered_map<int, std::shared_ptr<Texture>> textures;
  std::unordered_map<int, math::Vector4> vectors;
};

Globals& TheGlobals() {
  static Globals globals;
  return globals;
}

// The std::less<> comparator lets Find search with a string_view without building a string first.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> registry;
  return registry;
}

std::string Join(const std::vector<std::string>& keywords) {
  std::string key;
  for (const auto& k : keywords) {
    if (!key.empty()) key += ' ';
    key += k;
  }
  return key;
}

// The #version line has to come first in GLSL ES, so the keyword defines go after it and before
// the body. A keyword FOG becomes "#define FOG 1".
std::string StageSource(const std::vector<std::string>& keywords, const std::string& body) {
  std::string source = "#version 300 es\n";
  for (const auto& k : keywords) source += "#define " + k + " 1\n";
  source += "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
  source += body;
  return source;
}

// Compiles one stage; on failure returns 0 and fills log.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log, so the buffer
    // has at least one byte and is then cut at the terminator.
    std::string text_log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text_log.data());
    text_log.resize(std::strlen(text_log.c_str()));
    log = (stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + text_log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// ---------------------------------------------------------------- properties

ShaderProperty ShaderProperty::Float(std::string name, float value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.kind = Kind::Float;
  p.value = value;
  return p;
}

ShaderProperty ShaderProperty::Vector(std::string name, math::Vector4 value) {
  ShaderProperty p;
  p.name = std::move(name);
  p.kind = Kind::Vector;
  p.vector = value;
  return p;
}

ShaderProperty ShaderProperty::Texture(std::string name, std::string default_texture) {
  ShaderProperty p;
  p.name = std::move(name);
  p.kind = Kind::Texture;
  p.texture = std::move(default_texture);
  return p;
}

const BuiltinUniforms& BuiltinUniforms::Get() {
  // These values are positional: their order must match the order of the struct's fields. The
  // static is filled once, as ids do not change.
  static const BuiltinUniforms ids{
      Shader::PropertyToId("_ObjectToWorld"),  Shader::PropertyToId("_ObjectToWorldNormal"),
      Shader::PropertyToId("_ViewProjection"), Shader::PropertyToId("_View"),
      Shader::PropertyToId("_Projection"),     Shader::PropertyToId("_CameraPosition"),
      Shader::PropertyToId("_LightDirection"), Shader::PropertyToId("_LightColor"),
      Shader::PropertyToId("_AmbientColor"),   Shader::PropertyToId("_Time"),
      Shader::PropertyToId("_ScreenParams")};
  return ids;
}

// An unknown name gets the next free id, even when the caller only wants to read a global by that
// name.
int Shader::PropertyToId(std::string_view name) {
  Names& n = PropertyNames();
  std::string key(name);
  auto it = n.ids.find(key);
  if (it != n.ids.end()) return it->second;
  const int id = static_cast<int>(n.names.size());
  n.names.push_back(key);
  n.ids.emplace(std::move(key), id);
  return id;
}

const std::string& Shader::IdToName(int id) {
  static const std::string none;
  const Names& n = PropertyNames();
  return id >= 0 && static_cast<std::size_t>(id) < n.names.size() ? n.names[id] : none;
}

// ---------------------------------------------------------------- globals

void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  // Setting null has the effect of unsetting, because FindGlobalTexture treats a null entry as
  // absent.
  TheGlobals().textures[PropertyToId(name)] = std::move(texture);
}

std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) {
  const auto* t = FindGlobalTexture(PropertyToId(name));
  return t ? *t : nullptr;
}

void Shader::SetGlobalVector(std::string_view name, math::Vector4 value) {
  TheGlobals().vectors[PropertyToId(name)] = value;
}

math::Vector4 Shader::GetGlobalVector(std::string_view name) {
  const auto* v = FindGlobalVector(PropertyToId(name));
  return v ? *v : math::Vector4{};
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  // The value fills all four components and GetGlobalFloat reads back x, so a global set as the
  // vector (2, 3, 4, 5) reads as the float 2.
  SetGlobalVector(name, {value, value, value, value});
}

float Shader::GetGlobalFloat(std::string_view name) {
  return GetGlobalVector(name).x;
}

void Shader::ClearGlobals() {
  // Only the values go; property ids live in a separate table and stay valid.
  TheGlobals() = Globals{};
}

const std::shared_ptr<Texture>* Shader::FindGlobalTexture(int id) {
  auto& t = TheGlobals().textures;
  auto it = t.find(id);
  return it == t.end() || !it->second ? nullptr : &it->second;
}

const math::Vector4* Shader::FindGlobalVector(int id) {
  auto& v = TheGlobals().vectors;
  auto it = v.find(id);
  return it == v.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- shaders

Shader::Shader(ShaderDesc desc) : desc_(std::move(desc)) {
  // VariantKeywords searches this list with binary_search, which needs it sorted.
  std::sort(desc_.keywords.begin(), desc_.keywords.end());
  desc_.keywords.erase(std::unique(desc_.keywords.begin(), desc_.keywords.end()),
                       desc_.keywords.end());
}

Shader::~Shader() {
  // Programs are deleted only while their own context is current; in a later one the same numbers
  // could name other programs.
  if (generation_ != 0 && generation_ == GpuContext::Generation())
    for (auto& [key, variant] : variants_)
      if (variant->program) glDeleteProgram(variant->program);
}

std::shared_ptr<Shader> Shader::Create(ShaderDesc desc) {
  return std::shared_ptr<Shader>(new Shader(std::move(desc)));
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& registry = Registry();
  static bool builtins_added = false;
  if (!builtins_added) {
    builtins_added = true;
    // A shader registered earlier under a built-in name keeps its place.
    for (auto& desc : BuiltinShaderDescs()) {
      // The name is copied first because desc is moved from in the next statement.
      const std::string key = desc.name;
      if (!registry.count(key)) registry.emplace(key, Create(std::move(desc)));
    }
  }
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  // Replaces a shader already registered under this name; holders of the old pointer keep it
  // alive.
  Registry()[shader->Name()] = std::move(shader);
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& p : desc_.properties)
    if (p.name == name) return &p;
  return nullptr;
}

// Undeclared keywords are dropped and the rest sorted without duplicates, so equal sets share a
// variant. With A and B declared, a request for B, X, A, B gives A, B, and Join makes the key "A
// B".
std::vector<std::string> Shader::VariantKeywords(const std::vector<std::string>& keywords) const {
  std::vector<std::string> out;
  for (const auto& k : keywords)
    if (std::binary_search(desc_.keywords.begin(), desc_.keywords.end(), k)) out.push_back(k);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Shader::DropVariantsOfOldContext() {
  if (generation_ == GpuContext::Generation()) return;
  variants_.clear();  // their programs died with their context
  generation_ = GpuContext::Generation();
}

int Shader::CompiledVariantCount() const {
  if (generation_ != GpuContext::Generation() || !GpuContext::Available()) return 0;
  int count = 0;
  for (const auto& [key, variant] : variants_)
    if (!variant->failed) ++count;
  return count;
}

// Needs an available context, which both callers check. Failed builds are cached too, so a broken
// variant is compiled and logged once per context generation rather than on each request.
ShaderVariant& Shader::Compile(const std::vector<std::string>& keywords) {
  DropVariantsOfOldContext();
  const std::vector<std::string> used = VariantKeywords(keywords);
  const std::string key = Join(used);
  if (auto it = variants_.find(key); it != variants_.end()) return *it->second;

  auto variant = std::make_unique<ShaderVariant>();
  variant->key = key;
  std::string log;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, StageSource(used, desc_.vertex_source), log);
  // The fragment stage is skipped after a vertex failure, so log keeps the message of the stage
  // that failed first.
  const GLuint fs =
      vs ? CompileStage(GL_FRAGMENT_SHADER, StageSource(used, desc_.fragment_source), log) : 0;
  if (vs && fs) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) {
      variant->program = program;
    } else {
      GLint length = 0;
      glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
      std::string text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
      glGetProgramInfoLog(program, length, nullptr, text.data());
      text.resize(std::strlen(text.c_str()));
      log = "link: " + text;
      glDeleteProgram(program);
    }
  }
  // A linked program no longer needs its stage objects; GL frees them once they are also detached
  // or the program is deleted.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);

  if (!variant->program) {
    variant->failed = true;
    variant->error = "shader '" + desc_.name + "' variant [" + key + "] does not build: " + log;
    logging::LogError(variant->error);
  } else {
    // The uniform table: every active uniform by property id; samplers get fixed units.
    GlState::UseProgram(variant->program);
    GLint count = 0;
    glGetProgramiv(variant->program, GL_ACTIVE_UNIFORMS, &count);
    int next_unit = 0;
    for (GLint i = 0; i < count; ++i) {
      char name[256];
      GLsizei length = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(variant->program, static_cast<GLuint>(i), sizeof name, &length, &size,
                         &type, name);
      std::string uniform(name, static_cast<std::size_t>(length));
      // GL reports an array uniform as "_Values[0]", while properties are set as "_Values", so the
      // suffix is cut before the id is looked up.
      if (uniform.size() > 3 && uniform.compare(uniform.size() - 3, 3, "[0]") == 0)
        uniform.resize(uniform.size() - 3);
      UniformSlot slot;
      slot.id = PropertyToId(uniform);
      // The location is asked for with the name exactly as GL reported it, not the shortened one.
      slot.location = glGetUniformLocation(variant->program, name);
      slot.type = type;
      const BuiltinUniforms& b = BuiltinUniforms::Get();
      for (int builtin : {b.object_to_world, b.object_to_world_normal, b.view_projection, b.view,
                          b.projection, b.camera_position, b.light_direction, b.light_color,
                          b.ambient_color, b.time, b.screen_params})
        if (slot.id == builtin) slot.builtin = true;
      if (const ShaderProperty* p = FindProperty(uniform)) {
        // A float default is spread over four components in the same way as SetGlobalFloat: 0.5
        // gives (0.5, 0.5, 0.5, 0.5).
        slot.fallback = p->kind == ShaderProperty::Kind::Float
                            ? math::Vector4{p->value, p->value, p->value, p->value}
                            : p->vector;
        // Any default name other than "black" or "clear", including none at all, gives 0.
        slot.fallback_texture = p->texture == "black" ? 1 : p->texture == "clear" ? 2 : 0;
      } else if (uniform.size() > 3 && uniform.compare(uniform.size() - 3, 3, "_ST") == 0) {
        // Reached only when the shader declares no property of this name; a declared default takes
        // precedence.
        slot.fallback = {1, 1, 0, 0};
      }
      // Units count up from 0 in the order GL lists the samplers. glUniform1i writes to the
      // program in use, hence UseProgram above, and the program keeps the value, so it is set only
      // here.
      if (type == GL_SAMPLER_2D) {
        slot.unit = next_unit++;
        glUniform1i(slot.location, slot.unit);
      }
      variant->uniforms.push_back(slot);
    }
  }
  // Taken before the move: the map takes over the same heap object, so the reference stays valid
  // until the variants are dropped.
  ShaderVariant& ref = *variant;
  variants_.emplace(key, std::move(variant));
  return ref;
}

// Throws the stored error on each call for a failed variant, cached or new; false means only that
// there is no context.
bool Shader::WarmUp(const std::vector<std::string>& keywords) {
  if (!GpuContext::Available()) return false;
  ShaderVariant& variant = Compile(keywords);
  if (variant.failed) throw ShaderError(variant.error);
  return true;
}

// Returns null both without a context and for a failed build. The pointer belongs to this shader
// and ends when its variants are dropped for a new context.
ShaderVariant* Shader::VariantFor(const std::vector<std::string>& keywords) {
  if (!GpuContext::Available()) return nullptr;
  ShaderVariant& variant = Compile(keywords);
  return variant.failed ? nullptr : &variant;
}

}  // namespace render
