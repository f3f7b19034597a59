/*
 * Tests the component that reacts to logged exceptions by showing a picture or, without one, the
 * console. Each test builds the tools on an inactive holder, activates it, sends messages through
 * the log and reads which objects are active. The log is process-wide, so the fixture silences its
 * output during a test and restores it afterwards.
 */
#include "frame/debug_tools.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "logging/log.h"

namespace {

using Quenby::Common::Misc::DebugTools;

class DebugToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Swallows the written output only; messages still reach the tools through the log stream.
    logging::SetOutputSink([](logging::LogType, std::string_view) {});
  }
  void TearDown() override { logging::SetOutputSink({}); }

  // A deactivated holder, so the settings are in place before activation.
  DebugTools& Make(bool force, bool with_picture, bool console = false, bool fps = false) {
    holder_ = &engine_.CreateObject("debug tools");
    holder_->SetActive(false);
    auto& tools = holder_->AddComponent<DebugTools>();
    tools.SetForceExecutionInNonDevEnvironment(force);
    tools.SetConsole(console);
    tools.SetFps(fps);
    if (with_picture) tools.SetCrashSignalImage(&picture_);
    tools.SetConsoleRootObj(&console_);
    tools.SetFpsRootObj(&fps_);
    return tools;
  }

  engine::Engine engine_;
  engine::SceneObject& picture_ = engine_.CreateObject("crash signal");
  engine::SceneObject& console_ = engine_.CreateObject("console");
  engine::SceneObject& fps_ = engine_.CreateObject("fps");
  engine::SceneObject* holder_ = nullptr;
};

TEST_F(DebugToolsTest, WithoutTheForceFlagItSwitchesItselfOff) {
  Make(/*force=*/false, /*with_picture=*/true);
  // Both objects are put by hand into the state that working tools would change, so the checks
  // below can tell that nothing was touched.
  picture_.SetActive(false);
  console_.SetActive(true);
  holder_->SetActive(true);
  EXPECT_FALSE(holder_->ActiveSelf());
  logging::Log(logging::LogType::Exception, "boom");
  EXPECT_FALSE(picture_.ActiveSelf());
  EXPECT_TRUE(console_.ActiveSelf());
}

TEST_F(DebugToolsTest, ActivationHidesTheSignalAndAppliesTheSwitches) {
  struct Case {
    bool console, fps;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    Make(/*force=*/true, /*with_picture=*/true, c.console, c.fps);
    holder_->SetActive(true);
    EXPECT_FALSE(picture_.ActiveSelf());
    EXPECT_EQ(console_.ActiveSelf(), c.console);
    EXPECT_EQ(fps_.ActiveSelf(), c.fps);
    // Make creates a new holder for each case, so the old tools must be switched off or they would
    // stay active beside the next ones.
    holder_->SetActive(false);
  }
}

TEST_F(DebugToolsTest, AnExceptionShowsThePictureOtherMessagesDoNot) {
  Make(/*force=*/true, /*with_picture=*/true);
  holder_->SetActive(true);
  logging::LogError("plain error");
  // An error is not enough: the picture appears for messages of type Exception alone.
  EXPECT_FALSE(picture_.ActiveSelf());
  logging::Log(logging::LogType::Exception, "boom");
  EXPECT_TRUE(picture_.ActiveSelf());
  EXPECT_FALSE(console_.ActiveSelf());
}

TEST_F(DebugToolsTest, WithoutAPictureAnExceptionShowsTheConsole) {
  Make(/*force=*/true, /*with_picture=*/false);
  holder_->SetActive(true);
  EXPECT_FALSE(console_.ActiveSelf());
  logging::Log(logging::LogType::Exception, "boom");
  EXPECT_TRUE(console_.ActiveSelf());
}

TEST_F(DebugToolsTest, DeactivatedOrDestroyedToolsStopWatching) {
  Make(/*force=*/true, /*with_picture=*/true);
  holder_->SetActive(true);
  holder_->SetActive(false);
  logging::Log(logging::LogType::Exception, "boom");
  EXPECT_FALSE(picture_.ActiveSelf());

  // Activated again so that the tools are watching when they are destroyed; the step then carries
  // out the destruction.
  holder_->SetActive(true);
  engine_.Destroy(*holder_);
  engine_.Step(0.016);
  logging::Log(logging::LogType::Exception, "after destruction");
  EXPECT_FALSE(picture_.ActiveSelf());
}

}  // namespace
