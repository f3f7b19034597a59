// Writes valid settings databases into a folder, as the seed corpus of fuzz_settings: a fuzzer
// that starts from random bytes never gets past the file header. Small pages make multi-level
// tables, overflow chains and freed pages fit in the fuzzer's input size.
// Usage: settings_seeds DIR
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "logging/log.h"
#include "settings/stored_settings.h"

namespace {

namespace fs = std::filesystem;

struct Seed {
  const char* name;
  int page_size;
  std::function<void(settings::StoredSettings&)> fill;
};

// Fixes the page size before the store creates its table.
bool SetPageSize(const fs::path& file, int page_size) {
  sqlite3* db = nullptr;
  const std::string sql = "PRAGMA page_size=" + std::to_string(page_size) + "; VACUUM";
  const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

const Seed kSeeds[] = {
    {"empty", 4096, [](settings::StoredSettings&) {}},
    {"typed_values", 4096,
     [](settings::StoredSettings& s) {
       s.SetInt("Money", 1250);
       s.SetInt("CurrentLevelNumber", std::numeric_limits<int>::min());
       s.SetFloat("Volume", 0.75f);
       s.SetFloat("Nothing", std::numeric_limits<float>::quiet_NaN());
       s.SetFloat("Far", std::numeric_limits<float>::infinity());
       s.SetString("SkinItemsData", "{\"owned\":[1,2,3]}");
       s.SetString("", "empty key");
     }},
    {"many_rows_small_pages", 512,
     [](settings::StoredSettings& s) {
       for (int i = 0; i < 400; ++i)
         s.SetString("setting " + std::to_string(i), "value of setting " + std::to_string(i));
     }},
    {"overflow_text", 512,
     [](settings::StoredSettings& s) {
       s.SetString("long", std::string(3000, 'x'));
       s.SetInt("after", 1);
     }},
    {"deleted_rows", 512,
     [](settings::StoredSettings& s) {
       for (int i = 0; i < 80; ++i) s.SetInt("key " + std::to_string(i), i);
       for (int i = 0; i < 80; i += 3) s.DeleteKey("key " + std::to_string(i));
       s.SetString("key 1", "now a text");
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: settings_seeds DIR\n");
    return 2;
  }
  logging::SetLoggerEnabled(false);
  const fs::path dir = argv[1];
  const fs::path work = dir / "settings_seeds.tmp";
  fs::create_directories(work);
  int status = 0;
  for (const Seed& seed : kSeeds) {
    const fs::path file = work / "settings.db";
    fs::remove_all(work);
    fs::create_directories(work);
    if (!SetPageSize(file, seed.page_size)) {
      std::fprintf(stderr, "settings_seeds: cannot create %s\n", file.c_str());
      status = 1;
      continue;
    }
    {
      auto store = settings::StoredSettings::Open(file);
      if (!store->IsPersistent()) status = 1;
      seed.fill(*store);
    }  // closing folds the log into the file
    fs::copy_file(file, dir / (std::string("seed_") + seed.name + ".db"),
                  fs::copy_options::overwrite_existing);
  }
  fs::remove_all(work);
  return status;
}
