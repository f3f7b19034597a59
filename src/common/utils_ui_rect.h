// common/utils_ui_rect.h: moving a UI element onto another one's place across different
// parents, for effects that fly an item from one panel to another.
#pragma once

#include "engine/transform.h"
#include "math/vector2.h"

namespace Quenby::Common::Misc::Utils::UI {

// The anchored position in `to`'s space at which `to`'s pivot lies on `from`'s pivot (screen
// space of overlay canvases, no camera).
math::Vector2 SwitchToRectTransform(engine::RectTransform& from, engine::RectTransform& to);

}  // namespace Quenby::Common::Misc::Utils::UI
