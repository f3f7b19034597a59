// Skin previews: a glossy paint ball per skin, its pattern wrapped round the sphere so it
// reads as a 3D object, on a soft shadow.
#include <algorithm>
#include <cmath>
#include <future>

#include "sprite_gen/sprites.h"

namespace sprites {
namespace {

using art::Rgba;

using N3 = art::Vec3;
using art::Dot;
N3 Normal(N3 a) {
  return art::Normalize(a);
}

enum class Pattern {
  kSolid,
  kStripes,
  kDots,
  kGradient,
  kStars,
  kChecker,
  kZigzag,
  kSwirl,
  kHearts,
  kTarget,
  kHalves,
  kWaves,
  kRainbow,
  kCamo,
  kGalaxy,
  kCandy,
  kMetal,
};

// The table is indexed by the enumerator's integer value, so it must keep the order and length of
// Pattern: kDots has value 2 and reads "dots". An enumerator added without a name here would index
// the wrong entry or run past the end.
const char* PatternName(Pattern p) {
  static const char* names[] = {"solid",   "stripes", "dots",   "gradient", "stars",  "checker",
                                "zigzag",  "swirl",   "hearts", "target",   "halves", "waves",
                                "rainbow", "camo",    "galaxy", "candy",    "metal"};
  return names[static_cast<int>(p)];
}

// Both colours stay as hex strings, since Surface parses them for drawing and Skins writes the
// same text to the manifest.
struct Skin {
  const char* name;
  Pattern pattern;
  const char* primary;
  const char* secondary;
};

// A skin's position is its id: Skins numbers the files and manifest entries by it, so "Sky" is
// skin_1.png. Inserting or reordering rows renumbers the skins after them. The secondary of a
// solid skin reaches the manifest but is not drawn.
const Skin kSkins[] = {
    {"Bubblegum", Pattern::kSolid, "#ff4d8d", "#ffffff"},
    {"Sky", Pattern::kSolid, "#3a8dff", "#ffffff"},
    {"Lemon", Pattern::kSolid, "#ffd23f", "#ffffff"},
    {"Candy Cane", Pattern::kStripes, "#ff3b4e", "#ffffff"},
    {"Lagoon", Pattern::kStripes, "#14c3b1", "#ffe45c"},
    {"Grape Dots", Pattern::kDots, "#8f5bff", "#ffffff"},
    {"Tangerine Dots", Pattern::kDots, "#ff8a1f", "#2ec4b6"},
    {"Sunset", Pattern::kGradient, "#ffb03a", "#ff3d7f"},
    {"Ocean", Pattern::kGradient, "#5ee7ff", "#2a5bd7"},
    {"Night Stars", Pattern::kStars, "#27306b", "#ffd23f"},
    {"Mint Check", Pattern::kChecker, "#3ddc97", "#ffffff"},
    {"Zigzag", Pattern::kZigzag, "#a3e635", "#7c3aed"},
    {"Lollipop", Pattern::kSwirl, "#ff5ab1", "#ffffff"},
    {"Sweetheart", Pattern::kHearts, "#ff8fb7", "#e3173e"},
    {"Bullseye", Pattern::kTarget, "#ff3b4e", "#ffffff"},
    {"Split", Pattern::kHalves, "#3a8dff", "#ff9226"},
    {"Waves", Pattern::kWaves, "#4cc9f0", "#1d3b8f"},
    {"Rainbow", Pattern::kRainbow, "#ff4d4d", "#4d7cff"},
    {"Jungle", Pattern::kCamo, "#5b8c3a", "#a7c957"},
    {"Galaxy", Pattern::kGalaxy, "#3b1e78", "#ff6ad5"},
    {"Taffy", Pattern::kCandy, "#7ee8c7", "#ff8fb7"},
    {"Lime", Pattern::kSolid, "#2fc36a", "#ffffff"},
    {"Ladybug", Pattern::kDots, "#e3173e", "#1f1f2e"},
    {"Gold", Pattern::kMetal, "#ffcc33", "#b8730a"},
};

// Points spread evenly over the sphere (a Fibonacci lattice).
std::vector<N3> SpherePoints(int count) {
  std::vector<N3> out;
  // The golden angle, about 2.4 radians or 137.5 degrees. Turning by it from point to point keeps
  // neighbours from lining up in columns.
  const float golden = art::kPi * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    // Equal steps in height cut a sphere into bands of equal area, which is what makes the spread
    // even. The half step puts each point mid-band: with 26 points y runs from about 0.96 to
    // -0.96, so none lands on a pole.
    const float y = 1.0f - 2.0f * (i + 0.5f) / count;
    const float r = std::sqrt(1.0f - y * y);
    out.push_back({r * std::cos(golden * i), y, r * std::sin(golden * i)});
  }
  return out;
}

// A motif (star or heart) around the nearest lattice point, in that point's tangent plane.
float Motif(N3 n, const std::vector<N3>& points, float size, bool heart) {
  // If no point passes the distance test, this large positive value survives and the result is 0,
  // meaning no motif here.
  float best = 1e9f;
  for (const N3& c : points) {
    // Beyond about 37 degrees a point cannot matter: the star reaches 0.85 * 0.34 = 0.29 from its
    // centre, while this cut lies at 0.6. It also drops the far side, whose points would project
    // into the same tangent plane.
    if (Dot(n, c) < 0.8f) continue;
    N3 t = Normal({c.z, 0, -c.x});
    // At a pole the horizontal tangent has no direction, so the x axis replaces it.
    if (std::fabs(c.x) + std::fabs(c.z) < 1e-4f) t = {1, 0, 0};
    // The cross product of c and t, pointing towards the top of the ball. For c = (0, 0, 1), t is
    // (1, 0, 0) and b is (0, 1, 0).
    const N3 b{c.y * t.z - c.z * t.y, c.z * t.x - c.x * t.z, c.x * t.y - c.y * t.x};
    // Dividing by size lets the shapes below be written at unit scale, and the minus turns y
    // downwards as on the canvas. The heart's tip at 0.78 therefore lies 0.78 * 0.3 = 0.23 below
    // its centre.
    const art::Vec2 q{Dot(n, t) / size, -Dot(n, b) / size};
    float d;
    if (heart) {
      // Two circles and a point: a heart, pointing down.
      const float l = art::sdf::Circle({-0.32f, -0.2f}, 0.42f)(q);
      const float r = art::sdf::Circle({0.32f, -0.2f}, 0.42f)(q);
      const float v = art::sdf::Polygon({{-0.7f, -0.02f}, {0.7f, -0.02f}, {0, 0.78f}})(q);
      d = std::min({l, r, v});
    } else {
      d = art::sdf::Star({0, 0}, 0.85f, 0.38f, 5, 0)(q);
    }
    best = std::min(best, d);
  }
  // Just the sign of the distance counts, so the edge is hard; RenderSkin smooths it by sampling.
  return best < 0 ? 1.0f : 0.0f;
}

// Gives the unlit colour for a unit direction in the ball's own axes, where y is the pattern's
// pole. The result must depend on the arguments alone, because RenderSkin compares the colours at
// pixel corners to decide how finely to sample.
Rgba Surface(const Skin& s, N3 n) {
  const Rgba a = Rgba::Hex(s.primary), b = Rgba::Hex(s.secondary);
  // Longitude is 0 towards +z and jumps from pi to -pi at the back, so patterns need a whole
  // number of repeats per turn to meet there. The clamp keeps rounding in n.y from making asin
  // return NaN.
  const float lon = std::atan2(n.x, n.z), lat = std::asin(std::clamp(n.y, -1.0f, 1.0f));
  auto pick = [&](bool second) { return second ? b : a; };
  // True for odd bands. For stripes at the equator, 0.5 * 7 = 3.5 falls in band 3, which takes the
  // secondary colour. Using floor keeps bands equally wide below zero, where a plain cast would
  // make the one around zero double.
  auto band = [](float v, float count) { return static_cast<int>(std::floor(v * count)) & 1; };
  // Built once, on the first call, and just read afterwards. Skins runs renders on several
  // threads, and C++ guarantees that one of them initialises these while the others wait.
  static const std::vector<N3> dots = SpherePoints(26), small = SpherePoints(90),
                               motifs = SpherePoints(16);
  switch (s.pattern) {
    case Pattern::kSolid:
      return a;
    case Pattern::kStripes:
      return pick(band(lat / art::kPi + 0.5f, 7));
    case Pattern::kDots: {
      // A dot is a cap of about 17 degrees around its lattice point, since cos 17.3 degrees is
      // about 0.955.
      for (const N3& c : dots)
        if (Dot(n, c) > 0.955f) return b;
      return a;
    }
    case Pattern::kGradient: {
      // The factor 1.8 squeezes the blend into latitudes from 50 down to -50 degrees; above it is
      // pure primary, below it pure secondary.
      const float t = std::clamp(0.5f - lat / art::kPi * 1.8f, 0.0f, 1.0f);
      return art::Mix(a, b, t * t * (3 - 2 * t));
    }
    case Pattern::kStars:
      return Motif(n, motifs, 0.34f, false) > 0 ? b : a;
    case Pattern::kHearts:
      return Motif(n, motifs, 0.3f, true) > 0 ? b : a;
    case Pattern::kChecker:
      // Exclusive or flips the colour at each column and each row edge. Eight columns is an even
      // number, so the alternation carries on across the back.
      return pick((band(lon / (2 * art::kPi), 8) ^ band(lat / art::kPi + 0.5f, 5)) != 0);
    case Pattern::kZigzag: {
      float f = lon / (2 * art::kPi) * 10.0f;
      f -= std::floor(f);
      // Runs from 1 at the edges of a tooth to 0 in its middle, pushing the band edges up and
      // down. Ten whole teeth per turn close the line at the back.
      const float tri = std::fabs(f - 0.5f) * 2.0f;
      return pick(band(lat / art::kPi + 0.5f + tri * 0.08f, 6));
    }
    case Pattern::kSwirl:
      return pick(band(lon / (2 * art::kPi) * 1.5f + lat / art::kPi * 2.5f, 2));
    case Pattern::kTarget: {
      // The rings centre on an axis leaning a little right and up. Each is 180 / 9 = 20 degrees
      // wide, and the middle disc is band 0, the primary colour.
      const float angle = std::acos(std::clamp(Dot(n, Normal({0.25f, 0.25f, 1})), -1.0f, 1.0f));
      return pick(band(angle / art::kPi, 9));
    }
    case Pattern::kHalves:
      return pick(n.x * 0.8f + n.y * 0.6f > 0);
    case Pattern::kWaves:
      return pick(band(lat / art::kPi + 0.5f + 0.05f * std::sin(lon * 6), 6));
    case Pattern::kRainbow: {
      // Capping at 0.999 keeps the lowest band at 5; t = 1 would open a seventh at the very
      // bottom. The skin's two colours play no part in these bands.
      const float t = std::clamp(0.5f - lat / art::kPi, 0.0f, 0.999f);
      return art::Hsv(std::floor(t * 6) / 7.0f, 0.62f, 1.0f);
    }
    case Pattern::kCamo: {
      // Three sines of unrelated frequencies give irregular patches. The sum lies between -3 and
      // 3, and the two thresholds below cut it into dark green, primary and secondary.
      const float v = std::sin(n.x * 5.1f + 1.3f) + std::sin(n.y * 6.3f + n.z * 2.2f) +
                      std::sin(n.z * 5.7f - n.x * 1.7f + 0.4f);
      if (v > 0.9f) return Rgba::Hex("#2f4a1f");
      return v > -0.3f ? a : b;
    }
    case Pattern::kGalaxy: {
      // Stars are caps of about 3 degrees, tested first so that they lie over the swirl.
      for (const N3& c : small)
        if (Dot(n, c) > 0.9985f) return Rgba::Hex("#ffffff");
      const float swirl = 0.5f + 0.5f * std::sin(lon * 2 + lat * 4);
      return art::Mix(a, b, swirl * swirl * 0.7f);
    }
    case Pattern::kCandy:
      // One turn adds 3 * 2 = 6 bands, an even number, so the slanted stripes join at the back.
      return pick(band(lon / (2 * art::kPi) * 3.0f + lat / art::kPi * 3.0f, 2));
    case Pattern::kMetal: {
      // The primary peaks near 18 degrees above the equator and the secondary near 41 below, which
      // reads as a reflected horizon.
      const float t = 0.5f + 0.5f * std::sin(lat * 3.0f + 0.6f);
      return art::Mix(b, a, t);
    }
  }
  return a;
}

// Paints back to front: shadow, ball, then highlight. The ball is blended over what the canvas
// already holds, so the shadow has to be there first.
art::Canvas RenderSkin(const Skin& skin) {
  const int size = 256, ss = 3;
  const float cx = 128, cy = 118, radius = 94;
  art::Canvas c(size, size);
  c.FillSoft(art::sdf::Ellipse({128, 226}, {74, 13}), art::Solid(style::kShadow.WithAlpha(0.22f)),
             8);
  const N3 light = Normal({-0.45f, 0.6f, 0.75f});
  const N3 view{0, 0, 1};
  // The pattern is turned a little so its poles do not face the viewer squarely.
  const float tilt = 0.35f, ct = std::cos(tilt), st = std::sin(tilt);
  const Rgba edge = Rgba::Hex(skin.primary).Lighter(-0.35f);
  // The shaded ball at a point in pixels, or nothing outside it.
  auto shade = [&](float sx, float sy, Rgba* out) {
    const float px = (sx - cx) / radius, py = (sy - cy) / radius;
    const float d2 = px * px + py * py;
    if (d2 >= 1.0f) return false;
    // Lifts the pixel onto the unit sphere facing the viewer; the test above keeps the root real.
    // Canvas y runs down and the normal's y up, hence the minus.
    const N3 n{px, -py, std::sqrt(1.0f - d2)};
    // Only the pattern lookup uses the turned direction. Lighting stays on n, so the highlight
    // does not move with the tilt. The corner pass below repeats this rotation and must match it.
    const N3 obj{n.x, n.y * ct - n.z * st, n.y * st + n.z * ct};
    Rgba base = Surface(skin, obj);
    const float diffuse = std::max(0.0f, Dot(n, light));
    // Ranges from 0.58 in shade to 1.08 facing the light, which is why the channels are capped at
    // 1 below.
    const float lit = 0.58f + 0.5f * diffuse;
    const float nl = 2 * Dot(n, light);
    // The light direction mirrored about the normal, 2(n.l)n - l; the closer it points to the
    // viewer, the stronger the glint.
    const N3 refl{nl * n.x - light.x, nl * n.y - light.y, nl * n.z - light.z};
    const float specular = std::pow(std::max(0.0f, Dot(refl, view)), 36.0f) * 0.85f;
    // The sixth power holds the darkening to the outline: about 0.02 at half the radius, 0.53 at
    // nine tenths.
    const float rim = std::pow(std::sqrt(d2), 6.0f);
    base = art::Mix(base, edge, rim * 0.55f);
    *out = {std::min(1.0f, base.r * lit + specular), std::min(1.0f, base.g * lit + specular),
            std::min(1.0f, base.b * lit + specular), 1};
    return true;
  };
  // The pattern at every pixel corner: where a pixel's four corners agree and lie inside the
  // ball, one sample at its centre is enough (the shading is smooth); edges get 3 x 3.
  std::vector<Rgba> corner(static_cast<std::size_t>(size + 1) * (size + 1));
  std::vector<char> inside(corner.size());
  for (int y = 0; y <= size; ++y) {
    for (int x = 0; x <= size; ++x) {
      const float px = (x - cx) / radius, py = (y - cy) / radius;
      const float d2 = px * px + py * py;
      const std::size_t i = static_cast<std::size_t>(y) * (size + 1) + x;
      inside[i] = d2 < 1.0f;
      // Corners outside keep a default colour, which is not compared because the flat test asks
      // for four inside corners first.
      if (!inside[i]) continue;
      const N3 n{px, -py, std::sqrt(1.0f - d2)};
      corner[i] = Surface(skin, {n.x, n.y * ct - n.z * st, n.y * st + n.z * ct});
    }
  }
  // Exact equality is intended: areas of one colour match to the bit, while blended patterns
  // differ and get the finer sampling.
  auto same = [](const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::size_t i00 = static_cast<std::size_t>(y) * (size + 1) + x, i10 = i00 + 1,
                        i01 = i00 + size + 1, i11 = i01 + 1;
      const int corners_in = inside[i00] + inside[i10] + inside[i01] + inside[i11];
      // The outline can cross a pixel without enclosing a corner, so pixels within one pixel of
      // the edge still go on to sampling.
      if (corners_in == 0 && (x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) >
                                 (radius + 1) * (radius + 1))
        continue;
      Rgba ball{0, 0, 0, 0};
      const bool flat = corners_in == 4 && same(corner[i00], corner[i10]) &&
                        same(corner[i00], corner[i01]) && same(corner[i00], corner[i11]);
      if (flat) {
        shade(x + 0.5f, y + 0.5f, &ball);
      } else {
        float r = 0, g = 0, b = 0, n = 0;
        for (int j = 0; j < ss; ++j) {
          for (int k = 0; k < ss; ++k) {
            Rgba s;
            // Missed samples lower the coverage but not the colour: with 6 of 9 hits the colour is
            // the mean of those 6 and alpha is 0.67, so the edge gains no dark fringe.
            if (!shade(x + (k + 0.5f) / ss, y + (j + 0.5f) / ss, &s)) continue;
            r += s.r, g += s.g, b += s.b, n += 1;
          }
        }
        // With no hit there is nothing to average; the shadow pixel stays as it is.
        if (n == 0) continue;
        ball = {r / n, g / n, b / n, n / (ss * ss)};
      }
      const Rgba under = c.At(x, y);
      // Over the shadow, composited here since the ball is computed per pixel.
      const float out_a = ball.a + under.a * (1 - ball.a);
      c.Set(x, y,
            {(ball.r * ball.a + under.r * under.a * (1 - ball.a)) / out_a,
             (ball.g * ball.a + under.g * under.a * (1 - ball.a)) / out_a,
             (ball.b * ball.a + under.b * under.a * (1 - ball.a)) / out_a, out_a});
    }
  }
  // A soft window highlight, the glossy look of a fresh paint ball.
  c.Fill(art::sdf::Intersect(art::sdf::Circle({cx, cy}, radius - 6),
                             art::sdf::Ellipse({cx - 30, cy - 46}, {40, 22})),
         art::Linear({0, cy - 68}, Rgba{1, 1, 1, 0.55f}, {0, cy - 24}, Rgba{1, 1, 1, 0}));
  return c;
}

}  // namespace

