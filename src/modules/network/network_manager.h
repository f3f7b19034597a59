// modules/network/network_manager.h: the network status module, a behaviour on the
// production scene. On request it fetches a well-known page (services/web_request.h, on a
// worker thread), retrying failed requests at once until `_timeout` seconds of game time
// have passed, then publishes Connected or NotReachable; after a failed check it checks again
// every `_autoCheckDelay` seconds until one succeeds. Results are read on the main thread in
// the resumption phase of a frame. It registers CNetworkManager in Modules::All() and
// keeps the handle.
#pragma once

#include <memory>
#include <string>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/routine.h"
#include "modules/network/c_network_manager.h"
#include "rx/disposable.h"
#include "rx/reactive_property.h"
#include "services/web_request.h"

namespace Quenby::Common::Modules::Networking {

class NetworkManager : public engine::Behaviour {
 public:
  using InternetStatus = Networking::InternetStatus;
  using ConnectionAttemptState = Networking::ConnectionAttemptState;

  static constexpr const char* kDefaultProbeUrl = "https://clients3.google.com/generate_204";
  static constexpr const char* kDefaultProbeUrlChinese = "https://www.baidu.com/";

  NetworkManager() = default;

  static void Describe(assets::Fields<NetworkManager>& f);

  // The scene's settings, for code that builds the manager itself.
  void SetTimeout(float seconds) { _timeout = seconds; }
  void SetAutoCheckDelay(float seconds) { _autoCheckDelay = seconds; }
  void SetStateAlwaysConnected(bool always) { _stateAlwaysConnected = always; }
  void SetProbeUrls(std::string url, std::string urlChinese, bool useChinese);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnCheckInternetConnection();
  void StopChecking();
  engine::Routine CheckConnection(float timer);
  engine::Routine Request();
  engine::Routine Recheck();

  float _timeout = 0;
  float _autoCheckDelay = 10;
  bool _stateAlwaysConnected = false;
  bool _wwwForChinese = false;
  std::string _probeUrl = kDefaultProbeUrl;
  std::string _probeUrlChinese = kDefaultProbeUrlChinese;
  ConnectionAttemptState _lastAttemptState = ConnectionAttemptState::None;
  engine::RoutineHandle _requestRoutine;
  engine::RoutineHandle _checkRoutine;
  engine::RoutineHandle _recheckRoutine;
  std::unique_ptr<services::WebRequest> _www;
  rx::ReactiveProperty<InternetStatus> _state{InternetStatus::None};
  std::shared_ptr<CNetworkManager> _contract;
  rx::DisposableBag _lifeTimeDisposables;
};

}  // namespace Quenby::Common::Modules::Networking
