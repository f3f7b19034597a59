// playkit: the game's executable. It parses the command line, opens the stored settings,
// opens a window (or an offscreen surface with --headless or without a display) and runs the
// engine's frame loop with the renderer attached. --demo shows the rendering demo scene;
// --screenshot-dir writes the last frame as a PNG; --demo-clicks N clicks the demo panel's
// button N times early in the run (injected pointer events). The game itself joins in later.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "demo_scene.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "graphics/screenshot.h"
#include "logging/log.h"
#include "logging/unhandled_errors.h"
#include "render/errors.h"
#include "render/graphics.h"
#include "render/render_system.h"
#include "render/screenshot.h"
#include "render/surface.h"
#include "rx/rx.h"
#include "settings/data_dir.h"
#include "settings/stored_settings.h"
#include "ui/pointer_input.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until a quit request (headless: 600 frames)
  std::string data_dir;
  std::string size = "720x1280";
  int width = 720, height = 1280;
  std::string screenshot_dir;
  bool demo = false;
  int demo_clicks = 0;
};

// "WxH" with both sides in 1..8192; empty optional otherwise.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
    return std::nullopt;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return std::nullopt;
  return std::make_pair(w, h);
}

// Parses the command line; an unknown or malformed argument prints the usage and fails.
int Parse(int argc, char** argv, Options& options) {
  CLI::App app{"playkit: a 3D painting game"};
  app.add_flag("--headless", options.headless, "run without a window (offscreen)");
  app.add_option("--frames", options.frames, "run N frames, then exit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", options.data_dir, "folder of the stored settings");
  app.add_option("--size", options.size, "screen size in pixels, WxH (default 720x1280)")
      ->check([](const std::string& text) {
        return ParseSize(text) ? std::string() : "expected WxH with sides 1..8192, got " + text;
      });
  app.add_option("--screenshot-dir", options.screenshot_dir,
                 "write the last frame as a PNG into this folder");
  app.add_flag("--demo", options.demo, "show the rendering demo scene");
  app.add_option("--demo-clicks", options.demo_clicks,
                 "with --demo: click the panel's button N times, one click every 4 frames")
      ->check(CLI::NonNegativeNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", app.help().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "playkit: %s\n\n%s", e.what(), app.help().c_str());
    return 2;
  }
  const auto size = ParseSize(options.size);
  options.width = size->first;
  options.height = size->second;
  return -1;
}

bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Opens the window, or the offscreen surface when asked or when no window can open.
std::unique_ptr<render::Surface> OpenSurface(Options& options) {
  render::SurfaceOptions surface;
  surface.width = options.width;
  surface.height = options.height;
  if (!options.headless && !HasDisplay()) {
    logging::LogWarning("playkit: no display; running headless");
    options.headless = true;
  }
  surface.headless = options.headless;
  try {
    return std::make_unique<render::Surface>(surface);
  } catch (const render::SurfaceError& e) {
    if (options.headless) throw;
    logging::LogWarning(std::string("playkit: ") + e.what() + "; running headless");
    options.headless = true;
    surface.headless = true;
    return std::make_unique<render::Surface>(surface);
  }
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

  std::unique_ptr<render::Surface> surface;
  try {
    surface = OpenSurface(options);
  } catch (const render::SurfaceError& e) {
    std::fprintf(stderr, "playkit: %s\n", e.what());
    return 1;
  }
  // Headless runs stop by themselves; a window runs until it is closed.
  const int frames = options.frames >= 0 ? options.frames : (options.headless ? 600 : -1);

  engine::Engine engine;
  render::RenderSystem renderer(engine, surface.get());
  demo::DemoScene demo_scene;
  if (options.demo) demo_scene = demo::BuildDemoScene(engine);
  // A window has a keyboard: F12 or Return saves a screenshot, Space pauses.
  if (!options.headless) {
    auto& keys = engine.CreateObject("Screenshot").AddComponent<Screenshot>();
    keys.folder = (options.screenshot_dir.empty() ? data_dir / "screenshots"
                                                  : std::filesystem::path(options.screenshot_dir))
                      .string();
  }

  int ticks = 0;
  auto ticker = rx::Interval(1.0).Subscribe([&] { ++ticks; });
  constexpr double kDt = 1.0 / 60.0;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::filesystem::path screenshot;
  int ran = 0;
  for (; (frames < 0 || ran < frames) && !engine::Application::QuitRequested(); ++ran) {
    double dt = kDt;
    if (!options.headless) {
      // A window follows the wall clock; headless runs step exactly.
      const auto now = Clock::now();
      dt = ran == 0 ? kDt : std::chrono::duration<double>(now - last).count();
      last = now;
    }
    // Demo clicks go in from the fifth frame on, one every 4 frames.
    if (options.demo && ran >= 4 && (ran - 4) % 4 == 0 && (ran - 4) / 4 < options.demo_clicks)
      ui::PointerInput::InjectClick(demo::ButtonScreenPoint(demo_scene));
    engine.Step(dt);
    const bool last_frame = frames >= 0 && ran + 1 == frames;
    if (last_frame && !options.screenshot_dir.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%05d.png", ran + 1);
      screenshot = std::filesystem::path(options.screenshot_dir) / name;
      try {
        render::Screenshot::CaptureToFile(screenshot);
      } catch (const render::AssetError& e) {
        std::fprintf(stderr, "playkit: %s\n", e.what());
        return 1;
      }
    }
    surface->Present();
    // A window keeps to the application's target frame rate when one is set.
    if (!options.headless && engine::Application::TargetFrameRate() > 0) {
      const auto budget = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / engine::Application::TargetFrameRate()));
      std::this_thread::sleep_until(last + budget);
    }
  }
  ticker.Dispose();

  std::printf("playkit (%s): ran %d frames, %.2f s of game time, %d one-second ticks\n",
              options.headless ? "headless" : "window", ran, engine.Time(), ticks);
  std::printf("  stored settings: %s (%s), launches: %d\n", stored->File().c_str(),
              stored->IsPersistent() ? "on disk" : "in memory", stored->GetInt("launches"));
  std::printf("  screen: %d x %d (%s, %s)\n", surface->Width(), surface->Height(),
              surface->VideoDriver().c_str(), surface->GlRenderer().c_str());
  const render::FrameStats& stats = renderer.LastFrameStats();
  std::printf("  last frame: %d camera passes, %d draw calls, %d triangles\n", stats.cameras,
              stats.draw_calls, stats.triangles);
  if (!screenshot.empty()) std::printf("  screenshot: %s\n", screenshot.c_str());
  std::printf(
      "  platform modules in this run: rx, async, math, logging, settings, engine, render, ui\n");
  return 0;
}
