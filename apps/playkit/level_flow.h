// apps/playkit/level_flow.h: how the autoplay bot gets a loaded level started and moves on
// after a win. Until the game has its screens, ContractLevelFlow drives the game flow's
// contract directly (CGame::StartGameplay, CGame::LoadNextLevel); a flow that presses the
// lobby's play button and the win screen's continue button through injected pointer input
// implements the same interface and is handed to the bot instead (AutoplayBot::Options).
#pragma once

namespace playkit {

class LevelFlow {
 public:
  virtual ~LevelFlow() = default;
  // Called once per frame before the bot decides; a flow that presses buttons injects here.
  virtual void Update() {}
  // Whether the loaded level can be started now (for buttons: the lobby's play button shows).
  virtual bool CanStart() = 0;
  virtual void Start() = 0;  // start the loaded level
  // Whether the won level can be left now (for buttons: the continue button shows).
  virtual bool CanContinue() = 0;
  virtual void Continue() = 0;  // collect the reward and load the next level
};

// Starts and continues through CGame, as the lobby and the win screen would.
class ContractLevelFlow : public LevelFlow {
 public:
  bool CanStart() override;
  void Start() override;
  bool CanContinue() override { return true; }
  void Continue() override;
};

}  // namespace playkit
