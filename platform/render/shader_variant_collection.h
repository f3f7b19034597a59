// render/shader_variant_collection.h: a list of shaders and keyword sets to compile ahead of
// time, so that no draw stalls on a compile later; it reports how many shaders and variants
// it holds. The game's warm-up helper holds one and warms it up during start-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace render {

class Material;
class Shader;

class ShaderVariantCollection {
 public:
  // Adds one variant (keywords the shader does not declare are ignored); false when it is
  // already in the collection or the shader is null.
  bool Add(std::shared_ptr<Shader> shader, std::vector<std::string> keywords = {});
  // Adds the variant a material draws with.
  bool Add(const Material& material);
  // Adds what the renderer's own shaders draw with: each built-in shader without keywords and
  // with each of its keywords alone (the render modes of lit materials, the grey UI). Returns
  // how many variants were new.
  int AddBuiltins();
  bool Contains(const Shader& shader, const std::vector<std::string>& keywords) const;
  void Clear();

  int ShaderCount() const;   // distinct shaders
  int VariantCount() const;  // shader and keyword pairs

  // Compiles every variant now, also those after one that does not build; then throws
  // ShaderError for the first that did not (each failure is logged as it happens). Without a
  // GL context nothing is compiled and it stays not warmed up.
  void WarmUp();
  bool IsWarmedUp() const { return warmed_up_; }

 private:
  struct Entry {
    std::shared_ptr<Shader> shader;
    std::vector<std::string> keywords;  // as the shader selects them
  };
  std::vector<Entry> entries_;
  bool warmed_up_ = false;
};

}  // namespace render
