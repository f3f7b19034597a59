/*
 * Runs the cycle of levels: it picks and loads a level, starts play, reacts to its end and pays
 * out before the next one. Loads started before the loading queue finishes skip the fades and the
 * lobby; the queue's end event then shows the lobby itself, and later loads do both. One flag lets
 * a single load run at a time. The stored level number counts the player's progress, while
 * `_lvlNum` is the index of the configured level in use, and the two can differ.
 */
#include "game/managers/m_game.h"

#include <cstdio>

#include "assets/instantiate.h"
#include "async/first_value.h"
#include "async/waits.h"
#include "common/list_extension.h"
#include "common/random.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frame/app.h"
#include "frame/broadcaster.h"
#include "frame/broadcaster_event_codes.h"
#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "game/infos/level_info.h"
#include "game/infos/level_rules.h"
#include "game/managers/game_screens.h"
#include "logging/log.h"
#include "modules/analytics/analytics_helper.h"

namespace Tidewell::Playkit::Managers {

using Utils::TidewellLog;
namespace Modules = Quenby::Common::Modules;

namespace {
constexpr float kFadeSeconds = 1.0f;
}

// Maps progress to a configured level. With 10 levels and `cyclingLevel` 3, stored 4 gives 4,
// stored -2 gives 0, and stored 12 is drawn by Range(3, 10), so the early levels are left out once
// all have been played.
int MGame::LevelIndexFor(int storedLevelNumber, int levelCount, int cyclingLevel) {
  const int index = std::max(storedLevelNumber, 0);
  if (index < levelCount) return index;
  return Quenby::Common::Misc::Random::Range(cyclingLevel, levelCount);
}

void MGame::OnActivate() {
  async::Forget(Activate(async::CancelWith(_lifetimeDisposables)));
}

void MGame::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

// Each wait supplies something the steps after it use. CGame is registered last, after the orders
// are bound, so an order from a manager that has just resolved it finds its handler.
async::Task<> MGame::Activate(async::CancellationToken token) {
  _contract = Quenby::Common::Extensions::Get<CGame>(this);
  _config = co_await async::First(App::Common().ResolveAsync<CConfig>(), token);
  _data = co_await async::First(App::Common().ResolveAsync<CData>(), token);
  _guiManager = co_await async::First(Modules::All().ResolveAsync<Gui::CGUI>(), token);
  _rateUs = co_await async::First(App::Common().ResolveAsync<CRateUs>(), token);
  _cQM = co_await async::First(Modules::All().ResolveAsync<GameGraphics::CQM>(), token);
  if (auto* quality = _cQM->QualityManager.Value()) quality->InitManager();
  _spawnPool = pool::ObjectPool::Find("SpawnPool");

  auto& bag = _lifetimeDisposables;
  bag.Add(_contract->LoadNextLevel.Subscribe([this] { LoadNextLevel(); }));
  bag.Add(_contract->RestartLevel.Subscribe([this](bool changeLvlNum) {
    async::Forget(LoadLevel(changeLvlNum, async::CancelWith(_lifetimeDisposables)));
  }));
  bag.Add(_contract->OnLevelCompleted.Subscribe([this](bool result) { OnLevelCompleted(result); }));
  bag.Add(_contract->StartGameplay.Subscribe([this] { StartGameplay(); }));

  // The first level loads while the loading screen still covers the game: no fade, no lobby.
  async::Forget(LoadLevel(true, token));
  _collection = co_await async::First(App::Common().ResolveAsync<CCollection>(), token);
  bag.Add(App::Common().Register(_contract));
  // OnDeactivate does not remove this listener, so the flag keeps a second activation from adding
  // it again.
  if (!_listening) {
    _listening = true;
    Utils::Broadcaster::Instance().AddListener(
        BroadcasterEventCodes::LoadingQueueFinished,
        Utils::EventListener::Bind<&MGame::OnLoadingQueueFinished>(*this));
  }
}

void MGame::OnLoadingQueueFinished(Utils::EventParams) {
  _loadingQueueFinished = true;
  ShowScreen(*_guiManager, GameScreens::Lobby(), Gui::DisplayMode::Screen);
  _guiManager->DoFadeOut.Execute({kFadeSeconds, nullptr});
}

// With `ChangeLvlNum` true the index is derived again from the stored progress; with false the
// level in `_lvlNum` is loaded once more, so a restart stays on the same level even when that one
// was drawn at random.
async::Task<> MGame::LoadLevel(bool ChangeLvlNum, async::CancellationToken token) {
  if (_loading) {
    // The result screens bind one click; a second load order would destroy a level mid-load.
    TidewellLog::LogWarning("[MGame] a level is loading already; the order is ignored");
    co_return;
  }
  _loading = true;
  // The destructor clears the flag however the coroutine ends, an exception during the wait
  // included. A flag left set would make every later load be refused.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{_loading};

  if (_loadingQueueFinished) {
    _guiManager->DoFadeIn.Execute({kFadeSeconds, nullptr});
    // Waits as long as the fade lasts, so the old level is replaced while the screen is covered.
    co_await async::Delay(kFadeSeconds, token);
  }
  // The engine frees what a destroyed level held at the end of the frame; there is no
  // collector to run.
  if (auto* level = _contract->CurrentLevel.Value().Get()) {
    // Cleared before the destruction, so nobody reads a level from the contract that is about to
    // go.
    _contract->CurrentLevel.SetValue(nullptr);
    engine::Engine::Current().Destroy(level->Owner());
  }
  if (ChangeLvlNum) UpdateLvlNum();
  const int playable = PlayableIndexFrom(_lvlNum);
  // Moves to the level that will really be loaded, since LvlNum and the reward in LoadNextLevel go
  // by this index. The stored progress is left alone.
  if (playable >= 0) _lvlNum = playable;
  _contract->LvlNum.SetValue(_lvlNum);
  _contract->CurrentReward.SetValue(0);

  // The scheme is chosen before the level is created, so the new level starts with the colours of
  // this load.
  const auto& color = _config->Color();
  // There is no editor here, so the test scheme of the configuration never applies.
  _contract->CurrentColorScheme.SetValue(
      Quenby::Common::Extensions::IListExtension::RandomElement(color.colorSchemes));

  if (playable >= 0) {
    const auto& source = _config->Core().levels[static_cast<std::size_t>(_lvlNum)];
    engine::SceneObject& instance = assets::Instantiate(*source, &Owner());
    _contract->CurrentLevel.SetValue(instance.GetComponent<Infos::LevelInfo>());
  }

  if (_loadingQueueFinished) {
    _guiManager->DoFadeOut.Execute({kFadeSeconds, nullptr});
    ShowLobby();
  }
}

// The rate-us check runs only if the lobby is really shown; otherwise it stays pending for the
// next time. LoadNextLevel requests it, so a restart alone does not.
void MGame::ShowLobby() {
  ShowScreen(*_guiManager, GameScreens::Lobby(), Gui::DisplayMode::Screen,
             [this](Gui::GuiControllerBase&) {
               if (!_needCheckRateUs) return;
               _rateUs->RateUsCheck.Execute();
               _needCheckRateUs = false;
             });
}

// The verdict is kept per template, so the rules are checked and their violations logged once,
// however often the level comes up. The `true` inserted here is provisional and is overwritten
// below.
bool MGame::IsPlayable(const std::shared_ptr<const assets::Template>& level) {
  if (!level) return false;
  auto [it, added] = _checkedLevels.try_emplace(level.get(), true);
  if (!added) return it->second;
  const auto problems = Infos::LevelRules::Violations(*level);
  for (const auto& problem : problems) {
    // Bad authored data: said where a player or a developer sees it, whatever the log gate.
    logging::LogError("[MGame] " + problem + "; the level is not played");
    if (!logging::LoggerEnabled())
      std::fprintf(stderr, "playkit: %s; the level is not played\n", problem.c_str());
  }
  it->second = problems.empty();
  return it->second;
}

// Searches forward from `index` and wraps round: from 4 of 5 levels it tries 4, 0, 1, 2, 3.
// `index` must not be negative. With no levels the loop does not run, so there is no division by
// zero, and the result is -1.
int MGame::PlayableIndexFrom(int index) {
  const auto& levels = _config->Core().levels;
  const int count = static_cast<int>(levels.size());
  for (int step = 0; step < count; ++step) {
    const int candidate = (index + step) % count;
    if (IsPlayable(levels[static_cast<std::size_t>(candidate)])) return candidate;
  }
  logging::LogError("[MGame] no configured level keeps the level rules: nothing to play");
  return -1;
}

void MGame::UpdateLvlNum() {
  const auto& core = _config->Core();
  _lvlNum = LevelIndexFor(_data->CurrentLevelNumber.Value(), static_cast<int>(core.levels.size()),
                          core.cyclingLevel);
}

void MGame::StartGameplay() {
  if (auto* systems = App::Systems.Get()) systems->SetActive(true);
  ShowScreen(*_guiManager, GameScreens::Game(), Gui::DisplayMode::Screen);
  AnalyticsHelper::Track::LevelStart(_data->CurrentLevelNumber.Value());
}

// Checks the flag itself although LoadLevel does too: by the time LoadLevel refused, the reward
// would be paid and the progress counted, so a double click would pay twice.
void MGame::LoadNextLevel() {
  if (_loading) {
    TidewellLog::LogWarning("[MGame] a level is loading already; the order is ignored");
    return;
  }
  // Paid before the load, while `_lvlNum` still names the finished level.
  _data->Money.SetValue(_data->Money.Value() + _config->Core().RewardOf(_lvlNum));
  // Must precede LoadLevel(true), which derives the next index from this number.
  _data->CurrentLevelNumber.SetValue(_data->CurrentLevelNumber.Value() + 1);
  _needCheckRateUs = true;
  AnalyticsHelper::Track::PlayerLevel(_data->CurrentLevelNumber.Value());
  async::Forget(LoadLevel(true, async::CancelWith(_lifetimeDisposables)));
}

// Ends play but keeps the level; the next LoadLevel destroys it. The pool is emptied first, then
// the systems are switched off and the result screen is shown.
void MGame::OnLevelCompleted(bool result) {
  if (auto* spawnPool = _spawnPool.Get()) {
    // Pooled objects may sit inside the level (the player under its first room): out of it
    // they survive the level's destruction.
    for (const auto& templatePool : spawnPool->TemplatePools()) {
      for (const auto& o : templatePool->Spawned())
        if (o) o->SetParent(&spawnPool->Owner());
      // Objects already returned to the pool are moved as well, as they may still hang under a
      // part of the level.
      for (const auto& o : templatePool->Despawned())
        if (o) o->SetParent(&spawnPool->Owner());
    }
    spawnPool->DespawnAll();
  }
  if (auto* systems = App::Systems.Get()) systems->SetActive(false);
  if (result) {
    ShowScreen(*_guiManager, GameScreens::Win(), Gui::DisplayMode::Screen);
  } else {
    ShowScreen(*_guiManager, GameScreens::Fail(), Gui::DisplayMode::Screen);
    AnalyticsHelper::Track::LevelFail(_data->CurrentLevelNumber.Value());
  }
}

}  // namespace Tidewell::Playkit::Managers
