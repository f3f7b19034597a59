/*
 * Resolves the configuration, then the game flow, when the system is enabled; on disable it passes
 * the listed infos to ResetInfo, whose body is empty.
 */
#include "game/systems/s_paintable_view.h"

#include "async/cancellation.h"
#include "async/first_value.h"
#include "frame/app.h"

namespace Tidewell::Playkit::Systems {

async::Task<> SPaintableView::OnSystemEnable() {
  auto token = async::CancelWith(LifetimeDisposables);
  _config = co_await async::First(App::Common().ResolveAsync<Managers::CConfig>(), token);
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(), token);
}

void SPaintableView::OnSystemDisable() {
  for (Infos::PaintableViewInfo& info : Info0List()) ResetInfo(info);
}

}  // namespace Tidewell::Playkit::Systems
