// render/material.h: a shader with its property values (colours, floats, vectors,
// textures), enabled keywords and render queue. Renderers hold materials: the shared one of
// an asset, or a renderer's own copy (renderer.h). Game code sets "_Color", textures and the
// blend-state floats; the render-mode helper sets "_SrcBlend", "_DstBlend", "_ZWrite",
// keywords and the queue. Shared as std::shared_ptr<Material>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/color.h"
#include "math/vector2.h"
#include "math/vector4.h"
#include "render/pipeline_state.h"
#include "render/shader.h"

namespace render {

class Texture;
struct ShaderVariant;

class Material {
 public:
  // A material of shader (which must not be null: std::invalid_argument).
  explicit Material(std::shared_ptr<Shader> shader, std::string name = "");
  // A copy with the same name, shader, values, keywords and queue.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader, std::string name = "");
  // A material of the shader found by name; std::invalid_argument when there is none.
  static std::shared_ptr<Material> Create(std::string_view shader_name, std::string name = "");
  // A copy named "<name> (Clone)".
  static std::shared_ptr<Material> Instantiate(const Material& source);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);  // keeps the values; null is ignored

  // ---- values; a value not set here reads as the shader's default (then zero / none)
  void SetColor(std::string_view name, math::Color color);
  math::Color GetColor(std::string_view name) const;
  math::Color Color() const { return GetColor("_Color"); }  // the "_Color" property
  void SetColor(math::Color color) { SetColor("_Color", color); }
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetVector(std::string_view name, math::Vector4 value);
  math::Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;  // null when unset
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  // Tiling and offset of a texture: the "<name>_ST" vector (scale x, y, offset x, y).
  void SetTextureScale(std::string_view name, math::Vector2 scale);
  void SetTextureOffset(std::string_view name, math::Vector2 offset);
  math::Vector2 GetTextureScale(std::string_view name) const;
  math::Vector2 GetTextureOffset(std::string_view name) const;
  // True when the value is set here or the shader declares the property.
  bool HasProperty(std::string_view name) const;
  void CopyPropertiesFrom(const Material& other);  // values and keywords, not the shader

  // ---- keywords (the shader uses those it declares to choose its variant)
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& ShaderKeywords() const { return keywords_; }  // sorted
  void SetShaderKeywords(std::vector<std::string> keywords);

  // ---- render queue: the own value, or the shader's when the own value is -1
  int RenderQueue() const { return render_queue_ >= 0 ? render_queue_ : shader_->RenderQueue(); }
  void SetRenderQueue(int queue) { render_queue_ = queue < -1 ? -1 : queue; }
  int RawRenderQueue() const { return render_queue_; }  // -1 when the shader decides

  // The pipeline state of a draw: the shader's defaults overridden by the values "_SrcBlend",
  // "_DstBlend" (BlendFactor numbers), "_ZWrite" (0 or 1), "_ZTest" and "_Cull".
  PipelineState ResolvedState() const;

  // Destroys the material: renderers holding it draw nothing with it and report it missing.
  void Destroy() { destroyed_ = true; }
  bool IsDestroyed() const { return destroyed_; }

  // ---- for the renderer
  struct Value {
    int id;
    ShaderProperty::Kind kind;
    math::Vector4 vector;  // floats in x
    std::shared_ptr<Texture> texture;
  };
  const Value* FindValue(int id) const;
  // The compiled variant for the enabled keywords; cached until keywords or context change.
  ShaderVariant* Variant();

 private:
  Value& Slot(int id, ShaderProperty::Kind kind);
  void Changed() { ++version_; }

  std::string name_;
  std::shared_ptr<Shader> shader_;
  std::vector<Value> values_;
  std::vector<std::string> keywords_;
  int render_queue_ = -1;
  bool destroyed_ = false;
  std::uint64_t version_ = 1;

  mutable PipelineState state_;
  mutable std::uint64_t state_version_ = 0;  // version_ the cached state belongs to

  ShaderVariant* variant_ = nullptr;
  const Shader* variant_shader_ = nullptr;
  std::uint64_t variant_generation_ = 0;
  std::uint64_t variant_keywords_ = 0;
  std::uint64_t keywords_version_ = 1;
};

}  // namespace render
