/*
 * Loads TrueType files and rasterises their glyphs on demand into one growing texture per pixel
 * size. Load reads the file, AtlasFor makes or finds the atlas of a size, and GlyphFor searches
 * the font and then its fallbacks, asks Place for room and draws the coverage into the texture.
 * Place fills the texture shelf by shelf and calls Grow when it runs out. The default font, its
 * paths and its failure flag are process-wide state, reset whenever a path setter is called.
 */
#include "ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

// The implementation of both libraries comes from libstb.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "logging/log.h"

namespace ui {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kLargestSide = 4096;

// This and the accessors below hold function statics, which are built on the first call, so a
// setter used during another file's static initialisation still finds them ready.
std::filesystem::path& OverridePath() {
  static std::filesystem::path path;
  return path;
}
std::vector<std::filesystem::path>& FallbackOverride() {
  static std::vector<std::filesystem::path> paths;
  return paths;
}
// A separate flag, because an empty list is a valid setting that means no fallbacks at all.
bool& FallbackOverridden() {
  static bool set = false;
  return set;
}
std::shared_ptr<Font>& LoadedDefault() {
  static std::shared_ptr<Font> font;
  return font;
}
bool& DefaultFailed() {
  static bool failed = false;
  return failed;
}
// Clearing the failure flag as well lets a new path be tried after an earlier one failed. Callers
// that still hold the old font keep it alive.
void DropDefault() {
  LoadedDefault().reset();
  DefaultFailed() = false;
}

// 24 pixels starts at 256x256, 25 at 512x512 and 65 at 1024x1024, so larger glyphs need fewer
// regrowths.
int InitialSide(int pixel_size) {
  return pixel_size <= 24 ? 256 : (pixel_size <= 64 ? 512 : 1024);
}
}  // namespace

struct Font::Face {
  stbtt_fontinfo info{};
};

Font::Font() : face_(std::make_unique<Face>()) {}
// Defined here, where Face is complete, because the unique_ptr must be able to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontError("font: cannot read \"" + path.string() + "\"");
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // An empty file gets offset -1 without being handed to stb_truetype, and then fails the same
  // check as a bad one.
  const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  auto font = std::shared_ptr<Font>(new Font());
  // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
  // unchanged for as long as face_ is used.
  font->data_ = std::move(data);
  if (offset < 0 || !stbtt_InitFont(&font->face_->info, font->data_.data(), offset))
    throw FontError("font: \"" + path.string() + "\" is not a TrueType font");
  font->name_ = path.stem().string();
  font->path_ = path;
  return font;
}

std::filesystem::path Font::DefaultPath() {
  if (!OverridePath().empty()) return OverridePath();
  if (const char* env = std::getenv("PLAYKIT_UI_FONT"); env && *env) return env;
  return kSystemFont;
}

void Font::SetDefaultPath(std::filesystem::path path) {
  OverridePath() = std::move(path);
  DropDefault();
}

std::vector<std::filesystem::path> Font::DefaultFallbackPaths() {
  if (FallbackOverridden()) return FallbackOverride();
  return {kSystemFont};
}

void Font::SetDefaultFallbackPaths(std::vector<std::filesystem::path> paths) {
  FallbackOverride() = std::move(paths);
  FallbackOverridden() = true;
  DropDefault();
}

std::shared_ptr<Font> Font::Default() {
  // A failed load is remembered, so later calls return null without reading the disk or logging
  // again until a setter drops the default.
  if (LoadedDefault() || DefaultFailed()) return LoadedDefault();
  const std::filesystem::path primary = DefaultPath();
  try {
    LoadedDefault() = Load(primary);
  } catch (const FontError& e) {
    DefaultFailed() = true;  // reported once; texts draw nothing without a font
    logging::LogError(std::string("ui: no default font: ") + e.what());
    return nullptr;
  }
  std::vector<std::shared_ptr<Font>> fallbacks;
  for (const auto& path : DefaultFallbackPaths()) {
    // With no overrides the fallback is the same file as the primary font, so it is skipped
    // instead of being loaded twice.
    if (path == primary) continue;
    try {
      fallbacks.push_back(Load(path));
    } catch (const FontError& e) {
      logging::LogWarning(std::string("ui: fallback font left out: ") + e.what());
    }
  }
  LoadedDefault()->SetFallbacks(std::move(fallbacks));
  return LoadedDefault();
}

