/*
 * Holds one process-wide, unowned pointer to the stored settings: Set replaces or clears it, IsSet
 * tests it, and Get throws while it is null.
 */
#include "game/managers/prefs_store.h"

#include "common/errors.h"

namespace Tidewell::Playkit::Managers {

namespace {
settings::StoredSettings* g_store = nullptr;
}

settings::StoredSettings& PrefsStore::Get() {
  if (!g_store) throw Common::InvalidOperationError("PrefsStore: no stored settings have been set");
  return *g_store;
}

bool PrefsStore::IsSet() {
  return g_store != nullptr;
}

void PrefsStore::Set(settings::StoredSettings* store) {
  g_store = store;
}

}  // namespace Tidewell::Playkit::Managers
