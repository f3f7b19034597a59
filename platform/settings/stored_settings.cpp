#include "settings/stored_settings.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "logging/log.h"
#include "settings/data_dir.h"

namespace settings {

namespace fs = std::filesystem;

namespace {

// How a value's type is recorded next to it, so a type change is an ordinary replacement.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A failure while opening. `unreadable` marks a file that is not a usable settings database
// (to be moved aside), as opposed to one that cannot be reached right now.
struct OpenError : std::runtime_error {
  OpenError(std::string message, bool unreadable)
      : std::runtime_error(std::move(message)), unreadable(unreadable) {}
  bool unreadable;
};

bool IsUnreadableCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

[[noreturn]] void Fail(sqlite3* db, int code, std::string_view during, bool unreadable) {
  std::string message(during);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw OpenError(std::move(message), unreadable || IsUnreadableCode(code));
}

// `schema`: a failure means the file holds some other database than ours.
StatementPtr Prepare(sqlite3* db, std::string_view sql, bool schema = false) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  StatementPtr statement(raw);
  if (rc != SQLITE_OK) Fail(db, rc, sql, schema && (rc & 0xff) == SQLITE_ERROR);
  return statement;
}

// Runs a statement to its end; returns the first column of its first row as text.
std::string Run(sqlite3* db, std::string_view sql) {
  StatementPtr statement = Prepare(db, sql);
  std::string first;
  bool has_first = false;
  for (;;) {
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return first;
    if (rc != SQLITE_ROW) Fail(db, rc, sql, false);
    if (!has_first && sqlite3_column_type(statement.get(), 0) != SQLITE_NULL) {
      first = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
      has_first = true;
    }
  }
}

// Binds without a copy: callers step and clear the bindings while `text` is alive. A null
// pointer would bind SQL NULL, so an empty view is bound as an empty text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// "YYYYMMDDTHHMMSSZ" of the current UTC time.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// The companion files SQLite may keep next to a database.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

// Renames `file` and its companion files to a free "<file>.corrupt-<stamp>[-n]" name.
fs::path MoveAside(const fs::path& file, std::error_code& error) {
  const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
  fs::path target = base;
  std::error_code ignored;
  for (int n = 1; fs::exists(target, ignored) || fs::exists(WithSuffix(target, "-wal"), ignored);
       ++n)
    target = WithSuffix(base, "-" + std::to_string(n));
  error.clear();
  if (fs::exists(file, ignored)) {
    fs::rename(file, target, error);
    if (error) return target;
  }
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(companion, ignored)) continue;
    // A stale log must not be replayed into the fresh database, so failing here fails it all.
    fs::rename(companion, WithSuffix(target, suffix), error);
    if (error) return target;
  }
  return target;
}

}  // namespace

namespace detail {

struct SettingsDatabase {
  DatabasePtr db;  // declared first: closed after the statements are finalized
  StatementPtr upsert;
  StatementPtr erase;
  StatementPtr erase_all;
  StatementPtr select_all;  // only while loading
};

}  // namespace detail

namespace {

constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view kUpsert =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr std::string_view kErase = "DELETE FROM settings WHERE key = ?1";
constexpr std::string_view kEraseAll = "DELETE FROM settings";
constexpr std::string_view kSelectAll = "SELECT key, kind, value FROM settings";
constexpr std::string_view kFindTable =
    "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'settings'";

// The same types as StoredSettings' private aliases, spelled out for the helpers here.
using StoredValue = std::variant<int, float, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

Kind KindOf(const StoredValue& value) {
  if (std::holds_alternative<int>(value)) return Kind::Int;
  if (std::holds_alternative<float>(value)) return Kind::Float;
  return Kind::Text;
}

// The value of one stored row; false for a row that this store never writes.
bool ReadRow(sqlite3_stmt* row, StoredValue& value) {
  const int type = sqlite3_column_type(row, 2);
  switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
    case Kind::Int: {
      if (type != SQLITE_INTEGER) return false;
      const sqlite3_int64 number = sqlite3_column_int64(row, 2);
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
      value = std::string(ColumnText(row, 2));
      return true;
  }
  return false;
}

// Opens and checks the database at `path` into `database` and loads its values into
// `values`. On failure `database` keeps whatever connection was made, so the caller decides
// when it is closed.
void OpenDatabase(const char* path, detail::SettingsDatabase& database, StoredValues& values,
                  std::string_view file_name) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  database.db.reset(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) Fail(db, rc, "open", false);
  sqlite3_extended_result_codes(db, 1);
  // Another instance of the game may hold the write lock for a moment.
  sqlite3_busy_timeout(db, 2000);

  // Opening is lazy: a broken header shows up at the first statement, broken pages at the
  // first read of them, so check every page before trusting the file. Nothing is written
  // before the file is known to be ours, so a rejected file is moved aside unchanged.
  const std::string check = Run(db, "PRAGMA quick_check");
  if (check != "ok") throw OpenError("quick_check: " + check, true);
  const bool existing = !Run(db, kFindTable).empty();
  if (existing) database.select_all = Prepare(db, kSelectAll, true);
  Run(db, "PRAGMA journal_mode=WAL");
  Run(db, "PRAGMA synchronous=FULL");
  if (!existing) {
    Run(db, kCreateTable);
    database.select_all = Prepare(db, kSelectAll, true);
  }
  database.upsert = Prepare(db, kUpsert, true);
  database.erase = Prepare(db, kErase, true);
  database.erase_all = Prepare(db, kEraseAll, true);

