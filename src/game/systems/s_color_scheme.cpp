/*
 * Colours each info as it registers, using the scheme held by the game contract. If the contract
 * is already known, OnInfoRegistered does this at once; otherwise ColorWhenGameIsKnown waits for
 * it and stores it for later registrations.
 */
#include "game/systems/s_color_scheme.h"

#include "async/cancellation.h"
#include "async/first_value.h"
#include "frame/app.h"

namespace Tidewell::Playkit::Systems {

async::Task<> SColorScheme::OnSystemEnable() {
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(),
                                async::CancelWith(LifetimeDisposables));
  LifetimeDisposables.Add(_game->CurrentColorScheme.Subscribe([] {}));
}

void SColorScheme::OnInfoRegistered(Infos::ColorSchemeInfo& info) {
  // Known after the first enable: pooled objects registering at every spawn colour at once.
  if (_game) {
    info.SetColorScheme(_game->CurrentColorScheme.Value().id);
    return;
  }
  async::Forget(ColorWhenGameIsKnown(&info));
}

async::Task<> SColorScheme::ColorWhenGameIsKnown(engine::Ref<Infos::ColorSchemeInfo> info) {
  _game = co_await async::First(App::Common().ResolveAsync<Managers::CGame>(),
                                async::CancelWith(info->LifetimeDisposables));
  // The wait is tied to the info's own lifetime, and the reference is tested again because the
  // info may have gone meanwhile.
  if (info) info->SetColorScheme(_game->CurrentColorScheme.Value().id);
}

}  // namespace Tidewell::Playkit::Systems
