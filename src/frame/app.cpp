#include "frame/app.h"

#include <memory>

namespace Tidewell::Playkit {

namespace {
std::unique_ptr<Quenby::Common::Container>& CommonSlot() {
  static std::unique_ptr<Quenby::Common::Container> slot;
  return slot;
}
}  // namespace

Quenby::Common::Container& App::Common() {
  auto& slot = CommonSlot();
  if (!slot) slot = std::make_unique<Quenby::Common::Container>();
  return *slot;
}

void App::ResetForTests() {
  CommonSlot() = std::make_unique<Quenby::Common::Container>();
  Systems = nullptr;
}

void App::OnCreate() {
  // The platform has no multi-touch switch and no social-service client, so creation only
  // publishes the systems root.
  Systems = _systems;
}

}  // namespace Tidewell::Playkit
