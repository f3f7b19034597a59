// playkit: the game's executable. It parses the command line, opens the stored settings,
// opens a window (or an offscreen surface with --headless or without a display) and runs the
// engine's frame loop with the renderer attached. --demo shows the rendering demo scene;
// --screenshot-dir writes the last frame as a PNG; --demo-clicks N clicks the demo panel's
// button N times early in the run (injected pointer events). Without --demo it starts the game
// (game_app.h). --autoplay N lets the bot play N levels (autoplay_bot.h) and exits non-zero
// unless it won them all; --fast steps without drawing; --seed fixes the random draws;
// --record FILE writes the run's input and --replay FILE plays such a file back
// (pointer_recording.h).
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "autoplay_bot.h"
#include "carousel_demo.h"
#include "common/random.h"
#include "demo_scene.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "game_app.h"
#include "graphics/screenshot.h"
#include "gui_demo.h"
#include "linked_modules.h"
#include "logging/log.h"
#include "logging/unhandled_errors.h"
#include "pointer_recording.h"
#include "render/errors.h"
#include "render/graphics.h"
#include "render/render_system.h"
#include "render/screenshot.h"
#include "render/surface.h"
#include "rx/rx.h"
#include "settings/data_dir.h"
#include "settings/data_dir_lock.h"
#include "settings/stored_settings.h"
#include "ui/pointer_input.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;  // -1: until a quit request (headless: kHeadlessFrames)
  std::string data_dir;
  std::string size = "720x1280";
  int width = 720, height = 1280;
  std::string screenshot_dir;
  bool demo = false;
  std::string demo_name;  // "scene", "gui" or "carousel"
  int demo_clicks = 0;
  std::string assets_dir;
  std::string lang;
  std::string safe_area;  // "L,T,R,B" insets in pixels
  int autoplay = 0;       // levels the bot plays; 0: no bot
  std::uint64_t seed = 0;
  bool seed_given = false;
  bool fast = false;
  std::string record;
  std::string replay;
};

// Frames a headless run without --frames runs.
constexpr int kHeadlessFrames = 600;
constexpr int kMaxFrames = 1'000'000'000;
constexpr int kMaxDemoClicks = 1'000'000;
constexpr int kMaxAutoplayLevels = 100'000;
// Frames a bot's level may take at most: its time limit at 60 frames a second, and a margin
// for the lobby and the win screen.
constexpr int kBotFramesPerLevel = 190 * 60;

// "WxH" with both sides in 1..8192; empty optional otherwise.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
    return std::nullopt;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return std::nullopt;
  return std::make_pair(w, h);
}

// A check of a count option: digits only, at most `max`, said in words when not.
std::function<std::string(const std::string&)> WholeNumberUpTo(int max) {
  return [max](const std::string& text) -> std::string {
    const std::string wanted = "a whole number from 0 to " + std::to_string(max);
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    if (!digits) {
      char* end = nullptr;
      std::strtod(text.c_str(), &end);
      const bool number = !text.empty() && end && *end == '\0';
      return "\"" + text + "\" is " + (number ? "not " + wanted : "not a number; give " + wanted);
    }
    const std::size_t first = text.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : text.substr(first);
    if (significant.size() > 10 || std::stoll(significant) > max)
      return "\"" + text + "\" is not " + wanted;
    return {};
  };
}

std::string NotEmpty(const std::string& text) {
  return text.empty() ? "the folder name is empty" : std::string();
}

