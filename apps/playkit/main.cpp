// playkit: the game's executable. For now it starts the frame clock and the async
// scheduler, runs a number of frames and reports what the platform layer can do.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "async/async.h"
#include "rx/rx.h"

namespace {

async::Task<> Heartbeat(int& beats) {
  for (;;) {
    co_await async::Delay(0.5);
    ++beats;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"playkit: a 3D painting game"};
  bool headless = false;
  int frames = 120;
  app.add_flag("--headless", headless, "run without a window");
  app.add_option("--frames", frames, "number of frames to run")->check(CLI::NonNegativeNumber);
  CLI11_PARSE(app, argc, argv);

  rx::SteppedClock clock;
  async::Scheduler scheduler(clock);
  rx::ScopedMainClock clock_scope(clock);
  async::ScopedMainScheduler scheduler_scope(scheduler);

  int beats = 0;
  int ticks = 0;
  auto ticker = rx::Interval(0.25).Subscribe([&] { ++ticks; });
  async::Forget(Heartbeat(beats));

  constexpr double kDt = 1.0 / 60.0;
  for (int i = 0; i < frames; ++i) {
    clock.BeginFrame(kDt);
    clock.RunFrameCallbacks();
    scheduler.RunResumptions();
    clock.RunAfterFrameCallbacks();
  }
  ticker.Dispose();

  std::printf("playkit %s\n", headless ? "(headless)" : "(no window yet: rendering comes later)");
  std::printf("  platform modules: rx (properties, commands, collections, operators, timers),\n");
  std::printf("                    async (tasks, delays, frames, wait-until, cancellation)\n");
  std::printf("  ran %d frames, %.3f s of game time: %d interval ticks, %d task resumptions\n",
              frames, clock.Time(), ticks, beats);
  return 0;
}
