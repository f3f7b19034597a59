/*
 * Checks how text becomes quads and where its glyphs come from. The Texts tests lay out strings
 * and count vertices or compare preferred sizes, and also cover fonts that cannot be loaded. The
 * Scripts tests load installed fonts, chain a fallback behind them and look into the atlas, which
 * is kept per pixel size and makes glyphs when they are first asked for. In a glyph, face 0 is the
 * font itself and face 1 its first fallback.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logging/log.h"
#include "rx/disposable.h"
#include "ui/font.h"
#include "ui/text.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

class Texts : public UiTest {
 protected:
  void TearDown() override {
    // The default path is shared by all texts, so a test that changes it would otherwise affect
    // the ones after it.
    ui::Font::SetDefaultPath({});
    UiTest::TearDown();
  }
  ui::Text& AddText(const std::string& s, math::Vector2 size = {200, 100}) {
    auto& canvas = AddCanvas("canvas");
    auto& text = AddRect(canvas.Owner(), "text", {0, 0}, size).AddComponent<ui::Text>();
    text.SetText(s);
    text.SetFontSize(20);
    return text;
  }
  static int Quads(ui::Text& text) {
    ui::QuadBuilder vh;
    text.PopulateMesh(vh);
    return static_cast<int>(vh.vertices.size() / 4);
  }
};

TEST_F(Texts, EveryVisibleCharacterGetsOneQuadInsideTheRect) {
  auto& text = AddText("LEVEL 12");
  ui::QuadBuilder vh;
  text.PopulateMesh(vh);
  EXPECT_EQ(vh.vertices.size(), 7u * 4) << "the space draws nothing";
  const math::Rect rect = ui::GetRect(text.Rect());
  for (const auto& v : vh.vertices) {
    EXPECT_GE(v.position.x, rect.XMin());
    EXPECT_LE(v.position.x, rect.XMax());
    EXPECT_GE(v.position.y, rect.YMin());
    EXPECT_LE(v.position.y, rect.YMax());
  }
}

TEST_F(Texts, LongLinesWrapAtSpacesWithinTheWidth) {
  auto& text = AddText("one two three four five six", {60, 200});
  const float wrapped = text.PreferredHeight();
  text.SetWrap(false);
  const float single = text.PreferredHeight();
  // More than two and a half line heights means at least three lines. Below, a line break in the
  // text still counts with wrapping off.
  EXPECT_GT(wrapped, single * 2.5f);
  EXPECT_GT(text.PreferredWidth(), 60.0f);
  text.SetText("a\nb");
  EXPECT_NEAR(text.PreferredHeight(), single * 2, 1e-3);
}

TEST_F(Texts, BrokenUtf8ShowsReplacementsInsteadOfFailing) {
  // The string is joined from parts because B is a hex digit and would be read as part of the
  // escape before it. 0xC3 announces a second byte that B cannot be, so B must survive as a
  // character of its own; 0xFF never occurs in UTF-8.
  auto& text = AddText(std::string("A\xC3") + "B\xFF" + "\xE2\x82\xAC");
  EXPECT_EQ(Quads(text), 5) << "A, ?, B, ? and the euro sign";
}

TEST_F(Texts, AFileThatIsNoFontIsAClearError) {
  const fs::path bad = fs::temp_directory_path() / "playkit-ui-not-a-font.ttf";
  // The temporary stream closes at the end of this statement, so the content is on disk before the
  // font is loaded.
  std::ofstream(bad) << "this is not a font";
  try {
    ui::Font::Load(bad);
    ADD_FAILURE() << "no error";
  } catch (const ui::FontError& e) {
    EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
  }
  EXPECT_THROW(ui::Font::Load("/no/such/font.ttf"), ui::FontError);
  fs::remove(bad);
}

TEST_F(Texts, MissingDefaultFontLogsOnceAndTextsDrawNothing) {
  std::vector<std::string> errors;
  rx::Disposable log =
      logging::Subscribe([&](std::string_view text, std::string_view, logging::LogType type) {
        if (type == logging::LogType::Error) errors.emplace_back(text);
      });
  ui::Font::SetDefaultPath("/no/such/font.ttf");
  auto& text = AddText("LEVEL 12");
  // The text is built twice here and a frame follows. The failed load must be remembered, or each
  // attempt would log another error.
  EXPECT_EQ(Quads(text), 0);
  EXPECT_EQ(Quads(text), 0);
  Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/no/such/font.ttf"), std::string::npos) << errors[0];
  log.Dispose();
}

TEST_F(Texts, GlyphsAreRasterisedAtTheSizeTheScreenShows) {
  auto& text = AddText("A");
  text.GetCanvas()->GetComponent<ui::CanvasScaler>()->SetScaleFactor(2);
  Frame();
  auto font = text.GetFont();
  ASSERT_TRUE(font);
  // Font size 20 at a scale factor of 2 covers 40 pixels, so the text must use the atlas of that
  // size.
  EXPECT_EQ(text.MainTexture(), font->AtlasFor(40).texture);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

namespace fs = std::filesystem;

// These tests need the DejaVu fonts at these paths; loading a missing file throws a FontError.
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Scripts : public Texts {
 protected:
  std::shared_ptr<ui::Font> BoldWithFallback() {
    auto bold = ui::Font::Load(kBold);
    bold->SetFallbacks({ui::Font::Load(kRegular)});
    return bold;
  }
};

TEST_F(Scripts, CyrillicAndGreekDrawTheirOwnGlyphs) {
  auto& text = AddText("ИГРАТЬ Ωμέγα");
  text.SetFont(BoldWithFallback());
  // Six Cyrillic and five Greek letters; the space draws nothing.
  EXPECT_EQ(Quads(text), 11);
  ui::Font::Atlas& atlas = text.GetFont()->AtlasFor(20);
  for (char32_t c : std::u32string(U"ИГРАТЬΩμέγα")) {
    const ui::Font::Glyph& g = atlas.GlyphFor(c);
    EXPECT_EQ(g.face, 0) << "the bold font itself holds " << static_cast<int>(c);
    EXPECT_GT(g.pixels.width, 0);
  }
}

TEST_F(Scripts, AGlyphTheFontLacksComesFromTheFallbackIntoTheSameAtlas) {
  // The monospaced face holds fewer symbols than the proportional one.
  auto font = ui::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
  font->SetFallbacks({ui::Font::Load(kRegular)});
  char32_t missing = 0;
  // Searches for the first code point that the fallback has and the font lacks, so the test does
  // not depend on one fixed symbol.
  for (char32_t c = 0x100; c < 0xfff0 && !missing; ++c)
    if (!font->HasGlyph(c) && font->Fallbacks()[0]->HasGlyph(c)) missing = c;
  ASSERT_NE(missing, 0u);
  ui::Font::Atlas& atlas = font->AtlasFor(32);
  const ui::Font::Glyph& g = atlas.GlyphFor(missing);
  EXPECT_EQ(g.face, 1);
  EXPECT_GT(g.pixels.width, 0) << "drawn, not a blank";
  EXPECT_EQ(atlas.GlyphFor(U'A').face, 0);
}

TEST_F(Scripts, ACodePointNoFontHoldsShowsTheReplacement) {
  auto font = BoldWithFallback();
  ui::Font::Atlas& atlas = font->AtlasFor(24);
  // The reference is still read after the next lookup, so adding a glyph may not move those
  // already stored.
  const ui::Font::Glyph& none = atlas.GlyphFor(U'\U000E0100');
  const ui::Font::Glyph& question = atlas.GlyphFor(U'?');
  EXPECT_EQ(none.face, question.face);
  EXPECT_EQ(none.index, question.index);
}

TEST_F(Scripts, GlyphsAreMadeAsAskedAndKeptWhenTheAtlasGrows) {
  auto font = BoldWithFallback();
  ui::Font::Atlas& atlas = font->AtlasFor(96);
  EXPECT_EQ(atlas.GlyphCount(), 0u);
  // A copy, taken before the atlas grows. Its pixel rectangle is used on the grown texture below,
  // so growing has to leave old glyphs at their place.
  const ui::Font::Glyph first = atlas.GlyphFor(U'Ж');
  const int side = atlas.texture->Width() * atlas.texture->Height();
  for (char32_t c = 0x400; c < 0x4ff; ++c) atlas.GlyphFor(c);
  for (char32_t c = 0x391; c < 0x3c9; ++c) atlas.GlyphFor(c);
  EXPECT_GT(atlas.texture->Width() * atlas.texture->Height(), side) << "it had to grow";
  // The first glyph's pixels moved over with it.
  const auto& pixels = atlas.texture->Pixels();
  int covered = 0;
  for (int y = 0; y < static_cast<int>(first.pixels.height); ++y)
    for (int x = 0; x < static_cast<int>(first.pixels.width); ++x)
      covered +=
          pixels.At(static_cast<int>(first.pixels.x) + x, static_cast<int>(first.pixels.y) + y).a >
          128;
  // Counts pixels that are more than half opaque; an empty area would give 0.
  EXPECT_GT(covered, 100);
}

TEST_F(Scripts, PairsOfTheSameFontAreKerned) {
  auto font = ui::Font::Load(kBold);
  ui::Font::Atlas& atlas = font->AtlasFor(40);
  EXPECT_LT(atlas.Kerning(atlas.GlyphFor(U'A'), atlas.GlyphFor(U'V')), 0);
  // The second code point is not in the font, and such a pair gets no kerning.
  EXPECT_EQ(atlas.Kerning(atlas.GlyphFor(U'A'), atlas.GlyphFor(U'\U000E0100')), 0);
}

}  // namespace
}  // namespace uitest
