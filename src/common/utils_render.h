// common/utils_render.h: switching a lit material between the standard blend modes.
#pragma once

#include "common/utils.h"

namespace render {
class Material;
}

namespace Quenby::Common::Misc::Utils {

// Sets "_SrcBlend", "_DstBlend", "_ZWrite", the alpha keywords and the render queue of a
// lit material for `mode` (Opaque, Cutout, Fade, Transparent).
void ChangeRenderMode(render::Material& material, BlendMode mode);

}  // namespace Quenby::Common::Misc::Utils
