// Any bytes as a PNG image: an image or a clear error, never a crash.
#include <cstdint>

#include "render/errors.h"
#include "render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    render::DecodePng(data, size);
  } catch (const render::AssetError&) {
  }
  return 0;
}