  sqlite3_stmt* select = database.select_all.get();
  for (;;) {
    const int step = sqlite3_step(select);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) Fail(db, step, kSelectAll, false);
    const std::string_view key = ColumnText(select, 0);
    StoredValue value;
    if (ReadRow(select, value)) {
      values.insert_or_assign(std::string(key), std::move(value));
    } else {
      logging::LogWarning("settings: ignoring the unreadable stored value of " + Quoted(key) +
                          " in " + std::string(file_name));
    }
  }
  database.select_all.reset();
}

}  // namespace

std::unique_ptr<StoredSettings> StoredSettings::Open(const fs::path& file) {
  std::unique_ptr<StoredSettings> store(new StoredSettings());
  store->file_ = file;
  store->OpenFile();
  return store;
}

std::unique_ptr<StoredSettings> StoredSettings::OpenInDir(const fs::path& data_dir) {
  std::unique_ptr<StoredSettings> store(new StoredSettings());
  store->file_ = SettingsFile(data_dir);
  std::error_code error;
  fs::create_directories(data_dir, error);
  if (error) {
    store->FallBackToMemory("cannot create the data folder " + data_dir.string() + ": " +
                            error.message());
  } else {
    store->OpenFile();
  }
  return store;
}

StoredSettings::~StoredSettings() = default;

void StoredSettings::OpenFile() {
  const std::string name = file_.string();
  auto database = std::make_unique<detail::SettingsDatabase>();
  try {
    OpenDatabase(file_.c_str(), *database, values_, name);
    database_ = std::move(database);
    persistent_ = true;
    return;
  } catch (const OpenError& error) {
    values_.clear();
    if (!error.unreadable) {
      database.reset();
      FallBackToMemory("cannot open " + name + ": " + error.what());
      return;
    }
    // Moved while still open: closing would delete a log SQLite found unusable, and the log
    // belongs with the copy. Nothing may be folded into the copy on close either.
    if (database->db)
      sqlite3_db_config(database->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::error_code move_error;
    const fs::path aside = MoveAside(file_, move_error);
    database.reset();
    if (move_error) {
      FallBackToMemory("cannot read " + name + " (" + error.what() + ") nor move it to " +
                       aside.string() + ": " + move_error.message());
      return;
    }
    logging::LogError("settings: cannot read " + name + " (" + error.what() + "); moved it to " +
                      aside.string() + " and started an empty one");
  }
  database = std::make_unique<detail::SettingsDatabase>();
  try {
    OpenDatabase(file_.c_str(), *database, values_, name);
    database_ = std::move(database);
    persistent_ = true;
  } catch (const OpenError& error) {
    database.reset();
    values_.clear();
    FallBackToMemory("cannot create a new " + name + ": " + error.what());
  }
}

void StoredSettings::FallBackToMemory(std::string_view reason) {
  logging::LogError("settings: " + std::string(reason) +
                    "; settings are kept in memory for this session only");
  persistent_ = false;
  auto database = std::make_unique<detail::SettingsDatabase>();
  try {
    OpenDatabase(":memory:", *database, values_, ":memory:");
    database_ = std::move(database);
  } catch (const OpenError& error) {
    // The values in memory still work without any database behind them.
    logging::LogError(std::string("settings: no in-memory database either: ") + error.what());
  }
}

int StoredSettings::GetInt(std::string_view key, int default_value) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : default_value;
}

void StoredSettings::SetInt(std::string_view key, int value) {
  Store(key, value);
}

float StoredSettings::GetFloat(std::string_view key, float default_value) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : default_value;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
  Store(key, value);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view default_value) const {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(default_value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  if (!database_) return;
  sqlite3_stmt* statement = database_->erase.get();
  BindText(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE)
    ReportWriteError("delete " + Quoted(key), rc, sqlite3_errmsg(database_->db.get()));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

void StoredSettings::DeleteAll() {
  values_.clear();
  if (!database_) return;
  sqlite3_stmt* statement = database_->erase_all.get();
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE)
    ReportWriteError("delete all settings", rc, sqlite3_errmsg(database_->db.get()));
  sqlite3_reset(statement);
}

void StoredSettings::Save() {
  if (!IsPersistent()) return;
  const int rc = sqlite3_wal_checkpoint_v2(database_->db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                           nullptr, nullptr);
  // Busy means a reader holds the log; the next checkpoint folds it in.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
    ReportWriteError("checkpoint", rc, sqlite3_errmsg(database_->db.get()));
}

void StoredSettings::Store(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
    Persist(key, it->second);
  } else {
    const auto inserted = values_.emplace(std::string(key), std::move(value)).first;
    Persist(key, inserted->second);
  }
}

void StoredSettings::Persist(std::string_view key, const Value& value) {
  if (!database_) return;
  sqlite3_stmt* statement = database_->upsert.get();
  BindText(statement, 1, key);
  sqlite3_bind_int(statement, 2, static_cast<int>(KindOf(value)));
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_double(statement, 3, *real);
  } else {
    BindText(statement, 3, std::get<std::string>(value));
  }
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE)
    ReportWriteError("store " + Quoted(key), rc, sqlite3_errmsg(database_->db.get()));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

void StoredSettings::ReportWriteError(std::string_view action, int code,
                                      const char* message) const {
  logging::LogError("settings: could not " + std::string(action) + " in " + file_.string() + ": " +
                    (message ? message : sqlite3_errstr(code)) +
                    " (the change holds for this session only)");
}

}  // namespace settings
