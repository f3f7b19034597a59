/*
 * Converts between PNG bytes and RGBA8 images, turning the row order over both ways because PNG
 * starts at the top and Image at the bottom. The file functions only add reading and writing
 * around DecodePng and EncodePng, and failures surface as AssetError.
 */
#include "render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "render/errors.h"

namespace render {

Image DecodePng(const std::uint8_t* data, std::size_t size, std::string_view what) {
  // The decoder takes its length as an int, so larger buffers are refused before the cast below.
  if (size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw AssetError(std::string(what) + ": " + (size == 0 ? "empty" : "too large"));
  // Only PNG: the decoder would otherwise try every format it knows, and some of those
  // readers crash on malformed input.
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length is tested first, so memcmp never reads past a short buffer.
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
    throw AssetError(std::string(what) + ": not a PNG file");
  int w = 0, h = 0, channels = 0;
  // Four channels are requested whatever the file stores, so the loops can step by 4; channels
  // receives the file's own count and is not used.
  stbi_uc* decoded =
      stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, STBI_rgb_alpha);
  if (!decoded)
    throw AssetError(std::string(what) + ": not a readable image (" + stbi_failure_reason() + ")");
  Image image(w, h);
  // Files store the top row first; images keep the bottom row first.
  for (int y = 0; y < h; ++y) {
    // With h = 3, y = 0 reads file row 2 and y = 2 reads row 0. The cast comes first so that the
    // product is computed in size_t, not int.
    const stbi_uc* row = decoded + static_cast<std::size_t>(h - 1 - y) * w * 4;
    for (int x = 0; x < w; ++x)
      image.At(x, y) = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }
  stbi_image_free(decoded);
  return image;
}

Image ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError("image file '" + path.string() + "' cannot be opened");
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  return DecodePng(bytes.data(), bytes.size(), "image file '" + path.string() + "'");
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  // The pixel count has to match the size, since At does not check its index in the loop below.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    throw AssetError("PNG: an image of " + std::to_string(image.width) + " x " +
                     std::to_string(image.height) + " with " + std::to_string(image.pixels.size()) +
                     " pixels cannot be encoded");
  std::vector<std::uint8_t> top_first(image.pixels.size() * 4);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const math::Color32 c = image.At(x, image.height - 1 - y);
      std::uint8_t* p = &top_first[(static_cast<std::size_t>(y) * image.width + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  std::vector<std::uint8_t> out;
  // The writer may deliver its output in several pieces, so each is appended. The lambda captures
  // nothing, which lets it convert to the C callback; the vector arrives through context.
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                  static_cast<std::uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, top_first.data(),
                              image.width * 4))
    throw AssetError("PNG: encoding failed");
  return out;
}

void WritePng(const std::filesystem::path& path, const Image& image) {
  // Encoding comes before opening, so an image that cannot be encoded does not truncate an
  // existing file.
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw AssetError("PNG file '" + path.string() + "' cannot be created");
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing here exposes errors such as a full disk, which the destructor would swallow; an
  // earlier failed write is caught as well.
  if (!out.flush()) throw AssetError("PNG file '" + path.string() + "' could not be written");
}

}  // namespace render
