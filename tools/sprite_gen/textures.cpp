// Textures for the 3D scene: paint splat shapes for decals, the blob shadow under objects
// and particle pictures for the hit burst.
#include <cmath>

#include "art_common/rng.h"
#include "sprite_gen/sprites.h"

namespace sprites {

using art::Rgba;
using art::Vec2;
namespace sdf = art::sdf;

// One generator feeds all the choices in sequence, so adding, removing or reordering a draw
// changes the shape for existing seeds.
art::Sdf SplatShape(unsigned seed, Vec2 centre, float radius) {
  art::Rng rng(seed * 7919u + 17u);
  // Sizes as fractions of the radius, so every splat fills its square the same way.
  const float core = radius * rng.Range(0.48f, 0.56f);
  std::vector<art::sdf::Wave> waves;
  // Inside braces the two draws are evaluated left to right, which keeps the result the same
  // between compilers; plain call arguments would not promise that.
  for (int k : {3, 5, 7, 11}) waves.push_back({k, rng.Range(0.03f, 0.08f), rng.Range(0.0f, 6.28f)});
  art::Sdf shape = sdf::Blob(centre, core, waves);
  const int spikes = rng.Int(5, 8);
  const float start = rng.Range(0.0f, 6.28f);
  for (int i = 0; i < spikes; ++i) {
    // Each spike strays at most a quarter of its slot, so neighbours stay at least half a slot
    // apart: 22.5 degrees with 8 spikes.
    const float a = start + 2 * art::kPi * (i + rng.Range(-0.25f, 0.25f)) / spikes;
    const Vec2 dir{std::cos(a), std::sin(a)};
    const float length = radius * rng.Range(0.68f, 0.94f);
    const float drop = radius * rng.Range(0.06f, 0.1f);
    // The centre of the end drop, pulled in by its radius so that the drop's outer edge falls at
    // length.
    const Vec2 tip = centre + dir * (length - drop);
    // The arm starts inside the core, at 0.7 of its radius, so no gap can open, and is thinner
    // than the drop at its end.
    shape = sdf::SmoothUnion(shape, sdf::Capsule(centre + dir * core * 0.7f, tip, drop * 0.55f),
                             radius * 0.1f);
    shape = sdf::SmoothUnion(shape, sdf::Circle(tip, drop), radius * 0.06f);
  }
  std::vector<art::Sdf> drops;
  const int loose = rng.Int(4, 7);
  for (int i = 0; i < loose; ++i) {
    const float a = rng.Range(0.0f, 6.28f);
    const float r = radius * rng.Range(0.025f, 0.06f);
    // Subtracting r keeps the droplet's far edge within 0.98 of the radius: 117.6 px for the 120
    // px Splat asks for.
    const float d = radius * rng.Range(0.72f, 0.98f) - r;
    drops.push_back(sdf::Circle(centre + Vec2{std::cos(a), std::sin(a)} * d, r));
  }
  return sdf::Union(shape, sdf::Union(std::move(drops)));
}

namespace {

Picture Splat(unsigned seed) {
  art::Canvas c(256, 256);
  // 8 px of clear margin: a stamped decal never shows its square's edge.
  c.Fill(SplatShape(seed, {128, 128}, 120), art::Solid(style::kWhite), {}, 4);
  Picture p{"assets/textures/decals/splat_" + std::to_string(seed) + ".png", std::move(c)};
  p.use = "paint splat shape for decals (white, coverage in alpha)";
  return p;
}

Picture BlobShadow() {
  art::Canvas c(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Distance in units of 62 px, so the shadow has faded out 2 px before the canvas edge.
      const float d =
          std::sqrt((x + 0.5f - 64) * (x + 0.5f - 64) + (y + 0.5f - 64) * (y + 0.5f - 64)) / 62.0f;
      const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Smoothstep gives a flat middle and a soft foot: alpha is about 0.6 at the centre and 0.3
      // halfway out.
      c.Set(x, y, style::kShadow.WithAlpha(0.6f * t * t * (3 - 2 * t)));
    }
  }
  Picture p{"assets/textures/blob_shadow.png", std::move(c)};
  p.use = "soft round shadow laid under objects";
  return p;
}

Picture SoftParticle() {
  art::Canvas c(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The falloff works on the squared distance, so no root is needed; at half the radius alpha
      // is 0.75 squared, 0.56.
      const float d2 =
          ((x + 0.5f - 32) * (x + 0.5f - 32) + (y + 0.5f - 32) * (y + 0.5f - 32)) / (30.0f * 30.0f);
      c.Set(x, y, {1, 1, 1, d2 >= 1 ? 0.0f : std::pow(1.0f - d2, 2.0f)});
    }
  Picture p{"assets/textures/particle_soft.png", std::move(c)};
  p.use = "soft white particle for the hit burst";
  return p;
}

Picture DropParticle() {
  art::Canvas c(64, 64);
  // The triangle's base at y = 30 lies inside the circle, whose top is at 22, and the smooth union
  // rounds the shoulders where they meet.
  const art::Sdf drop =
      sdf::SmoothUnion(sdf::Circle({32, 38}, 16), sdf::Polygon({{32, 6}, {44, 30}, {20, 30}}), 6);
  c.Fill(drop, art::Solid(style::kWhite));
  Picture p{"assets/textures/particle_drop.png", std::move(c)};
  p.use = "paint drop particle, pointing up (white)";
  return p;
}

}  // namespace

std::vector<Picture> Textures() {
  std::vector<Picture> out;
  for (unsigned i = 0; i < 6; ++i) out.push_back(Splat(i));
  // The shape the colour configuration names for every decal: the first splat.
  Picture configured = Splat(0);
  // The same seed gives the same pixels as splat_0.png; just the path differs.
  configured.path = "assets/textures/paint_splat.png";
  out.push_back(std::move(configured));
  out.push_back(BlobShadow());
  out.push_back(SoftParticle());
  out.push_back(DropParticle());
  return out;
}

}  // namespace sprites
