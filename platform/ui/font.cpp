#include "ui/font.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

// The implementation of both libraries comes from libstb.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "logging/log.h"

namespace ui {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::filesystem::path& OverridePath() {
  static std::filesystem::path path;
  return path;
}
std::shared_ptr<Font>& LoadedDefault() {
  static std::shared_ptr<Font> font;
  return font;
}
bool& DefaultFailed() {
  static bool failed = false;
  return failed;
}
}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontError("font: cannot read \"" + path.string() + "\"");
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  stbtt_fontinfo info;
  if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset))
    throw FontError("font: \"" + path.string() + "\" is not a TrueType font");
  auto font = std::shared_ptr<Font>(new Font());
  font->name_ = path.stem().string();
  font->data_ = std::move(data);
  return font;
}

std::filesystem::path Font::DefaultPath() {
  if (!OverridePath().empty()) return OverridePath();
  if (const char* env = std::getenv("PLAYKIT_UI_FONT"); env && *env) return env;
  return kSystemFont;
}

void Font::SetDefaultPath(std::filesystem::path path) {
  OverridePath() = std::move(path);
  LoadedDefault().reset();
  DefaultFailed() = false;
}

std::shared_ptr<Font> Font::Default() {
  if (LoadedDefault() || DefaultFailed()) return LoadedDefault();
  try {
    LoadedDefault() = Load(DefaultPath());
  } catch (const FontError& e) {
    DefaultFailed() = true;  // reported once; texts draw nothing without a font
    logging::LogError(std::string("ui: no default font: ") + e.what());
  }
  return LoadedDefault();
}

const Font::Atlas& Font::AtlasFor(int pixel_size) {
  pixel_size = pixel_size < 1 ? 1 : (pixel_size > 256 ? 256 : pixel_size);
  auto& slot = atlases_[pixel_size];
  if (slot) return *slot;
  auto atlas = std::make_unique<Atlas>();
  stbtt_fontinfo info;
  stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixel_size));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent = ascent * scale;
  atlas->descent = descent * scale;
  atlas->line_gap = gap * scale;

  std::array<stbtt_packedchar, kCharCount> packed{};
  std::vector<unsigned char> coverage;
  int side = 128;
  // Grows the atlas until every glyph fits.
  for (;; side *= 2) {
    coverage.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, coverage.data(), side, side, 0, 1, nullptr)) break;
    const int ok = stbtt_PackFontRange(&pc, data_.data(), 0, static_cast<float>(pixel_size),
                                       kFirstChar, kCharCount, packed.data());
    stbtt_PackEnd(&pc);
    if (ok || side >= 4096) break;
  }
  render::Image image(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      image.pixels[static_cast<std::size_t>(side - 1 - y) * side + x] =
          math::Color32{255, 255, 255, coverage[static_cast<std::size_t>(y) * side + x]};
  atlas->texture = std::make_shared<render::Texture2D>(
      std::move(image), name_ + " " + std::to_string(pixel_size) + "px");
  atlas->texture->SetWrapMode(render::WrapMode::Clamp);
  for (int i = 0; i < kCharCount; ++i) {
    float x = 0, y = 0;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(packed.data(), side, side, i, &x, &y, &q, 0);
    Glyph& g = atlas->glyphs[i];
    g.quad = math::Rect::MinMaxRect(q.x0, -q.y1, q.x1, -q.y0);
    g.uv = math::Rect::MinMaxRect(q.s0, 1 - q.t1, q.s1, 1 - q.t0);
    g.advance = x;
  }
  slot = std::move(atlas);
  return *slot;
}

const Font::Glyph& Font::GlyphOf(const Atlas& atlas, char32_t code_point) {
  if (code_point < kFirstChar || code_point >= static_cast<char32_t>(kFirstChar + kCharCount))
    code_point = U'?';
  return atlas.glyphs[code_point - kFirstChar];
}

}  // namespace ui
