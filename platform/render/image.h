// render/image.h: RGBA8 pixel images in memory and their PNG files (read through stb_image,
// which also reads the other common formats; written through stb_image_write). Textures,
// screenshots and pixel tests use them. Row 0 is the bottom row, as in GL and in textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "math/color32.h"

namespace render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<math::Color32> pixels;  // width * height, bottom row first

  Image() = default;
  Image(int w, int h, math::Color32 fill = {0, 0, 0, 0})
      : width(w),
        height(h),
        pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  // The pixel at column x, row y from the bottom; no range check beyond the vector's.
  math::Color32 At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  math::Color32& At(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Reads an image file; throws AssetError naming the file and the reason.
Image ReadPng(const std::filesystem::path& path);
// Decodes an image held in memory; what names it in errors.
Image DecodePng(const std::uint8_t* data, std::size_t size, std::string_view what = "PNG data");
// Writes a PNG file (creating nothing but the file); throws AssetError on failure.
void WritePng(const std::filesystem::path& path, const Image& image);
// The PNG bytes of an image.
std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace render
