// game/managers/m_collection.h: the skin collection manager, a behaviour on the production
// scene. It builds the live items from the configured pages and the stored unlock flags,
// sells random skins (weighted, among the page's locked ones, through the shared random
// generator), keeps CCollection::SelectedItem in step with the stored selected skin id and
// publishes everything through CCollection in App::Common(). It registers without keeping
// the handle: the contract stays for the whole run.
#pragma once

#include <memory>
#include <optional>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_game.h"
#include "gui/c_gui.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Managers {

class MCollection : public engine::Behaviour {
 public:
  MCollection() = default;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

  // Shows the collection screen opened at `page`. The screens work fills this in; until then
  // nothing is shown.
  virtual void ShowCollectionScreen(int page);

 private:
  async::Task<> Activate(async::CancellationToken token);
  void InitSkins();
  void BuyRandomSkinItem(int pageNum);
  int GetPrice(int pageNum) const;
  void OpenIfEnoughMoney();
  int UnlockedCount(int pageNum) const;
  bool IsPage(int pageNum) const;

  std::shared_ptr<CCollection> _contract;
  std::shared_ptr<CData> _data;
  std::shared_ptr<CConfig> _config;
  std::shared_ptr<Gui::CGUI> _guiManager;
  std::shared_ptr<CGame> _game;
  rx::DisposableBag _lifetimeDisposables;
};

}  // namespace Tidewell::Playkit::Managers
