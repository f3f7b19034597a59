/*
 * Tests the connection check against a real HTTP server on the loopback address, and the web
 * request class by itself. Two clocks are at work: the manager's timeouts and delays follow game
 * time, which moves only when a test steps the engine, while the request runs on a worker thread
 * in real time. The fixture's helpers bring the two together by pausing briefly between frames or
 * by waiting for the server's request count. The usual order is Start, Check, stepping, then
 * reading the status from the contract.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "local_http_server.h"
#include "module_test.h"
#include "modules/network/network_manager.h"
#include "services/web_request.h"

namespace modules_test {
namespace {

using namespace Quenby::Common::Modules::Networking;

class Network : public ModuleTest {
 protected:
  // Adding the manager and setting its URLs sends nothing; a test has to call Check() to begin a
  // probe.
  NetworkManager& Start(float timeout, const std::string& url, const std::string& url_chinese = "",
                        bool chinese = false) {
    auto& manager = Add<NetworkManager>("NetworkManager");
    manager.SetTimeout(timeout);
    manager.SetProbeUrls(url, url_chinese, chinese);
    return manager;
  }
  // Resolved anew on each call, since a test may reset the containers or deactivate the manager.
  // It is null once the manager is inactive, so Status() and Check() must not be used then.
  std::shared_ptr<CNetworkManager> Contract() const {
    return Quenby::Common::Modules::All().Resolve<CNetworkManager>();
  }
  InternetStatus Status() const { return Contract()->InternetStatus->Value(); }
  void Check() const { Contract()->UpdateConnectionStatus.Execute(); }

  // Frames of 1/60 s, each after a short real pause in which the request's thread can work,
  // until `done` holds or `seconds` of game time have passed.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    // The condition is tested before each frame and once more after the last. With 30 s of game
    // time this is about 1800 frames, so the worker gets at least 1.8 s of real time.
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Host().Step(1.0 / 60.0);
    }
    return done();
  }
  // The condition never holds, so the full time is always stepped.
  void AdvanceWithPauses(double seconds) {
    StepUntil([] { return false; }, seconds);
  }
  // The request runs on a worker thread: on a busy machine it may reach the server only after
  // many game frames. Waiting for it in wall time, without stepping, keeps the game-time
  // expectations independent of the machine's load.
  static void WaitForRequest(const LocalHttpServer& server, int count = 1) {
    // Gives up after 10000 pauses, at least ten seconds, without failing the test; callers check
    // the request count themselves afterwards.
    for (int i = 0; i < 10000 && server.Requests() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool Reported() const { return Status() != InternetStatus::None; }
};

TEST_F(Network, ThereIsNoStatusBeforeTheFirstCheck) {
  LocalHttpServer server;
  Start(5, server.Url());
  Advance(1.0);
  EXPECT_EQ(Status(), InternetStatus::None);
  EXPECT_EQ(server.Requests(), 0);
}

TEST_F(Network, AnAnsweringPageMeansConnected) {
  LocalHttpServer server(200);
  Start(30, server.Url("/probe"));
  Check();
  ASSERT_TRUE(StepUntil([&] { return Reported(); }, 30));
  EXPECT_EQ(Status(), InternetStatus::Connected);
  EXPECT_EQ(server.RequestsFor("/probe"), 1);
}

TEST_F(Network, AnErrorStatusOrNoAnswerMeansNotReachable) {
  for (int status : {404, 500, 0}) {
    SCOPED_TRACE(status == 0 ? std::string("no answer") : "status " + std::to_string(status));
    LocalHttpServer server(status);
    // Fresh containers let the new manager start from None instead of the NotReachable left by the
    // previous round.
    Quenby::Common::Modules::ResetAllForTests();
    Start(1.0f, server.Url());
    Check();
    EXPECT_EQ(Status(), InternetStatus::None) << "a check takes frames";
    Host().Step(1.0 / 60.0);
    WaitForRequest(server);
    // With the first frame this comes to about 0.92 s, still inside the 1 s timeout; the 0.2 s
    // further down carries it past.
    AdvanceWithPauses(0.9);
    EXPECT_EQ(Status(), InternetStatus::None) << "failures are retried until the time is up";
    AdvanceWithPauses(0.2);
    EXPECT_EQ(Status(), InternetStatus::NotReachable);
    EXPECT_GE(server.Requests(), 1) << "the page was asked for";
  }
}

TEST_F(Network, AFailedCheckIsRepeatedAfterTheDelayUntilItSucceeds) {
  LocalHttpServer server(500);
  Start(0.5f, server.Url());
  Check();
  Host().Step(1.0 / 60.0);
  WaitForRequest(server);
  // The 0.5 s timeout runs out during this stretch, which ends about 0.62 s after the check began.
  AdvanceWithPauses(0.6);
  ASSERT_EQ(Status(), InternetStatus::NotReachable);
  server.SetStatus(200);
  const int failed_requests = server.Requests();
  EXPECT_GE(failed_requests, 1);
  // Brings the total to about 10.1 s, some 9.6 s after the check gave up. The re-check is still
  // pending then and has to succeed within the following second.
  AdvanceWithPauses(9.5);
  EXPECT_EQ(Status(), InternetStatus::NotReachable);
  EXPECT_EQ(server.Requests(), failed_requests) << "no traffic while waiting to re-check";
  ASSERT_TRUE(StepUntil([&] { return Status() == InternetStatus::Connected; }, 1.0));
}

TEST_F(Network, WithATimeoutOfZeroACheckEndsAtOnceWithoutTraffic) {
  LocalHttpServer server;
  Start(0, server.Url());
  Check();
  // Read without stepping a frame: with no time allowed, the check is over before Execute returns.
  EXPECT_EQ(Status(), InternetStatus::NotReachable);
  Advance(25);  // two re-checks, each over at once
  EXPECT_EQ(Status(), InternetStatus::NotReachable);
  EXPECT_EQ(server.Requests(), 0);
}

TEST_F(Network, AlwaysConnectedReportsConnectedWithoutTraffic) {
  LocalHttpServer server(500);
  Start(5, server.Url()).SetStateAlwaysConnected(true);
  Check();
  EXPECT_EQ(Status(), InternetStatus::Connected);
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_EQ(Texts(),
            std::vector<std::string>({"[MNetwork]: Connection state always is CONNECTED!!!"}));
}

TEST_F(Network, TheAlternativePageIsProbedWhenAskedFor) {
  LocalHttpServer server(200);
  Start(30, server.Url("/default"), server.Url("/alternative"), /*chinese=*/true);
  Check();
  ASSERT_TRUE(StepUntil([&] { return Reported(); }, 30));
  EXPECT_EQ(Status(), InternetStatus::Connected);
  EXPECT_EQ(server.RequestsFor("/alternative"), 1);
  EXPECT_EQ(server.RequestsFor("/default"), 0);
}