// Every option of the command line, bound to `options`. New options go here.
void AddOptions(CLI::App& app, Options& options) {
  // A repeated option takes its last value, so that a wrapper's defaults can be overridden.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_flag("--headless", options.headless, "run without a window (offscreen)");
  app.add_option("--frames", options.frames,
                 "run N frames, then exit (default: until the window is closed; " +
                     std::to_string(kHeadlessFrames) + " frames when headless)")
      ->type_name("N")
      ->check(WholeNumberUpTo(kMaxFrames));
  app.add_option("--data-dir", options.data_dir,
                 "folder of the stored settings (default: $XDG_DATA_HOME/playkit, else "
                 "~/.local/share/playkit)")
      ->type_name("DIR")
      ->check(NotEmpty);
  app.add_option("--size", options.size, "screen size in pixels, WxH (default 720x1280)")
      ->type_name("WxH")
      ->check([](const std::string& text) {
        return ParseSize(text) ? std::string() : "expected WxH with sides 1..8192, got " + text;
      });
  app.add_option("--screenshot-dir", options.screenshot_dir,
                 "write the last frame as a PNG into this folder (needs a run that ends: "
                 "--frames N or --headless)")
      ->type_name("DIR")
      ->check(NotEmpty);
  CLI::Option* demo =
      app.add_option("--demo", options.demo_name, "show a demo: scene (default), gui or carousel")
          ->expected(0, 1)
          ->check(CLI::IsMember({"", "scene", "gui", "carousel"}));
  app.add_option("--lang", options.lang, "language of the texts (en, ru, de, es...)")
      ->type_name("LANG");
  app.add_option("--safe-area", options.safe_area, "simulate a phone's safe area: insets L,T,R,B")
      ->type_name("L,T,R,B");
  app.add_option("--demo-clicks", options.demo_clicks,
                 "with --demo: click the panel's button N times, one click every 4 frames")
      ->type_name("N")
      ->check(WholeNumberUpTo(kMaxDemoClicks))
      ->needs(demo);
  app.add_option("--autoplay", options.autoplay,
                 "let the bot play N levels from the stored level on; exits non-zero unless it "
                 "wins every one within 180 game seconds")
      ->type_name("N")
      ->check(WholeNumberUpTo(kMaxAutoplayLevels));
  app.add_option("--seed", options.seed,
                 "seed of the game's random draws (default: the device's; 1 with --autoplay)")
      ->type_name("S")
      ->each([&options](const std::string&) { options.seed_given = true; });
  app.add_flag("--fast", options.fast,
               "step as fast as possible with a fixed dt and draw only the screenshots "
               "(implies --headless)");
  app.add_option("--record", options.record,
                 "write every pointer event of the run, with its frame and the seed, to FILE")
      ->type_name("FILE")
      ->check(NotEmpty);
  app.add_option("--replay", options.replay,
                 "play FILE (written by --record) back instead of the mouse or the bot")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--assets-dir", options.assets_dir,
                 "folder of the game's assets (default: found next to the executable)")
      ->type_name("DIR")
      ->check(NotEmpty);
}

// What the options cannot mean together; "" when they are fine.
std::string CheckOptions(const Options& options) {
  if (options.demo && (options.autoplay > 0 || !options.replay.empty() || !options.record.empty()))
    return "--demo shows the rendering demo; --autoplay, --record and --replay play the game";
  if (!options.replay.empty() && (options.autoplay > 0 || !options.record.empty()))
    return "--replay plays a recording back; it cannot take --autoplay or --record";
  if (!options.replay.empty() && options.seed_given)
    return "--replay takes the seed from the recording; drop --seed";
  if (!options.screenshot_dir.empty()) {
    if (options.frames == 0)
      return "--screenshot-dir writes the last frame, but --frames 0 runs none";
    if (options.frames < 0 && !options.headless && !options.fast && options.autoplay == 0 &&
        options.replay.empty())
      return "--screenshot-dir writes the last frame, but a window runs until it is closed; give "
             "--frames N (or --headless)";
  }
  return {};
}

// Creates the screenshot folder and makes sure a file can be written there, so that a bad
// folder shows before the run rather than after its last frame.
std::string PrepareScreenshotDir(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return "cannot create the screenshot folder " + dir.string() + ": " + error.message();
  std::string probe = (dir / ".playkit-write-test-XXXXXX").string();
  const int fd = mkstemp(probe.data());
  if (fd < 0)
    return "cannot write into the screenshot folder " + dir.string() + ": " + std::strerror(errno);
  close(fd);
  std::filesystem::remove(probe, error);
  return {};
}

