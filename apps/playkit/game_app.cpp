#include "game_app.h"

#include <cstdio>
#include <system_error>

#include "assets/database.h"
#include "assets/load_error.h"
#include "assets/registry.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "game/initialization/register_game_types.h"
#include "game/managers/c_config.h"
#include "game/managers/prefs_store.h"
#include "graphics/c_qm.h"
#include "gui/c_gui.h"
#include "haptics/haptics.h"
#include "logging/log.h"
#include "services/analytics.h"
#include "services/json_lines_analytics_sink.h"

namespace playkit {

namespace {

constexpr const char* kProductionScene = "scenes/production.json";
constexpr const char* kAnalyticsFile = "analytics.jsonl";

bool HoldsProductionScene(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / kProductionScene, error);
}

// Start-up errors go to stderr as well as to the log stream, so the player sees them.
void StartupError(const std::string& message) {
  logging::LogError("playkit: " + message);
  if (!logging::LoggerEnabled()) std::fprintf(stderr, "playkit: %s\n", message.c_str());
}

}  // namespace

std::optional<std::filesystem::path> GameApp::FindAssetsDir(const std::filesystem::path& override) {
  if (!override.empty()) {
    if (HoldsProductionScene(override)) return override;
    return std::nullopt;
  }
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path folder = executable.parent_path();
    for (int up = 0; up <= 3 && !folder.empty(); ++up, folder = folder.parent_path()) {
      if (HoldsProductionScene(folder / "assets")) return folder / "assets";
      if (folder == folder.root_path()) break;
    }
  }
  const std::filesystem::path sources = PLAYKIT_SOURCE_ASSETS_DIR;
  if (HoldsProductionScene(sources)) return sources;
  return std::nullopt;
}

GameApp::GameApp(engine::Engine& engine, settings::StoredSettings& store) : engine_(engine) {
  Tidewell::Playkit::Managers::PrefsStore::Set(&store);
}

std::unique_ptr<GameApp> GameApp::Start(engine::Engine& engine, settings::StoredSettings& store,
                                        const GameStartOptions& options) {
  std::unique_ptr<GameApp> game(new GameApp(engine, store));
  if (!game->LoadProductionScene(options)) return nullptr;
  // From here on the game's own log facade owns the engine's log output.
  Tidewell::Utils::TidewellLog::Init();
  return game;
}

bool GameApp::LoadProductionScene(const GameStartOptions& options) {
  const auto assets_dir = FindAssetsDir(options.assets_dir);
  if (!assets_dir) {
    StartupError(options.assets_dir.empty()
                     ? std::string("no assets folder with ") + kProductionScene +
                           " next to the executable or in the sources (use --assets-dir)"
                     : options.assets_dir.string() + " holds no " + kProductionScene);
    return false;
  }
  Tidewell::Playkit::RegisterGameTypes(assets::Registry::Main());
  assets::Database::Main().SetRoot(*assets_dir);

  haptics::Haptics::OpenDevice();
  services::Analytics::SetSink(
      std::make_shared<services::JsonLinesAnalyticsSink>(options.data_dir / kAnalyticsFile));
  audio_ = std::make_unique<audio::AudioDevice>();
  physics_ = std::make_unique<physics::World>(engine_);
  scenes_ = std::make_unique<assets::SceneManager>(engine_);
  scenes_->SetBuildList({"scenes/loading.json", kProductionScene});
  try {
    production_ = &scenes_->LoadScene(kProductionSceneIndex);
  } catch (const assets::LoadError& e) {
    StartupError(std::string("cannot start: ") + e.what());
    return false;
  }
  // The skin collection and the game flow await the GUI's contract, and the game flow the
  // quality manager's; while the scene holds no such manager, a contract without one stands in
  // for it (nothing is shown then, and no quality tier is set). The managers that wait go on
  // now, in this frame.
  auto& modules = Quenby::Common::Modules::All();
  if (!modules.Resolve<Tidewell::Gui::CGUI>())
    gui_placeholder_ = modules.Register(std::make_shared<Tidewell::Gui::CGUI>());
  if (!modules.Resolve<Tidewell::GameGraphics::CQM>())
    quality_placeholder_ = modules.Register(std::make_shared<Tidewell::GameGraphics::CQM>());
  // The configuration manager publishes at once; when it cannot, it has said why.
  if (!Tidewell::Playkit::App::Common().Resolve<Tidewell::Playkit::Managers::CConfig>()) {
    StartupError("cannot start: the production scene published no configuration");
    return false;
  }
  return true;
}

GameApp::~GameApp() {
  if (production_) engine_.UnloadScene(*production_);
  scenes_.reset();
  physics_.reset();
  audio_.reset();
  gui_placeholder_.Dispose();
  quality_placeholder_.Dispose();
  services::Analytics::SetSink(nullptr);
  Tidewell::Playkit::Managers::PrefsStore::Set(nullptr);
}

}  // namespace playkit
