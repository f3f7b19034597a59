/*
 * Tests PaintTexture as a store of texels and the bookkeeping that follows each write: dirty tiles
 * for upload and tallies of channel values. Writes go through SetTexel, Blend, BlendTexels or
 * Fill; FlushDirtyRegions then hands the dirty regions to an upload target and clears them.
 * Tallies obtained from Track are checked against a plain recount, and bulk writes against the
 * same writes done one at a time.
 */
#include "paint/paint_texture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "paint/texture_upload.h"
#include "texel_lookup.h"

namespace {

using math::Color32;
using paint::Channel;
using paint::PaintTexture;
using paint::TexelRect;

constexpr Color32 kClear{0, 0, 0, 0};
constexpr Color32 kRed{255, 0, 0, 255};

// Splits regions back into tiles, so that two textures can be compared however their regions were
// merged. It relies on regions starting at a tile boundary: {96, 64, 4, 6} gives tile (3, 2).
std::set<std::pair<int, int>> DirtyTiles(const PaintTexture& texture) {
  std::set<std::pair<int, int>> tiles;
  for (const TexelRect& r : texture.Dirty().Regions())
    for (int y = r.y; y < r.y + r.height; y += paint::DirtyRegions::kTileSize)
      for (int x = r.x; x < r.x + r.width; x += paint::DirtyRegions::kTileSize)
        tiles.insert({x / paint::DirtyRegions::kTileSize, y / paint::DirtyRegions::kTileSize});
  return tiles;
}

TEST(PaintTexture, StartsWithTheInitialColourAndRejectsBadSizes) {
  PaintTexture texture(3, 2, {10, 20, 30, 40});
  EXPECT_EQ(texture.TexelCount(), 6u);
  for (Color32 c : texture.Pixels()) EXPECT_EQ(c, (Color32{10, 20, 30, 40}));
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {PaintTexture::kMaxSize + 1, 4}})
    EXPECT_THROW(PaintTexture(w, h, kClear), std::invalid_argument) << w << "x" << h;
  // A rejected Reset must leave the texture as it was, hence the check of the old width.
  EXPECT_THROW(texture.Reset(0, 1, kClear), std::invalid_argument);
  EXPECT_EQ(texture.Width(), 3);
}

TEST(PaintTexture, TexelAccessOutsideIsAnErrorNotACrash) {
  PaintTexture texture(4, 4, kClear);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}}) {
    EXPECT_THROW(texture.SetTexel(x, y, kRed), std::out_of_range);
    EXPECT_THROW(texture.Texel(x, y), std::out_of_range);
  }
}

TEST(PaintTexture, OnlyTilesWithChangedTexelsAreMarkedForUpload) {
  PaintTexture texture(100, 70, kClear);
  // A new texture is dirty all over. Its 100 x 70 texels take four tiles across and three down,
  // and the last ones are cut to 4 wide and 6 high.
  EXPECT_EQ(texture.Dirty().Regions(),
            (std::vector<TexelRect>{{0, 0, 100, 32}, {0, 32, 100, 32}, {0, 64, 100, 6}}));
  EXPECT_EQ(DirtyTiles(texture).size(), 12u);
  texture.ClearDirty();
  EXPECT_FALSE(texture.Dirty().Any());

  // Writing the colour a texel already has is no change: it returns false and marks nothing.
  EXPECT_FALSE(texture.SetTexel(5, 5, kClear));
  EXPECT_FALSE(texture.Dirty().Any());

  EXPECT_TRUE(texture.SetTexel(5, 5, kRed));
  EXPECT_TRUE(texture.SetTexel(40, 5, kRed));
  EXPECT_TRUE(texture.SetTexel(99, 69, kRed));
  // Texels (5, 5) and (40, 5) lie in neighbouring tiles, which merge into one region 64 wide.
  // Texel (99, 69) gives the corner tile, clipped to the texture.
  EXPECT_EQ(texture.Dirty().Regions(), (std::vector<TexelRect>{{0, 0, 64, 32}, {96, 64, 4, 6}}));
}

TEST(PaintTexture, FlushSendsEachDirtyRegionOnceAndTheCopyMatches) {
  struct Copy : paint::TextureUploadTarget {
    std::vector<Color32> pixels;
    int width = 0;
    std::int64_t calls = 0;
    void UploadRegion(const PaintTexture& t, const TexelRect& r) override {
      // Fills a new copy with a colour that the texture does not contain, so a region that was
      // never sent shows up in the final comparison.
      if (width != t.Width()) {
        width = t.Width();
        pixels.assign(t.TexelCount(), Color32{1, 2, 3, 4});
      }
      ++calls;
      for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
          pixels[static_cast<std::size_t>(y) * width + x] =
              t.Pixels()[static_cast<std::size_t>(y) * t.Width() + x];
    }
  } copy;
  PaintTexture texture(128, 128, kClear);
  EXPECT_EQ(paint::FlushDirtyRegions(texture, copy), 128 * 128);
  // The first flush cleared the dirty marks, so the second has nothing to send.
  EXPECT_EQ(paint::FlushDirtyRegions(texture, copy), 0);

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 127);
  for (int i = 0; i < 20; ++i) texture.SetTexel(coord(rng), coord(rng), kRed);
  const auto sent = paint::FlushDirtyRegions(texture, copy);
  EXPECT_GT(sent, 0);
  // Twenty writes dirty at most twenty tiles of 32 x 32, and fewer when several fall in the same
  // one.
  EXPECT_LE(sent, 20 * 32 * 32);
  EXPECT_EQ(copy.pixels, std::vector<Color32>(texture.Pixels().begin(), texture.Pixels().end()));
}

