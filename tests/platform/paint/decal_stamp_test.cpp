/*
 * Stamps decals onto textures baked from a box, a roof, a quad and a sphere, and checks the result
 * texel by texel. A test bakes a TexelMap from a mesh, passes it to StampDecal with a texture of
 * the same size, then compares each texel's point and normal in mesh space with the colour it
 * received. BoxPainting shares one box map, a clear texture and a lookup from texel coordinates
 * back to mapped texels. The random runs compare running tallies with a full recount, and a
 * separate per-texel calculation of coverage serves as the reference for the stamp.
 */
#include "paint/decal_stamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "math/quaternion.h"
#include "paint/mesh_shapes.h"
#include "paint/render_mesh.h"
#include "render/primitives.h"
#include "texel_lookup.h"

namespace {

using math::Color32;
using math::Matrix4x4;
using math::Vector3;
using paint::DecalStyle;
using paint::PaintTexture;
using paint::TexelMap;

// Tests that start from this colour treat a texel as painted once any channel differs from it.
constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kRed{255, 0, 0, 255};

// Drops the part of the offset that runs along the normal, so a texel is measured against the
// decal's radius and not against its depth.
float DistanceInPlane(Vector3 p, Vector3 centre, Vector3 normal) {
  return Vector3::ProjectOnPlane(p - centre, normal).Magnitude();
}

// The box is centred on the origin, so with the default size its faces lie at plus and minus 0.5,
// and a hit of (0, 0, 0.5) is the centre of the +z face.
class BoxPainting : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so map must stay declared before
  // lookup, which is built from it.
  explicit BoxPainting(Vector3 size = {1, 1, 1}, int texels = 256)
      : map(TexelMap::Bake(paint::MakeBox(size), texels, texels)),
        texture(texels, texels, kClear),
        lookup(map) {
    // A new texture starts out wholly dirty. Clearing that here leaves just the tiles touched by a
    // test's own stamps to be compared.
    texture.SetSurfaceMask(map.SurfaceMask());
    texture.ClearDirty();
  }

  // Calls f(mapped texel, colour) for every texel that is no longer clear.
  template <class F>
  void ForEachPainted(F&& f) const {
    // The lookup yields null for a texel that the map does not hold, so a callback that reads the
    // mapped texel relies on paint staying on mapped texels.
    for (int y = 0; y < texture.Height(); ++y)
      for (int x = 0; x < texture.Width(); ++x)
        if (texture.Texel(x, y) != kClear) f(lookup.At(x, y), texture.Texel(x, y));
  }

  TexelMap map;
  PaintTexture texture;
  paint_test::TexelLookup lookup;
};

