// Icons: white glyphs with a soft shadow (to sit on buttons and take a tint) and full-colour
// icons (coin, star, lock, check, the tutorial hand).
#include <cmath>

#include "sprite_gen/sprites.h"

namespace sprites {
namespace {

using art::Rgba;
using art::Vec2;
namespace sdf = art::sdf;

constexpr int kIcon = 128;

// The name becomes both the file name and the manifest key, so it must be unique among the
// sprites.
Picture Glyph(const char* name, const art::Sdf& shape, const char* use) {
  art::Canvas c(kIcon, kIcon);
  // The shadow goes down first so that the white shape covers it.
  DropShadow(c, shape, 4, 3.5f, 0.24f);
  c.Fill(shape, art::Solid(style::kWhite));
  Picture p{std::string("assets/sprites/") + name + ".png", std::move(c)};
  p.tint = true;
  p.use = use;
  return p;
}

// A colour shape with a darker outline of its own hue, a gradient body and a gloss.
void ColourShape(art::Canvas& c, const art::Sdf& shape, Rgba top, Rgba bottom, Rgba outline,
                 float y0, float y1, float outline_width = 4.0f) {
  // The outline is a grown copy painted under the body, so only a rim of outline_width stays
  // visible. Callers add a gloss afterwards where they want one.
  c.Fill(sdf::Grow(shape, outline_width), art::Solid(outline));
  c.Fill(shape, art::Linear({0, y0}, top, {0, y1}, bottom));
}

art::Sdf Speaker() {
  // The horn starts at x 42, inside the box that ends at 47, so the two join without a gap.
  // Growing the polygon by 3 also rounds its corners.
  return sdf::Union(sdf::RoundRect({36, 64}, {11, 14}, 4),
                    sdf::Grow(sdf::Polygon({{42, 52}, {62, 33}, {62, 95}, {42, 76}}), 3));
}

art::Sdf Phone() {
  const art::Sdf outer = sdf::RoundRect({64, 64}, {21, 35}, 9);
  // Subtracting the outline shrunk by 7 leaves a frame 7 thick, and the short bar sits inside its
  // lower edge.
  return sdf::Union(sdf::Subtract(outer, sdf::Grow(outer, -7)),
                    sdf::Capsule({58, 88}, {70, 88}, 2.5f));
}

art::Sdf Buzz() {
  std::vector<art::Sdf> parts;
  for (float side : {-1.0f, 1.0f}) {
    // The zigzags run at x 27 and 101 and bend 8 towards the phone. With their half width they
    // reach x 38.5 on the left, clear of the phone's edge at 43.
    const float x = 64 + side * 37;
    const Vec2 pts[] = {{x, 40}, {x - side * 8, 52}, {x, 64}, {x - side * 8, 76}, {x, 88}};
    // Five points make four strokes, so i + 1 stays within the array.
    for (int i = 0; i < 4; ++i) parts.push_back(sdf::Capsule(pts[i], pts[i + 1], 3.5f));
  }
  return sdf::Union(std::move(parts));
}

// Crossed out: a gap cut around the slash keeps it readable on the glyph.
art::Sdf Slashed(const art::Sdf& glyph) {
  const Vec2 a{30, 98}, b{98, 30};
  // The cut has radius 10 and the bar 5, leaving a clear strip of 5 on each side. The bar is added
  // after the cut, which would otherwise remove it.
  return sdf::Union(sdf::Subtract(glyph, sdf::Capsule(a, b, 10)), sdf::Capsule(a, b, 5));
}

art::Sdf Gear() {
  std::vector<Vec2> pts;
  const int teeth = 8;
  const float outer = 50, root = 38;
  for (int i = 0; i < teeth; ++i) {
    const float t = 2 * art::kPi * i / teeth;
    // These are half angles in radians. Teeth are 0.785 apart and 0.48 wide at the root, leaving
    // about 0.3 between them. A base above 0.39 would make neighbouring teeth cross.
    const float base = 0.24f, tip = 0.13f;
    // The four corners come in order of rising angle, so the 32 points trace the outline without
    // crossing it.
    for (auto [r, a] :
         {std::pair{root, t - base}, {outer, t - tip}, {outer, t + tip}, {root, t + base}})
      pts.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
  }
  // The hole is cut after growing, so it keeps its radius of 17 while the teeth reach 53.
  return sdf::Subtract(sdf::Grow(sdf::Polygon(pts), 3), sdf::Circle({64, 64}, 17));
}

art::Sdf Shirt() {
  // The points mirror each other about x 64, with each pair adding up to 128, so move both sides
  // together.
  const art::Sdf body = sdf::Grow(sdf::Polygon({{46, 26},
                                                {21, 40},
                                                {31, 61},
                                                {41, 55},
                                                {41, 103},
                                                {87, 103},
                                                {87, 55},
                                                {97, 61},
                                                {107, 40},
                                                {82, 26}}),
                                  4);
  // The neckline is cut from the grown body. The circle reaches down to y 34, 12 below the shirt's
  // upper edge at 22.
  return sdf::Subtract(body, sdf::Circle({64, 19}, 15));
}

Picture Coin() {
  art::Canvas c(kIcon, kIcon);
  const Vec2 o{64, 62};
  const art::Sdf disc = sdf::Circle(o, 52);
  DropShadow(c, disc, 4, 4, 0.25f);
  c.Fill(disc, art::Solid(Rgba::Hex("#d4810b")));
  // The face is 6 smaller than the rim and sits 2 higher, so the rim shows 4 pixels at the top and
  // 8 at the bottom, which gives the coin thickness.
  c.Fill(sdf::Circle({o.x, o.y - 2}, 46),
         art::Linear({0, 14}, Rgba::Hex("#ffe27a"), {0, 110}, Rgba::Hex("#ffb41f")));
  c.Fill(sdf::Ring({o.x, o.y - 2}, 36, 3.5f), art::Solid(Rgba::Hex("#e89a12")));
  // A pale ring 1.5 lower than the dark one makes the groove look pressed in.
  c.Fill(sdf::Ring({o.x, o.y - 0.5f}, 36, 2), art::Solid(Rgba::Hex("#fff0b0").WithAlpha(0.7f)));
  const art::Sdf star = sdf::Grow(sdf::Star({o.x, o.y - 1}, 20, 9, 5, 0), 2.5f);
  // The pale copy is 2 lower and is then mostly covered by the star, leaving a light edge beneath
  // it.
  c.Fill(sdf::Shift(star, {0, 2}), art::Solid(Rgba::Hex("#fff3c2")));
  c.Fill(star, art::Solid(Rgba::Hex("#eb9c0c")));
  // Two circles of equal size, one moved up and left of the other, leave a thin crescent, which is
  // then clipped to the face.
  c.Fill(sdf::Intersect(sdf::Circle({o.x, o.y - 2}, 46),
                        sdf::Subtract(sdf::Circle({o.x - 6, o.y - 10}, 44),
                                      sdf::Circle({o.x - 2, o.y - 4}, 44))),
         art::Solid(Rgba{1, 1, 1, 0.55f}));
  Picture p{"assets/sprites/icon_coin.png", std::move(c)};
  p.use = "coin: the balance, prices and rewards";
  return p;
}

art::Sdf StarShape() {
  // Growing by 5 rounds the points. The top is at 67 - 50 - 5 = 12, where the gradient in Star
  // begins. Both versions of the star use this shape, so they line up when swapped.
  return sdf::Grow(sdf::Star({64, 67}, 50, 24, 5, 0), 5);
}

Picture Star(bool filled) {
  art::Canvas c(kIcon, kIcon);
  const art::Sdf star = StarShape();
  DropShadow(c, star, 4, 4, 0.25f);
  if (filled) {
    ColourShape(c, star, Rgba::Hex("#ffe45c"), Rgba::Hex("#ffa726"), Rgba::Hex("#e8860c"), 12, 118);
    // The gloss keeps 6 away from the star's edge and fades to nothing at y 70, exactly where the
    // ellipse ends, so no lower border shows.
    c.Fill(sdf::Intersect(sdf::Grow(star, -6), sdf::Ellipse({52, 48}, {30, 22})),
           art::Linear({0, 26}, Rgba{1, 1, 1, 0.6f}, {0, 70}, Rgba{1, 1, 1, 0}));
  } else {
    ColourShape(c, star, Rgba::Hex("#e3e7ef"), Rgba::Hex("#c9cfdb"), Rgba::Hex("#aab3c4"), 12, 118);
  }
  Picture p{filled ? "assets/sprites/icon_star.png" : "assets/sprites/icon_star_empty.png",
            std::move(c)};
  p.use = filled ? "star: ratings and rewards" : "star not earned (rate-us row)";
  return p;
}

Picture Lock() {
  art::Canvas c(kIcon, kIcon);
  // With y pointing down, the angles from pi to 2 pi give the upper half of the ring. Its ends at
  // 64 - 23 = 41 and 64 + 23 = 87 meet the straight legs, which have the same thickness of 12.
  const art::Sdf shackle =
      sdf::Union({sdf::Arc({64, 50}, 23, 12, art::kPi, 2 * art::kPi),
                  sdf::Capsule({41, 50}, {41, 70}, 6), sdf::Capsule({87, 50}, {87, 70}, 6)});
  const art::Sdf body = sdf::RoundRect({64, 84}, {37, 29}, 12);
  // One shadow is cast from the joined shape, so the shackle and body do not darken each other.
  DropShadow(c, sdf::Union(shackle, body), 4, 4, 0.25f);
  ColourShape(c, shackle, Rgba::Hex("#e4e9f1"), Rgba::Hex("#9aa6b8"), Rgba::Hex("#6f7b8f"), 20, 72,
              3.5f);
  // The body is painted after the shackle and covers its legs, which run to y 70 while the body
  // starts at 55.
  ColourShape(c, body, Rgba::Hex("#ffd45c"), Rgba::Hex("#ff9f1c"), Rgba::Hex("#cf6f0a"), 55, 113);
  c.Fill(sdf::Intersect(body, sdf::RoundRect({64, 64}, {33, 7}, 7)),
         art::Solid(Rgba{1, 1, 1, 0.4f}));
  const art::Sdf hole =
      sdf::Union(sdf::Circle({64, 80}, 7.5f), sdf::Capsule({64, 82}, {64, 96}, 3.5f));
  c.Fill(hole, art::Solid(Rgba::Hex("#8a4b08")));
  Picture p{"assets/sprites/icon_lock.png", std::move(c)};
  p.use = "lock: a locked skin or feature";
  return p;
}

Picture Check() {
  art::Canvas c(kIcon, kIcon);
  const art::Sdf disc = sdf::Circle({64, 62}, 46);
  DropShadow(c, disc, 4, 4, 0.25f);
  // The white disc is 6 larger and goes first, leaving a white rim around the green one.
  c.Fill(sdf::Grow(disc, 6), art::Solid(style::kWhite));
  c.Fill(disc, art::Linear({0, 16}, Rgba::Hex("#6ee787"), {0, 108}, Rgba::Hex("#22ad5c")));
  // Both strokes share the point {57, 79} and the same radius, which gives the corner a round
  // joint.
  const art::Sdf tick =
      sdf::Union(sdf::Capsule({42, 64}, {57, 79}, 7.5f), sdf::Capsule({57, 79}, {87, 47}, 7.5f));
  c.Fill(sdf::Shift(tick, {0, 3}), art::Solid(Rgba::Hex("#1a8a47").WithAlpha(0.6f)));
  c.Fill(tick, art::Solid(style::kWhite));
  Picture p{"assets/sprites/icon_check.png", std::move(c)};
  p.use = "check badge: the selected skin, a done task";
  return p;
}

Picture Hand() {
  const int w = 160, h = 192;
  art::Canvas c(w, h);
  const art::Sdf index = sdf::Capsule({68, 26}, {68, 100}, 15);
  const art::Sdf folded[] = {sdf::Capsule({95, 94}, {95, 108}, 13.5f),
                             sdf::Capsule({118, 102}, {118, 114}, 12.5f),
                             sdf::Capsule({136, 112}, {136, 122}, 11)};
  const art::Sdf palm = sdf::RoundRect({92, 130}, {40, 34}, 24);
  const art::Sdf thumb = sdf::Capsule({62, 128}, {40, 104}, 13.5f);
  // The last argument sets how softly two shapes merge. The folded fingers use the smallest value,
  // 3, so they stay more distinct than the index finger or thumb.
  art::Sdf hand = sdf::SmoothUnion(index, palm, 6);
  for (const auto& f : folded) hand = sdf::SmoothUnion(hand, f, 3);
  hand = sdf::SmoothUnion(hand, thumb, 4);
  const art::Sdf cuff = sdf::RoundRect({94, 170}, {34, 14}, 7);
  DropShadow(c, sdf::Union(hand, cuff), 6, 6, 0.25f);
  // Growing the hand and cuff as one shape gives a single outline around both.
  c.Fill(sdf::Grow(sdf::Union(hand, cuff), 5), art::Solid(style::kInk));
  c.Fill(hand, art::Linear({40, 30}, style::kWhite, {130, 160}, Rgba::Hex("#e6ebf5")));
  // Short creases where the folded fingers meet, and where the thumb leaves the palm.
  const art::Sdf creases = sdf::Union(
      {sdf::Capsule({83, 90}, {83, 104}, 1.8f), sdf::Capsule({107, 99}, {107, 111}, 1.8f),
       sdf::Capsule({126, 109}, {126, 119}, 1.8f), sdf::Capsule({54, 112}, {63, 122}, 1.8f)});
  // Clipping to the hand shrunk by 1 stops the creases from running into the outline.
  c.Fill(sdf::Intersect(creases, sdf::Grow(hand, -1)), art::Solid(style::kInk.WithAlpha(0.85f)));
  c.Fill(cuff, art::Linear({0, 156}, Rgba::Hex("#6cc4ff"), {0, 184}, Rgba::Hex("#3a8dff")));
  Picture p{"assets/sprites/icon_hand.png", std::move(c)};
  // The pivot is the fingertip, so the game can place the picture at the touch point.
  p.pivot[0] = 68.0f / w;
  // The pivot is counted from the bottom, while the canvas counts from the top. The fingertip is
  // at 26 - 15 = 11, which gives 1 - 11 / 192, about 0.943. Moving the index finger means updating
  // both pivot values.
  p.pivot[1] = 1.0f - 11.0f / h;
  p.use = "tutorial finger: pivot at the fingertip; pulse it over the touch point";
  return p;
}

}  // namespace

std::vector<Picture> Icons() {
  std::vector<Picture> out;
  out.push_back(Coin());
  out.push_back(Star(true));
  out.push_back(Star(false));
  out.push_back(Lock());
  out.push_back(Check());
  out.push_back(Hand());
  out.push_back(Glyph("icon_gear", Gear(), "settings"));
  out.push_back(Glyph("icon_skins", Shirt(), "skins collection"));
  out.push_back(
      Glyph("icon_close",
            sdf::Union(sdf::Capsule({38, 38}, {90, 90}, 9), sdf::Capsule({90, 38}, {38, 90}, 9)),
            "close"));
  out.push_back(
      Glyph("icon_play", sdf::Grow(sdf::Polygon({{48, 36}, {48, 92}, {94, 64}}), 7), "play"));
  out.push_back(
      Glyph("icon_arrow",
            sdf::Union(sdf::Capsule({52, 34}, {82, 64}, 10), sdf::Capsule({82, 64}, {52, 94}, 10)),
            "next / forward (mirror it for back)"));
  // The arcs open to the right, 0.8 radians above and below the horizontal, from a common centre
  // near the mouth of the horn.
  const art::Sdf waves =
      sdf::Union(sdf::Arc({60, 64}, 20, 8, -0.8f, 0.8f), sdf::Arc({60, 64}, 36, 8, -0.8f, 0.8f));
  // The on and off pictures start from the same speaker, so the glyph does not jump when one
  // replaces the other.
  out.push_back(Glyph("icon_sound_on", sdf::Union(Speaker(), waves), "sound is on"));
  out.push_back(Glyph("icon_sound_off",
                      sdf::Union(Speaker(), sdf::Union(sdf::Capsule({78, 50}, {104, 78}, 5),
                                                       sdf::Capsule({104, 50}, {78, 78}, 5))),
                      "sound is off"));
  out.push_back(Glyph("icon_vibration_on", sdf::Union(Phone(), Buzz()), "vibration is on"));
  // The slash is cut through the phone and the buzz lines together, so its gap continues across
  // both.
  out.push_back(
      Glyph("icon_vibration_off", Slashed(sdf::Union(Phone(), Buzz())), "vibration is off"));
  return out;
}

}  // namespace sprites
