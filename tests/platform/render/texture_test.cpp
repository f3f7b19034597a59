/*
 * Takes pixels from plain memory to the screen and checks each stage on the way. Images go through
 * PNG encoding and back, both as bytes and as files; textures then add clamped, ignored and
 * blended access, and sprites cut a rectangle out of a texture. The last test renders frames and
 * reads screen pixels, because a texture's own copy of its pixels and the copy being drawn differ
 * until Apply is called and another frame runs. Tests that write files each work in their own
 * TempDir.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "render/errors.h"
#include "render/image.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "render_fixture.h"
#include "temp_dir.h"

namespace rendertest {
namespace {

using math::Color32;

TEST(Image, PngBytesAndFilesKeepEveryPixelAndTheBottomRowFirst) {
  render::Image image(3, 2);
  image.At(0, 0) = {255, 0, 0, 255};
  image.At(2, 1) = {0, 0, 255, 128};
  // Alpha is 0 here but the colour is not, so the round trip also shows that the colour of a fully
  // transparent pixel survives.
  image.At(1, 1) = {10, 20, 30, 0};
  // Both temporaries live until DecodePng returns. The pointer comes from one encoding and the
  // size from another, so equal images must encode to equally many bytes.
  const render::Image back =
      render::DecodePng(render::EncodePng(image).data(), render::EncodePng(image).size());
  ASSERT_EQ(back.width, 3);
  ASSERT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, image.pixels);

  TempDir temp;
  const auto file = temp / "render_image.png";
  render::WritePng(file, image);
  auto texture = render::Texture2D::LoadPng(file);
  EXPECT_EQ(texture->Name(), "render_image");
  EXPECT_EQ(texture->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel(2, 1), (Color32{0, 0, 255, 128}));
}

TEST(Image, BrokenImagesGiveClearErrors) {
  TempDir temp;
  const auto& dir = temp.Path();
  std::vector<std::uint8_t> png = render::EncodePng(render::Image(4, 4, {1, 2, 3, 255}));
  // Twenty bytes hold the 8-byte signature, the 8-byte header of the first chunk and only the
  // width, so the data ends inside the image header.
  const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 20);
  const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'};
  // Regression: a malformed image of another format once crashed the decoder.
  std::vector<std::uint8_t> other_format{'P', '5', '7', '7', 9, 9, '7', '7', '7', '7', '7', '7'};
  other_format.resize(44, 9);
  for (const auto& bytes : {truncated, garbage, other_format}) {
    const auto path = dir / "broken.png";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadPng opens it. Each pass overwrites the same path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    try {
      render::ReadPng(path);
      ADD_FAILURE() << "a broken image was read";
    } catch (const render::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(render::DecodePng(nullptr, 0), render::AssetError);
  EXPECT_THROW(render::Texture2D::LoadPng(dir / "absent.png"), render::AssetError);
  EXPECT_THROW(render::EncodePng(render::Image{}), render::AssetError);
  EXPECT_THROW(render::WritePng(dir / "no" / "such" / "dir.png", render::Image(1, 1)),
               render::AssetError);
}

TEST(Texture, PixelsAreClampedAndSampledBilinearly) {
  render::Texture2D t(2, 1, {0, 0, 0, 255});
  t.SetPixel(1, 0, {255, 255, 255, 255});
  t.SetPixel(5, 0, {1, 2, 3, 4});  // outside: ignored
  // Reads clamp to the nearest edge: (-3, 9) becomes (0, 0) and (7, 0) becomes (1, 0). Writes
  // outside are dropped instead, so the SetPixel above must not have reached texel (1, 0).
  EXPECT_EQ(t.GetPixel(-3, 9), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(t.GetPixel(7, 0), (Color32{255, 255, 255, 255}));
  // With two texels the centres lie at u = 0.25 and 0.75. Halfway between them black and white mix
  // to 0.5, while u = 0.25 hits the black centre exactly.
  EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-4f);
  EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-4f);
  EXPECT_THROW(render::Texture2D(0, 4), std::invalid_argument);
  EXPECT_THROW(t.SetPixels(render::Image(3, 3)), std::invalid_argument);
}

TEST(Sprite, RectAndBorderMustFitTheTexture) {
  auto texture = std::make_shared<render::Texture2D>(64, 32);
  auto sprite = render::Sprite::Create(texture, {16, 8, 32, 16}, {0.5f, 0.5f}, 16, {4, 4, 4, 4});
  // UVs are the rect divided by the texture size: 16/64, 8/32, 32/64 and 16/32. The world size
  // divides by the 16 pixels per unit: 32/16 = 2 and 16/16 = 1.
  EXPECT_EQ(sprite->UvRect(), (math::Rect{0.25f, 0.25f, 0.5f, 0.5f}));
  EXPECT_EQ(sprite->WorldSize(), (math::Vector2{2, 1}));
  EXPECT_TRUE(sprite->HasBorder());
  EXPECT_EQ(render::Sprite::Create(texture)->GetRect().width, 64);
  // The rect would end at x = 40 + 32 = 72, beyond the width of 64.
  EXPECT_THROW(render::Sprite::Create(texture, {40, 0, 32, 16}), std::invalid_argument);
  // The rect itself fits, but two opposite borders of 5 need 10 of its 8 pixels.
  EXPECT_THROW(render::Sprite::Create(texture, {0, 0, 8, 8}, {}, 100, {5, 0, 5, 0}),
               std::invalid_argument);
  EXPECT_THROW(render::Sprite::Create(nullptr), std::invalid_argument);
}

class TextureRender : public RenderTest {};

TEST_F(TextureRender, OnlyAppliedChangesAreUploadedAndOnlyTheirRegion) {
  auto texture = std::make_shared<render::Texture2D>(32, 32, Color32{0, 0, 255, 255});
  // Without blending between texels a probe sees exactly one texel, which lets the comparisons
  // below use a tolerance of 0.
  texture->SetFilterMode(render::FilterMode::Point);
  auto material = Unlit({1, 1, 1, 1});
  material->SetMainTexture(texture);
  // A 2 x 2 quad that fills the view of an orthographic camera: texel (x, y) covers screen
  // pixels (2x, 2y) to (2x + 1, 2y + 1).
  AddRenderer(render::Primitives::Quad(), material, {0, 0, 0}, {2, 2, 2});
  auto& camera = AddCamera({0, 0, -3}, {0, 0, 0});
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(1);
  Frame();
  EXPECT_EQ(texture->LastUploadTexels(), 32 * 32);

  for (int y = 20; y < 22; ++y)
    for (int x = 4; x < 6; ++x) texture->SetPixel(x, y, {255, 0, 0, 255});
  Frame();
  // Screen pixel (9, 41) lies in texel (4, 20), the first one changed. It stays blue although
  // SetPixel has run and a frame has been drawn.
  EXPECT_PRED3(Near, Probe(9, 41), (Color32{0, 0, 255, 255}), 0) << "not applied yet";
  texture->Apply();
  Frame();
  EXPECT_EQ(texture->LastUploadTexels(), 4);
  EXPECT_PRED3(Near, Probe(9, 41), (Color32{255, 0, 0, 255}), 0);
  // Screen x = 12 belongs to texel 6, the first column right of the changed block.
  EXPECT_PRED3(Near, Probe(12, 41), (Color32{0, 0, 255, 255}), 0);
}

}  // namespace
}  // namespace rendertest