// Checks both directions: what was painted lies inside the disc, and what lies inside the disc was
// painted. A scale of 0.3 is a diameter, so the rim is at 0.15 from the hit, and one texel of
// spacing is the tolerance either way.
TEST_F(BoxPainting, ADecalAtAFaceCentreColoursThatFaceAroundTheHitAndNotTheOppositeFace) {
  const Vector3 hit{0, 0, 0.5f}, normal{0, 0, 1};
  const DecalStyle style{math::Color::kRed, nullptr, {0.3f, 0.3f, 0.3f}};
  const auto changed = paint::StampDecal(texture, map, Matrix4x4::Identity(), style, hit, normal);
  EXPECT_GT(changed, 200);
  const float texel = map.TexelSpacing();
  ASSERT_GT(texel, 0.002f);

  std::int64_t painted = 0, on_opposite_face = 0, soft = 0;
  std::set<std::pair<int, int>> changed_tiles;
  ForEachPainted([&](const paint::MappedTexel* t, Color32 c) {
    ASSERT_NE(t, nullptr) << "painted a texel that is no surface";
    ++painted;
    on_opposite_face += t->normal.z < -0.5f;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0) << "a soft edge keeps the paint's colour, it only fades";
    EXPECT_EQ(c.b, 0);
    soft += c.a < 255;
    const float distance = DistanceInPlane(t->point, hit, normal);
    // A partly covered texel may lie at most one texel inside the rim; nearer to the hit the alpha
    // must be 255.
    if (c.a < 255) {
      EXPECT_GT(distance, 0.15f - texel) << "partly covered well inside the rim";
    }
    EXPECT_TRUE(math::ApproxEqual(t->normal, normal, 1e-4f));
    EXPECT_LE(distance, 0.15f + texel);
    // Integer division turns a texel into its tile: with 32-texel tiles, texel (70, 10) belongs to
    // tile (2, 0).
    changed_tiles.insert(
        {t->x / paint::DirtyRegions::kTileSize, t->y / paint::DirtyRegions::kTileSize});
  });
  // The texture was clear before the stamp, so the number of changed texels and the number of
  // painted ones must agree.
  EXPECT_EQ(painted, changed);
  EXPECT_EQ(on_opposite_face, 0);
  EXPECT_GT(soft, 40) << "the rim fades";
  EXPECT_LT(soft, painted / 4);
  // The loop above sees painted texels and cannot notice a gap, so this one starts from the map
  // and looks for texels left unpainted well inside the rim.
  for (const auto& t : map.Texels()) {
    if (t.normal.z > 0.5f && DistanceInPlane(t.point, hit, normal) < 0.15f - texel) {
      EXPECT_EQ(texture.Texel(t.x, t.y), kRed) << "a hole near the hit at " << t.x << "," << t.y;
    }
  }

  // Steps along x alone, which relies on a region being one row of tiles high. A region at x = 0
  // that is 64 wide gives the tiles 0 and 1 of its row.
  std::set<std::pair<int, int>> dirty_tiles;
  for (const auto& r : texture.Dirty().Regions())
    for (int x = r.x; x < r.x + r.width; x += paint::DirtyRegions::kTileSize)
      dirty_tiles.insert(
          {x / paint::DirtyRegions::kTileSize, r.y / paint::DirtyRegions::kTileSize});
  EXPECT_EQ(dirty_tiles, changed_tiles) << "exactly the tiles with changed texels are marked";

  // The same stamp again only thickens the partly covered rim.
  const std::vector<Color32> before(texture.Pixels().begin(), texture.Pixels().end());
  // Fully covered texels are already pure red and cannot change again, so at most the soft ones
  // count as changed. Their alpha may rise but never fall.
  EXPECT_LE(paint::StampDecal(texture, map, Matrix4x4::Identity(), style, hit, normal), soft);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const Color32 now = texture.Pixels()[i];
    if (before[i] == now) continue;
    EXPECT_LT(before[i].a, 255);
    EXPECT_GT(now.a, before[i].a);
    EXPECT_EQ(now.r, 255);
  }
}

// The disc reaches x = 0.6, past the edge at 0.5, and the decal's box spans z from 0.35 to 0.65,
// so part of the side face lies inside it. Only the direction of that face's normal keeps paint
// off it.
TEST_F(BoxPainting, AHitNearAnEdgeStopsAtTheEdge) {
  const DecalStyle style{math::Color::kRed, nullptr, {0.3f, 0.3f, 0.3f}};
  paint::StampDecal(texture, map, Matrix4x4::Identity(), style, {0.45f, 0, 0.5f}, {0, 0, 1});
  std::int64_t painted = 0;
  ForEachPainted([&](const paint::MappedTexel* t, Color32) {
    ++painted;
    EXPECT_GT(t->normal.z, 0.99f) << "the side face looks away from the hit";
  });
  EXPECT_GT(painted, 0);
}

class ThinWallPainting : public BoxPainting {
 protected:
  ThinWallPainting() : BoxPainting({1, 1, 0.02f}) {}
};

// The decal is 1.0 deep and centred on the hit at z = 0.01, so its box runs from -0.49 to 0.51 and
// holds the far side at -0.01. Depth cannot exclude that side; its normal has to.
TEST_F(ThinWallPainting, ADeepDecalNeverBleedsToTheFarSide) {
  const DecalStyle style{math::Color::kBlue, nullptr, {0.5f, 0.5f, 1.0f}};
  EXPECT_GT(paint::StampDecal(texture, map, Matrix4x4::Identity(), style, {0, 0, 0.01f}, {0, 0, 1}),
            0);
  std::int64_t far_side = 0;
  ForEachPainted([&](const paint::MappedTexel* t, Color32) { far_side += t->normal.z < 0.5f; });
  EXPECT_EQ(far_side, 0);
}

