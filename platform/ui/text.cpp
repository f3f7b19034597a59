/*
 * Decodes UTF-8 text, breaks it into lines and lays out one quad per visible glyph. Measuring and
 * drawing share BreakLines and an atlas chosen by PixelSize, so preferred sizes agree with the
 * mesh. Line breaking and pen movement work in pixels; rectangles and results are in canvas units,
 * and UnitsPerPixel converts between them.
 */
#include "ui/text.h"

#include <cmath>
#include <vector>

#include "ui/canvas.h"
#include "ui/rect_layout.h"

namespace ui {

namespace {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // can't start a sequence.
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    const bool truncated = extra > 0 && i + extra >= s.size();
    if (extra < 0 || truncated) {
      out.push_back(U'?');  // a broken sequence shows as one replacement
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. For C3 A9,
    // C3 gives 3, and 3 << 6 | 0x29 is U+00E9.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : U'?');
    // After a bad sequence only the lead byte is skipped, so a valid character right behind it is
    // still decoded.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

struct Line {
  std::u32string chars;
  float width = 0;  // pixels
};

// The pen's travel over s: advances plus the kerning between neighbours.
float Advance(Font::Atlas& atlas, const std::u32string& s) {
  float w = 0;
  const Font::Glyph* previous = nullptr;
  for (char32_t c : s) {
    const Font::Glyph& g = atlas.GlyphFor(c);
    if (previous) w += atlas.Kerning(*previous, g);
    w += g.advance;
    previous = &g;
  }
  return w;
}

// Splits at newlines, and at spaces where a line would pass max_width (pixels; <= 0: never).
std::vector<Line> BreakLines(Font::Atlas& atlas, const std::u32string& text, float max_width) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // The <= lets an empty text give one empty line and "a\n" give two, so a trailing newline adds
  // to the height.
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    const std::u32string paragraph = text.substr(start, end - start);
    Line line;
    std::size_t i = 0;
    while (i <= paragraph.size()) {
      std::size_t space = paragraph.find(U' ', i);
      if (space == std::u32string::npos) space = paragraph.size();
      const std::u32string word = paragraph.substr(i, space - i);
      const std::u32string candidate = line.chars.empty() ? word : line.chars + U" " + word;
      const float w = Advance(atlas, candidate);
      // A word wider than max_width still goes on a line of its own, unbroken; without the
      // empty-line test an empty line would be pushed before it.
      if (max_width > 0 && w > max_width && !line.chars.empty()) {
        lines.push_back(line);
        line.chars = word;
        line.width = Advance(atlas, word);
      } else {
        line.chars = candidate;
        line.width = w;
      }
      i = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::shared_ptr<Font> Text::GetFont() const {
  return font_ ? font_ : Font::Default();
}

float Text::UnitsPerPixel() const {
  const Canvas* canvas = GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // A canvas scale of 2 gives 0.5 units per pixel. Without a canvas, units and pixels are the
  // same.
  return 1.0f / scale;
}

int Text::PixelSize() const {
  // The atlas is picked at the size shown on screen: font size 20 at scale 2 asks for 40 pixels.
  return static_cast<int>(std::lround(font_size_ / UnitsPerPixel()));
}

std::shared_ptr<render::Texture> Text::MainTexture() const {
  auto font = GetFont();
  if (!font) return Graphic::MainTexture();
  return font->AtlasFor(PixelSize()).texture;
}

float Text::PreferredWidth() {
  auto font = GetFont();
  if (!font) return 0;
  Font::Atlas& atlas = font->AtlasFor(PixelSize());
  float widest = 0;
  // A width of 0 turns wrapping off, so only newlines split the text and the result is the widest
  // unwrapped line.
  for (const Line& line : BreakLines(atlas, DecodeUtf8(text_), 0))
    widest = std::max(widest, line.width);
  return widest * UnitsPerPixel();
}

float Text::PreferredHeight() {
  auto font = GetFont();
  if (!font) return 0;
  const float units = UnitsPerPixel();
  Font::Atlas& atlas = font->AtlasFor(PixelSize());
  // With wrapping on, the height depends on the current rectangle's width, so that width must be
  // settled before this is asked.
  const float width = wrap_ ? GetRect(Rect()).width / units : 0;
  const auto lines = BreakLines(atlas, DecodeUtf8(text_), width);
  const float line_height = (atlas.ascent - atlas.descent) * line_spacing_;
  return lines.size() * line_height * units;
}

void Text::PopulateMesh(QuadBuilder& vh) {
  vh.Clear();
  auto font = GetFont();
  if (!font || text_.empty()) return;
  const float units = UnitsPerPixel();
  Font::Atlas& atlas = font->AtlasFor(PixelSize());
  const math::Rect rect = GetRect(Rect());
  const auto lines = BreakLines(atlas, DecodeUtf8(text_), wrap_ ? rect.width / units : 0);
  const float line_height = (atlas.ascent - atlas.descent) * line_spacing_ * units;
  const float total = line_height * lines.size();
  const int column = static_cast<int>(alignment_) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment_) / 3;     // 0 upper, 1 middle, 2 lower
  float top = rect.YMax();
  // The block of lines is placed as a whole. Centred on y = 0 with a total of 60, it starts at 30
  // and ends at -30.
  if (row == 1) top = rect.Center().y + total * 0.5f;
  if (row == 2) top = rect.YMin() + total;
  const math::Color32 color = math::Color32::FromColor(Color());
  // Glyphs sit on the baseline, so the first one lies an ascent below the block's top.
  float baseline = top - atlas.ascent * units;
  for (const Line& line : lines) {
    const float width = line.width * units;
    float pen = rect.XMin();
    if (column == 1) pen = rect.Center().x - width * 0.5f;
    if (column == 2) pen = rect.XMax() - width;
    // Snapping the pen to whole pixels keeps glyph edges crisp.
    float pen_px = std::round(pen / units);
    const float base_px = std::round(baseline / units);
    const Font::Glyph* previous = nullptr;
    for (char32_t c : line.chars) {
      const Font::Glyph& g = atlas.GlyphFor(c);
      if (previous) pen_px += atlas.Kerning(*previous, g);
      // A glyph without an area, such as a space, adds no quad but still moves the pen.
      if (g.quad.width > 0 && g.quad.height > 0) {
        // Only the drawn position is rounded; pen_px keeps its fraction so errors don't add up.
        // From 0 with advances of 7.4 and no kerning, glyphs land at 0, 7 and 15.
        const math::Rect quad{(std::round(pen_px) + g.quad.x) * units, (base_px + g.quad.y) * units,
                              g.quad.width * units, g.quad.height * units};
        vh.AddQuad(quad, atlas.UvOf(g), color);
      }
      pen_px += g.advance;
      previous = &g;
    }
    baseline -= line_height;
  }
}

}  // namespace ui
