/*
 * Loads the authored quality configuration and shader variants through the graphics fixture, with
 * the database pointed at the real asset folder, and checks that they are complete and usable.
 */
#include <gtest/gtest.h>

#include "graphics/quality_config.h"
#include "graphics/quality_manager.h"
#include "graphics/shader_variants_asset.h"
#include "graphics_fixture.h"

namespace graphicstest {
namespace {

class AuthoredAssets : public GraphicsTest {
 protected:
  // The base SetUp creates the database and gives it the temporary folder as root, so the real
  // root can only be set after it.
  void SetUp() override {
    GraphicsTest::SetUp();
    database_->SetRoot(PLAYKIT_ASSETS_DIR);
  }
};

TEST_F(AuthoredAssets, TheQualityConfigurationHoldsEveryTierAndCheaperTiersCostLess) {
  auto config =
      database_->Load<Tidewell::GameGraphics::QualityConfig>("configs/quality_config.json");
  int previous_fps = 0;
  for (Quality tier : {Quality::Low, Quality::Medium, Quality::High, Quality::Ultra}) {
    const QualityData* data = config->Find(Tidewell::GameGraphics::QualityName(tier));
    ASSERT_NE(data, nullptr) << Tidewell::GameGraphics::QualityName(tier);
    // Neighbouring tiers may share a frame rate; only a drop from one tier to the next fails.
    EXPECT_GE(static_cast<int>(data->GeneralTargetFps), previous_fps);
    previous_fps = static_cast<int>(data->GeneralTargetFps);
  }
  EXPECT_NE(config->Find("Low")->GeneralDownsample, GeneralDownsample::Native);
}

TEST_F(AuthoredAssets, TheShaderVariantsWarmUpWithoutErrors) {
  // Capturing starts before the load, so errors logged while reading the asset count too.
  LogCapture log;
  auto variants =
      database_->Load<Tidewell::GameGraphics::ShaderVariantsAsset>("configs/shader_variants.json");
  render::ShaderVariantCollection collection = variants->Build();
  EXPECT_NO_THROW(collection.WarmUp());
  EXPECT_GT(collection.VariantCount(), 0);
  for (const auto& line : log.Lines()) EXPECT_NE(line.type, logging::LogType::Error) << line;
}

}  // namespace
}  // namespace graphicstest
