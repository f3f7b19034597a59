// settings/salvage.h: reads every row that can still be read from a damaged settings
// database. Internal to the settings module; StoredSettings calls it before it sets a
// damaged file aside, and carries what it found into the new database.
//
// The first pass walks the table through the open connection (which sees the write-ahead
// log) from both ends until it meets damage. If it met some, the second reads every page of
// a private copy of the file, with the log's committed pages applied as SQLite would, each
// on its own as a one-page table of the store's shape, so that rows behind a broken inner
// page, between damaged pages or past a cut-off end are found too. The store deletes
// securely (freed pages are zeroed), so no page outside the table brings back an old value.
#pragma once

#include <sqlite3.h>

#include <filesystem>

#include "settings/stored_row.h"

namespace settings::detail {

struct SalvagedRows {
  StoredValues values;   // the rows that could be read
  int unreadable = 0;    // rows that were reached but hold no value the store could have written
  bool damaged = false;  // some part of the table could not be reached, so more may be lost
};

// `db` is a connection to the damaged `file` (or null when none could be made). Only reads,
// so the damaged file stays as it was. A file whose schema is readable but holds no
// settings table of the store's shape gives nothing.
SalvagedRows SalvageRows(sqlite3* db, const std::filesystem::path& file);

}  // namespace settings::detail
