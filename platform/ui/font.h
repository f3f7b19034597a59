// ui/font.h: fonts for texts: a TrueType file read once, with glyphs rasterised by
// stb_truetype into an atlas texture per pixel size on demand, as texts first ask for them,
// so any UTF-8 text the font holds can be drawn. A font may name fallback fonts: a glyph the
// font lacks is taken from the first fallback that has it, into the same atlas, so one text
// draws from one texture. A code point no font holds shows as '?'.
// The default font is DejaVu Sans from the system fonts; its path can be changed
// (SetDefaultPath or the PLAYKIT_UI_FONT environment variable), and so can its fallbacks
// (SetDefaultFallbackPaths). Texts (text.h) ask for atlases; shared as std::shared_ptr<Font>.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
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
  struct Glyph {
    math::Rect quad;    // pixels, relative to the pen on the baseline, y up
    math::Rect pixels;  // its place in the atlas texture, pixels from the bottom-left
    float advance = 0;  // pixels
    int face = -1;      // 0: this font, 1...: its fallbacks in order; -1: none holds it
    int index = 0;      // the glyph's number in its font
  };

  // The glyphs of one pixel size. Its texture grows (and is then replaced by a larger one)
  // as glyphs are added; ask for the texture after asking for the glyphs of a text.
  class Atlas {
   public:
    std::shared_ptr<render::Texture2D> texture;   // white, glyph coverage in alpha
    float ascent = 0, descent = 0, line_gap = 0;  // pixels of this font; descent is negative

    // The glyph of a code point, rasterised on first use.
    const Glyph& GlyphFor(char32_t code_point);
    // Its rectangle in texture coordinates (0..1) of the current texture.
    math::Rect UvOf(const Glyph& glyph) const;
    // The extra advance (pixels) between two glyphs of the same font; 0 across fonts.
    float Kerning(const Glyph& left, const Glyph& right);
    std::size_t GlyphCount() const { return glyphs_.size(); }

   private:
    friend class Font;
    bool Place(int width, int height, int& x, int& y);  // shelf packing; grows the texture
    void Grow();

    Font* font_ = nullptr;
    int pixel_size_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
    int shelf_x_ = 1, shelf_y_ = 1, shelf_height_ = 0;
    bool full_ = false;  // the texture reached its largest size
  };

  // Reads a font file; throws FontError naming the file and what is wrong.
  static std::shared_ptr<Font> Load(const std::filesystem::path& path);
  // The default font with its fallbacks, loaded on first use; null (with one logged error)
  // when it cannot load. Fallbacks that cannot load are left out with a warning.
  static std::shared_ptr<Font> Default();
  static void SetDefaultPath(std::filesystem::path path);  // drops the loaded default
  static std::filesystem::path DefaultPath();
  // The fallbacks of the default font (drops the loaded default); the system's DejaVu Sans
  // regular unless set.
  static void SetDefaultFallbackPaths(std::vector<std::filesystem::path> paths);
  static std::vector<std::filesystem::path> DefaultFallbackPaths();

  ~Font();
  const std::string& Name() const { return name_; }
  const std::filesystem::path& Path() const { return path_; }
  // Fonts asked, in order, for the glyphs this one lacks. Atlases made earlier keep the
  // glyphs they hold.
  void SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks);
  const std::vector<std::shared_ptr<Font>>& Fallbacks() const { return fallbacks_; }
  // Whether this font itself (not its fallbacks) has a glyph for the code point.
  bool HasGlyph(char32_t code_point) const;

  // The atlas of glyphs rasterised at a pixel height (clamped to 1..256), made on first use.
  Atlas& AtlasFor(int pixel_size);
  // The glyph of a code point in an atlas (Atlas::GlyphFor).
  static const Glyph& GlyphOf(Atlas& atlas, char32_t code_point) {
    return atlas.GlyphFor(code_point);
  }

 private:
  struct Face;
  Font();
  const Face& FaceAt(int index) const;  // 0: this font, then the fallbacks
  int FaceCount() const { return 1 + static_cast<int>(fallbacks_.size()); }

  std::string name_;
  std::filesystem::path path_;
  std::vector<unsigned char> data_;
  std::unique_ptr<Face> face_;
  std::vector<std::shared_ptr<Font>> fallbacks_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace ui