// Parses and checks the command line: -1 to run, else the exit code (0 after --help, 2 for
// an unknown, malformed or pointless argument, 1 for a screenshot folder that cannot be
// written).
int Parse(int argc, char** argv, Options& options) {
  CLI::App app{"playkit: a 3D painting game"};
  AddOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", app.help().c_str());
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "playkit: %s\n\n%s", e.what(), app.help().c_str());
    return 2;
  }
  options.demo = app.count("--demo") > 0;
  if (options.fast) options.headless = true;
  if (const std::string problem = CheckOptions(options); !problem.empty()) {
    std::fprintf(stderr, "playkit: %s\n\n%s", problem.c_str(), app.help().c_str());
    return 2;
  }
  if (!options.screenshot_dir.empty()) {
    if (const std::string problem = PrepareScreenshotDir(options.screenshot_dir);
        !problem.empty()) {
      std::fprintf(stderr, "playkit: %s\n", problem.c_str());
      return 1;
    }
  }
  const auto size = ParseSize(options.size);
  options.width = size->first;
  options.height = size->second;
  if (options.demo && options.demo_name.empty()) options.demo_name = "scene";
  if (!options.safe_area.empty() &&
      !demo::SafeAreaFromInsets(options.safe_area, options.width, options.height)) {
    std::fprintf(stderr,
                 "playkit: --safe-area: expected L,T,R,B insets inside the screen, got %s\n",
                 options.safe_area.c_str());
    return 2;
  }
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
  // A replay plays on the screen it was recorded on, with its seed; a broken one stops the run
  // before anything is opened.
  std::unique_ptr<playkit::PointerRecording> replay;
  if (!options.replay.empty()) {
    std::string problem;
    replay = playkit::PointerRecording::Load(options.replay, &problem);
    if (!replay) {
      std::fprintf(stderr, "playkit: --replay: %s\n", problem.c_str());
      return 2;
    }
    options.width = replay->width;
    options.height = replay->height;
  }
  const std::filesystem::path data_dir = options.data_dir.empty()
                                             ? settings::DefaultDataDir()
                                             : std::filesystem::path(options.data_dir);
  // Held until exit: a second instance on the same folder would overwrite this one's
  // settings from its own stale copy.
  const settings::DataDirLock data_dir_lock = settings::DataDirLock::Acquire(data_dir);
  if (data_dir_lock.GetState() == settings::DataDirLock::State::InUse) {
    std::fprintf(stderr, "playkit: %s; close it, or pass --data-dir DIR to use another folder\n",
                 data_dir_lock.Problem().c_str());
    return 1;
  }
  if (!data_dir_lock.Held())
    logging::LogWarning("playkit: " + data_dir_lock.Problem() +
                        "; running without the lock on the data folder");
  auto stored = settings::StoredSettings::OpenInDir(data_dir);
  stored->SetInt("launches", stored->GetInt("launches") + 1);

  const bool seeded =
      options.seed_given || options.autoplay > 0 || replay || !options.record.empty();
  std::uint64_t seed = options.seed_given ? options.seed : 1;
  if (replay) seed = replay->seed;
  if (!options.seed_given && !replay && !options.record.empty() && options.autoplay == 0)
    seed = std::random_device()();
  if (seeded) Quenby::Common::Misc::Random::Seed(seed);

  std::unique_ptr<render::Surface> surface;
  try {
    surface = OpenSurface(options);
  } catch (const render::SurfaceError& e) {
    std::fprintf(stderr, "playkit: %s\n", e.what());
    return 1;
  }
  const bool bot_run = options.autoplay > 0;
  // Headless runs stop by themselves; a window runs until it is closed; the bot stops when it
  // is done and a replay where its recording ends.
  int frames = options.frames >= 0 ? options.frames : (options.headless ? kHeadlessFrames : -1);
  if (bot_run && options.frames < 0) frames = options.autoplay * kBotFramesPerLevel;
  if (replay) frames = replay->frames;

  engine::Engine engine;
  // --fast draws nothing but the pictures asked for.
  std::unique_ptr<render::RenderSystem> renderer;
  if (!options.fast) renderer = std::make_unique<render::RenderSystem>(engine, surface.get());
  if (auto area = demo::SafeAreaFromInsets(options.safe_area, surface->Width(), surface->Height()))
    engine::Screen::SetSafeArea(*area);
  int ran = 0;
  // Both take their input-phase place after the renderer's (which queues the window's
  // events) and before the event system's (which the game's first canvas creates).
  std::unique_ptr<playkit::PointerRecorder> recorder;
  if (!options.record.empty())
    recorder = std::make_unique<playkit::PointerRecorder>(engine, seed, surface->Width(),
                                                          surface->Height(), ran);
  std::unique_ptr<playkit::PointerReplayer> replayer;
  if (replay) replayer = std::make_unique<playkit::PointerReplayer>(engine, *replay, ran);

  std::unique_ptr<playkit::GameApp> game;
  if (!options.demo) {
    game = playkit::GameApp::Start(engine, *stored, {options.assets_dir, data_dir});
    if (!game) return 1;
  }
  demo::DemoScene demo_scene;
  std::unique_ptr<demo::GuiDemo> gui_demo;
  if (options.demo_name == "scene") demo_scene = demo::BuildDemoScene(engine);
  if (options.demo_name == "gui") {
    gui_demo = demo::GuiDemo::Start(engine, {options.lang, options.screenshot_dir});
    if (!gui_demo) return 1;
  }
  std::unique_ptr<demo::CarouselDemo> carousel_demo;
  if (options.demo_name == "carousel" &&
      !(carousel_demo = demo::CarouselDemo::Start(engine, {options.lang, options.screenshot_dir})))
    return 1;
  // A window has a keyboard: F12 or Return saves a screenshot, Space pauses.
  if (!options.headless) {
    auto& keys = engine.CreateObject("Screenshot").AddComponent<Screenshot>();
    keys.folder = (options.screenshot_dir.empty() ? data_dir / "screenshots"
                                                  : std::filesystem::path(options.screenshot_dir))
                      .string();
  }

  // Draws the current frame again (or for the first time, when fast) and writes it.
  const auto capture = [&](const std::filesystem::path& file) {
    if (renderer) {
      renderer->RenderFrame();
    } else {
      render::RenderSystem once(engine, nullptr);
      once.RenderFrame();
    }
    render::Screenshot::CaptureToFile(file);
  };

  std::unique_ptr<playkit::AutoplayBot> bot;
  if (bot_run) {
    playkit::AutoplayBot::Options bot_options;
    bot_options.levels = options.autoplay;
    if (recorder)
      bot_options.flow = std::make_unique<playkit::RecordingLevelFlow>(
          std::make_unique<playkit::ContractLevelFlow>(), *recorder);
    bot = std::make_unique<playkit::AutoplayBot>(std::move(bot_options));
    bot->on_level_end = [](const playkit::AutoplayBot::LevelResult& result) {
      std::printf("%s\n", playkit::AutoplayBot::Describe(result).c_str());
      std::fflush(stdout);
    };
    if (!options.screenshot_dir.empty())
      bot->on_room_end = [&](int level, int room) {
        char name[48];
        std::snprintf(name, sizeof name, "level_%02d_room_%d.png", level, room + 1);
        try {
          capture(std::filesystem::path(options.screenshot_dir) / name);
        } catch (const render::AssetError& e) {
          std::fprintf(stderr, "playkit: %s\n", e.what());
        }
      };
  }

  int ticks = 0;
  auto ticker = rx::Interval(1.0).Subscribe([&] { ++ticks; });
  constexpr double kDt = 1.0 / 60.0;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::filesystem::path screenshot;
  // The bot's and the replay's last picture is taken after the loop, the same way in both.
  const bool capture_after_loop = bot_run || replay;
  for (; (frames < 0 || ran < frames) && !engine::Application::QuitRequested(); ++ran) {
    double dt = kDt;
    if (!options.headless && !bot_run && !replay) {
      // A window follows the wall clock; headless, bot and replayed runs step exactly.
      const auto now = Clock::now();
      dt = ran == 0 ? kDt : std::chrono::duration<double>(now - last).count();
      last = now;
    }
    if (bot) {
      bot->BeforeStep();
      if (bot->Done()) break;
    }
    if (replayer) replayer->BeforeStep();
    // Demo clicks go in from the fifth frame on, one every 4 frames.
    if (options.demo_name == "scene" && ran >= 4 && (ran - 4) % 4 == 0 &&
        (ran - 4) / 4 < options.demo_clicks)
      ui::PointerInput::InjectClick(demo::ButtonScreenPoint(demo_scene));
    engine.Step(dt);
    if (bot) bot->AfterStep();
    if (gui_demo) gui_demo->AfterFrame(ran);
    if (carousel_demo) carousel_demo->AfterFrame(ran);
    const bool last_frame = frames >= 0 && ran + 1 == frames;
    if (last_frame && !capture_after_loop && !options.screenshot_dir.empty()) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%05d.png", ran + 1);
      screenshot = std::filesystem::path(options.screenshot_dir) / name;
      try {
        if (renderer)
          render::Screenshot::CaptureToFile(screenshot);
        else
          capture(screenshot);
      } catch (const render::AssetError& e) {
        std::fprintf(stderr, "playkit: %s\n", e.what());
        return 1;
      }
    }
    surface->Present();
    // A window keeps to the application's target frame rate when one is set.
    if (!options.headless && !bot_run && engine::Application::TargetFrameRate() > 0) {
      const auto budget = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / engine::Application::TargetFrameRate()));
      std::this_thread::sleep_until(last + budget);
    }
  }
  if (capture_after_loop && !options.screenshot_dir.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", ran);
    screenshot = std::filesystem::path(options.screenshot_dir) / name;
    try {
      capture(screenshot);
    } catch (const render::AssetError& e) {
      std::fprintf(stderr, "playkit: %s\n", e.what());
      return 1;
    }
  }
  if (recorder) {
    recorder->Recording().frames = ran;
    std::string problem;
    if (!recorder->Recording().Save(options.record, &problem)) {
      std::fprintf(stderr, "playkit: --record: %s\n", problem.c_str());
      return 1;
    }
  }
  ticker.Dispose();

  std::printf("playkit (%s): ran %d frames, %.2f s of game time, %d one-second ticks\n",
              options.headless ? "headless" : "window", ran, engine.Time(), ticks);
  std::printf("  stored settings: %s (%s), launches: %d\n", stored->File().c_str(),
              stored->IsPersistent() ? "on disk" : "in memory", stored->GetInt("launches"));
  std::printf("  screen: %d x %d (%s, %s)\n", surface->Width(), surface->Height(),
              surface->VideoDriver().c_str(), surface->GlRenderer().c_str());
  if (renderer) {
    const render::FrameStats& stats = renderer->LastFrameStats();
    std::printf("  last frame: %d camera passes, %d draw calls, %d triangles\n", stats.cameras,
                stats.draw_calls, stats.triangles);
  }
  if (!screenshot.empty()) std::printf("  screenshot: %s\n", screenshot.c_str());
  std::printf("  platform modules in this run: %s\n", playkit::kLinkedPlatformModules);
  if (bot) {
    const auto& results = bot->Results();
    const bool all_won = bot->Done() && !bot->Failed();
    std::printf("  autoplay: %zu of %d levels won%s\n",
                static_cast<std::size_t>(std::count_if(results.begin(), results.end(),
                                                       [](const auto& r) { return r.won; })),
                options.autoplay, all_won ? "" : " (FAILED)");
    if (!all_won) return 1;
  }
  return 0;
}