TEST_F(BoxPainting, TheShapeIsSeenUnmirroredFromOutside) {
  // Columns 8 to 15 are opaque, which is the half with u above 0.5. A shape pixel is 0.4 / 16 =
  // 0.025 wide on the face, so the 0.02 allowed beyond the middle below is less than one pixel of
  // filtering.
  std::vector<std::uint8_t> right_half(16 * 16, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) right_half[y * 16 + x] = 255;
  const DecalStyle style{math::Color::kRed,
                         std::make_shared<paint::ShapeTexture>(
                             paint::ShapeTexture::FromCoverage(16, 16, std::move(right_half))),
                         {0.4f, 0.4f, 0.4f}};
  // Seen from +z looking back at the face, the viewer's right is -x.
  paint::StampDecal(texture, map, Matrix4x4::Identity(), style, {0, 0, 0.5f}, {0, 0, 1});
  std::int64_t painted = 0;
  ForEachPainted([&](const paint::MappedTexel* t, Color32) {
    ++painted;
    EXPECT_LT(t->point.x, 0.02f);
  });
  EXPECT_GT(painted, 100);
}

TEST_F(BoxPainting, PaintsInTheObjectsFrameWhenItIsMovedTurnedAndScaled) {
  // The local point (0, 0, 0.5) is scaled to (0, 0, 1), turned to (1, 0, 0) and moved to (6, 0,
  // 0).
  const Matrix4x4 local_to_world =
      Matrix4x4::TRS({5, 0, 0}, math::Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // The local +z face centre lands at world (6, 0, 0), facing +x.
  const DecalStyle style{math::Color::kRed, nullptr, {0.3f, 0.3f, 0.3f}};
  EXPECT_GT(paint::StampDecal(texture, map, local_to_world, style, {6, 0, 0}, {1, 0, 0}), 0);
  // The decal's size is in world units while the map's points are local. The world radius of 0.15
  // shrinks by the object's scale of 2 to the 0.075 used below.
  const Vector3 local_hit{0, 0, 0.5f};
  const float texel = map.TexelSpacing();
  ForEachPainted([&](const paint::MappedTexel* t, Color32) {
    EXPECT_GT(t->normal.z, 0.99f);
    EXPECT_LE(DistanceInPlane(t->point, local_hit, {0, 0, 1}), 0.075f + texel);
  });
  for (const auto& t : map.Texels()) {
    if (t.normal.z > 0.5f && DistanceInPlane(t.point, local_hit, {0, 0, 1}) < 0.075f - texel) {
      EXPECT_EQ(texture.Texel(t.x, t.y), kRed);
    }
  }
}

// In turn: a normal of zero length, a decal with no height, an object flattened to a matrix
// without an inverse, and a hit that is not a number. Each gives 0 changed texels and no
// exception.
TEST_F(BoxPainting, DegenerateInputPaintsNothingAndAForeignMapIsAnError) {
  const DecalStyle style{math::Color::kRed, nullptr, {0.3f, 0.3f, 0.3f}};
  const Matrix4x4 id = Matrix4x4::Identity();
  EXPECT_EQ(paint::StampDecal(texture, map, id, style, {0, 0, 0.5f}, {0, 0, 0}), 0);
  EXPECT_EQ(paint::StampDecal(texture, map, id, {math::Color::kRed, nullptr, {0.3f, 0, 0.3f}},
                              {0, 0, 0.5f}, {0, 0, 1}),
            0);
  EXPECT_EQ(
      paint::StampDecal(texture, map, Matrix4x4::Scale({1, 0, 1}), style, {0, 0, 0.5f}, {0, 0, 1}),
      0);
  EXPECT_EQ(paint::StampDecal(texture, map, id, style, {NAN, 0, 0.5f}, {0, 0, 1}), 0);
  // A 128 x 128 texture does not fit the 256 x 256 map, so the map's texel coordinates would not
  // apply to it. That is a caller's mistake and throws instead of returning 0.
  PaintTexture other(128, 128, kClear);
  EXPECT_THROW(paint::StampDecal(other, map, id, style, {0, 0, 0.5f}, {0, 0, 1}),
               std::invalid_argument);
}

// A roof: two halves meeting at a ridge along z, each tilted 25 degrees from +y; u runs
// across both halves.
paint::MeshData MakeRoof() {
  const float a = 25.0f * 3.14159265f / 180.0f;
  const float drop = std::tan(a);
  paint::MeshData roof;
  // The two ridge vertices appear twice, as 2 and 3 for the left half and 4 and 5 for the right,
  // because each half needs its own flat normal there. Both copies share u = 0.5, so the halves
  // touch in the texture as well.
  roof.positions = {{-1, -drop, -0.5f}, {-1, -drop, 0.5f}, {0, 0, 0.5f},     {0, 0, -0.5f},
                    {0, 0, -0.5f},      {0, 0, 0.5f},      {1, -drop, 0.5f}, {1, -drop, -0.5f}};
  roof.uvs = {{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}};
  const Vector3 left{-std::sin(a), std::cos(a), 0}, right{std::sin(a), std::cos(a), 0};
  roof.normals = {left, left, left, left, right, right, right, right};
  roof.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  return roof;
}

struct RoofCase {
  const char* what;
  Vector3 scale;
  bool painted;
};

// Scaling bends normals by the inverse scale, and the case turns on the result. The tilted normal
// is about (0.42, 0.91). Squeezing x by 0.02 makes it (21.1, 0.91), whose unit y is about 0.04,
// nearly at right angles to the hit. Flattening y by 0.05 gives (0.42, 18.1), almost straight up.
TEST(CurvedSurfacePainting, ADecalFollowsASurfaceAsFarAsItFacesTheHitInTheWorld) {
  const TexelMap map = TexelMap::Bake(MakeRoof(), 128, 64);
  for (const auto& c : {RoofCase{"as modelled", {1, 1, 1}, true},
                        RoofCase{"squeezed into steep walls", {0.02f, 1, 1}, false},
                        RoofCase{"flattened", {1, 0.05f, 1}, true}}) {
    PaintTexture texture(128, 64, kClear);
    paint::StampDecal(texture, map, Matrix4x4::Scale(c.scale),
                      {math::Color::kGreen, nullptr, {0.6f, 0.6f, 0.6f}}, {0, 0, 0}, {0, 1, 0});
    int left_painted = 0, right_painted = 0;
    for (const auto& t : map.Texels()) {
      if (texture.Texel(t.x, t.y) == kClear) continue;
      (t.point.x < 0 ? left_painted : right_painted)++;
    }
    if (c.painted) {
      EXPECT_GT(left_painted, 300) << c.what;
      // The hit is on the ridge, so both halves should get nearly the same share; a tenth is
      // allowed for where texel centres fall.
      EXPECT_NEAR(left_painted, right_painted, left_painted / 10) << c.what;
    } else {
      EXPECT_EQ(left_painted + right_painted, 0) << c.what;
    }
  }
}

TEST(RandomPainting, CountersEqualABruteForceRecountAfterAHundredStamps) {
  const TexelMap map = TexelMap::Bake(paint::MakeBox({1, 1, 1}), 128, 128);
  // White with zero alpha makes red, green and blue start out counted and alpha not, so the stamps
  // drive counters down as well as up.
  PaintTexture texture(128, 128, {255, 255, 255, 0});
  texture.SetSurfaceMask(map.SurfaceMask());
  const paint::ChannelThresholds thresholds[] = {
      {}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.7f, 0.95f, 0.3f}};
  std::vector<std::shared_ptr<const paint::ChannelTally>> tallies;
  for (const auto& t : thresholds) tallies.push_back(texture.Track(t));

  const auto disc = std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::Disc(32));
  // The fixed seed repeats the same stamps from run to run, so a failure can be reproduced.
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), offset(-0.5f, 0.5f);
  std::uniform_int_distribution<int> face(0, 5);
  for (int i = 0; i < 100; ++i) {
    const Vector3 n = paint::BoxFaceNormal(static_cast<paint::BoxFace>(face(rng)));
    // Picks an axis at right angles to the face normal: x for the top and bottom faces, y for the
    // other four. With the cross product it spans the face, so offsets within 0.5 keep the hit on
    // it.
    const Vector3 a{n.y != 0 ? 1.0f : 0.0f, n.y != 0 ? 0.0f : 1.0f, 0};
    const Vector3 b = Vector3::Cross(n, a);
    const Vector3 hit = n * 0.5f + a * offset(rng) + b * offset(rng);
    const float s = 0.05f + 0.45f * unit(rng);
    const DecalStyle style{
        {unit(rng), unit(rng), unit(rng), unit(rng)}, i % 2 ? disc : nullptr, {s, s, s}};
    paint::StampDecal(texture, map, Matrix4x4::Identity(), style, hit, n);
  }
  for (const auto& tally : tallies)
    EXPECT_EQ(tally->Total(), static_cast<std::int64_t>(map.SurfaceTexelCount()));
  EXPECT_TRUE(paint_test::CountsMatchARecount(texture, tallies));
  // Some surface texels must have alpha above 0 and some must not; otherwise the recount would
  // have compared a trivial texture.
  EXPECT_GT(tallies[1]->Count(paint::Channel::kAlpha), 0);
  EXPECT_LT(tallies[1]->Count(paint::Channel::kAlpha), tallies[1]->Total());
}

}  // namespace