TEST_F(Network, DeactivationEndsTheCheckAndTheRegistration) {
  // Status 0 keeps the connection open without an answer, so the check is still running when the
  // manager is deactivated.
  LocalHttpServer server(0);
  auto& manager = Start(30, server.Url());
  Check();
  Advance(0.1);
  manager.Owner().SetActive(false);
  EXPECT_EQ(Contract(), nullptr);
  // Goes past the 30 s timeout, so a routine that had survived deactivation would have had time to
  // act.
  Advance(31);
  EXPECT_EQ(manager.RunningRoutineCount(), 0u);
}

TEST(WebRequest, OnlyWebAddressesAreFetchedAndErrorStatusesFail) {
  LocalHttpServer server(404);
  struct Case {
    std::string url;
    long code;
  };
  // The 404 reaches the server and keeps its code; the file and ftp addresses fail with code 0, as
  // no HTTP status was received.
  const Case cases[] = {
      {server.Url("/missing"), 404}, {"file:///etc/hostname", 0}, {"ftp://127.0.0.1/", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = services::WebRequest::Get(c.url, 5);
    // Bounds the wait in real time, so a request that never finishes fails the assertion below
    // instead of hanging the run.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->IsDone() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->HasError());
    EXPECT_EQ(request->ResponseCode(), c.code);
  }
}

}  // namespace
}  // namespace modules_test
