// The modules' test bench: an engine stepped by the test, empty contract containers and a
// record of what is logged (frame_test::LogCapture, the facade's gate open).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "log_capture.h"

namespace modules_test {

class ModuleTest : public ::testing::Test {
 protected:
  ModuleTest() {
    Quenby::Common::Modules::ResetAllForTests();
    engine_.emplace();
  }
  ~ModuleTest() override {
    engine_.reset();
    Quenby::Common::Modules::ResetAllForTests();
    Tidewell::Playkit::App::ResetForTests();
  }

  engine::Engine& Host() { return *engine_; }
  // Frames of `dt` seconds until `seconds` of game time have passed.
  void Advance(double seconds, double dt = 1.0 / 60.0) {
    for (double done = 0; done < seconds - 1e-9; done += dt)
      engine_->Step(std::min(dt, seconds - done));
  }
  template <class T, class... Args>
  T& Add(const std::string& name, Args&&... args) {
    return Host().CreateObject(name).AddComponent<T>(std::forward<Args>(args)...);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& line : logs.Lines()) out.push_back(line.text);
    return out;
  }

  frame_test::LogCapture logs;

 private:
  std::optional<engine::Engine> engine_;
};

}  // namespace modules_test