// Starts one task per skin, then collects them in table order, so pictures and manifest entries
// line up whichever render finishes first. The tasks hold references into kSkins, which outlives
// them. An exception in a render resurfaces at its get().
std::vector<Picture> Skins(art::Json& manifest) {
  std::vector<std::future<art::Canvas>> renders;
  for (const Skin& s : kSkins)
    renders.push_back(std::async(std::launch::async, [&s] { return RenderSkin(s); }));
  std::vector<Picture> out;
  int id = 0;
  for (const Skin& s : kSkins) {
    Picture p{"assets/sprites/skins/skin_" + std::to_string(id) + ".png",
              renders[static_cast<std::size_t>(id)].get()};
    p.use = std::string("skin preview: ") + s.name;
    out.push_back(std::move(p));
    art::Json e = art::Json::Object();
    e.Set("id", art::Json::Number(id));
    // The manifest holds the bare file name, while the picture's path above includes the folder;
    // change both together.
    e.Set("file", art::Json::String("skin_" + std::to_string(id) + ".png"));
    e.Set("name", art::Json::String(s.name));
    e.Set("pattern", art::Json::String(PatternName(s.pattern)));
    e.Set("primary", art::Json::String(s.primary));
    e.Set("secondary", art::Json::String(s.secondary));
    manifest.Push(std::move(e));
    ++id;
  }
  return out;
}

}  // namespace sprites
