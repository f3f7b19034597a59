// gui/controllers/simple_dialog_type.h: the kinds of simple dialog (buttons a message dialog
// offers).
#pragma once

#include <cstdint>

namespace Tidewell::Gui::Controllers {

enum class SimpleDialogType : std::int32_t { None = 0, Ok = 1, YesNo = 2, Timer = 3 };

}  // namespace Tidewell::Gui::Controllers
