/*
 * Gives the touch-input module's types the names that scene files use for them: the axes enum
 * first, then the two components.
 */
#include "modules/input/register_input_types.h"

#include "modules/input/input_surface.h"
#include "modules/input/m_input.h"

namespace Quenby::Common::Modules::Input {

void RegisterInputTypes(assets::Registry& registry) {
  using Axes = MInput::ActiveAxes;
  registry.RegisterEnum<Axes>(
      {{"OnlyX", Axes::OnlyX}, {"OnlyY", Axes::OnlyY}, {"BothXY", Axes::BothXY}}, "ActiveAxes");
  registry.RegisterComponent<MInput>("MInput");
  registry.RegisterComponent<InputSurface>("InputSurface");
}

}  // namespace Quenby::Common::Modules::Input