TEST(PaintTexture, MixRoundsAndKeepsTheEnds) {
  const Color32 a{0, 100, 255, 0};
  const Color32 b{255, 200, 0, 255};
  EXPECT_EQ(PaintTexture::Mix(a, b, 0), a);
  EXPECT_EQ(PaintTexture::Mix(a, b, 255), b);
  // The weight is 128 / 255. From 100 to 200 that gives 150.2, rounded to 150, and from 255 down
  // to 0 it gives 127.
  EXPECT_EQ(PaintTexture::Mix(a, b, 128), (Color32{128, 150, 127, 128}));
}

struct LayCase {
  const char* what;
  Color32 under, colour;
  std::uint8_t coverage;
  Color32 laid;
};

TEST(PaintTexture, LayKeepsThePaintsColourOverClearAndMixesEqualAlphas) {
  const Color32 red = kRed, blue{0, 0, 255, 255};
  for (const auto& c :
       {LayCase{"full coverage replaces", blue, red, 255, red},
        LayCase{"no coverage keeps", {10, 20, 30, 0}, red, 0, {10, 20, 30, 0}},
        LayCase{"over clear the colour stays, only alpha fades", kClear, red, 64, {255, 0, 0, 64}},
        LayCase{"between opaque texels it mixes", blue, red, 128,
                PaintTexture::Mix(blue, red, 128)},
        LayCase{"over half-covered paint the colours weigh by alpha",
                {0, 0, 255, 128},
                red,
                128,
                {170, 0, 85, 192}},
        LayCase{"clear paint only fades what is under it", blue, kClear, 255, {0, 0, 255, 0}}}) {
    EXPECT_EQ(PaintTexture::Lay(c.under, c.colour, c.coverage), c.laid) << c.what;
  }
}

TEST(PaintTexture, LayingListsMatchesBlendingTexelsOneByOne) {
  std::mt19937 rng(5);
  // Partial coverage leaves out 0 and 255; full coverage is what the runs stand for.
  std::uniform_int_distribution<int> byte(0, 255), x(0, 39), y(0, 29), cov(1, 254);
  const auto random_colour = [&] {
    return Color32{static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                   static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))};
  };
  PaintTexture one_by_one(40, 30, kClear), listed(40, 30, kClear);
  auto mask = std::make_shared<std::vector<std::uint8_t>>(40 * 30, 1);
  // Every seventh texel is no surface, so the tallies must skip texels that the blending still
  // changes.
  for (std::size_t i = 0; i < mask->size(); i += 7) (*mask)[i] = 0;
  one_by_one.SetSurfaceMask(mask);
  listed.SetSurfaceMask(mask);
  auto slow = one_by_one.Track({0.3f, 0.5f, 0.7f, 0.5f});
  auto fast = listed.Track({0.3f, 0.5f, 0.7f, 0.5f});
  for (int round = 0; round < 60; ++round) {
    const Color32 colour = random_colour();
    std::vector<paint::TexelRun> runs;
    std::vector<paint::TexelCoverage> partial;
    std::vector<bool> used(40 * 30, false);
    // Hands out each texel once per round. A texel in both lists, or twice in one, would be
    // blended twice, and the result could then depend on the order.
    const auto claim = [&](int tx, int ty) {
      if (used[ty * 40 + tx]) return false;
      used[ty * 40 + tx] = true;
      return true;
    };
    // The call to claim has to come last in the loop's condition because it marks the texel as
    // used; the limits are tested before it. A run that starts on a used texel ends up with length
    // 0 and is dropped.
    for (int r = 0; r < 5; ++r) {
      const int ry = y(rng), rx = x(rng);
      std::uint32_t count = 0;
      while (rx + static_cast<int>(count) < 40 && count < 12 && claim(rx + count, ry)) ++count;
      if (count > 0)
        runs.push_back({static_cast<std::uint32_t>(rx), static_cast<std::uint32_t>(ry), count});
    }
    for (int p = 0; p < 40; ++p) {
      const int px = x(rng), py = y(rng);
      if (claim(px, py))
        partial.push_back({static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py),
                           static_cast<std::uint32_t>(cov(rng))});
    }
    std::int64_t changed = 0;
    // Builds the reference with single blends, runs at coverage 255 first and then the partial
    // texels.
    for (const auto& run : runs)
      for (std::uint32_t k = 0; k < run.count; ++k)
        changed += one_by_one.Blend(run.x + k, run.y, colour, 255);
    for (const auto& t : partial)
      changed += one_by_one.Blend(t.x, t.y, colour, static_cast<std::uint8_t>(t.coverage));
    EXPECT_EQ(listed.BlendTexels(runs, partial, colour), changed) << round;
  }
  EXPECT_EQ(std::vector<Color32>(listed.Pixels().begin(), listed.Pixels().end()),
            std::vector<Color32>(one_by_one.Pixels().begin(), one_by_one.Pixels().end()));
  EXPECT_EQ(DirtyTiles(listed), DirtyTiles(one_by_one));
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(fast->Count(static_cast<Channel>(c)), slow->Count(static_cast<Channel>(c))) << c;
  // Rounding up, 1200 / 7 is 172 masked texels, which leaves 1028.
  EXPECT_EQ(fast->Total(), 40 * 30 - (40 * 30 + 6) / 7);
}

