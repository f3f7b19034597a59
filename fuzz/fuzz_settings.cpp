// Any bytes as the stored-settings database file: opened (or moved aside and replaced),
// readable and writable, never a crash.
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "logging/log.h"
#include "settings/stored_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    logging::SetLoggerEnabled(false);
    return std::filesystem::temp_directory_path() /
           ("playkit_fuzz_settings_" + std::to_string(::getpid()));
  }();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "settings.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto stored = settings::StoredSettings::Open(dir / "settings.db");
  stored->GetInt("Money");
  stored->GetString("SkinItemsData");
  stored->SetInt("Money", 5);
  if (stored->GetInt("Money") != 5) __builtin_trap();  // a write that does not read back
  return 0;
}
