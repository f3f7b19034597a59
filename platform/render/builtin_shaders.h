// render/builtin_shaders.h: the shaders the render module brings, found by name through
// Shader::Find:
// - "Unlit": _MainTex x _Color x vertex colour, no lighting.
// - "Lit": diffuse lighting from the main directional light plus the ambient colour. Blend
//   state follows "_SrcBlend", "_DstBlend", "_ZWrite"; keywords "_ALPHATEST_ON" (discard
//   below "_Cutoff"), "_ALPHABLEND_ON" (keep alpha), "_ALPHAPREMULTIPLY_ON" (colour times
//   alpha); without them the output is opaque.
// - "Paintable": "Lit" whose base colour is covered by "_PaintTex" (its alpha is the paint
//   coverage, its colour premultiplied by it) sampled through the mesh's second UV set.
// - "Particle": billboards: _MainTex x _Color x vertex colour, alpha blended, no depth writes.
// - "UI": screen-space graphics: (_MainTex + _TextureSampleAdd) x _Color x vertex colour,
//   alpha blended, no depth; keyword "UI_DESATURATE_ON" turns the result grey.
// - "Copy": the plain copy of _MainTex over the whole target (Graphics::Blit).
// - "ColorGrade": the copy through a cheap post effect: "_Saturation" and "_Contrast" (1:
//   unchanged), "_Tint" (multiplies) and "_Vignette" (0: none; darkens towards the corners,
//   never the centre). Image effects upscale the downsampled view through it.
#pragma once

#include <string>
#include <vector>

#include "render/shader.h"

namespace render {

std::vector<ShaderDesc> BuiltinShaderDescs();

// A shader drawn over the whole target by Graphics::Blit, as "Copy" is: the copy's vertex
// stage (which hands the fragment stage "in vec2 v_uv", 0..1), the overlay queue, no depth
// test or writes, no culling, and the property _MainTex (the source the fragment stage reads).
ShaderDesc FullTargetShaderDesc(std::string name, std::string fragment_source);

}  // namespace render
