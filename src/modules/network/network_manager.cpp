/*
 * Runs connectivity checks as three cooperating routines. A request on the contract starts
 * CheckConnection, which starts Request and watches _lastAttemptState frame by frame until it
 * reads Success or the time is up, then publishes the result through _state. A failed check starts
 * Recheck, which waits and goes back to OnCheckInternetConnection, so checks repeat until one
 * succeeds or StopChecking ends them.
 */
#include "modules/network/network_manager.h"

#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "rx/clock.h"

namespace Quenby::Common::Modules::Networking {

using Tidewell::Utils::TidewellLog;

void NetworkManager::Describe(assets::Fields<NetworkManager>& f) {
  f.Add("_timeout", &NetworkManager::_timeout)
      .Add("_autoCheckDelay", &NetworkManager::_autoCheckDelay)
      .Add("_stateAlwaysConnected", &NetworkManager::_stateAlwaysConnected)
      .Add("_wwwForChinese", &NetworkManager::_wwwForChinese)
      .Add("_probeUrl", &NetworkManager::_probeUrl)
      .Add("_probeUrlChinese", &NetworkManager::_probeUrlChinese);
}

// Request reads these values when it starts, so new ones apply from the next attempt on, retries
// included.
void NetworkManager::SetProbeUrls(std::string url, std::string urlChinese, bool useChinese) {
  _probeUrl = std::move(url);
  _probeUrlChinese = std::move(urlChinese);
  _wwwForChinese = useChinese;
}

void NetworkManager::OnActivate() {
  _contract = Extensions::Get<CNetworkManager>(this);
  _lifeTimeDisposables.Add(
      _contract->UpdateConnectionStatus.Subscribe([this] { OnCheckInternetConnection(); }));
  // Filled in before the contract is registered below, so a consumer that finds it through All()
  // does not meet an empty optional.
  _contract->InternetStatus = _state.AsReadOnly();
  _state.SetValue(InternetStatus::None);
  _lifeTimeDisposables.Add(All().Register(_contract));
}

void NetworkManager::OnDeactivate() {
  StopChecking();
  _lifeTimeDisposables.Dispose();
}

void NetworkManager::StopChecking() {
  // Routines first: the request routine watches the request that is dropped after them.
  for (auto* handle : {&_checkRoutine, &_requestRoutine, &_recheckRoutine}) {
    StopRoutine(*handle);
    *handle = {};
  }
  _www.reset();
}

void NetworkManager::OnCheckInternetConnection() {
  if (_stateAlwaysConnected) {
    TidewellLog::LogWarning("[MNetwork]: Connection state always is CONNECTED!!!");
    _state.SetValue(InternetStatus::Connected);
    return;
  }
  // A new request replaces the check in progress and gets the full timeout again; it is not queued
  // behind it. This also cancels a waiting recheck.
  StopChecking();
  _checkRoutine = StartRoutine(CheckConnection(_timeout));
}

engine::Routine NetworkManager::CheckConnection(float timer) {
  float t = 0;
  _lastAttemptState = ConnectionAttemptState::None;
  // With a timeout of 0 the loop is not entered: no request is sent and the check ends as
  // NotReachable.
  while (t < timer) {
    // A failed request is tried again at once, as often as it fails, until the time is up.
    if (_lastAttemptState == ConnectionAttemptState::None ||
        _lastAttemptState == ConnectionAttemptState::Error)
      _requestRoutine = StartRoutine(Request());
    if (_lastAttemptState == ConnectionAttemptState::Success) break;
    co_await engine::NextFrame();
    t += static_cast<float>(rx::MainClock().DeltaTime());
  }
  // Read again after the loop: a success noted while the last frame was awaited still counts, even
  // though t has reached the limit.
  const bool connected = _lastAttemptState == ConnectionAttemptState::Success;
  _state.SetValue(connected ? InternetStatus::Connected : InternetStatus::NotReachable);
  // After a timeout the request may still be pending. Its routine has to stop before _www is
  // dropped, or it would take the empty pointer for a failure and write Error into the shared
  // state.
  StopRoutine(_requestRoutine);
  _requestRoutine = {};
  _www.reset();
  // The handle is kept so that a new request or deactivation can cancel the wait.
  if (!connected) _recheckRoutine = StartRoutine(Recheck());
}

engine::Routine NetworkManager::Request() {
  // Wait keeps CheckConnection from starting a second request while this one is in flight.
  _lastAttemptState = ConnectionAttemptState::Wait;
  const std::string& url = _wwwForChinese ? _probeUrlChinese : _probeUrl;
  _www = services::WebRequest::Get(url, _timeout);
  // An empty _www ends the wait and counts as a failure below, so the pointer is not dereferenced
  // when null.
  co_await engine::WaitUntil([this] { return !_www || _www->IsDone(); });
  const bool failed = !_www || _www->HasError();
  if (failed && _www)
    TidewellLog::LogFormat("[MNetwork]: {0} is not reachable: {1}", url, _www->Error());
  _lastAttemptState = failed ? ConnectionAttemptState::Error : ConnectionAttemptState::Success;
  _www.reset();
}

engine::Routine NetworkManager::Recheck() {
  // Never at once: a zero delay with a zero timeout would check again forever in one frame.
  if (_autoCheckDelay > 0) {
    co_await engine::WaitSeconds(_autoCheckDelay);
  } else {
    co_await engine::NextFrame();
  }
  _recheckRoutine = {};  // this routine ends now; the next check must not stop it
  OnCheckInternetConnection();
}

}  // namespace Quenby::Common::Modules::Networking
