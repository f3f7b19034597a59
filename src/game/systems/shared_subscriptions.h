// game/systems/shared_subscriptions.h: subscriptions and waits that two owners end, whichever
// ends first (the systems keep many of theirs "in the info's and the system's bag").
#pragma once

#include <memory>
#include <utility>

#include "async/cancellation.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Systems {

inline void AddToBoth(rx::Disposable subscription, rx::DisposableBag& first,
                      rx::DisposableBag& second) {
  auto shared = std::make_shared<rx::Disposable>(std::move(subscription));
  first.Add([shared] { shared->Dispose(); });
  second.Add([shared] { shared->Dispose(); });
}

// A token cancelled when either bag is cleared or disposed.
inline async::CancellationToken CancelWithBoth(rx::DisposableBag& first,
                                               rx::DisposableBag& second) {
  async::CancellationSource source;
  first.Add([source] { source.Cancel(); });
  second.Add([source] { source.Cancel(); });
  return source.Token();
}

}  // namespace Tidewell::Playkit::Systems
