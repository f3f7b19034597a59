// authoring/material_spec.h: a material as templates write it, and the render material made
// from it. Mesh renderers, particle systems and the colour-scheme materials of templates use
// it:
//   "material": {"shader": "Paintable", "color": "#F4F1EA", "texture": null,
//                "transparent": false}
#pragma once

#include <memory>
#include <string>

#include "assets/fields.h"
#include "assets/file_ref.h"
#include "math/color.h"

namespace render {
class Material;
}

namespace authoring {

// The built-in shaders a template can name.
enum class ShaderKind {
  Lit,        // diffuse light from the main light plus ambient
  Unlit,      // texture times colour, no light
  Paintable,  // Lit with the object's paint texture drawn over the base colour
  Particle,   // billboards: alpha blended, no depth writes
};

struct MaterialSpec {
  ShaderKind shader = ShaderKind::Lit;      // "Lit", "Unlit", "Paintable" or "Particle"
  math::Color color = math::Color::kWhite;  // "_Color": the base colour (alpha for blending)
  assets::ImageRef texture;                 // "_MainTex"; null: plain white
  bool transparent = false;                 // alpha blended, drawn after opaque objects
  int renderQueue = -1;                     // -1: the shader's (or transparent) queue

  static void Describe(assets::Fields<MaterialSpec>& f) {
    f.Add("shader", &MaterialSpec::shader)
        .Add("color", &MaterialSpec::color)
        .Add("texture", &MaterialSpec::texture)
        .Add("transparent", &MaterialSpec::transparent)
        .Add("renderQueue", &MaterialSpec::renderQueue);
  }
};

// The shader's registered name ("Lit"...).
const char* ShaderName(ShaderKind kind);

// A new material of the spec, named `name`. A texture that cannot be opened is logged
// (naming `owner`) and left white.
std::shared_ptr<render::Material> MakeMaterial(const MaterialSpec& spec, const std::string& name,
                                               const std::string& owner);

}  // namespace authoring
