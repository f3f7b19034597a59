/*
 * Looks CGame up anew on every call and keeps no pointer to it; when none resolves, starting and
 * continuing do nothing.
 */
#include "level_flow.h"

#include "frame/app.h"
#include "game/managers/c_game.h"

namespace playkit {

namespace {
std::shared_ptr<Tidewell::Playkit::Managers::CGame> Game() {
  return Tidewell::Playkit::App::Common().Resolve<Tidewell::Playkit::Managers::CGame>();
}
}  // namespace

bool ContractLevelFlow::CanStart() {
  auto game = Game();
  return game && game->CurrentLevel.Value();
}

// Does not test CurrentLevel itself; that check is made in CanStart alone.
void ContractLevelFlow::Start() {
  if (auto game = Game()) game->StartGameplay.Execute();
}

void ContractLevelFlow::Continue() {
  if (auto game = Game()) game->LoadNextLevel.Execute();
}

}  // namespace playkit
