// apps/playkit/game_app.h: the game's start-up inside the executable. Given the engine (with
// its renderer) and the stored settings that main() has opened, it finds the assets folder,
// registers the game's types, sets up what the production scene needs (the settings for
// player data, the haptic back end, the analytics file, the audio device, the physics world,
// the scene manager with the build list) and loads the production scene; main() then runs
// the frame loop. A broken asset stops start-up: the error (file and JSON pointer) is
// printed to stderr and Start returns null, and main() exits non-zero.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "assets/scene_manager.h"
#include "audio/audio_device.h"
#include "engine/engine.h"
#include "physics/world.h"
#include "rx/disposable.h"
#include "settings/stored_settings.h"

namespace playkit {

struct GameStartOptions {
  std::filesystem::path assets_dir;  // empty: found next to the executable or in the sources
  std::filesystem::path data_dir;    // the data folder (the analytics file goes there)
};

class GameApp {
 public:
  // Build indices: 0 is kept for the loading scene; the production scene is loaded directly.
  static constexpr int kLoadingSceneIndex = 0;
  static constexpr int kProductionSceneIndex = 1;

  // Starts the game on `engine`; null (with the reason on stderr) when it cannot start.
  static std::unique_ptr<GameApp> Start(engine::Engine& engine, settings::StoredSettings& store,
                                        const GameStartOptions& options);
  ~GameApp();  // unloads the production scene before its audio and physics go
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // The assets folder: the override when given, else the first "assets" folder holding the
  // production scene next to the executable or up to three folders above it, else the one
  // of the source tree; nothing when none exists.
  static std::optional<std::filesystem::path> FindAssetsDir(const std::filesystem::path& override);

 private:
  GameApp(engine::Engine& engine, settings::StoredSettings& store);
  bool LoadProductionScene(const GameStartOptions& options);

  engine::Engine& engine_;
  std::unique_ptr<audio::AudioDevice> audio_;
  std::unique_ptr<physics::World> physics_;
  std::unique_ptr<assets::SceneManager> scenes_;
  rx::Disposable gui_placeholder_;      // until the GUI framework registers the real contract
  rx::Disposable quality_placeholder_;  // until the quality manager registers the real one
  engine::Scene* production_ = nullptr;
};

}  // namespace playkit
