// The child process of the durability test: it starts player data on the settings of the
// data folder given, then earns a coin and a level at a time through CData, forever, and
// after each pair of writes tells the parent on the file descriptor given ("money level\n").
// The parent kills it at a moment of its choosing and checks what the store kept.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "game/managers/m_collection.h"
#include "game/managers/m_config.h"
#include "game/managers/m_data.h"
#include "game/managers/prefs_store.h"
#include "gui/c_gui.h"
#include "modules/vibrations/vibrations_manager.h"
#include "settings/stored_settings.h"

namespace Managers = Tidewell::Playkit::Managers;
namespace Configs = Tidewell::Playkit::Configs;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR ACK_FD\n", argv[0]);
    return 2;
  }
  const int ack = std::atoi(argv[2]);
  auto store = settings::StoredSettings::OpenInDir(argv[1]);
  Managers::PrefsStore::Set(store.get());
  engine::Engine engine;

  auto page = std::make_shared<Configs::CollectionConfig>();
  page->skinItemConfigs.resize(3);
  page->skinPrices = {100};
  auto upgrades = std::make_shared<Configs::UpgradesConfig>();
  upgrades->upgrades.push_back({0.25f, -0.01f, {100}});
  engine.CreateObject("MConfig").AddComponent<Managers::MConfig>(
      std::make_shared<Configs::CoreConfig>(), std::make_shared<Configs::ColorConfig>(),
      Managers::CConfig::PageList{page}, upgrades,
      std::make_shared<Tidewell::GameGraphics::QualityConfig>());
  engine.CreateObject("Vibrations")
      .AddComponent<Quenby::Common::Modules::Vibrations::VibrationsManager>(nullptr);
  auto gui = Quenby::Common::Modules::All().Register(std::make_shared<Tidewell::Gui::CGUI>());
  engine.CreateObject("MData").AddComponent<Managers::MData>();
  engine.CreateObject("MCollection").AddComponent<Managers::MCollection>();
  auto data = Tidewell::Playkit::App::Common().Resolve<Managers::CData>();
  if (!data) return 3;

  for (;;) {
    const int money = data->Money.Value() + 1;
    const int level = data->CurrentLevelNumber.Value() + 1;
    data->Money.SetValue(money);
    data->CurrentLevelNumber.SetValue(level);
    const std::string line = std::to_string(money) + " " + std::to_string(level) + "\n";
    if (write(ack, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
  }
}