struct ThresholdCase {
  float threshold;
  std::uint8_t below;  // the largest value that does not count
};

// The threshold is scaled to 255 and a value must lie above it: 0.5 gives 127.5, so 127 does not
// count and 128 does. Thresholds outside 0 to 1 act like the nearer end, so 7 counts nothing and
// -3 counts whatever is above 0.
TEST(ChannelTally, AValueCountsWhenItExceedsTheThreshold) {
  for (auto [threshold, below] : {ThresholdCase{0.5f, 127},
                                  {0.0f, 0},
                                  {0.25f, 63},
                                  {0.9f, 229},
                                  {1.0f, 255},
                                  {-3.0f, 0},
                                  {7.0f, 255}}) {
    PaintTexture texture(2, 1, {below, 0, 0, 0});
    auto tally = texture.Track({threshold, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(tally->Count(Channel::kRed), 0) << threshold;
    // No value exceeds 255, and adding 1 to it would wrap round to 0.
    if (below < 255) {
      texture.SetTexel(1, 0, {static_cast<std::uint8_t>(below + 1), 0, 0, 0});
      EXPECT_EQ(tally->Count(Channel::kRed), 1) << threshold;
    }
  }
}

TEST(ChannelTally, FollowsEveryWriteAndOnlyCountsSurfaceTexels) {
  PaintTexture texture(64, 48, kClear);
  auto mask = std::make_shared<std::vector<std::uint8_t>>(texture.TexelCount(), 0);
  for (std::size_t i = 0; i < mask->size(); i += 3) (*mask)[i] = 1;
  const paint::ChannelThresholds low{0.0f, 0.25f, 0.5f, 0.9f};
  // Tracked before the mask is set, this tally first counts all 3072 texels and must drop to the
  // 1024 surface texels when the mask arrives.
  auto before_mask = texture.Track(low);
  EXPECT_EQ(before_mask->Total(), 64 * 48);
  texture.SetSurfaceMask(mask);
  auto after_mask = texture.Track({});

  std::mt19937 rng(11);
  std::uniform_int_distribution<int> x(0, 63), y(0, 47), byte(0, 255), cov(0, 255);
  for (int i = 0; i < 5000; ++i) {
    const Color32 c{static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                    static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng))};
    if (i % 2)
      texture.SetTexel(x(rng), y(rng), c);
    else
      texture.Blend(x(rng), y(rng), c, static_cast<std::uint8_t>(cov(rng)));
  }
  // One bulk write after the 5000 single ones, since Fill has to keep the counters right too.
  texture.Fill({0.1f, 0.6f, 0.6f, 0.95f}, 0.3f);
  for (const auto& [tally, thresholds] :
       {std::pair{before_mask, low}, std::pair{after_mask, paint::ChannelThresholds{}}}) {
    const auto slow = paint_test::CountSlowly(texture, thresholds);
    EXPECT_EQ(tally->Total(), slow.total);
    EXPECT_EQ(slow.total, 64 * 48 / 3);
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(tally->Count(static_cast<Channel>(c)), slow.channels[c]) << "channel " << c;
  }
}

TEST(ChannelTally, SurvivesResetsAndUntrack) {
  PaintTexture texture(8, 8, kClear);
  auto mask = std::make_shared<std::vector<std::uint8_t>>(64, 1);
  (*mask)[0] = 0;
  texture.SetSurfaceMask(mask);
  auto tally = texture.Track({});
  EXPECT_EQ(tally->Total(), 63);
  // Filled with opaque red, all 63 surface texels count for alpha.
  texture.Reset(8, 8, kRed);
  EXPECT_EQ(tally->Count(Channel::kAlpha), 63) << "same size keeps the mask";
  texture.Reset(4, 4, kRed);
  EXPECT_EQ(tally->Total(), 16) << "a new size drops the mask";
  EXPECT_EQ(texture.SurfaceMask(), nullptr);
  // The old mask has 64 entries and the texture now has 16 texels, so it no longer fits.
  EXPECT_THROW(texture.SetSurfaceMask(mask), std::invalid_argument);

  // The test's own pointer keeps the tally alive. Had it still been tracked, clearing the texture
  // would have taken its alpha count to 0.
  texture.Untrack(tally.get());
  texture.Fill(math::Color::kClear);
  EXPECT_EQ(tally->Count(Channel::kAlpha), 16) << "an untracked tally no longer changes";
}

}  // namespace
