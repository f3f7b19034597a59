/*
 * Turns a sprite id into a shared sprite: ids starting with "@" are painted pixel by pixel from a
 * coverage function, others are loaded as PNG files. Get looks in the cache first, then hands the
 * id to Procedural or FromFile and stores the result if there is one. Both report trouble through
 * Fail, which logs an id once and returns null. The cache and the set of reported ids last until
 * ClearCache empties them.
 */
#include "gui/gui_sprites.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "assets/database.h"
#include "logging/log.h"
#include "render/errors.h"
#include "render/texture.h"

namespace Tidewell::Gui {

namespace {

using Key = std::tuple<std::string, float, float, float, float>;

std::map<Key, std::shared_ptr<render::Sprite>>& Cache() {
  static std::map<Key, std::shared_ptr<render::Sprite>> cache;
  return cache;
}
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

std::shared_ptr<render::Sprite> Fail(const std::string& id, const std::string& why) {
  if (Reported().insert(id).second) logging::LogError("gui: no sprite \"" + id + "\": " + why);
  return nullptr;
}

// Signed distance from p to a rounded rectangle centred at c with half size h, radius r.
float RoundedDistance(float px, float py, float c, float h, float r) {
  // qx and qy measure how far p lies beyond the inner box of half size h - r; taking r off at the
  // end rounds the corners. For "@rounded/8" (h 9, r 8) the corner pixel at 0.5, 0.5 has qx = qy =
  // 7.5, so its distance is 10.6 - 8 = 2.6, outside; the middle of an edge gives 7.5 - 8 = -0.5,
  // just inside.
  const float qx = std::fabs(px - c) - (h - r), qy = std::fabs(py - c) - (h - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A square white texture whose alpha is coverage(x, y) at each pixel centre.
template <class Coverage>
std::shared_ptr<render::Texture2D> Draw(int side, const std::string& name, Coverage coverage) {
  // Transparent pixels stay white too, so filtering at an edge does not blend in a dark colour.
  auto texture =
      std::make_shared<render::Texture2D>(side, side, math::Color32{255, 255, 255, 0}, name);
  texture->SetWrapMode(render::WrapMode::Clamp);
  math::Color32* pixels = texture->MutablePixels();
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      pixels[static_cast<std::size_t>(y) * side + x] =
          math::Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))};
    }
  texture->MarkChanged(0, 0, side, side);
  texture->Apply();
  return texture;
}

std::shared_ptr<render::Sprite> Procedural(const std::string& id) {
  const std::size_t slash = id.find('/');
  const std::string kind = id.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  int radius = 0;
  if (slash != std::string::npos) {
    const char* begin = id.data() + slash + 1;
    const char* end = id.data() + id.size();
    auto [ptr, ec] = std::from_chars(begin, end, radius);
    // from_chars stops at the first character that is no digit, so "8px" would pass as 8 without
    // the test of ptr against end.
    if (ec != std::errc() || ptr != end || radius < 1 || radius > 512)
      return Fail(id, "expected a radius of 1 to 512 pixels after the \"/\"");
  }
  if (kind == "white") {
    return render::Sprite::Create(Draw(4, id, [](float, float) { return 1.0f; }));
  }
  // A parsed radius is at least 1, so 0 means the id had no "/"; only "white", handled above, may
  // do without.
  if (radius == 0) return Fail(id, "expected \"" + id + "/<radius>\"");
  const float r = static_cast<float>(radius);
  if (kind == "rounded") {
    const int side = 2 * radius + 2;
    const float h = side * 0.5f;
    auto texture =
        Draw(side, id, [&](float x, float y) { return 0.5f - RoundedDistance(x, y, h, h, r); });
    // Radius 8 gives side 18 and borders of 9, which meet in the middle, where the edge pixels are
    // fully opaque; stretching therefore leaves the corners as drawn.
    const float b = r + 1;
    return render::Sprite::Create(texture,
                                  {0, 0, static_cast<float>(side), static_cast<float>(side)},
                                  {0.5f, 0.5f}, 100, {b, b, b, b});
  }
  if (kind == "shadow") {
    const float blur = r;
    // The shape is inset by blur on each side to leave room for the fade: radius 8 gives side 34
    // around a shape 18 wide.
    const int side = static_cast<int>(2 * (r + blur)) + 2;
    const float h = side * 0.5f;
    auto texture = Draw(side, id, [&](float x, float y) {
      const float d = RoundedDistance(x, y, h, h - blur, r);
      // The fade begins inside the shape, so at its outline (d = 0) the alpha is already down to
      // about 0.83, whatever the radius.
      return 1 - Smoothstep(-0.35f * blur, blur, d);
    });
    const float b = r + blur + 1;
    return render::Sprite::Create(texture,
                                  {0, 0, static_cast<float>(side), static_cast<float>(side)},
                                  {0.5f, 0.5f}, 100, {b, b, b, b});
  }
  if (kind == "circle") {
    // One spare pixel on each side holds the soft edge; a pixel centre exactly r from the middle
    // gets half alpha.
    const int side = 2 * radius + 2;
    const float h = side * 0.5f;
    return render::Sprite::Create(
        Draw(side, id, [&](float x, float y) { return 0.5f - (std::hypot(x - h, y - h) - r); }));
  }
  return Fail(id, "unknown kind \"" + kind + "\" (rounded, shadow, circle or white)");
}

std::shared_ptr<render::Sprite> FromFile(const std::string& id, math::Vector4 border) {
  if (auto problem = assets::Database::IdProblem(id)) return Fail(id, *problem);
  const auto path = assets::Database::Main().Root() / id;
  try {
    auto texture = render::Texture2D::LoadPng(path);
    texture->SetWrapMode(render::WrapMode::Clamp);
    const math::Rect rect{0, 0, static_cast<float>(texture->Width()),
                          static_cast<float>(texture->Height())};
    return render::Sprite::Create(texture, rect, {0.5f, 0.5f}, 100, border);
  } catch (const render::AssetError& e) {
    return Fail(id, e.what());
  } catch (const std::invalid_argument& e) {
    return Fail(id, e.what());
  }
}

}  // namespace

std::shared_ptr<render::Sprite> GuiSprites::Get(std::string_view id, math::Vector4 border) {
  const std::string name(id);
  if (name.empty()) return nullptr;
  // The border is part of the key, so one image file can be sliced in several ways. Procedural ids
  // ignore the border given.
  const Key key{name, border.x, border.y, border.z, border.w};
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<render::Sprite> sprite =
      name[0] == '@' ? Procedural(name) : FromFile(name, border);
  // Failures are not cached: the next Get tries again, and a file added meanwhile is found.
  if (sprite) {
    sprite->SetName(name);
    cache.emplace(key, sprite);
  }
  return sprite;
}

// Sprites already handed out live on through their shared pointers; ids that failed before can be
// logged again.
void GuiSprites::ClearCache() {
  Cache().clear();
  Reported().clear();
}

}  // namespace Tidewell::Gui
