// The committed pictures and the palette: manifests agree with the files, nine-slice borders
// fit, tintable sprites are neutral, decal shapes fade out before their edges, and the paint
// schemes keep the order the game indexes them by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "render/image.h"
#include "render/sprite.h"
#include "render/texture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(PLAYKIT_SOURCE_DIR) / "assets";

// Exceptions are off, so a missing or malformed file comes back as a discarded value instead of
// throwing. Such a value is not an object, which is why callers assert is_object() before they
// index into the result.
nlohmann::json Read(const fs::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// Reads channel i (0 red, 1 green, 2 blue) of "#rrggbb" as 0 to 1, skipping the '#'. For "#ff8000"
// and i = 1 it takes "80", which is 128, and returns about 0.502.
float Channel(const std::string& hex, int i) {
  return static_cast<float>(
             std::stoi(hex.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16)) /
         255.0f;
}

TEST(SpriteManifest, EveryEntryMatchesItsPictureAndItsBordersLeaveAMiddleToStretch) {
  const nlohmann::json manifest = Read(kAssets / "sprites" / "manifest.json");
  ASSERT_TRUE(manifest.is_object());
  ASSERT_GE(manifest["sprites"].size(), 40u);
  for (const auto& [file, entry] : manifest["sprites"].items()) {
    SCOPED_TRACE(file);
    render::Image image = render::ReadPng(kAssets / "sprites" / file);
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    EXPECT_EQ(entry["size"][0].get<int>(), image.width);
    EXPECT_EQ(entry["size"][1].get<int>(), image.height);
    math::Vector4 border;
    if (entry.contains("border")) {
      const auto& b = entry["border"];
      // The first and third values are the horizontal pair, checked against the width; the second
      // and fourth are the vertical pair, checked against the height. The comparison is strict
      // because borders that add up to the full width would leave no middle.
      border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
      EXPECT_LT(border.x + border.z, w);
      if (border.y + border.w > 0) {
        EXPECT_LT(border.y + border.w, h);
      }
    }
    math::Vector2 pivot{0.5f, 0.5f};
    if (entry.contains("pivot"))
      pivot = {entry["pivot"][0].get<float>(), entry["pivot"][1].get<float>()};
    EXPECT_TRUE(pivot.x >= 0 && pivot.x <= 1 && pivot.y >= 0 && pivot.y <= 1);
    if (entry.contains("content")) {
      // The content box is x, y, width, height in pixels, so its far edges are sums and may touch
      // the picture's edge but not pass it.
      const auto& c = entry["content"];
      EXPECT_GE(c[0].get<float>(), 0.0f);
      EXPECT_GE(c[1].get<float>(), 0.0f);
      EXPECT_LE(c[0].get<float>() + c[2].get<float>(), w);
      EXPECT_LE(c[1].get<float>() + c[3].get<float>(), h);
    }
    if (entry.value("tint", false)) {
      // A tint multiplies the picture: its solid parts must be grey, or the tint shifts hue.
      int coloured = 0;
      // A spread of up to 8 between the strongest and weakest channel still passes as grey: (200,
      // 197, 194) has 6 and passes, (200, 196, 190) has 10 and counts as coloured. Pixels with
      // alpha below 250 are ignored.
      for (const math::Color32 p : image.pixels)
        if (p.a >= 250) coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 8;
      EXPECT_EQ(coloured, 0);
    }
    // The image is moved from here, so the pixel checks must come earlier, and w and h were copied
    // out beforehand for the sprite rectangle below.
    auto texture = std::make_shared<render::Texture2D>(std::move(image), file);
    EXPECT_NO_THROW(render::Sprite::Create(texture, {0, 0, w, h}, pivot, 100.0f, border));
  }
}

TEST(Backgrounds, AreOpaquePortraitPicturesOfAtLeastTheReferenceSize) {
  for (const char* file : {"bg_menu.png", "bg_loading.png"}) {
    SCOPED_TRACE(file);
    const render::Image image = render::ReadPng(kAssets / "sprites" / file);
    EXPECT_GE(image.width, 720);
    EXPECT_GE(image.height, 1280);
    // The two minimums alone would let a 2000 x 1280 landscape picture through.
    EXPECT_GT(image.height, image.width);
    EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(),
                            [](math::Color32 p) { return p.a == 255; }));
  }
  for (int size : {256, 512}) {
    const render::Image icon =
        render::ReadPng(kAssets / "icons" / ("app_icon_" + std::to_string(size) + ".png"));
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
  }
}