void Font::SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks) {
  // Null entries would crash FaceAt, and a font holding itself through a shared_ptr would never be
  // freed.
  fallbacks.erase(std::remove_if(fallbacks.begin(), fallbacks.end(),
                                 [this](const auto& f) { return !f || f.get() == this; }),
                  fallbacks.end());
  fallbacks_ = std::move(fallbacks);
}

// Only a fallback's own face is used; the fallbacks of a fallback are not searched.
const Font::Face& Font::FaceAt(int index) const {
  return index == 0 ? *face_ : *fallbacks_[static_cast<std::size_t>(index - 1)]->face_;
}

bool Font::HasGlyph(char32_t code_point) const {
  // Index 0 is the missing glyph in TrueType, so it means that the font lacks the code point.
  return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(code_point)) != 0;
}

Font::Atlas& Font::AtlasFor(int pixel_size) {
  // Clamping comes before the lookup, so sizes 300 and 256 share one atlas.
  pixel_size = pixel_size < 1 ? 1 : (pixel_size > 256 ? 256 : pixel_size);
  auto& slot = atlases_[pixel_size];
  if (slot) return *slot;
  auto atlas = std::make_unique<Atlas>();
  atlas->font_ = this;
  atlas->pixel_size_ = pixel_size;
  // This scale makes ascent minus descent equal the pixel size, so the size is the line's height
  // without its gap, not the height of a capital letter.
  const float scale = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(pixel_size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  atlas->ascent = ascent * scale;
  atlas->descent = descent * scale;
  atlas->line_gap = gap * scale;
  const int side = InitialSide(pixel_size);
  atlas->texture = std::make_shared<render::Texture2D>(
      side, side, math::Color32{255, 255, 255, 0}, name_ + " " + std::to_string(pixel_size) + "px");
  atlas->texture->SetWrapMode(render::WrapMode::Clamp);
  slot = std::move(atlas);
  return *slot;
}

// ---------------------------------------------------------------- atlas

void Font::Atlas::Grow() {
  // Doubles the shorter side, height first: 256x256 becomes 256x512 and then 512x512. Once both
  // sides are at the limit, full_ stops further placement.
  const render::Texture2D& old = *texture;
  int width = old.Width(), height = old.Height();
  if (height <= width && height < kLargestSide) {
    height *= 2;
  } else if (width < kLargestSide) {
    width *= 2;
  } else {
    full_ = true;
    return;
  }
  auto grown = std::make_shared<render::Texture2D>(width, height, math::Color32{255, 255, 255, 0},
                                                   old.Name());
  grown->SetWrapMode(render::WrapMode::Clamp);
  // Rows count from the bottom, so every glyph keeps its pixel place in the larger texture.
  const math::Color32* from = old.Pixels().pixels.data();
  math::Color32* to = grown->MutablePixels();
  for (int y = 0; y < old.Height(); ++y)
    std::memcpy(to + static_cast<std::size_t>(y) * width,
                from + static_cast<std::size_t>(y) * old.Width(),
                sizeof(math::Color32) * static_cast<std::size_t>(old.Width()));
  grown->MarkChanged(0, 0, old.Width(), old.Height());
  grown->Apply();
  texture = std::move(grown);
}

// Glyphs go left to right on a shelf as tall as its tallest glyph, with one free pixel around each
// so that neighbours do not bleed in. A 10 pixel wide glyph placed at x 1 moves the next one to x
// 12. After Grow the loop tests again, as one doubling may not be enough or may extend the other
// side. False means the atlas is full.
bool Font::Atlas::Place(int width, int height, int& x, int& y) {
  while (!full_) {
    const int w = texture->Width(), h = texture->Height();
    if (shelf_x_ + width + 1 > w) {
      if (width + 2 > w) {  // wider than the texture itself
        Grow();
        continue;
      }
      shelf_y_ += shelf_height_ + 1;
      shelf_x_ = 1;
      shelf_height_ = 0;
    }
    if (shelf_y_ + height + 1 > h) {
      Grow();
      continue;
    }
    x = shelf_x_;
    y = shelf_y_;
    shelf_x_ += width + 1;
    shelf_height_ = std::max(shelf_height_, height);
    return true;
  }
  return false;
}

const Font::Glyph& Font::Atlas::GlyphFor(char32_t code_point) {
  if (auto it = glyphs_.find(code_point); it != glyphs_.end()) return it->second;
  Glyph glyph;
  int face = -1, index = 0;
  for (int i = 0; i < font_->FaceCount() && face < 0; ++i) {
    index = stbtt_FindGlyphIndex(&font_->FaceAt(i).info, static_cast<int>(code_point));
    if (index != 0) face = i;
  }
  if (face < 0) {
    // Shown as the replacement; a font without even that draws a blank of half an em.
    if (code_point != U'?') return glyphs_[code_point] = GlyphFor(U'?');
    glyph.advance = pixel_size_ * 0.5f;
    return glyphs_[code_point] = glyph;
  }
  const stbtt_fontinfo& info = font_->FaceAt(face).info;
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_size_));
  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
  glyph.advance = advance * scale;
  glyph.face = face;
  glyph.index = index;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  int px = 0, py = 0;
  // A glyph without an outline, such as a space, or one that finds no room keeps its default
  // rectangles but has its advance, so the text after it is still placed correctly.
  if (w > 0 && h > 0 && Place(w, h, px, py)) {
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
    math::Color32* pixels = texture->MutablePixels();
    const int tw = texture->Width();
    for (int r = 0; r < h; ++r)  // the bitmap runs top-down, the texture bottom-up
      for (int c = 0; c < w; ++c)
        pixels[static_cast<std::size_t>(py + h - 1 - r) * tw + px + c] =
            math::Color32{255, 255, 255, bitmap[static_cast<std::size_t>(r) * w + c]};
    texture->MarkChanged(px, py, w, h);
    texture->Apply();
    // stb_truetype measures y downwards from the baseline, so the signs flip and the edges swap:
    // y0 -12 and y1 3 give a quad from -3 to 12.
    glyph.quad = math::Rect::MinMaxRect(static_cast<float>(x0), static_cast<float>(-y1),
                                        static_cast<float>(x1), static_cast<float>(-y0));
    glyph.pixels = math::Rect{static_cast<float>(px), static_cast<float>(py), static_cast<float>(w),
                              static_cast<float>(h)};
  }
  return glyphs_[code_point] = glyph;
}

