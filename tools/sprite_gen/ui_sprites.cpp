// Buttons, panels, cards, frames, the progress bar, level toggles, page dots and badges.
#include <algorithm>
#include <cmath>

#include "sprite_gen/sprites.h"

namespace sprites {

using art::Rgba;
using art::Vec2;
namespace sdf = art::sdf;

// Call this before filling the shape itself, since it paints straight onto the canvas and would
// otherwise darken the face. The shape passed in is not changed; a shifted copy is drawn.
void DropShadow(art::Canvas& c, const art::Sdf& shape, float offset, float softness, float alpha,
                art::Box bounds) {
  c.FillSoft(sdf::Shift(shape, {0, offset}), art::Solid(style::kShadow.WithAlpha(alpha)), softness,
             bounds);
}

namespace {

// The argument order is that of Picture::border, with bottom before top. Borders count inwards
// from the canvas edges, so they include the clear margin and the shadow.
void SetBorder(Picture& p, float left, float bottom, float right, float top) {
  p.border[0] = left, p.border[1] = bottom, p.border[2] = right, p.border[3] = top;
}

// Here y is measured from the top, unlike the pivot, which starts at the bottom-left corner.
void SetContent(Picture& p, float x, float y, float w, float h) {
  p.content[0] = x, p.content[1] = y, p.content[2] = w, p.content[3] = h;
}

// A glossy top band inside a shape: white fading out by the middle of its height.
void Gloss(art::Canvas& c, const art::Sdf& body, Vec2 centre, Vec2 half, float radius,
           float strength) {
  // The band spans from 0.95 of the half height above the centre to 0.05 below it. Intersecting
  // with the body stops it spilling over the rounded corners.
  const art::Sdf band =
      sdf::Intersect(body, sdf::RoundRect({centre.x, centre.y - half.y * 0.45f},
                                          {half.x - radius * 0.35f, half.y * 0.5f}, radius * 0.8f));
  // Shrinking by 3 px leaves the light rim along the top edge uncovered. The gradient reaches zero
  // at the centre line, so the band's lower edge does not show.
  c.Fill(sdf::Grow(band, -3.0f), art::Linear({0, centre.y - half.y}, Rgba{1, 1, 1, strength},
                                             {0, centre.y}, Rgba{1, 1, 1, 0}));
}

// A chunky button: shadow, a darker lip under the face, the face with a gradient and a gloss.
art::Canvas ButtonFace(int w, int h, Vec2 centre, Vec2 half, float radius,
                       const style::ButtonColours& colours, float lip) {
  // Layers go on back to front: shadow, lip, face, rim, gloss. The shadow is cast by the lip
  // rather than the face, as the lip reaches lowest.
  art::Canvas c(w, h);
  const art::Sdf face = sdf::RoundRect(centre, half, radius);
  // The same outline moved down; the face covers all but a strip of it `lip` pixels high at the
  // bottom.
  const art::Sdf under = sdf::RoundRect({centre.x, centre.y + lip}, half, radius);
  DropShadow(c, under, 5, 7, 0.28f);
  c.Fill(under, art::Solid(colours.lip));
  c.Fill(face,
         art::Linear({0, centre.y - half.y}, colours.top, {0, centre.y + half.y}, colours.bottom));
  // A thin light rim along the top edge reads as a bevel.
  c.Fill(sdf::Subtract(face, sdf::Shift(face, {0, 3})), art::Solid(Rgba{1, 1, 1, 0.45f}));
  Gloss(c, face, centre, half, radius, 0.42f);
  return c;
}

Picture Button(const style::ButtonColours& colours) {
  const int w = 256, h = 128;
  // The face sits above the canvas middle, from y = 8 to 104, leaving 24 px below for the 9 px lip
  // and the shadow.
  const Vec2 centre{128, 56}, half{116, 48};
  Picture p{"assets/sprites/btn_" + std::string(colours.name) + ".png",
            ButtonFace(w, h, centre, half, 40, colours, 9)};
  // Cuts clear of the 40 px corners: the top ones end at y = 48 and the bottom ones begin at 64,
  // so borders of 50 and 64 let rows 50 to 64 stretch. Change these with the geometry above.
  SetBorder(p, 56, 64, 56, 50);
  // Face and lip without shadow: 2 * 48 + 9 = 105 high.
  SetContent(p, 12, 8, 232, 105);
  p.use = std::string("wide rounded button, ") + colours.name +
          (std::string(colours.name) == "grey" ? " (disabled)" : "") + "; nine-sliced";
  return p;
}

// A round button; the white one has no gloss (it would not show) and carries tinted icons.
Picture RoundButton(const style::ButtonColours& colours, bool glossy = true) {
  const int s = 128;
  art::Canvas c(s, s);
  const Vec2 centre{64, 58};
  const art::Sdf face = sdf::Circle(centre, 50);
  // The lip shows 7 px below the face, which makes the visible height 100 + 7 = 107 in the content
  // rectangle.
  const art::Sdf under = sdf::Circle({centre.x, centre.y + 7}, 50);
  DropShadow(c, under, 4, 6, 0.28f);
  c.Fill(under, art::Solid(colours.lip));
  c.Fill(face, art::Linear({0, centre.y - 50}, colours.top, {0, centre.y + 50}, colours.bottom));
  if (glossy) {
    c.Fill(sdf::Subtract(face, sdf::Shift(face, {0, 3})), art::Solid(Rgba{1, 1, 1, 0.45f}));
    c.Fill(
        sdf::Intersect(face, sdf::Ellipse({centre.x, centre.y - 22}, {36, 22})),
        art::Linear({0, centre.y - 50}, Rgba{1, 1, 1, 0.45f}, {0, centre.y - 4}, Rgba{1, 1, 1, 0}));
  }
  Picture p{"assets/sprites/btn_round_" + std::string(colours.name) + ".png", std::move(c)};
  // No border is set, so it stays at zero: stretching slices would spoil the circle.
  SetContent(p, 14, 8, 100, 107);
  p.use = glossy ? std::string("round icon button, ") + colours.name + "; an icon sits on its face"
                 : "round white button for tinted icons (settings, close, sound)";
  return p;
}

// Derives geometry, border and content from size, radius and shadow, so the two panels need no
// hand-set numbers. The size must exceed twice the margin plus the corners, or no middle is left
// to stretch.
Picture Panel(const char* name, int size, float radius, float shadow, const char* use) {
  art::Canvas c(size, size);
  const float m = shadow + 4;
  // Raised by a third or so of the shadow size, since the shadow falls downwards and needs more
  // room there. For the 256 px panel with shadow 14, the body runs from y = 13.1 to 233.1.
  const Vec2 centre{size * 0.5f, size * 0.5f - shadow * 0.35f};
  const Vec2 half{size * 0.5f - m, size * 0.5f - m};
  const art::Sdf body = sdf::RoundRect(centre, half, radius);
  DropShadow(c, body, shadow * 0.45f, shadow, 0.2f);
  c.Fill(body, art::Linear({0, centre.y - half.y}, style::kWhite, {0, centre.y + half.y},
                           Rgba::Hex("#f3f5fb")));
  Picture p{std::string("assets/sprites/") + name + ".png", std::move(c)};
  // Margin, corner and 4 spare pixels: 18 + 44 + 4 = 66 for the large panel. The next line moves
  // 4.9 px from top to bottom to follow the raised body, giving 61.1 and 70.9.
  const float b = m + radius + 4;
  SetBorder(p, b, b + shadow * 0.35f, b, b - shadow * 0.35f);
  SetContent(p, centre.x - half.x, centre.y - half.y, half.x * 2, half.y * 2);
  p.use = use;
  return p;
}

Picture LockedCard() {
  const int size = 160;
  art::Canvas c(size, size);
  // The body covers x from 10 to 150 and y from 8 to 148. The border below adds the 26 px corner
  // and 4 spare pixels to each margin: 40 at the sides, 38 at the top, 42 at the bottom.
  const Vec2 centre{80, 78}, half{70, 70};
  const art::Sdf body = sdf::RoundRect(centre, half, 26);
  DropShadow(c, body, 3, 6, 0.16f);
  c.Fill(body, art::Linear({0, 8}, Rgba::Hex("#dfe5f0"), {0, 148}, Rgba::Hex("#cdd5e4")));
  // A faint inner ring makes it read as an empty slot.
  c.Fill(sdf::Subtract(body, sdf::Grow(body, -5)), art::Solid(Rgba{1, 1, 1, 0.35f}));
  Picture p{"assets/sprites/card_locked.png", std::move(c)};
  SetBorder(p, 40, 42, 40, 38);
  SetContent(p, 10, 8, 140, 140);
  p.use = "skin cell of a locked skin (put icon_lock on it); nine-sliced";
  return p;
}

// A rounded ring with an outer glow: the selected cell and the roulette's highlight.
Picture Frame(const char* name, Rgba inner, Rgba outer, Rgba glow, float stroke, const char* use) {
  const int size = 160;
  art::Canvas c(size, size);
  // The 12 px margin on each side is room for the glow, which would otherwise be cut off at the
  // canvas edge.
  const Vec2 centre{80, 80}, half{68, 68};
  const art::Sdf outline = sdf::RoundRect(centre, half, 28);
  // Subtracting a shrunken copy leaves a band `stroke` pixels wide, measured inwards, with an open
  // middle through which the cell shows.
  const art::Sdf ring = sdf::Subtract(outline, sdf::Grow(outline, -stroke));
  // Drawn first so that the ring covers its strongest part; the glow follows the ring and so
  // spreads both outwards and inwards.
  c.FillSoft(sdf::Grow(ring, 2), art::Solid(glow), 9);
  c.Fill(ring, art::Linear({0, 12}, inner, {0, 148}, outer));
  // A thin sheen inside the band, from 2 px to 0.45 of the stroke: with a stroke of 9 it ends at
  // 4.05, about 2 px wide. A stroke below about 4.5 would leave nothing of it.
  c.Fill(sdf::Subtract(sdf::Grow(outline, -2), sdf::Grow(outline, -stroke * 0.45f)),
         art::Solid(Rgba{1, 1, 1, 0.35f}));
  Picture p{std::string("assets/sprites/") + name + ".png", std::move(c)};
  // Margin 12 plus corner 28 is 40, so 46 keeps the curves and 6 px of straight ring out of the
  // stretched part.
  SetBorder(p, 46, 46, 46, 46);
  SetContent(p, 12, 12, 136, 136);
  p.use = use;
  return p;
}

// Makes two pictures that must fit each other: the track inside the background and the canvas of
// the fill have the same size, 232 x 36.
std::vector<Picture> ProgressBar() {
  std::vector<Picture> out;
  {
    art::Canvas c(256, 64);
    const art::Sdf outer = sdf::RoundRect({128, 30}, {124, 26}, 26);
    DropShadow(c, outer, 3, 5, 0.22f);
    c.Fill(outer, art::Solid(style::kWhite));
    // Spans x from 12 to 244 and y from 12 to 48. Moving or resizing it means changing the fill
    // canvas and the offsets given in the fill's use text.
    const art::Sdf track = sdf::RoundRect({128, 30}, {116, 18}, 18);
    c.Fill(track, art::Linear({0, 12}, Rgba::Hex("#c9d0de"), {0, 48}, Rgba::Hex("#e4e8f0")));
    Picture p{"assets/sprites/progress_bg.png", std::move(c)};
    // Top and bottom borders take 62 of the 64 rows, so the pill is meant to stretch in width; the
    // sides at 40 clear its round ends, which stop at x = 30.
    SetBorder(p, 40, 31, 40, 31);
    SetContent(p, 4, 4, 248, 52);
    p.use = "progress bar background: a white pill with a sunken track 12 px in; nine-sliced";
    out.push_back(std::move(p));
  }
  {
    art::Canvas c(232, 36);
    // Fills its canvas edge to edge with no margin, so the picture's corner is the corner of the
    // track.
    const art::Sdf fill = sdf::RoundRect({116, 18}, {116, 18}, 18);
    // The grey towards the bottom survives tinting as a darker shade of the tint colour, which
    // keeps the bar looking round.
    c.Fill(fill, art::Linear({0, 0}, Rgba::Hex("#ffffff"), {0, 36}, Rgba::Hex("#d9d9d9")));
    c.Fill(sdf::Intersect(fill, sdf::RoundRect({116, 10}, {104, 5}, 5)),
           art::Solid(Rgba{1, 1, 1, 0.7f}));
    Picture p{"assets/sprites/progress_fill.png", std::move(c)};
    SetBorder(p, 20, 17, 20, 17);
    p.tint = true;
    p.use =
        "progress bar fill, white to take the scheme's progress colour; sits in the "
        "background's track (12 px in from its left, 12 px down); nine-sliced";
    out.push_back(std::move(p));
  }
  return out;
}

// The three dots share one canvas size and the centre (48, 46), so swapping a level's state does
// not shift it in the row.
std::vector<Picture> LevelToggles() {
  std::vector<Picture> out;
  const int s = 96;
  {
    art::Canvas c(s, s);
    const art::Sdf disc = sdf::Circle({48, 46}, 32);
    DropShadow(c, disc, 3, 5, 0.25f);
    c.Fill(disc, art::Linear({0, 14}, Rgba::Hex("#6ee787"), {0, 78}, Rgba::Hex("#27b05f")));
    c.Fill(sdf::Ring({48, 46}, 29, 3), art::Solid(Rgba{1, 1, 1, 0.35f}));
    Picture p{"assets/sprites/level_passed.png", std::move(c)};
    p.use = "level row: a level already played (white number on it)";
    out.push_back(std::move(p));
  }
  {
    art::Canvas c(s, s);
    const art::Sdf disc = sdf::Circle({48, 46}, 40);
    // The glow goes under both the shadow and the disc; its radius of 42 against the disc's 40,
    // plus the blur, lets it show around the rim.
    c.FillSoft(sdf::Circle({48, 46}, 42), art::Solid(Rgba::Hex("#ffd23f").WithAlpha(0.6f)), 6);
    DropShadow(c, disc, 3, 5, 0.25f);
    c.Fill(disc, art::Solid(style::kWhite));
    // Radius 32 on a white disc of 40 leaves the 8 px white ring, and matches the size of the
    // other two dots.
    const art::Sdf inner = sdf::Circle({48, 46}, 32);
    c.Fill(inner, art::Linear({0, 14}, Rgba::Hex("#ffc45c"), {0, 78}, Rgba::Hex("#ff8a1f")));
    c.Fill(sdf::Intersect(inner, sdf::Ellipse({48, 30}, {24, 14})),
           art::Linear({0, 14}, Rgba{1, 1, 1, 0.5f}, {0, 42}, Rgba{1, 1, 1, 0}));
    Picture p{"assets/sprites/level_current.png", std::move(c)};
    p.use = "level row: the current level, larger, with a white ring and a glow";
    out.push_back(std::move(p));
  }
  {
    art::Canvas c(s, s);
    const art::Sdf disc = sdf::Circle({48, 46}, 32);
    DropShadow(c, disc, 3, 5, 0.18f);
    c.Fill(disc, art::Solid(Rgba::Hex("#c3cad8")));
    // Covers all but the outer 5 px of the grey disc, which remains as an outline.
    c.Fill(sdf::Circle({48, 46}, 27),
           art::Linear({0, 14}, style::kWhite, {0, 78}, Rgba::Hex("#eef1f7")));
    Picture p{"assets/sprites/level_next.png", std::move(c)};
    p.use = "level row: a level still to come (grey number on it)";
    out.push_back(std::move(p));
  }
  {
    art::Canvas c(64, 24);
    c.Fill(sdf::RoundRect({32, 12}, {30, 5}, 5), art::Solid(style::kWhite));
    Picture p{"assets/sprites/level_link.png", std::move(c)};
    // Only the ends are fixed: they finish at x = 7, inside the 8 px border, and the bar lengthens
    // between them.
    SetBorder(p, 8, 0, 8, 0);
    p.tint = true;
    p.use = "level row: the bar between two level dots; nine-sliced";
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<Picture> PageDots() {
  std::vector<Picture> out;
  for (bool on : {true, false}) {
    art::Canvas c(32, 32);
    // The shown page differs in size as well as in opacity, so the two states stay apart under
    // whatever tint is applied.
    const art::Sdf dot = sdf::Circle({16, 15}, on ? 11 : 9);
    if (on) DropShadow(c, dot, 2, 3, 0.25f);
    // The off dot is half transparent rather than grey, so one tint colour serves both.
    c.Fill(dot, art::Solid(on ? style::kWhite : Rgba{1, 1, 1, 0.5f}));
    Picture p{std::string("assets/sprites/page_dot_") + (on ? "on" : "off") + ".png", std::move(c)};
    p.tint = true;
    p.use = on ? "page indicator: the page shown" : "page indicator: another page";
    out.push_back(std::move(p));
  }
  return out;
}

// Letters as strokes with round ends, on a 0..1 box (y down).
art::Sdf StrokeText(const std::vector<std::vector<Vec2>>& strokes, Vec2 origin, float scale,
                    float width) {
  std::vector<art::Sdf> parts;
  // A polyline of n points gives n - 1 capsules, whose round ends overlap and fill the joints.
  // Writing i + 1 < size, not i < size - 1, avoids unsigned wrap-around for an empty stroke; a
  // single point draws nothing.
  for (const auto& s : strokes)
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
      parts.push_back(sdf::Capsule(origin + s[i] * scale, origin + s[i + 1] * scale, width * 0.5f));
  return sdf::Union(std::move(parts));
}

Picture NewBadge() {
  art::Canvas c(128, 64);
  const art::Sdf pill = sdf::RoundRect({64, 30}, {56, 22}, 22);
  DropShadow(c, pill, 3, 4, 0.3f);
  // The white outline is the pill grown by 3 px, so it must go on before the red pill that covers
  // its middle.
  c.Fill(sdf::Grow(pill, 3), art::Solid(style::kWhite));
  c.Fill(pill, art::Linear({0, 8}, Rgba::Hex("#ff6b8b"), {0, 52}, Rgba::Hex("#f0335e")));
  // N, E, W as strokes on a grid of letter cells 0.62 wide.
  const float cell = 0.78f;
  // N starts at 0, E at 0.78 and W at about 1.51. The middle bar of E is a stroke of its own, as a
  // polyline cannot branch.
  std::vector<std::vector<Vec2>> strokes = {
      {{0, 1}, {0, 0}, {0.6f, 1}, {0.6f, 0}},
      {{cell + 0.55f, 0}, {cell, 0}, {cell, 1}, {cell + 0.55f, 1}},
      {{cell, 0.5f}, {cell + 0.45f, 0.5f}},
      {{2 * cell - 0.05f, 0},
       {2 * cell + 0.17f, 1},
       {2 * cell + 0.4f, 0.35f},
       {2 * cell + 0.63f, 1},
       {2 * cell + 0.85f, 0}},
  };
  const float scale = 20, width = 6.5f;
  // The right end of W sets the width: (1.56 + 0.85) * 20 = 48.2, so the text starts at x = 39.9
  // and is centred on 64. Change the 0.85 together with the last point of W. Letters span y from
  // 20 to 40, around the pill's centre at 30.
  const float text_w = (2 * cell + 0.85f) * scale;
  c.Fill(StrokeText(strokes, {64 - text_w * 0.5f, 20}, scale, width), art::Solid(style::kWhite));
  Picture p{"assets/sprites/badge_new.png", std::move(c)};
  p.use = "\"NEW\" badge for a fresh skin or feature";
  return p;
}

Picture TapRing() {
  art::Canvas c(128, 128);
  // The soft ring lies beneath the crisp one and shows as a halo on both sides of it.
  c.FillSoft(sdf::Ring({64, 64}, 50, 6), art::Solid(Rgba{1, 1, 1, 0.5f}), 6);
  c.Fill(sdf::Ring({64, 64}, 50, 7), art::Solid(style::kWhite));
  Picture p{"assets/sprites/tap_ring.png", std::move(c)};
  p.tint = true;
  p.use = "a ring that pulses under the tutorial finger";
  return p;
}

// Soft rays fanning out from the centre, to turn slowly behind a reward.
Picture Rays() {
  const int s = 512;
  art::Canvas c(s, s);
  const int rays = 14;
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const float dx = x + 0.5f - 256, dy = y + 0.5f - 256;
      const float r = std::sqrt(dx * dx + dy * dy) / 250.0f;
      // Pixels beyond 250 px, the corners included, are left untouched, so the turning picture
      // shows no square edge.
      if (r >= 1) continue;
      // The angle in units of rays, from -7 to 7. A whole number of rays makes both ends of that
      // range the middle of the same ray, so there is no seam where atan2 jumps.
      const float a = std::atan2(dy, dx) * rays / (2 * art::kPi);
      // Distance to the nearest ray's centre line, in turns of a ray; soft-edged.
      const float f = std::fabs(a - std::round(a));
      // Full strength up to 0.24 of a slot from the centre line, gone at 0.3. A slot is 360 / 14 =
      // 25.7 degrees, so the solid part of a ray is about 12 degrees wide.
      const float ray = std::clamp((0.3f - f) / 0.06f, 0.0f, 1.0f);
      // Rays dim towards the rim and also fade in over the first sixth of the radius, where they
      // would crowd into a hard point; the round glow added below fills that middle.
      const float fade = std::pow(1 - r, 1.4f) * std::clamp(r * 6, 0.0f, 1.0f);
      c.Set(x, y, {1, 1, 1, ray * fade * 0.8f + (1 - r) * (1 - r) * 0.25f});
    }
  }
  Picture p{"assets/sprites/rays.png", std::move(c)};
  p.tint = true;
  p.use = "light rays to spin slowly behind the win screen's reward";
  return p;
}

Picture Dim() {
  // The canvas starts out opaque white, so there is nothing to draw. Any size would do for a
  // uniform fill.
  art::Canvas c(16, 16, Rgba{1, 1, 1, 1});
  Picture p{"assets/sprites/white.png", std::move(c)};
  p.tint = true;
  p.use = "a plain white square for fades, blockers and tinted fills";
  return p;
}

}  // namespace

std::vector<Picture> UiSprites() {
  std::vector<Picture> out;
  // Both loops run over the shared colour table, so a colour added there yields a wide and a round
  // button.
  for (const auto& colours : style::kButtons) out.push_back(Button(colours));
  for (const auto& colours : style::kButtons) out.push_back(RoundButton(colours));
  out.push_back(
      RoundButton({"white", style::kWhite, Rgba::Hex("#f1f4fa"), Rgba::Hex("#d5dbe8")}, false));
  out.push_back(
      Panel("panel", 256, 44, 14, "dialog and menu panel, white with a soft shadow; nine-sliced"));
  out.push_back(
      Panel("card", 160, 26, 8, "skin cell and small card, white with a soft shadow; nine-sliced"));
  out.push_back(LockedCard());
  out.push_back(Frame("card_selected", Rgba::Hex("#5be37f"), Rgba::Hex("#22b45f"),
                      Rgba::Hex("#5be37f").WithAlpha(0.45f), 9,
                      "ring over the selected skin's cell; nine-sliced"));
  out.push_back(Frame("frame_select", Rgba::Hex("#fff27a"), Rgba::Hex("#ffbf1f"),
                      Rgba::Hex("#ffe04a").WithAlpha(0.7f), 10,
                      "the roulette's highlight over a cell; nine-sliced"));
  // The returned vector lives until its loop ends, so its pictures can be moved out rather than
  // copying their canvases.
  for (auto& p : ProgressBar()) out.push_back(std::move(p));
  for (auto& p : LevelToggles()) out.push_back(std::move(p));
  for (auto& p : PageDots()) out.push_back(std::move(p));
  out.push_back(NewBadge());
  out.push_back(TapRing());
  out.push_back(Rays());
  out.push_back(Dim());
  return out;
}

}  // namespace sprites
