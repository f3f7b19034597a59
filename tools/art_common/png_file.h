// art_common/png_file.h: writing the generators' pictures and text files. PNGs go through
// stb_image_write at a fixed compression level, so equal pixels give equal bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

// Writes width x height pixels with `channels` bytes each (3 or 4), top row first. Creates
// the parent folders. Throws std::runtime_error when the file cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels);
// Writes text as is (no newline conversion), creating the parent folders.
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace art
