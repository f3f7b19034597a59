// game/managers/m_rate_us.h: the rate-us prompt, a behaviour on the production scene. It shows
// the rate-us dialog (RateUsScreen, over everything: DialogHideScreen) when asked through
// CRateUs::RateUs, and on CRateUs::RateUsCheck when the number of completed levels is a
// positive multiple of CoreConfig::rateUsFrequency (never with a frequency of 0). Nothing of
// the prompt is stored.
#pragma once

#include <memory>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_rate_us.h"
#include "gui/c_gui.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Managers {

class MRateUs : public engine::Behaviour {
 public:
  // Whether the prompt is due after `completedLevels` levels with the frequency.
  static bool IsDue(int completedLevels, int rateUsFrequency);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  async::Task<> Activate(async::CancellationToken token);
  void CheckForRateUs();
  void RateUs();

  std::shared_ptr<CRateUs> _contract;
  std::shared_ptr<CData> _data;
  std::shared_ptr<CConfig> _config;
  std::shared_ptr<Gui::CGUI> _guiManager;
  rx::DisposableBag _lifetimeDisposables;
};

}  // namespace Tidewell::Playkit::Managers
