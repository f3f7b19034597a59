// game/managers/prefs_store.h: the device's stored settings as the game's managers reach
// them. The executable opens the store in the data folder and sets it here before the
// production scene starts; player data reads and writes through it. Main thread only.
#pragma once

#include "settings/stored_settings.h"

namespace Tidewell::Playkit::Managers {

class PrefsStore {
 public:
  PrefsStore() = delete;

  // The store; an InvalidOperationError when none has been set.
  static settings::StoredSettings& Get();
  static bool IsSet();
  // Sets the store (not owned; it must outlive its use), or forgets it with null.
  static void Set(settings::StoredSettings* store);
};

}  // namespace Tidewell::Playkit::Managers