namespace {

// The coverage a decal should give a texel: its shape sampled at the texel's point in the
// decal's box, worked out for one texel at a time from the map's points.
int ExpectedCoverage(const TexelMap& map, const paint::MappedTexel& t, const DecalStyle& style,
                     Vector3 hit, Vector3 normal) {
  // The decal's z axis points into the surface. For a hit normal of +z its x axis is then world
  // -x, which is the right-hand side for someone looking at the face.
  const Matrix4x4 decal_to_world = Matrix4x4::TRS(
      hit, math::Quaternion::LookRotation(-normal.Normalized(), Vector3::kUp), style.scale);
  const Vector3 q = decal_to_world.Inverse().MultiplyPoint3x4(t.point);
  // The decal's width and height in texels, which choose the level of the shape whose detail suits
  // them.
  const float across = style.scale.x / map.TexelSpacing(),
              down = style.scale.y / map.TexelSpacing();
  const paint::ShapeLevel& level = style.shape->LevelFor(across, down);
  // Half a texel beyond the box, but within a pixel of the shape.
  const float reach_u = 0.5f + std::min(0.5f / across, 0.9f / level.Width());
  const float reach_v = 0.5f + std::min(0.5f / down, 0.9f / level.Height());
  if (std::fabs(q.x) > reach_u || std::fabs(q.y) > reach_v || std::fabs(q.z) > 0.5f ||
      Vector3::Dot(t.normal, normal) <= paint::kMinDecalFacing)
    return 0;
  // Moves the box's range of -0.5 to 0.5 onto the shape's 0 to 1. Texels let in by the extra reach
  // sample slightly outside that range.
  return level.Sample(q.x + 0.5f, q.y + 0.5f);
}

struct CoverageCase {
  const char* what;
  std::shared_ptr<const paint::ShapeTexture> shape;
  Vector3 scale;
  Vector3 hit;
};

}  // namespace