// Growing keeps a glyph's pixel place but changes its fraction: x 64 is 0.25 in a texture 256 wide
// and 0.125 in one 512 wide. Coordinates taken before a Grow do not fit the new texture.
math::Rect Font::Atlas::UvOf(const Glyph& glyph) const {
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  return math::Rect{glyph.pixels.x / w, glyph.pixels.y / h, glyph.pixels.width / w,
                    glyph.pixels.height / h};
}

float Font::Atlas::Kerning(const Glyph& left, const Glyph& right) {
  // The last test covers glyphs cached before SetFallbacks shortened the list, whose face number
  // may now lie past its end.
  if (left.face < 0 || left.face != right.face || left.face >= font_->FaceCount()) return 0;
  // Packs the face and both glyph numbers into separate bit ranges. TrueType glyph numbers fit in
  // 16 bits, so the 24 bits given to each cannot overlap, and swapping left and right gives a
  // different key.
  const std::uint64_t key = (static_cast<std::uint64_t>(left.face) << 48) |
                            (static_cast<std::uint64_t>(left.index) << 24) |
                            static_cast<std::uint64_t>(right.index);
  if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
  const stbtt_fontinfo& info = font_->FaceAt(left.face).info;
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_size_));
  const float kern = stbtt_GetGlyphKernAdvance(&info, left.index, right.index) * scale;
  kerning_.emplace(key, kern);
  return kern;
}

}  // namespace ui