TEST(SkinPreviews, CoverIdsZeroToTwentyThreeInOrder) {
  const nlohmann::json manifest = Read(kAssets / "sprites" / "skins" / "manifest.json");
  ASSERT_TRUE(manifest.is_object());
  const auto& skins = manifest["skins"];
  ASSERT_EQ(skins.size(), 24u);
  // Position, id and file number must all agree: entry 7 has id 7 and names skin_7.png.
  for (std::size_t id = 0; id < skins.size(); ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(skins[id]["id"].get<std::size_t>(), id);
    const std::string file = "skin_" + std::to_string(id) + ".png";
    EXPECT_EQ(skins[id]["file"].get<std::string>(), file);
    const render::Image image = render::ReadPng(kAssets / "sprites" / "skins" / file);
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    EXPECT_EQ(image.At(0, 0).a, 0);  // round, on a clear square
    EXPECT_EQ(image.At(128, 138).a, 255);
  }
}

TEST(DecalShapes, AreWhiteSplatsWithSoftEdgesThatFadeOutBeforeTheBorder) {
  int count = 0;
  // Directory order is unspecified, so the checks treat each picture on its own and rely on no
  // sequence.
  for (const auto& e : fs::directory_iterator(kAssets / "textures" / "decals")) {
    if (e.path().extension() != ".png") continue;
    ++count;
    SCOPED_TRACE(e.path().filename().string());
    const render::Image image = render::ReadPng(e.path());
    ASSERT_EQ(image.width, 256);
    ASSERT_EQ(image.height, 256);
    int covered = 0, edge = 0, rim = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const math::Color32 p = image.At(x, y);
        // The border is a band four pixels wide: columns and rows 0 to 3 and 252 to 255.
        const bool border = x < 4 || y < 4 || x >= image.width - 4 || y >= image.height - 4;
        rim += border && p.a > 0;
        if (p.a > 0) {
          EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << x << ", " << y;
        }
        covered += p.a == 255;
        edge += p.a > 0 && p.a < 255;
      }
    }
    // A stamp's square must never show: nothing may reach the picture's edge.
    EXPECT_EQ(rim, 0);
    // 65536 is 256 x 256, which the size assertions above guarantee. The limits mean that roughly
    // 9,830 to 45,875 pixels must be fully opaque.
    const double share = covered / 65536.0;
    EXPECT_GT(share, 0.15);
    EXPECT_LT(share, 0.7);
    EXPECT_GT(edge, 300) << "edges are not anti-aliased";
  }
  // With an empty folder the loop would check nothing and pass, so the number of pictures is
  // tested too.
  EXPECT_GE(count, 4);
}

TEST(Palette, PaintSchemesAreSaturatedAndIndexedByIdWallsArePastel) {
  const nlohmann::json palette = Read(kAssets / "textures" / "palette.json");
  ASSERT_TRUE(palette.is_object());
  const auto& schemes = palette["paint_schemes"];
  ASSERT_GE(schemes.size(), 6u);
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    SCOPED_TRACE(i);
    // The game looks a scheme up by its id as an index.
    EXPECT_EQ(schemes[i]["id"].get<std::size_t>(), i);
    const std::string hex = schemes[i]["color"]["hex"];
    // The starting values are the wrong way round on purpose, so the first channel replaces both.
    float lo = 1, hi = 0;
    for (int c = 0; c < 3; ++c)
      lo = std::min(lo, Channel(hex, c)), hi = std::max(hi, Channel(hex, c));
    // The spread between the channels stands in for saturation: a grey gives 0, while "#ff4020"
    // gives 223 / 255, about 0.87.
    EXPECT_GT(hi - lo, 0.5f) << hex;
    ASSERT_EQ(schemes[i]["color"]["rgba"].size(), 4u);
    // One 8-bit step is about 0.0039, so this tolerance just covers the half step lost when a
    // float is rounded to two hex digits.
    EXPECT_NEAR(schemes[i]["color"]["rgba"][0].get<float>(), Channel(hex, 0), 0.002f);
  }
  for (const char* group : {"walls", "floors"}) {
    for (const auto& c : palette[group]) {
      const std::string hex = c["hex"];
      // The weights add up to 1, so white scores 1 and black 0. A middle grey such as "#808080"
      // scores about 0.50 and is too dark to pass.
      const float luma =
          0.2126f * Channel(hex, 0) + 0.7152f * Channel(hex, 1) + 0.0722f * Channel(hex, 2);
      EXPECT_GT(luma, 0.55f) << group << " " << hex;
    }
  }
  for (const auto& room : palette["rooms"]) {
    // Rooms refer to walls and floors by index, so each index must be strictly below the list's
    // size. A negative number turns into a huge unsigned one and fails as well.
    EXPECT_LT(room["wall"].get<std::size_t>(), palette["walls"].size());
    EXPECT_LT(room["floor"].get<std::size_t>(), palette["floors"].size());
  }
}

}  // namespace