TEST_F(BoxPainting, EachTexelTakesTheShapeSampledAtItsPoint) {
  const auto disc = std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::Disc(64));
  const auto splat = std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::Splat(128, 5));
  const auto square = std::make_shared<paint::ShapeTexture>(
      paint::ShapeTexture::FromCoverage(16, 16, std::vector<std::uint8_t>(256, 255)));
  // The sizes vary how many texels share a shape's pixels, and the splat at (0.4, 0.35) overlaps
  // two edges of the face. The four strips differ by shifts of 0.004 to 0.011, so texel centres
  // fall at different places across them.
  for (const auto& c :
       {CoverageCase{"a disc", disc, Vector3::kOne * 0.3f, {0.05f, -0.1f, 0.5f}},
        CoverageCase{"a splat", splat, Vector3::kOne * 0.4f, {-0.02f, 0.03f, 0.5f}},
        CoverageCase{"a small splat", splat, Vector3::kOne * 0.06f, {0.1f, 0.2f, 0.5f}},
        CoverageCase{"a splat over an edge", splat, Vector3::kOne * 0.5f, {0.4f, 0.35f, 0.5f}},
        // Narrower than two texels: its pixels are finer than its texels across.
        CoverageCase{"a stretched full square", square, {0.02f, 0.8f, 0.2f}, {0, 0, 0.5f}},
        CoverageCase{"a stretched full square", square, {0.02f, 0.8f, 0.2f}, {0.004f, 0, 0.5f}},
        CoverageCase{"a stretched full square", square, {0.02f, 0.8f, 0.2f}, {0.008f, 0, 0.5f}},
        CoverageCase{"a stretched full square", square, {0.02f, 0.8f, 0.2f}, {0.011f, 0, 0.5f}}}) {
    // A fresh canvas for each case matters: opaque red laid over clear leaves alpha equal to the
    // coverage, which would not hold over earlier paint.
    PaintTexture canvas(texture.Width(), texture.Height(), kClear);
    const DecalStyle style{math::Color::kRed, c.shape, c.scale};
    paint::StampDecal(canvas, map, Matrix4x4::Identity(), style, c.hit, {0, 0, 1});
    int worst = 0, exact = 0, covered = 0;
    for (const auto& t : map.Texels()) {
      const int expected = ExpectedCoverage(map, t, style, c.hit, {0, 0, 1});
      const int got = canvas.Texel(t.x, t.y).a;
      worst = std::max(worst, std::abs(got - expected));
      exact += got == expected;
      covered += expected > 0;
    }
    // A difference of up to 2 in 255 is accepted, but in at most 4 texels. The last check makes
    // sure the shape covered something, since an empty result would match as well.
    EXPECT_LE(worst, 2) << c.what;
    EXPECT_GE(exact, static_cast<int>(map.TexelCount()) - 4) << c.what;
    EXPECT_GT(covered, 30) << c.what;
  }
}

