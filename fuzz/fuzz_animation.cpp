// Any text as an animation clip and as an animator controller: a LoadError or a result,
// never a crash.
#include <cstdint>
#include <string_view>

#include "animation/animation_json.h"
#include "assets/load_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    animation::ParseClip(text, "input.json");
  } catch (const assets::LoadError&) {
  }
  try {
    // Clip files a controller names are looked up in a folder that does not exist.
    animation::ParseController(text, "input.json", "/nonexistent-playkit-fuzz-clips");
  } catch (const assets::LoadError&) {
  }
  return 0;
}
