/*
 * Polls for the back press in OnFrame, skipping the query while DisableProcessing is set.
 */
#include "gui/back_button_listener.h"

#include "ui/pointer_input.h"

namespace Tidewell::Gui {

void BackButtonListener::OnFrame() {
  if (!DisableProcessing && ui::PointerInput::BackButtonDown()) OnBackButton();
}

}  // namespace Tidewell::Gui
