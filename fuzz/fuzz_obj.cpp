// Any text as an OBJ model: a model or a clear error, never a crash.
#include <cstdint>
#include <exception>
#include <string_view>

#include "render/errors.h"
#include "render/obj_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    render::ParseObj(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const render::AssetError&) {
  }
  return 0;
}
