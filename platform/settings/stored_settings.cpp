#include "settings/stored_settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "logging/log.h"
#include "settings/data_dir.h"
#include "settings/salvage.h"
#include "settings/stored_row.h"

namespace settings {

namespace fs = std::filesystem;

using detail::BindText;
using detail::ColumnText;
using detail::DatabasePtr;
using detail::KindOf;
using detail::ReadRowValue;
using detail::StatementPtr;
using detail::StoredValue;
using detail::StoredValues;

namespace {

// A failure while opening. `unreadable` marks a file that is not a usable settings database
// (to be moved aside), as opposed to one that cannot be reached right now.
struct OpenError : std::runtime_error {
  OpenError(std::string message, bool unreadable, int code = SQLITE_ERROR)
      : std::runtime_error(std::move(message)), unreadable(unreadable), code(code) {}
  bool unreadable;
  int code;
};

bool IsUnreadableCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool IsBusyCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void Fail(sqlite3* db, int code, std::string_view during, bool unreadable) {
  std::string message(during);
  message += ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw OpenError(std::move(message), unreadable || IsUnreadableCode(code), code);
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

// Renames `file` (a file or whatever else is in its place) and its companion files to a free
// "<file>.corrupt-<stamp>[-n]" name.
fs::path MoveAside(const fs::path& file, std::error_code& error) {
  const fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
  fs::path target = base;
  std::error_code ignored;
  for (int n = 1; fs::exists(fs::symlink_status(target, ignored)) ||
                  fs::exists(fs::symlink_status(WithSuffix(target, "-wal"), ignored));
       ++n)
    target = WithSuffix(base, "-" + std::to_string(n));
  error.clear();
  if (fs::exists(fs::symlink_status(file, ignored))) {
    fs::rename(file, target, error);
    if (error) return target;
  }
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(companion, ignored))) continue;
    // A stale log must not be replayed into the fresh database, so failing here fails it all.
    fs::rename(companion, WithSuffix(target, suffix), error);
    if (error) return target;
  }
  return target;
}

// "file:" URI of a path with the given query; every byte that could end the path is escaped.
std::string FileUri(const fs::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : file.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

// How long opening waits for other connections (another instance starting at the same
// moment) before it gives up on the file.
constexpr int kBusyTimeoutMs = 5000;

// Runs `attempt` again while it fails only because another connection holds a lock. SQLite's
// busy handler covers most waits, but not all: switching a new file to the write-ahead log
// needs an exclusive lock that it does not wait for.
template <class Attempt>
void RetryWhileBusy(Attempt&& attempt) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    try {
      attempt();
      return;
    } catch (const OpenError& error) {
      if (!IsBusyCode(error.code) || Clock::now() >= deadline) throw;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

}  // namespace

namespace detail {

struct SettingsDatabase {
  DatabasePtr db;  // declared first: closed after the statements are finalized
  StatementPtr upsert;
  StatementPtr erase;
  StatementPtr erase_all;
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

DatabasePtr Connect(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  DatabasePtr db(raw);
  if (rc != SQLITE_OK) Fail(raw, rc, "open", false);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  return db;
}

// Checks every page and loads the stored rows into `values`; false when the file holds no
// settings table yet. Opening is lazy: a broken header shows up at the first statement,
// broken pages at the first read of them, so every page is checked before the file is
// trusted. Nothing is written here, so a rejected file is moved aside unchanged.
bool CheckAndLoad(sqlite3* db, StoredValues& values, std::string_view file_name) {
  const std::string check = Run(db, "PRAGMA quick_check");
  if (check != "ok") throw OpenError("quick_check: " + check, true);
  if (Run(db, kFindTable).empty()) return false;
  StatementPtr select = Prepare(db, kSelectAll, true);
  for (;;) {
    const int step = sqlite3_step(select.get());
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) Fail(db, step, kSelectAll, false);
    const std::string_view key = ColumnText(select.get(), 0);
    StoredValue value;
    if (ReadRowValue(select.get(), value)) {
      values.insert_or_assign(std::string(key), std::move(value));
    } else {
      logging::LogWarning("settings: ignoring the unreadable stored value of " + Quoted(key) +
                          " in " + std::string(file_name));
    }
  }
  return true;
}

enum class Access { Writable, ReadOnly };

// Opens (or creates) the database at `file` into `database` and loads its values. On
// failure `database` keeps whatever connection was made, so the caller decides when it is
// closed. A file the system lets us read but not write is left unchanged.
Access OpenForWriting(const fs::path& file, detail::SettingsDatabase& database,
                      StoredValues& values) {
  database.db = Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3* db = database.db.get();
  const bool existing = CheckAndLoad(db, values, file.string());
  if (sqlite3_db_readonly(db, "main") == 1) return Access::ReadOnly;
  Run(db, "PRAGMA journal_mode=WAL");
  Run(db, "PRAGMA synchronous=FULL");
  // Freed pages and cells are zeroed, so that salvaging a damaged file, which reads every
  // page, never brings back a deleted or replaced value.
  Run(db, "PRAGMA secure_delete=ON");
  if (!existing) Run(db, kCreateTable);
  database.upsert = Prepare(db, kUpsert, true);
  database.erase = Prepare(db, kErase, true);
  database.erase_all = Prepare(db, kEraseAll, true);
  return Access::Writable;
}

// What the salvage of a damaged file kept and lost, for the log. Rows on pages that cannot
// be read at all cannot be counted.
std::string SalvageSummary(const detail::SalvagedRows& salvaged) {
  std::string summary = "kept " + std::to_string(salvaged.values.size()) + " settings";
  if (salvaged.unreadable > 0)
    summary += ", lost " + std::to_string(salvaged.unreadable) + " unreadable ones";
  if (salvaged.damaged)
    summary +=
        salvaged.unreadable > 0 ? " and those on damaged pages" : ", lost those on damaged pages";
  return summary;
}

constexpr std::string_view kNotSaved = "progress will not be saved";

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
  std::error_code ignored;
  const fs::file_status status = fs::status(file_, ignored);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A folder (or anything else) where the file belongs would block the settings for good.
    SetAside("it is not a file", nullptr, {});
    return;
  }
  auto database = std::make_unique<detail::SettingsDatabase>();
  try {
    StoredValues loaded;
    Access access = Access::Writable;
    RetryWhileBusy([&] {
      database = std::make_unique<detail::SettingsDatabase>();
      loaded.clear();
      access = OpenForWriting(file_, *database, loaded);
    });
    values_ = std::move(loaded);
    if (access == Access::ReadOnly) {
      database.reset();
      logging::LogError("settings: " + name + " is read-only; the stored settings were read, but " +
                        std::string(kNotSaved));
      return;
    }
    database_ = std::move(database);
    return;
  } catch (const OpenError& error) {
    if (!error.unreadable) {
      database.reset();
      // Perhaps only the folder cannot be written: what is stored can still be read.
      if (!OpenReadOnly(error.what()))
        FallBackToMemory("cannot open " + name + ": " + error.what());
      return;
    }
    const detail::SalvagedRows salvaged = detail::SalvageRows(database->db.get(), file_);
    SetAside(error.what(), std::move(database), salvaged);
  }
}

