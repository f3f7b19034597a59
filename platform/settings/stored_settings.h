// settings/stored_settings.h: the device's store of named ints, floats and texts (volume,
// progress, unlocked items...), kept in one SQLite database file. Game code on the main
// thread reads and writes it; the executable opens it once in the data folder.
//
// - A key holds one value of one type. Setting a key with another type replaces the value;
//   reading a key as another type than stored gives the default.
// - Every Set/Delete is durable when it returns (write-ahead log, full sync, one write per
//   transaction) and survives the process being killed at any moment. Reads come from
//   memory.
// - A database that cannot be read (or a folder in its place) is moved aside, with its
//   companion files, as "<file>.corrupt-<UTC time>"; every row that can still be read is
//   carried into the new database that replaces it.
// - A file or folder that can be read but not written is read, and the session's changes
//   stay in memory; if no file can be used at all the settings live in memory for the
//   session. IsPersistent() tells these cases apart from a working store.
// - Another process opening the same file at the same moment is waited for, for a few
//   seconds, rather than taken for a fault.
// - Each of these cases is logged once through logging::LogError, as is every failed write
//   to a working store; the store never throws into game code.
// - Not thread-safe: one owner uses it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace settings {

namespace detail {
struct SettingsDatabase;  // the open SQLite connection and its prepared statements
struct SalvagedRows;      // what could be read of a damaged database
}  // namespace detail

class StoredSettings {
 public:
  // Opens (or creates) the database `file`; never fails, see the header comment.
  static std::unique_ptr<StoredSettings> Open(const std::filesystem::path& file);
  // Creates `data_dir` if missing and opens the settings file inside it.
  static std::unique_ptr<StoredSettings> OpenInDir(const std::filesystem::path& data_dir);

  ~StoredSettings();
  StoredSettings(const StoredSettings&) = delete;
  StoredSettings& operator=(const StoredSettings&) = delete;

  int GetInt(std::string_view key, int default_value = 0) const;          // default unless an int
  void SetInt(std::string_view key, int value);                           // stores an int
  float GetFloat(std::string_view key, float default_value = 0.f) const;  // unless a float
  void SetFloat(std::string_view key, float value);                       // stores a float
  // The text stored under `key`, or the default unless a text is stored there.
  std::string GetString(std::string_view key, std::string_view default_value = "") const;
  void SetString(std::string_view key, std::string_view value);  // stores a text

  bool HasKey(std::string_view key) const;  // true if a value of any type is stored
  void DeleteKey(std::string_view key);     // removes the key; nothing if absent
  void DeleteAll();                         // removes every key

  // Folds the write-ahead log into the database file. Writes are durable without it; it
  // only keeps the log short, so calling it at pauses is cheap and optional.
  void Save();

  // Whether changes reach the file: false when it is read-only or could not be used.
  bool IsPersistent() const { return database_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }  // the file asked for

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  StoredSettings() = default;
  void OpenFile();
  bool OpenReadOnly(std::string_view why);
  void SetAside(std::string_view reason, std::unique_ptr<detail::SettingsDatabase> damaged,
                const detail::SalvagedRows& salvaged);
  void FallBackToMemory(std::string_view reason);
  void StoreAll(const Values& values);
  void Store(std::string_view key, Value value);
  void Persist(std::string_view key, const Value& value);
  void ReportWriteError(std::string_view action, int code, const char* message) const;

  std::filesystem::path file_;
  std::unique_ptr<detail::SettingsDatabase> database_;  // null while changes stay in memory
  Values values_;
};

}  // namespace settings
