#include "render/shader_variant_collection.h"

#include <algorithm>

#include "render/gpu_context.h"
#include "render/material.h"
#include "render/shader.h"

namespace render {

bool ShaderVariantCollection::Add(std::shared_ptr<Shader> shader,
                                  std::vector<std::string> keywords) {
  if (!shader) return false;
  std::vector<std::string> used = shader->VariantKeywords(keywords);
  if (Contains(*shader, used)) return false;
  entries_.push_back({std::move(shader), std::move(used)});
  warmed_up_ = false;
  return true;
}

bool ShaderVariantCollection::Add(const Material& material) {
  return Add(material.GetShader(), material.ShaderKeywords());
}

bool ShaderVariantCollection::Contains(const Shader& shader,
                                       const std::vector<std::string>& keywords) const {
  const std::vector<std::string> used = shader.VariantKeywords(keywords);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.shader.get() == &shader && e.keywords == used;
  });
}

void ShaderVariantCollection::Clear() {
  entries_.clear();
  warmed_up_ = false;
}

int ShaderVariantCollection::ShaderCount() const {
  std::vector<const Shader*> seen;
  for (const auto& e : entries_)
    if (std::find(seen.begin(), seen.end(), e.shader.get()) == seen.end())
      seen.push_back(e.shader.get());
  return static_cast<int>(seen.size());
}

int ShaderVariantCollection::VariantCount() const {
  return static_cast<int>(entries_.size());
}

void ShaderVariantCollection::WarmUp() {
  if (!GpuContext::Available()) return;
  for (const auto& e : entries_) e.shader->WarmUp(e.keywords);
  warmed_up_ = true;
}

}  // namespace render