bool StoredSettings::OpenReadOnly(std::string_view why) {
  const std::string name = file_.string();
  // Read-only with the log when its companion files are there; else as an unchanging file,
  // which needs no companion files (and none can be made in a read-only folder).
  for (const std::string_view query : {"mode=ro", "immutable=1"}) {
    detail::SettingsDatabase database;
    StoredValues loaded;
    try {
      RetryWhileBusy([&] {
        database = detail::SettingsDatabase();
        loaded.clear();
        database.db = Connect(FileUri(file_, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        CheckAndLoad(database.db.get(), loaded, name);
      });
      values_ = std::move(loaded);
      logging::LogError("settings: cannot write " + name + " (" + std::string(why) +
                        "); the stored settings were read, but " + std::string(kNotSaved));
      return true;
    } catch (const OpenError& error) {
      if (!error.unreadable) continue;
      // Damaged, and nothing here can be moved aside: keep what can be read for the session.
      detail::SalvagedRows salvaged = detail::SalvageRows(database.db.get(), file_);
      values_ = std::move(salvaged.values);
      logging::LogError("settings: cannot read " + name + " (" + error.what() +
                        ") nor replace it (" + std::string(why) + "); " + SalvageSummary(salvaged) +
                        " for this session; " + std::string(kNotSaved));
      return true;
    }
  }
  return false;
}

void StoredSettings::SetAside(std::string_view reason,
                              std::unique_ptr<detail::SettingsDatabase> damaged,
                              const detail::SalvagedRows& salvaged) {
  const std::string name = file_.string();
  values_ = salvaged.values;
  // Moved while still open: closing would delete a log SQLite found unusable, and the log
  // belongs with the copy. Nothing may be folded into the copy on close either.
  if (damaged && damaged->db)
    sqlite3_db_config(damaged->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::error_code move_error;
  const fs::path aside = MoveAside(file_, move_error);
  damaged.reset();
  if (move_error) {
    FallBackToMemory("cannot read " + name + " (" + std::string(reason) + ") nor move it to " +
                     aside.string() + ": " + move_error.message());
    return;
  }
  auto database = std::make_unique<detail::SettingsDatabase>();
  try {
    StoredValues loaded;
    RetryWhileBusy([&] {
      database = std::make_unique<detail::SettingsDatabase>();
      loaded.clear();
      if (OpenForWriting(file_, *database, loaded) == Access::ReadOnly)
        throw OpenError("the new file is read-only", false);
    });
    for (auto& [key, value] : loaded) values_.insert_or_assign(key, std::move(value));
    database_ = std::move(database);
  } catch (const OpenError& error) {
    FallBackToMemory("cannot read " + name + " (" + std::string(reason) + "), moved it to " +
                     aside.string() + ", but cannot create a new one: " + error.what());
    return;
  }
  const bool kept = !salvaged.values.empty() || salvaged.unreadable > 0;
  if (!salvaged.values.empty()) StoreAll(salvaged.values);
  logging::LogError("settings: cannot read " + name + " (" + std::string(reason) +
                    "); moved it to " + aside.string() +
                    (kept ? " and started a new one: " + SalvageSummary(salvaged)
                          : std::string(" and started an empty one")));
}

void StoredSettings::FallBackToMemory(std::string_view reason) {
  logging::LogError("settings: " + std::string(reason) +
                    "; settings are kept in memory for this session only, so " +
                    std::string(kNotSaved));
  database_.reset();
}

void StoredSettings::StoreAll(const Values& values) {
  sqlite3* db = database_->db.get();
  // One transaction: a crash in the middle leaves the new file as empty as it began.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    ReportWriteError("start storing the kept settings", sqlite3_errcode(db), sqlite3_errmsg(db));
    return;
  }
  for (const auto& [key, value] : values) Persist(key, value);
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    ReportWriteError("store the kept settings", sqlite3_errcode(db), sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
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
  if (!database_) return;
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
