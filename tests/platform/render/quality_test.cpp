#include <gtest/gtest.h>

#include "render/quality_settings.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using render::QualitySettings;

TEST(QualitySettings, NamedLevelsSelectByIndexWithTheirAntiAliasing) {
  QualitySettings::Reset();
  EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(QualitySettings::CurrentName(), "High");

  ErrorLog errors;
  QualitySettings::SetQualityLevel(4);
  EXPECT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "an unknown level changes nothing";

  QualitySettings::SetQualityLevel(0);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 0);
  QualitySettings::SetAntiAliasing(3);
  EXPECT_EQ(QualitySettings::AntiAliasing(), 2);
  EXPECT_EQ(QualitySettings::Level(3).anti_aliasing, 4) << "other levels keep theirs";
  QualitySettings::SetQualityLevel(3);
  EXPECT_EQ(QualitySettings::CurrentName(), "Ultra");
  QualitySettings::Reset();
  EXPECT_EQ(QualitySettings::Level(0).anti_aliasing, 0);
}

}  // namespace
}  // namespace rendertest
