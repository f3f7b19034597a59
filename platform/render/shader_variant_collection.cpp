/*
 * Gathers shader and keyword pairs and compiles them in one pass. Every way of adding ends in the
 * two-argument Add, which reduces the keywords through Shader::VariantKeywords before comparing,
 * so requests that select the same variant share one entry. A new entry or a Clear resets the
 * warmed-up flag, after which WarmUp has to run again.
 */
#include "render/shader_variant_collection.h"

#include <algorithm>
#include <string>

#include "render/builtin_shaders.h"
#include "render/errors.h"
#include "render/gpu_context.h"
#include "render/material.h"
#include "render/shader.h"

namespace render {

bool ShaderVariantCollection::Add(std::shared_ptr<Shader> shader,
                                  std::vector<std::string> keywords) {
  if (!shader) return false;
  // The reduced list is sorted and free of repeats, so for a shader declaring A and B, {B, A, A}
  // and {A, B} count as the same variant.
  std::vector<std::string> used = shader->VariantKeywords(keywords);
  if (Contains(*shader, used)) return false;
  entries_.push_back({std::move(shader), std::move(used)});
  warmed_up_ = false;
  return true;
}

bool ShaderVariantCollection::Add(const Material& material) {
  return Add(material.GetShader(), material.ShaderKeywords());
}

int ShaderVariantCollection::AddBuiltins() {
  int added = 0;
  for (const ShaderDesc& desc : BuiltinShaderDescs()) {
    std::shared_ptr<Shader> shader = Shader::Find(desc.name);
    if (!shader) continue;
    added += Add(shader) ? 1 : 0;
    // Keywords go in one at a time, never combined: a shader declaring A and B adds at most {},
    // {A} and {B}.
    for (const std::string& keyword : shader->Keywords()) added += Add(shader, {keyword}) ? 1 : 0;
  }
  return added;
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
  std::string first_error;
  int failed = 0;
  for (const auto& e : entries_) {
    try {
      e.shader->WarmUp(e.keywords);
    } catch (const ShaderError& error) {
      // Keeps the first message and counts the rest, so three failures end in "(and 2 more
      // variants)".
      if (failed++ == 0) first_error = error.what();
    }
  }
  // Warming again would fail the same way: a broken variant counts as done.
  warmed_up_ = true;
  if (failed == 1) throw ShaderError(first_error);
  if (failed > 1)
    throw ShaderError(first_error + " (and " + std::to_string(failed - 1) + " more variants)");
}

}  // namespace render
