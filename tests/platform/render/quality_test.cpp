/*
 * Checks selecting a quality level and overriding its anti-aliasing; the levels are static state,
 * so the test resets them before and after, and it needs no surface or engine.
 */
#include <gtest/gtest.h>

#include "render/quality_levels.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using render::QualityLevels;

TEST(QualityLevels, NamedLevelsSelectByIndexWithTheirAntiAliasing) {
  QualityLevels::Reset();
  EXPECT_EQ(QualityLevels::Names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
  EXPECT_EQ(QualityLevels::GetQualityLevel(), 2);
  EXPECT_EQ(QualityLevels::CurrentName(), "High");

  ErrorLog errors;
  // Valid indices run from 0 to 3, so 4 is the first one refused.
  QualityLevels::SetQualityLevel(4);
  EXPECT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(QualityLevels::GetQualityLevel(), 2) << "an unknown level changes nothing";

  QualityLevels::SetQualityLevel(0);
  EXPECT_EQ(QualityLevels::AntiAliasing(), 0);
  // 3 is lowered to 2, and only for the current level 0.
  QualityLevels::SetAntiAliasing(3);
  EXPECT_EQ(QualityLevels::AntiAliasing(), 2);
  EXPECT_EQ(QualityLevels::Level(3).anti_aliasing, 4) << "other levels keep theirs";
  QualityLevels::SetQualityLevel(3);
  EXPECT_EQ(QualityLevels::CurrentName(), "Ultra");
  QualityLevels::Reset();
  EXPECT_EQ(QualityLevels::Level(0).anti_aliasing, 0);
}

}  // namespace
}  // namespace rendertest
