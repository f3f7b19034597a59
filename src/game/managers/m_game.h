// game/managers/m_game.h: the game flow, a behaviour on the production scene. It picks which
// level to play (the stored level number while it is within CoreConfig::levels, then a random
// index from cyclingLevel on, drawn at each load), loads the level's template under itself
// with a random colour scheme, starts gameplay by switching the gameplay-systems root
// (App::Systems) on, ends the level by emptying "SpawnPool" and switching the systems off, and
// on LoadNextLevel pays the level's reward, counts the level and loads the next one. It shows
// the lobby (with the rate-us check after a won level), game, win and fail screens, fades
// between levels once start-up has finished (event -1 of the broadcaster) and sends the level
// analytics. Everything goes through CGame in App::Common().
//
// Before a level template is used it is checked against the level rules
// (game/infos/level_rules.h); a template that breaks one is not played: the errors name the
// level and the rule (the log and stderr), and the next valid level index is loaded instead.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/template.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "frame/event_params.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_game.h"
#include "game/managers/c_rate_us.h"
#include "graphics/c_qm.h"
#include "gui/c_gui.h"
#include "pool/object_pool.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Managers {

class MGame : public engine::Behaviour {
 public:
  // The template index for a stored level number (negative counts as 0): the number itself
  // within the levels, else a uniform draw in [cyclingLevel, levelCount).
  static int LevelIndexFor(int storedLevelNumber, int levelCount, int cyclingLevel);

  int lvlNum() const { return _lvlNum; }  // the index of the level being played
  bool IsLoading() const { return _loading; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  async::Task<> Activate(async::CancellationToken token);
  void StartGameplay();
  async::Task<> LoadLevel(bool ChangeLvlNum, async::CancellationToken token);
  void LoadNextLevel();
  void UpdateLvlNum();
  void OnLevelCompleted(bool result);
  void OnLoadingQueueFinished(Utils::EventParams obj);
  void ShowLobby();
  // The level index to load: lvlNum, or the next one that keeps the level rules; -1 if none.
  int PlayableIndexFrom(int index);
  bool IsPlayable(const std::shared_ptr<const assets::Template>& level);

  std::shared_ptr<CGame> _contract;
  std::shared_ptr<CConfig> _config;
  std::shared_ptr<CData> _data;
  std::shared_ptr<CCollection> _collection;
  std::shared_ptr<Gui::CGUI> _guiManager;
  std::shared_ptr<GameGraphics::CQM> _cQM;
  std::shared_ptr<CRateUs> _rateUs;
  engine::Ref<pool::ObjectPool> _spawnPool;
  rx::DisposableBag _lifetimeDisposables;
  int _lvlNum = 0;
  bool _loadingQueueFinished = false;
  bool _needCheckRateUs = false;
  bool _loading = false;
  bool _listening = false;  // the start-up listener is added once (never removed)
  std::map<const assets::Template*, bool> _checkedLevels;  // level rules, once per template
};

}  // namespace Tidewell::Playkit::Managers
