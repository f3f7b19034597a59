// settings/stored_row.h: how one setting is kept as a row (key, kind, value) of the settings
// table, and owning handles of SQLite connections and statements. Internal to the settings
// module: the store reads and writes rows with it, and the salvage of a damaged database
// reads them.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace settings::detail {

using StoredValue = std::variant<int, float, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// How a value's type is recorded next to it, so a type change is an ordinary replacement.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

Kind KindOf(const StoredValue& value);

// A text column as a view of its bytes (valid until the statement moves on).
std::string_view ColumnText(sqlite3_stmt* statement, int column);

// Binds without a copy: callers step and clear the bindings while `text` is alive. A null
// pointer would bind SQL NULL, so an empty view is bound as an empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text);

// The value of a row whose columns 1 and 2 are its kind and value; false for a row that the
// store never writes.
bool ReadRowValue(sqlite3_stmt* row, StoredValue& value);

}  // namespace settings::detail
