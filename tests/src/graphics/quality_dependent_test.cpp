/*
 * Checks that costly content runs only from a minimum engine quality level on. MakeDependent
 * writes a template, instantiates it and returns its QualityDependent, and HeavyOn then reads
 * whether the script and child objects are on. The component acts in its first frame, and later
 * follows the manager's tier changes within the SetQuality call. It may exist before any manager
 * does, and it must stop listening once destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/quality_dependent.h"
#include "graphics_fixture.h"

namespace graphicstest {
namespace {

// A behaviour standing for a costly script.
class HeavyScript : public engine::Behaviour {};

class QualityDependentTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The template names the script by this type name, so it has to be registered before any
    // template is instantiated.
    registry_.RegisterComponent<HeavyScript>("HeavyScript");
  }

  // An effect whose particles and script run from the given engine level on.
  QualityDependent& MakeDependent(int min_index) {
    // The raw string is closed and reopened around the number, so that each test can place its own
    // minimum level in the JSON.
    WriteAsset("templates/effect.json", R"({
      "name": "Effect",
      "components": [
        {"type": "HeavyScript"},
        {"type": "QualityDependent", "fields": {"_minQualityIndex": )" +
                                            std::to_string(min_index) + R"(,
          "_heavyScript": "", "_heavyObjects": ["Sparks", "Smoke"]}}],
      "children": [{"name": "Sparks"}, {"name": "Smoke"}]
    })");
    engine::SceneObject& object =
        assets::Instantiate(*database_->LoadTemplate("templates/effect.json"));
    return *object.GetComponent<QualityDependent>();
  }

  // The script and both children must always switch together, so the helper expects all three
  // states to agree and returns one of them for the whole group.
  static bool HeavyOn(const QualityDependent& d) {
    const bool script = d.GetComponent<HeavyScript>()->Enabled();
    const bool sparks = d.Owner().FindChild("Sparks")->ActiveSelf();
    const bool smoke = d.Owner().FindChild("Smoke")->ActiveSelf();
    EXPECT_EQ(script, sparks);
    EXPECT_EQ(sparks, smoke);
    return script;
  }
};

struct LevelCase {
  int level, min_index;
  bool heavy;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "level " << c.level << ", from " << c.min_index;
}

class HeavyContent : public QualityDependentTest,
                     public ::testing::WithParamInterface<LevelCase> {};

TEST_P(HeavyContent, RunsExactlyFromTheMinimumEngineLevelOnFromTheFirstFrame) {
  const LevelCase& c = GetParam();
  // InitManager is not called, because it would choose a level from the score and overwrite the
  // one the case sets next.
  MakeManager(AllTiers());
  render::QualityLevels::SetQualityLevel(c.level);
  QualityDependent& dependent = MakeDependent(c.min_index);
  EXPECT_TRUE(HeavyOn(dependent)) << "nothing changes before the first frame";
  Frame();
  EXPECT_EQ(HeavyOn(dependent), c.heavy);
  EXPECT_EQ(dependent.IsHighQuality(), c.heavy);
}

// The minimum itself counts as high quality, as level 2 from 2 shows. A minimum of 0 runs
// everywhere, while 4 lies above the highest level, 3, and so never runs.
INSTANTIATE_TEST_SUITE_P(Levels, HeavyContent,
                         ::testing::Values(LevelCase{0, 2, false}, LevelCase{1, 2, false},
                                           LevelCase{2, 2, true}, LevelCase{3, 2, true},
                                           LevelCase{0, 0, true}, LevelCase{3, 4, false}));

TEST_F(QualityDependentTest, SetQualityLowSwitchesHeavyContentOffAtOnce) {
  // This score gives Ultra, engine level 3, so the heavy content starts switched on.
  score_ = 1000;
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  QualityDependent& dependent = MakeDependent(2);
  // The component needs this frame to find the manager and subscribe. No frame follows the
  // SetQuality calls, so the changes below can only come from the notification.
  Frame();
  EXPECT_TRUE(HeavyOn(dependent));
  manager.SetQuality(Quality::Low);
  EXPECT_FALSE(HeavyOn(dependent)) << "within the call, through OnQualityChanged";
  manager.SetQuality(Quality::High);
  EXPECT_TRUE(HeavyOn(dependent));
}

TEST_F(QualityDependentTest, ItWaitsForTheManagerAndADestroyedOneNoLongerListens) {
  QualityDependent& dependent = MakeDependent(2);  // before any manager exists
  // This frame passes without a manager to find. The component has to keep looking, so that it
  // hears the tier change after one is registered.
  Frame();
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  manager.SetQuality(Quality::Medium);
  EXPECT_FALSE(HeavyOn(dependent)) << "it found the manager once it was registered";
  engine_->Destroy(dependent.Owner());
  // The destruction is complete after this frame, and the two calls below then notify whoever
  // still listens.
  Frame();
  manager.SetQuality(Quality::Ultra);  // must not reach the freed component
  manager.SetQuality(Quality::Low);
  SUCCEED();
}

}  // namespace
}  // namespace graphicstest
