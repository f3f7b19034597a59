// Any bytes as a template, a scene and a configuration file: a LoadError or a template,
// never a crash.
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/database.h"
#include "assets/load_error.h"
#include "engine/engine.h"
#include "logging/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Runs once per process; the process id in the name keeps fuzzers running side by side out of
  // each other's folder.
  static const std::filesystem::path root = [] {
    logging::SetLoggerEnabled(false);
    auto dir = std::filesystem::temp_directory_path() /
               ("playkit_fuzz_template_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  {
    // The inner scope closes the stream, so the whole input is written out before it is loaded.
    // Truncating drops the tail of a longer previous input.
    std::ofstream out(root / "input.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Engine engine;
  assets::Database database;
  database.SetRoot(root);
  // Only LoadError counts as a proper refusal; another exception escapes and ends the run as a
  // finding.
  try {
    database.LoadTemplate("input.json");
  } catch (const assets::LoadError&) {
  }
  // The same file name is loaded as another kind next, so nothing cached from this load should
  // answer for it.
  database.ClearCache();
  try {
    database.LoadScene("input.json");
  } catch (const assets::LoadError&) {
  }
  database.ClearCache();
  try {
    database.LoadConfig("input.json");
  } catch (const assets::LoadError&) {
  }
  return 0;
}
