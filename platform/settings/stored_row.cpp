/*
 * Translates between typed values and the columns of a settings row: writers tag a value through
 * KindOf, and ReadRowValue lets that tag pick the type, refusing a mismatched column before SQLite
 * could silently convert it.
 */
#include "settings/stored_row.h"

#include <limits>

namespace settings::detail {

Kind KindOf(const StoredValue& value) {
  if (std::holds_alternative<int>(value)) return Kind::Int;
  if (std::holds_alternative<float>(value)) return Kind::Float;
  return Kind::Text;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // The text is fetched first, so the byte count is that of its UTF-8 form; embedded zero bytes
  // survive.
  return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_STATIC);
}

bool ReadRowValue(sqlite3_stmt* row, StoredValue& value) {
  const int type = sqlite3_column_type(row, 2);
  switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
    case Kind::Int: {
      if (type != SQLITE_INTEGER) return false;
      const sqlite3_int64 number = sqlite3_column_int64(row, 2);
      // Checked before narrowing: 2147483648 is refused, not wrapped to a negative int.
      if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
      value = static_cast<int>(number);
      return true;
    }
    case Kind::Float:
      // SQLite stores a NaN as NULL.
      if (type == SQLITE_NULL) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
      }
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
      value = static_cast<float>(sqlite3_column_double(row, 2));
      return true;
    case Kind::Text:
      if (type != SQLITE_TEXT) return false;
      // Copied, since the view dies when the statement moves on.
      value = std::string(ColumnText(row, 2));
      return true;
  }
  // Reached when the kind is outside 0 to 2, such as 7.
  return false;
}

}  // namespace settings::detail