TEST_F(BoxPainting, TheRimFadesOverAboutATexelInsteadOfStepping) {
  // A shape with a hard edge, drawn a few texels wide: sampled at the shape's full size every
  // texel would be all or nothing.
  std::vector<std::uint8_t> hard(128 * 128);
  // A disc of radius 60 around 63.5, the middle between pixels 63 and 64. On a decal 0.12 wide its
  // edge lies at 0.12 * 60 / 128, about 0.056 from the hit.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      hard[y * 128 + x] =
          (x - 63.5f) * (x - 63.5f) + (y - 63.5f) * (y - 63.5f) < 60.0f * 60.0f ? 255 : 0;
  const auto shape =
      std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::FromCoverage(128, 128, hard));
  for (const auto& style : {DecalStyle{math::Color::kRed, shape, {0.12f, 0.12f, 0.12f}},
                            DecalStyle{math::Color::kRed, nullptr, {0.12f, 0.12f, 0.12f}}}) {
    PaintTexture canvas(texture.Width(), texture.Height(), kClear);
    paint::StampDecal(canvas, map, Matrix4x4::Identity(), style, {0, 0, 0.5f}, {0, 0, 1});
    int full = 0, partial = 0;
    for (Color32 c : canvas.Pixels()) {
      full += c.a == 255;
      partial += c.a > 0 && c.a < 255;
    }
    EXPECT_GT(full, 20) << (style.shape ? "shape" : "disc");
    EXPECT_GT(partial, 20) << (style.shape ? "shape" : "disc");
    // Along a radius the coverage only falls, and from full to nothing over a few texels.
    const paint_test::TexelLookup lookup(map);
    // Starting at 256, above any alpha, lets the first comparison pass whatever the centre holds.
    int first_partial = -1, last_partial = -1, previous = 256;
    // Walks from the hit to x = 0.118, well past both rims. A step of 0.002 is shorter than a
    // texel, so neighbouring steps often read the same one, and equal values must be allowed.
    for (int step = 0; step < 60; ++step) {
      const Vector3 p{0.002f * step, 0, 0.5f};
      const paint::MappedTexel* nearest = nullptr;
      float best = 1e9f;
      for (const auto& t : map.Texels())
        if (t.normal.z > 0.9f && Vector3::Distance(t.point, p) < best) {
          best = Vector3::Distance(t.point, p);
          nearest = lookup.At(t.x, t.y);
        }
      ASSERT_NE(nearest, nullptr);
      const int a = canvas.Texel(nearest->x, nearest->y).a;
      EXPECT_LE(a, previous) << step;
      previous = a;
      if (a > 0 && a < 255) {
        if (first_partial < 0) first_partial = step;
        last_partial = step;
      }
    }
    ASSERT_GE(first_partial, 0);
    // The distance between the first and last partly covered step is the width of the fade. Steps
    // 26 to 32, for example, would make it 0.012.
    EXPECT_LE((last_partial - first_partial) * 0.002f, 3.0f * map.TexelSpacing());
  }
}

