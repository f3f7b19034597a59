// gui/skip_desaturate.h: a marker: GuiEffect's desaturation leaves an object carrying it,
// and everything below it, as it is (coloured icons on a greyed-out card).
#pragma once

#include "engine/behaviour.h"

namespace Tidewell::Utils::Desaturate {

class SkipDesaturate : public engine::Behaviour {};

}  // namespace Tidewell::Utils::Desaturate
