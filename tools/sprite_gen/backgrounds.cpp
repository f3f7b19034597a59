// Full-screen pictures (the menu and loading backgrounds, portrait 720 x 1280) and the app
// icons.
#include <cmath>
#include <future>

#include "art_common/rng.h"
#include "sprite_gen/sprites.h"

namespace sprites {
namespace {

using art::Rgba;
using art::Vec2;
namespace sdf = art::sdf;

constexpr int kW = 720, kH = 1280;

// Confetti picks an index from 0 to 5, so its range must change together with the length of this
// list.
const char* kConfetti[] = {"#ff8fb7", "#6cc4ff", "#ffd23f", "#6ee787", "#b59cff", "#ffb35c"};

// Small soft shapes scattered over a background, kept clear of a central band.
void Confetti(art::Canvas& c, unsigned seed, int count, float alpha) {
  // The layout depends only on the seed and the order of the draws. A capsule takes one draw more
  // than the other kinds, so changing how kinds are chosen moves the shapes after it as well.
  art::Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const Vec2 p{rng.Range(20, kW - 20), rng.Range(20, kH - 20)};
    const Rgba colour = Rgba::Hex(kConfetti[rng.Int(0, 5)]).WithAlpha(alpha);
    const float size = rng.Range(7, 16);
    const int kind = rng.Int(0, 2);
    art::Sdf shape;
    if (kind == 0) {
      shape = sdf::Circle(p, size * 0.7f);
    } else if (kind == 1) {
      // Half a turn is enough, because a capsule looks the same when turned by 180 degrees.
      const float a = rng.Range(0, 3.14f);
      const Vec2 d{std::cos(a) * size, std::sin(a) * size};
      shape = sdf::Capsule(p - d, p + d, size * 0.4f);
    } else {
      shape = sdf::Ring(p, size * 0.7f, size * 0.35f);
    }
    // The box limits the work to the shape's surroundings. The capsule reaches furthest, 1.4 times
    // size from p, so twice the size holds each kind.
    c.Fill(shape, art::Solid(colour), art::Box::Around(p, size * 2));
  }
}

Picture MenuBackground() {
  art::Canvas c(kW, kH);
  // A distance of -1 everywhere counts as inside, so the gradient covers the whole canvas.
  c.Fill(
      [](Vec2) { return -1.0f; },
      art::VerticalStops(
          {{0, Rgba::Hex("#ffd9ea")}, {560, Rgba::Hex("#efe2ff")}, {1280, Rgba::Hex("#cdeeff")}}),
      {}, 1);
  // Large soft light discs give depth without drawing the eye.
  art::Rng rng(11);
  for (int i = 0; i < 9; ++i) {
    // Centres may fall up to 80 pixels outside the canvas, so some discs are cut by its edge.
    const Vec2 p{rng.Range(-80, kW + 80), rng.Range(-80, kH + 80)};
    const float r = rng.Range(120, 260);
    // The box reaches 60 beyond the radius to hold the 40 pixel soft edge, which a tighter box
    // would cut off.
    c.FillSoft(sdf::Circle(p, r), art::Solid(Rgba{1, 1, 1, rng.Range(0.16f, 0.3f)}), 40,
               art::Box::Around(p, r + 60));
  }
  Confetti(c, 3, 46, 0.55f);
  Picture p{"assets/sprites/bg_menu.png", std::move(c)};
  // Write in main.cpp stores opaque pictures as RGB without alpha, which suits a canvas filled
  // from edge to edge.
  p.opaque = true;
  p.use = "background of the lobby, collection and result screens (portrait, scale to cover)";
  return p;
}

Picture LoadingBackground() {
  art::Canvas c(kW, kH);
  c.Fill(
      [](Vec2) { return -1.0f; },
      art::VerticalStops(
          {{0, Rgba::Hex("#fff3d9")}, {640, Rgba::Hex("#ffe0ec")}, {1280, Rgba::Hex("#ddd4ff")}}),
      {}, 1);
  Confetti(c, 9, 26, 0.5f);
  // Paint poured from the top edge, running down in drips.
  const Rgba pink = Rgba::Hex("#ff5a8f");
  // The first entry is the pool of paint. Its half width of 0.6 kW pushes the rounded ends off the
  // canvas, and its lower edge is at -40 + 110 = 70, so drips starting at y 40 begin inside it.
  std::vector<art::Sdf> drips{sdf::RoundRect({kW * 0.5f, -40}, {kW * 0.6f, 110}, 40)};
  art::Rng rng(5);
  // The pool has no box here, so drips[i] goes with drip_boxes[i - 1].
  std::vector<art::Box> drip_boxes;
  float x = 30;
  while (x < kW - 20) {
    const float w = rng.Range(22, 40), len = rng.Range(90, 300);
    drips.push_back(sdf::Capsule({x, 40}, {x, 40 + len}, w * 0.5f));
    drip_boxes.push_back({x - w, 0, x + w, 40 + len + w});
    x += w + rng.Range(40, 90);
  }
  art::Sdf poured = drips[0];
  // The smooth union rounds the inner corners where the drips leave the pool.
  for (std::size_t i = 1; i < drips.size(); ++i) poured = sdf::SmoothUnion(poured, drips[i], 26);
  // The longest drip ends at 40 + 300 + 20 = 360, so a height of 420 holds the paint. A longer
  // drip range needs a taller mask and larger fill boxes below.
  art::Canvas mask(kW, 420);
  mask.Fill(poured, art::Solid(style::kWhite));
  const art::Sdf top = sdf::FromAlpha(mask);
  // The shadow is the same mask moved down by 10, which is why its box ends at 430 and not 420. It
  // must be filled before the paint that covers it.
  c.Fill(sdf::FromAlpha(mask, {0, 10}), art::Solid(Rgba::Hex("#d93b70").WithAlpha(0.35f)),
         {0, 0, kW, 430}, 1);
  c.Fill(top, art::Linear({0, 0}, Rgba::Hex("#ff7aa6"), {0, 360}, pink), {0, 0, kW, 420}, 1);
  // Highlights on the drips read as wet paint.
  for (std::size_t i = 1; i < drips.size(); ++i)
    c.Fill(sdf::Intersect(drips[i], sdf::Shift(sdf::Grow(drips[i], -9), {-6, 0})),
           art::Solid(Rgba{1, 1, 1, 0.22f}), drip_boxes[i - 1]);
  // Splats in the lower corners.
  struct {
    unsigned seed;
    Vec2 at;
    float r;
    const char* colour;
  } splats[] = {{2, {40, 1150}, 230, "#ffd23f"},
                {4, {700, 1040}, 200, "#4cc9f0"},
                {1, {620, 1260}, 150, "#8f5bff"},
                {5, {90, 880}, 70, "#4cc9f0"},
                {3, {560, 820}, 55, "#ffd23f"}};
  for (const auto& s : splats) {
    const art::Sdf shape = SplatShape(s.seed, s.at, s.r);
    // The extra 20 leaves room for the shadow, which is moved down by 8.
    const art::Box box = art::Box::Around(s.at, s.r + 20);
    c.Fill(sdf::Shift(shape, {0, 8}), art::Solid(style::kShadow.WithAlpha(0.12f)), box);
    c.Fill(shape, art::Solid(Rgba::Hex(s.colour)), box);
  }
  Picture p{"assets/sprites/bg_loading.png", std::move(c)};
  p.opaque = true;
  p.use = "loading screen (portrait): the title and the progress bar go in the clear middle";
  return p;
}

art::Canvas AppIcon(int size) {
  // Positions and sizes are given for a 512 pixel icon and scaled by k, which is 0.5 at 256. A
  // length added without k would look right at 512 only.
  const float k = size / 512.0f;
  art::Canvas c(size, size);
  const art::Sdf tile = sdf::RoundRect({256 * k, 256 * k}, {240 * k, 240 * k}, 110 * k);
  c.Fill(tile, art::Linear({60 * k, 30 * k}, Rgba::Hex("#9b6bff"), {450 * k, 490 * k},
                           Rgba::Hex("#ff5a8f")));
  // The intersection keeps the splat from spilling over the tile's rounded corners.
  const art::Sdf splat = sdf::Intersect(tile, SplatShape(2, {236 * k, 290 * k}, 200 * k));
  const art::Box splat_box = art::Box::Around({236 * k, 290 * k}, 215 * k);
  c.Fill(sdf::Shift(splat, {0, 8 * k}), art::Solid(style::kShadow.WithAlpha(0.2f)), splat_box);
  c.Fill(splat, art::Solid(Rgba::Hex("#ffd23f")), splat_box);
  // The paint ball flying in from the top right, with a short trail.
  const Vec2 ball{338 * k, 178 * k};
  // The three streaks start further out, get thinner (14, 11, 8) and fade (0.55, 0.43, 0.31). They
  // are drawn before the ball, which hides the inner end of the first one.
  for (int i = 0; i < 3; ++i) {
    const float off = (28 + i * 30) * k;
    c.Fill(sdf::Capsule(ball + Vec2{off * 0.8f, -off * 1.1f} * 1.3f, ball + Vec2{off, -off} * 2.6f,
                        (14 - i * 3) * k),
           art::Solid(Rgba{1, 1, 1, 0.55f - i * 0.12f}));
  }
  const art::Sdf disc = sdf::Circle(ball, 74 * k);
  c.Fill(sdf::Shift(disc, {0, 10 * k}), art::Solid(style::kShadow.WithAlpha(0.25f)));
  c.Fill(disc, art::Radial(ball - Vec2{26 * k, 26 * k}, 110 * k, Rgba::Hex("#7fe0ff"),
                           Rgba::Hex("#2a7de1")));
  c.Fill(sdf::Ellipse(ball - Vec2{26 * k, 30 * k}, {26 * k, 16 * k}),
         art::Solid(Rgba{1, 1, 1, 0.7f}));
  return c;
}

}  // namespace

std::vector<Picture> Backgrounds() {
  // The slow drawings run on their own threads. The get calls fix the order of the result
  // whichever finishes first, and pass on an exception thrown by a task.
  auto menu = std::async(std::launch::async, MenuBackground);
  auto loading = std::async(std::launch::async, LoadingBackground);
  auto big_icon = std::async(std::launch::async, AppIcon, 512);
  std::vector<Picture> out;
  out.push_back(menu.get());
  out.push_back(loading.get());
  // The 256 icon is drawn on this thread while the 512 one is still in progress. A future can be
  // read only once, so 512 may appear only once in this list.
  for (int size : {256, 512}) {
    Picture p{"assets/icons/app_icon_" + std::to_string(size) + ".png",
              size == 512 ? big_icon.get() : AppIcon(size)};
    p.use = "application icon for the desktop entry";
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace sprites
