/*
 * Switches a material's blend mode by looking up one row of settings and writing all of it. Each
 * switch sets every value and keyword, so nothing of the previous mode remains.
 */
#include "common/utils_render.h"

#include <array>
#include <string_view>

#include "render/material.h"

namespace Quenby::Common::Misc::Utils {

namespace {

struct RenderMode {
  int src_blend;  // 0 zero, 1 one, 5 source alpha, 10 one minus source alpha
  int dst_blend;
  int z_write;
  std::string_view keyword_on;  // empty: none
  int render_queue;             // -1: the shader's own queue
};

constexpr std::array<std::string_view, 3> kAlphaKeywords = {"_ALPHATEST_ON", "_ALPHABLEND_ON",
                                                            "_ALPHAPREMULTIPLY_ON"};

// Fade scales the source colour by its alpha, while Transparent adds it in full, expecting it
// premultiplied. At alpha 0.25 both keep 0.75 of the background.
RenderMode ModeFor(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      return {1, 0, 1, "", -1};
    case BlendMode::Cutout:
      return {1, 0, 1, "_ALPHATEST_ON", 2450};
    case BlendMode::Fade:
      return {5, 10, 0, "_ALPHABLEND_ON", 3000};
    case BlendMode::Transparent:
      return {1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000};
  }
  // Reached only by a value outside the enumerators, which is treated as opaque.
  return {1, 0, 1, "", -1};
}

}  // namespace

void ChangeRenderMode(render::Material& material, BlendMode mode) {
  const RenderMode m = ModeFor(mode);
  material.SetInt("_SrcBlend", m.src_blend);
  material.SetInt("_DstBlend", m.dst_blend);
  material.SetInt("_ZWrite", m.z_write);
  for (std::string_view keyword : kAlphaKeywords) {
    // Opaque has an empty keyword, which matches none of these, so all three are disabled.
    if (keyword == m.keyword_on) {
      material.EnableKeyword(keyword);
    } else {
      material.DisableKeyword(keyword);
    }
  }
  material.SetRenderQueue(m.render_queue);
}

}  // namespace Quenby::Common::Misc::Utils