TEST_F(BoxPainting, PaintAtAnIslandsEdgeSpillsIntoItsGutterWhichIsNotCounted) {
  auto tally = texture.Track({});
  // The radius is 0.2 around x = 0.45, so the disc runs 0.15 past the edge and reaches into the
  // gutter beside the front face.
  const DecalStyle style{math::Color::kRed, nullptr, {0.4f, 0.4f, 0.4f}};
  // Over the front face's right edge: the side face looks away, the gutter continues the front.
  paint::StampDecal(texture, map, Matrix4x4::Identity(), style, {0.45f, 0, 0.5f}, {0, 0, 1});
  int spilled = 0, next_to_paint = 0;
  // Leaves out the texture's outermost texels so that all four neighbours read below exist.
  for (int y = 1; y + 1 < texture.Height(); ++y) {
    for (int x = 1; x + 1 < texture.Width(); ++x) {
      if (map.IsSurface(x, y) || !lookup.At(x, y)) continue;  // gutter texels only
      bool beside_full_paint = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        beside_full_paint |= map.IsSurface(x + dx, y + dy) && texture.Texel(x + dx, y + dy) == kRed;
      if (!beside_full_paint) continue;
      ++next_to_paint;
      spilled += texture.Texel(x, y) == kRed;
    }
  }
  // Without enough candidates, the equality after it would hold for nothing.
  EXPECT_GT(next_to_paint, 20);
  EXPECT_EQ(spilled, next_to_paint) << "every gutter texel beside full paint is painted";
  EXPECT_EQ(tally->Total(), static_cast<std::int64_t>(map.SurfaceTexelCount()));
  EXPECT_EQ(tally->Count(paint::Channel::kAlpha), paint_test::CountSlowly(texture, {}).channels[3]);
}

struct RecountCase {
  const char* what;
  std::shared_ptr<const paint::MeshData> mesh;
  int width, height;
};

