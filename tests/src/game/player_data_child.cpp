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
#include "game/managers/prefs_store.h"
#include "player_data_rig.h"
#include "settings/stored_settings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR ACK_FD\n", argv[0]);
    return 2;
  }
  const int ack = std::atoi(argv[2]);
  auto store = settings::StoredSettings::OpenInDir(argv[1]);
  Tidewell::Playkit::Managers::PrefsStore::Set(store.get());
  engine::Engine engine;
  game_test::PlayerDataRig rig(engine);
  auto data = rig.data;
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
