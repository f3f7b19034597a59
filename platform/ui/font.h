// ui/font.h: fonts for texts: a TrueType file read once, rasterised with stb_truetype into a
// glyph atlas per pixel size (printable ASCII and Latin-1). The default font is DejaVu Sans
// from the system fonts; its path can be changed (SetDefaultPath or the PLAYKIT_UI_FONT
// environment variable). Texts (text.h) ask for atlases; shared as std::shared_ptr<Font>.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "math/rect.h"
#include "render/texture.h"

namespace ui {

// A font file that cannot be read or is not a TrueType font.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Font {
 public:
  static constexpr int kFirstChar = 32;
  static constexpr int kCharCount = 224;  // 32..255

  struct Glyph {
    math::Rect quad;    // pixels, relative to the pen on the baseline, y up
    math::Rect uv;      // in the atlas texture
    float advance = 0;  // pixels
  };
  struct Atlas {
    std::shared_ptr<render::Texture2D> texture;   // white, glyph coverage in alpha
    float ascent = 0, descent = 0, line_gap = 0;  // pixels; descent is negative
    std::array<Glyph, kCharCount> glyphs;
  };

  // Reads a font file; throws FontError naming the file and what is wrong.
  static std::shared_ptr<Font> Load(const std::filesystem::path& path);
  // The default font, loaded on first use; null (with one logged error) when it cannot load.
  static std::shared_ptr<Font> Default();
  static void SetDefaultPath(std::filesystem::path path);  // drops the loaded default
  static std::filesystem::path DefaultPath();

  const std::string& Name() const { return name_; }
  // The atlas of glyphs rasterised at a pixel height (clamped to 1..256), made on first use.
  const Atlas& AtlasFor(int pixel_size);
  // The glyph of a code point; '?' for code points outside the atlas.
  static const Glyph& GlyphOf(const Atlas& atlas, char32_t code_point);

 private:
  Font() = default;
  std::string name_;
  std::vector<unsigned char> data_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace ui
