// common/utils_ui.h: the virtual resolution the GUI is laid out in, and conversion of
// screen positions (touches) into it. Read by canvases and input code.
#pragma once

#include "math/vector2.h"

namespace Quenby::Common::Misc::Utils::UI {

// The virtual UI resolution (width, height) in the screen's orientation: with the long
// side / short side ratio at least 1.5 the short side is 750 and the long side ratio * 750,
// else the long side is 1334 and the short side 1334 / ratio; both rounded to integers
// (halves to even).
// (0, 0) while the screen has no area.
math::Vector2 UIScreenSize();

// A screen position in virtual UI units: (virtual width * x / screen width, virtual height *
// y / screen height); (0, 0) while the screen has no area.
math::Vector2 InputToVirtualCoords(math::Vector2 position);

}  // namespace Quenby::Common::Misc::Utils::UI
