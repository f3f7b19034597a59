// An engine per test with the info registry forgotten, the log facade's gate open and every
// log line and unhandled error recorded; plus the infos the tests register.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "async/async.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "frame/tidewell_log.h"
#include "infosystems/base_info.h"
#include "infosystems/infos.h"
#include "logging/log.h"
#include "rx/rx.h"

namespace infosystems_test {

using Quenby::Common::InfoSystems::BaseInfo;
using Quenby::Common::InfoSystems::SystemImplementation::InfoList;
using Quenby::Common::InfoSystems::SystemImplementation::InfoPair;
using Quenby::Common::InfoSystems::SystemImplementation::Infos;

struct LogLine {
  logging::LogType type;
  std::string text;
  friend bool operator==(const LogLine&, const LogLine&) = default;
};

class InfoSystemsTest : public ::testing::Test {
 protected:
  InfoSystemsTest() {
    Infos::ResetForTests();
    engine::Application::ResetQuit();
    Tidewell::Utils::TidewellLog::SetGateOpenForTests(true);
    logging::SetLoggerEnabled(false);
    log_subscription_ =
        logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType type) {
          log_lines.push_back({type, std::string(text)});
        });
    async::SetUnhandledErrorHook(
        [this](std::exception_ptr e) { unhandled.push_back(logging::DescribeException(e)); });
    engine_.emplace();
  }
  ~InfoSystemsTest() override {
    ShutDownEngine();
    log_subscription_.Dispose();
    async::SetUnhandledErrorHook(nullptr);
    logging::SetLoggerEnabled(true);
    Tidewell::Utils::TidewellLog::ResetForTests();
    engine::Application::ResetQuit();
    Infos::ResetForTests();
  }

  engine::Engine& Host() { return *engine_; }
  // Frees every object; fixtures whose members the components use call it first.
  void ShutDownEngine() { engine_.reset(); }

  // A new active object holding one new component T.
  template <class T, class... Args>
  T& Spawn(const std::string& name, Args&&... args) {
    return Host().CreateObject(name).AddComponent<T>(std::forward<Args>(args)...);
  }

  // The lines logged with exactly this text.
  std::vector<LogLine> LinesWith(const std::string& text) const {
    std::vector<LogLine> out;
    std::copy_if(log_lines.begin(), log_lines.end(), std::back_inserter(out),
                 [&](const LogLine& l) { return l.text == text; });
    return out;
  }

  std::vector<LogLine> log_lines;
  std::vector<std::string> unhandled;

 private:
  rx::Disposable log_subscription_;
  std::optional<engine::Engine> engine_;
};

// Infos of the tests. Each carries a label so lists read as names.
class RoomInfo : public BaseInfo<RoomInfo> {
 public:
  explicit RoomInfo(std::string label = "") : label(std::move(label)) {}
  std::string label;
};

class PlayerInfo : public BaseInfo<PlayerInfo> {
 public:
  explicit PlayerInfo(std::string label = "") : label(std::move(label)) {}
  std::string label;
};

// A room info of a derived class: still listed as a RoomInfo.
class CornerRoomInfo : public RoomInfo {
 public:
  using RoomInfo::RoomInfo;
};

// An info whose enable step waits until `release` fires (or fails when it carries false).
class GatedInfo : public BaseInfo<GatedInfo> {
 public:
  GatedInfo(std::string label, rx::Subject<bool>* release)
      : label(std::move(label)), release_(release) {}
  std::string label;
  bool created_with_registry = false;

 protected:
  void OnInfoCreate() override { created_with_registry = static_cast<bool>(infos); }
  async::Task<> OnInfoEnable() override {
    const bool ok = co_await release_->AsObservable();
    if (!ok) throw std::runtime_error("enable of " + label + " failed");
  }

 private:
  rx::Subject<bool>* release_;
};

template <class T>
std::vector<std::string> Labels(InfoList<T> list) {
  std::vector<std::string> out;
  for (T& info : list) out.push_back(info.label);
  return out;
}

}  // namespace infosystems_test
