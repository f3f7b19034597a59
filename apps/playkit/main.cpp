// playkit: the game's executable. It parses the command line, opens the stored settings and
// runs the engine's frame loop. Rendering, input and the game itself join in later.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/application.h"
#include "engine/engine.h"
#include "logging/log.h"
#include "logging/unhandled_errors.h"
#include "rx/rx.h"
#include "settings/data_dir.h"
#include "settings/stored_settings.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until a quit request (headless: 600 frames)
  std::string data_dir;
};

// Parses the command line; an unknown or malformed argument prints the usage and fails.
int Parse(int argc, char** argv, Options& options) {
  CLI::App app{"playkit: a 3D painting game"};
  app.add_flag("--headless", options.headless, "run without a window (offscreen)");
  app.add_option("--frames", options.frames, "run N frames, then exit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", options.data_dir, "folder of the stored settings");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", app.help().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "playkit: %s\n\n%s", e.what(), app.help().c_str());
    return 2;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int code = Parse(argc, argv, options); code >= 0) return code;

  logging::InstallAsUnhandledErrorHandler();
  const std::filesystem::path data_dir = options.data_dir.empty()
                                             ? settings::DefaultDataDir()
                                             : std::filesystem::path(options.data_dir);
  auto stored = settings::StoredSettings::OpenInDir(data_dir);
  stored->SetInt("launches", stored->GetInt("launches") + 1);

  if (!options.headless) {
    logging::LogWarning("playkit: no window yet in this build; running headless");
    options.headless = true;
  }
  const int frames = options.frames >= 0 ? options.frames : 600;

  engine::Engine engine;
  int ticks = 0;
  auto ticker = rx::Interval(1.0).Subscribe([&] { ++ticks; });
  constexpr double kDt = 1.0 / 60.0;
  int ran = 0;
  for (; ran < frames && !engine::Application::QuitRequested(); ++ran) engine.Step(kDt);
  ticker.Dispose();

  std::printf("playkit (headless): ran %d frames, %.2f s of game time, %d one-second ticks\n", ran,
              engine.Time(), ticks);
  std::printf("  stored settings: %s (%s), launches: %d\n", stored->File().c_str(),
              stored->IsPersistent() ? "on disk" : "in memory", stored->GetInt("launches"));
  std::printf("  platform modules: rx, async, math, logging, settings, engine, pool\n");
  return 0;
}
