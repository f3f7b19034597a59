/*
 * Stores a material's own property values and keywords over a shader's defaults, and derives from
 * them the pipeline state and shader variant for drawing. Getters look in the material first, and
 * the numeric ones then in the shader. Value setters end in Changed, while keyword edits raise a
 * separate counter; ResolvedState and Variant compare such counters to decide whether their cached
 * results still hold.
 */
#include "render/material.h"

#include <algorithm>
#include <stdexcept>

#include "render/gpu_context.h"
#include "render/texture.h"

namespace render {
namespace {

math::Vector4 ToVector(math::Color c) {
  return {c.r, c.g, c.b, c.a};
}

math::Color ToColor(math::Vector4 v) {
  return {v.x, v.y, v.z, v.w};
}

math::Vector4 DefaultST(std::string_view name) {
  // "<texture>_ST" vectors default to no tiling and no offset.
  if (name.size() > 3 && name.substr(name.size() - 3) == "_ST") return {1, 1, 0, 0};
  return {};
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : name_(std::move(name)), shader_(std::move(shader)) {
  // Tests the member because the parameter has been moved from. Together with SetShader ignoring
  // null, this keeps shader_ non-null, and the getters rely on that.
  if (!shader_) throw std::invalid_argument("material '" + name_ + "': no shader");
}

// The cached state and variant are left out on purpose of the list, so the copy works out its own.
// Textures are shared with the source, not duplicated.
Material::Material(const Material& other)
    : name_(other.name_),
      shader_(other.shader_),
      values_(other.values_),
      keywords_(other.keywords_),
      render_queue_(other.render_queue_) {}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader, std::string name) {
  return std::make_shared<Material>(std::move(shader), std::move(name));
}

std::shared_ptr<Material> Material::Create(std::string_view shader_name, std::string name) {
  auto shader = Shader::Find(shader_name);
  if (!shader)
    throw std::invalid_argument("material '" + name + "': no shader named '" +
                                std::string(shader_name) + "'");
  return Create(std::move(shader), std::move(name));
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
  auto copy = std::make_shared<Material>(source);
  copy->name_ = source.name_ + " (Clone)";
  return copy;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  shader_ = std::move(shader);
  Changed();
}

// The pointer is good only until values_ grows or is replaced, so use it at once.
const Material::Value* Material::FindValue(int id) const {
  for (const auto& v : values_)
    if (v.id == id) return &v;
  return nullptr;
}

// Keeps at most one entry per id, which lets FindValue stop at the first match. Reusing an entry
// changes its kind but leaves its old contents until the caller writes the new value. The
// reference ends with the next insertion.
Material::Value& Material::Slot(int id, ShaderProperty::Kind kind) {
  for (auto& v : values_)
    if (v.id == id) {
      v.kind = kind;
      return v;
    }
  values_.push_back(Value{id, kind, {}, nullptr});
  return values_.back();
}

void Material::SetColor(std::string_view name, math::Color color) {
  Slot(Shader::PropertyToId(name), ShaderProperty::Kind::Vector).vector = ToVector(color);
  Changed();
}

math::Color Material::GetColor(std::string_view name) const {
  return ToColor(GetVector(name));
}

void Material::SetFloat(std::string_view name, float value) {
  // Filling all four components lets GetVector and GetColor read a float too: 0.5 comes back as
  // 0.5 in each.
  Slot(Shader::PropertyToId(name), ShaderProperty::Kind::Float).vector = {value, value, value,
                                                                          value};
  Changed();
}

float Material::GetFloat(std::string_view name) const {
  // A property set as a vector or colour yields its first component here.
  if (const Value* v = FindValue(Shader::PropertyToId(name))) return v->vector.x;
  if (const ShaderProperty* p = shader_->FindProperty(name))
    return p->kind == ShaderProperty::Kind::Float ? p->value : p->vector.x;
  return 0.0f;
}

void Material::SetVector(std::string_view name, math::Vector4 value) {
  Slot(Shader::PropertyToId(name), ShaderProperty::Kind::Vector).vector = value;
  Changed();
}

math::Vector4 Material::GetVector(std::string_view name) const {
  if (const Value* v = FindValue(Shader::PropertyToId(name))) return v->vector;
  // A float default is spread over four components, matching what SetFloat stores.
  if (const ShaderProperty* p = shader_->FindProperty(name))
    return p->kind == ShaderProperty::Kind::Float
               ? math::Vector4{p->value, p->value, p->value, p->value}
               : p->vector;
  return DefaultST(name);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Slot(Shader::PropertyToId(name), ShaderProperty::Kind::Texture).texture = std::move(texture);
  Changed();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const Value* v = FindValue(Shader::PropertyToId(name));
  // Null stands both for a property never set and for one set to null; the shader's defaults are
  // not consulted.
  return v ? v->texture : nullptr;
}

void Material::SetTextureScale(std::string_view name, math::Vector2 scale) {
  const std::string st = std::string(name) + "_ST";
  // Reads the whole vector first so that the offset in z and w survives. Starting from 1, 1, 0, 0,
  // a scale of 2, 3 stores 2, 3, 0, 0.
  math::Vector4 v = GetVector(st);
  v.x = scale.x, v.y = scale.y;
  SetVector(st, v);
}

void Material::SetTextureOffset(std::string_view name, math::Vector2 offset) {
  const std::string st = std::string(name) + "_ST";
  math::Vector4 v = GetVector(st);
  v.z = offset.x, v.w = offset.y;
  SetVector(st, v);
}

math::Vector2 Material::GetTextureScale(std::string_view name) const {
  const math::Vector4 v = GetVector(std::string(name) + "_ST");
  return {v.x, v.y};
}

math::Vector2 Material::GetTextureOffset(std::string_view name) const {
  const math::Vector4 v = GetVector(std::string(name) + "_ST");
  return {v.z, v.w};
}

bool Material::HasProperty(std::string_view name) const {
  return FindValue(Shader::PropertyToId(name)) != nullptr || shader_->HasProperty(name);
}

// Replaces the values and keywords entirely, dropping those only this material had; its shader,
// name and render queue stay.
void Material::CopyPropertiesFrom(const Material& other) {
  values_ = other.values_;
  keywords_ = other.keywords_;
  ++keywords_version_;
  Changed();
}

void Material::EnableKeyword(std::string_view keyword) {
  // The list is kept sorted and free of duplicates, as the binary searches need. Adding "B" to
  // "A", "C" finds "C" and inserts before it; adding "A" again changes nothing, not even the
  // counter.
  auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (it != keywords_.end() && *it == keyword) return;
  keywords_.insert(it, std::string(keyword));
  ++keywords_version_;
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (it == keywords_.end() || *it != keyword) return;
  keywords_.erase(it);
  ++keywords_version_;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

void Material::SetShaderKeywords(std::vector<std::string> keywords) {
  // Sorting has to come first, because std::unique removes only neighbouring duplicates.
  std::sort(keywords.begin(), keywords.end());
  keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
  keywords_ = std::move(keywords);
  ++keywords_version_;
}

PipelineState Material::ResolvedState() const {
  // Asked for every draw: rebuilt only when a value or the shader changed.
  if (state_version_ == version_) return state_;
  PipelineState s = shader_->DefaultState();
  // Overrides the shader's state only for a property the material sets or the shader declares;
  // otherwise GetFloat's fallback of 0 would be taken for a real setting. Values lose their
  // fraction, so 1.9 counts as 1.
  auto read = [&](std::string_view name, auto apply) {
    if (FindValue(Shader::PropertyToId(name)) || shader_->HasProperty(name))
      apply(static_cast<int>(GetFloat(name)));
  };
  read("_SrcBlend", [&](int v) {
    // The range covers the eleven blend factors; a number outside it keeps the shader's default
    // instead of becoming an invalid enumerator.
    if (v >= 0 && v <= 10) s.src = static_cast<BlendFactor>(v);
  });
  read("_DstBlend", [&](int v) {
    if (v >= 0 && v <= 10) s.dst = static_cast<BlendFactor>(v);
  });
  read("_ZWrite", [&](int v) { s.z_write = v != 0; });
  read("_ZTest", [&](int v) {
    if (v >= 0 && v <= 4) s.z_test = static_cast<CompareFunction>(v);
  });
  read("_Cull", [&](int v) {
    if (v >= 0 && v <= 2) s.cull = static_cast<CullMode>(v);
  });
  state_ = s;
  state_version_ = version_;
  return s;
}

ShaderVariant* Material::Variant() {
  const std::uint64_t generation = GpuContext::Generation();
  // The cached variant holds only for the same shader, GL context and keyword set. The context
  // number matters because GL program names die with their context. A null result is never reused,
  // so the next call asks the shader again.
  if (variant_ && variant_shader_ == shader_.get() && variant_generation_ == generation &&
      variant_keywords_ == keywords_version_)
    return variant_;
  variant_ = shader_->VariantFor(keywords_);
  variant_shader_ = shader_.get();
  variant_generation_ = generation;
  variant_keywords_ = keywords_version_;
  return variant_;
}

}  // namespace render