// Sizes are small and not square. With 32-texel tiles, the 33 x 31 texture has a second tile just
// one texel wide and no full tile in height.
TEST(RandomPainting, CountersEqualARecountAfterOverlappingStampsAtEdgesAndAcrossSeams) {
  const auto sphere = paint::PaintMeshOf(render::Primitives::Sphere());
  const auto box = std::make_shared<paint::MeshData>(paint::MakeBox({1, 0.6f, 0.8f}));
  const auto quad = std::make_shared<paint::MeshData>(paint::MakeQuad(1, 1));
  const auto disc = std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::Disc(32));
  const auto splat = std::make_shared<paint::ShapeTexture>(paint::ShapeTexture::Splat(64, 9));
  const paint::ChannelThresholds thresholds[] = {
      {}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.7f, 0.95f, 0.3f}};
  for (const auto& c : {RecountCase{"a sphere, its seam and poles", sphere, 96, 48},
                        RecountCase{"a box, its islands and gutters", box, 80, 64},
                        RecountCase{"a quad to the texture's edges", quad, 33, 31}}) {
    const TexelMap map = TexelMap::Bake(*c.mesh, c.width, c.height);
    PaintTexture texture(c.width, c.height, {255, 255, 255, 0});
    texture.SetSurfaceMask(map.SurfaceMask());
    std::vector<std::shared_ptr<const paint::ChannelTally>> tallies;
    for (const auto& t : thresholds) tallies.push_back(texture.Track(t));

    // Hits on the mesh's own texel points, so they land on the surface: near seams, poles,
    // island edges and texture edges as often as anywhere.
    const std::vector<paint::MappedTexel> points(map.Texels().begin(), map.Texels().end());
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    for (int i = 0; i < 300; ++i) {
      const paint::MappedTexel& at = points[pick(rng)];
      // Multiplying two random numbers favours small decals: sizes range from 0.02 to 0.82 but
      // average about 0.22.
      const float s = 0.02f + 0.8f * unit(rng) * unit(rng);
      const std::shared_ptr<const paint::ShapeTexture> shapes[] = {nullptr, disc, splat};
      // Three stamps in four are opaque and the fourth has random alpha, while the shape changes
      // with every stamp, so all pairings come up within twelve stamps.
      const DecalStyle style{{unit(rng), unit(rng), unit(rng), i % 4 ? 1.0f : unit(rng)},
                             shapes[i % 3],
                             {s, s * (0.5f + unit(rng)), s}};
      const std::vector<Color32> before(texture.Pixels().begin(), texture.Pixels().end());
      const auto changed =
          paint::StampDecal(texture, map, Matrix4x4::Identity(), style, at.point, at.normal);
      // Compares the whole texture, gutters included, so the returned count has to include gutter
      // texels although the tallies leave them out.
      std::int64_t differing = 0;
      for (std::size_t k = 0; k < before.size(); ++k) differing += before[k] != texture.Pixels()[k];
      ASSERT_EQ(changed, differing) << c.what << ", stamp " << i;
      // The full recount runs after stamps 49, 99 and so on up to 299, six times for each mesh.
      if (i % 50 != 49) continue;
      ASSERT_EQ(tallies[0]->Total(), static_cast<std::int64_t>(map.SurfaceTexelCount()));
      ASSERT_TRUE(paint_test::CountsMatchARecount(texture, tallies)) << c.what << ", stamp " << i;
    }
    EXPECT_GT(tallies[1]->Count(paint::Channel::kAlpha), tallies[1]->Total() / 4) << c.what;
  }
}

TEST(SeamPainting, ADecalOnASpheresSeamPaintsBothSidesOfIt) {
  const TexelMap map = TexelMap::Bake(*paint::PaintMeshOf(render::Primitives::Sphere()), 128, 64);
  PaintTexture texture(128, 64, kClear);
  // u = 0 and u = 1 meet at the back of the sphere (+z).
  paint::StampDecal(texture, map, Matrix4x4::Identity(),
                    {math::Color::kBlue, nullptr, {0.2f, 0.2f, 0.2f}}, {0, 0, 0.5f}, {0, 0, 1});
  int left = 0, right = 0;
  // Rows 28 to 35 lie around the middle of the 64 rows. Columns 0 and 127 are at opposite ends of
  // the texture but neighbours on the sphere, so a stamp that stopped at the texture's border
  // would fill just one of them.
  for (int y = 28; y < 36; ++y) {
    left += texture.Texel(0, y).a == 255;
    right += texture.Texel(127, y).a == 255;
  }
  EXPECT_EQ(left, 8);
  EXPECT_EQ(right, 8);
}
