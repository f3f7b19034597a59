// frame/modules.h: the container of module contracts (input, GUI, vibrations, quality...).
// Module managers register their contracts in Modules::All(); anyone resolves them from it.
#pragma once

#include "frame/container.h"

namespace Quenby::Common::Modules {

// The container of module contracts (created on first use).
Container& All();

// ---- test support: switches for tests only, never for game code
// Replaces the container by a new empty one, dropping every waiter of the old one.
void ResetAllForTests();

}  // namespace Quenby::Common::Modules
