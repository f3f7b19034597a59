/*
 * Shows the rate-us dialog either on direct request or after a level-count check. Activate waits
 * for player data, configuration and the GUI in turn, then subscribes to the contract's two
 * signals; CheckForRateUs passes through IsDue, and both routes end in RateUs.
 */
#include "game/managers/m_rate_us.h"

#include "async/first_value.h"
#include "frame/app.h"
#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "game/managers/game_screens.h"

namespace Tidewell::Playkit::Managers {

// With a frequency of 3, levels 3, 6 and 9 are due and 0 is not; the zero test must come before
// the remainder, which would otherwise divide by zero.
bool MRateUs::IsDue(int completedLevels, int rateUsFrequency) {
  return completedLevels > 0 && rateUsFrequency != 0 && completedLevels % rateUsFrequency == 0;
}

void MRateUs::OnActivate() {
  async::Forget(Activate(async::CancelWith(_lifetimeDisposables)));
}

void MRateUs::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

async::Task<> MRateUs::Activate(async::CancellationToken token) {
  _contract = Quenby::Common::Extensions::Get<CRateUs>(this);
  _data = co_await async::First(App::Common().ResolveAsync<CData>(), token);
  _config = co_await async::First(App::Common().ResolveAsync<CConfig>(), token);
  _guiManager =
      co_await async::First(Quenby::Common::Modules::All().ResolveAsync<Gui::CGUI>(), token);
  _lifetimeDisposables.Add(_contract->RateUs.Subscribe([this] { RateUs(); }));
  _lifetimeDisposables.Add(_contract->RateUsCheck.Subscribe([this] { CheckForRateUs(); }));
  // Registered last, so whoever resolves the contract finds both signals already handled.
  _lifetimeDisposables.Add(App::Common().Register(_contract));
}

void MRateUs::CheckForRateUs() {
  if (IsDue(_data->CurrentLevelNumber.Value(), _config->Core().rateUsFrequency)) RateUs();
}

void MRateUs::RateUs() {
  ShowScreen(*_guiManager, GameScreens::RateUs(), Gui::DisplayMode::DialogHideScreen);
}

}  // namespace Tidewell::Playkit::Managers
