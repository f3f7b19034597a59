/*
 * Keeps one container in a function-local static slot, filled on first use.
 */
#include "frame/modules.h"

#include <memory>

namespace Quenby::Common::Modules {

namespace {
std::unique_ptr<Container>& AllSlot() {
  static std::unique_ptr<Container> slot;
  return slot;
}
}  // namespace

Container& All() {
  auto& slot = AllSlot();
  if (!slot) slot = std::make_unique<Container>();
  return *slot;
}

void ResetAllForTests() {
  // Destroys the old container, so references from earlier All() calls dangle.
  AllSlot() = std::make_unique<Container>();
}

}  // namespace Quenby::Common::Modules
