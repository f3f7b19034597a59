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
  EXPECT_GT(wrapped, single * 2.5f);
  EXPECT_GT(text.PreferredWidth(), 60.0f);
  text.SetText("a\nb");
  EXPECT_NEAR(text.PreferredHeight(), single * 2, 1e-3);
}

TEST_F(Texts, BrokenUtf8ShowsReplacementsInsteadOfFailing) {
  auto& text = AddText(std::string("A\xC3") + "B\xFF" + "\xE2\x82\xAC");
  EXPECT_EQ(Quads(text), 5) << "A, ?, B, ? and the euro sign";
}

TEST_F(Texts, AFileThatIsNoFontIsAClearError) {
  const fs::path bad = fs::temp_directory_path() / "playkit-ui-not-a-font.ttf";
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
  EXPECT_EQ(text.MainTexture(), font->AtlasFor(40).texture);
}

}  // namespace
}  // namespace uitest
