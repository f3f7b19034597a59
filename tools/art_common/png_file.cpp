/*
 * Encodes pictures to PNG in memory, then puts the bytes on disk. Append collects what the encoder
 * produces, and WriteBytes is the shared last step for pictures and text, so a failed encode
 * leaves an existing file untouched.
 */
#include "art_common/png_file.h"

#include <stb_image_write.h>

#include <fstream>
#include <stdexcept>

namespace art {
namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

void WriteBytes(const std::filesystem::path& path, const char* data, std::size_t size) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps newlines as given. A failed open leaves the stream failed through the write,
  // so the check below reports it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels) {
  // The encoder reads height rows of width * channels bytes from a bare pointer, so a shorter
  // buffer must be stopped here.
  if (pixels.size() != static_cast<std::size_t>(width) * height * channels)
    throw std::runtime_error("pixel count does not match the size of " + path.string());
  // The library's own deflate at its default level (8, never changed here): stable across
  // machines, unlike zlib's.
  std::vector<std::uint8_t> bytes;
  if (!stbi_write_png_to_func(Append, &bytes, width, height, channels, pixels.data(),
                              width * channels))
    throw std::runtime_error("cannot encode " + path.string());
  WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteBytes(path, text.data(), text.size());
}

}  // namespace art
