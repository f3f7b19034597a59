/*
 * Exercises the process-wide property registry through which animation curves reach values by
 * name. The fixture registers a float and a colour held by a test component, and the tests build
 * short clips whose curves name a target path and a property. Some sample a clip directly at a
 * fixed time, others let the engine step a playing clip, and results are read back from the
 * objects or from recorded warnings. The registry outlives each test, so teardown has to restore
 * it.
 */
#include "animation/property_registry.h"

#include <gtest/gtest.h>

#include "animation/clip_list_animation.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "test_support.h"

namespace {

using animation::PropertyRegistry;

// Stands for a UI graphic: a colour and a group alpha.
class Tint : public engine::Component {
 public:
  math::Color color = math::Color::kWhite;
  float alpha = 1.0f;
};

class PropertyRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& registry = PropertyRegistry::Main();
    // The getters report a missing Tint as nullopt while the setters use it directly, so a setter
    // may run only on an object whose getter gave a value.
    registry.RegisterFloat(
        "alpha",
        [](engine::SceneObject& o) -> std::optional<float> {
          if (auto* t = o.GetComponent<Tint>()) return t->alpha;
          return std::nullopt;
        },
        [](engine::SceneObject& o, float v) { o.GetComponent<Tint>()->alpha = v; });
    // This one registration also provides channel names such as "color.a" and "color.g" for curves
    // and Find.
    registry.RegisterColor(
        "color",
        [](engine::SceneObject& o) -> std::optional<math::Color> {
          if (auto* t = o.GetComponent<Tint>()) return t->color;
          return std::nullopt;
        },
        [](engine::SceneObject& o, const math::Color& c) { o.GetComponent<Tint>()->color = c; });
  }
  void TearDown() override { PropertyRegistry::Main().ResetToBuiltIns(); }

  // Samples `clip` on `root` at `normalized` time.
  void SampleAt(engine::SceneObject& root, std::shared_ptr<animation::AnimationClip> clip,
                float normalized) {
    // Each call adds a player of its own, so call it once per object. Enabling the state at full
    // weight lets Sample apply the clip without Play or an engine step.
    auto& player = root.AddComponent<animation::ClipListAnimation>();
    auto& state = player.AddClip(std::move(clip));
    state.SetEnabled(true);
    state.SetWeight(1.0f);
    state.SetNormalizedTime(normalized);
    player.Sample();
  }

  engine::Engine engine;
};

// Halfway through, y goes 0 to 10 and gives 5, and z goes 0 to -4 and gives -2. The axes without a
// curve keep the values set beforehand.
TEST_F(PropertyRegistryTest, BuiltInChannelsWriteOneAxisOfTheTransform) {
  auto& root = engine.CreateObject("root");
  auto& child = engine.CreateObject("child", &root);
  child.GetTransform().SetLocalScale({2, 3, 4});
  child.GetTransform().SetLocalPosition({1, 1, 1});
  auto clip = animation_test::LinearClip("c", 1, false, "child", "localScale.y", 0, 10);
  clip->AddCurve("child", "localPosition.z", math::AnimationCurve::Linear(0, 0, 1, -4));
  SampleAt(root, clip, 0.5f);
  EXPECT_EQ(child.GetTransform().LocalScale(), (math::Vector3{2, 5, 4}));
  EXPECT_EQ(child.GetTransform().LocalPosition(), (math::Vector3{1, 1, -2}));
}

// The empty path targets the root itself. At a quarter of the clip "color.a" has fallen from 1 to
// 0.75, while the separate "alpha" property has risen from 0 to 0.25.
TEST_F(PropertyRegistryTest, ColourChannelCurveKeepsTheOtherChannels) {
  auto& root = engine.CreateObject("root");
  auto& tint = root.AddComponent<Tint>();
  tint.color = {0.2f, 0.4f, 0.6f, 1.0f};
  auto clip = animation_test::LinearClip("fade", 1, false, "", "color.a", 1, 0);
  clip->AddCurve("", "alpha", math::AnimationCurve::Linear(0, 0, 1, 1));
  SampleAt(root, clip, 0.25f);
  EXPECT_TRUE(math::ApproxEqual(tint.color, {0.2f, 0.4f, 0.6f, 0.75f}));
  EXPECT_FLOAT_EQ(tint.alpha, 0.25f);
}

// Three curves fail for three different reasons over three frames. Three warnings instead of nine
// show that each problem is reported once, in curve order.
TEST_F(PropertyRegistryTest, ObjectsWithoutThePropertyAreSkippedWithOneWarning) {
  animation_test::WarningLog log;
  auto& root = engine.CreateObject("root");
  auto clip = animation_test::LinearClip("fade", 1, false, "", "alpha", 1, 0);
  clip->AddCurve("", "glow", math::AnimationCurve::Linear(0, 0, 1, 1));
  clip->AddCurve("missing", "localScale.x", math::AnimationCurve::Linear(0, 0, 1, 1));
  auto& player = root.AddComponent<animation::ClipListAnimation>();
  player.AddClip(clip);
  ASSERT_TRUE(player.Play("fade"));
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  ASSERT_EQ(log.warnings.size(), 3u);
  EXPECT_NE(log.warnings[0].find("has no property 'alpha'"), std::string::npos);
  EXPECT_NE(log.warnings[1].find("'glow', which is no registered property"), std::string::npos);
  EXPECT_NE(log.warnings[2].find("no object at 'root/missing'"), std::string::npos);
}

// Clip time runs on while the target is missing: 0.1 + 0.2 + 0.2 = 0.5 seconds, so the scale is
// 0.5 and not the 0.4 that counting from the object's creation would give.
TEST_F(PropertyRegistryTest, ObjectAddedLaterIsFoundOnALaterFrame) {
  auto& root = engine.CreateObject("root");
  auto clip = animation_test::LinearClip("grow", 1, false, "late", "localScale.x", 0, 1);
  auto& player = root.AddComponent<animation::ClipListAnimation>();
  player.SetLogWarnings(false);
  player.AddClip(clip);
  player.Play("grow");
  engine.Step(0.1);
  auto& late = engine.CreateObject("late", &root);
  engine.Step(0.2);
  engine.Step(0.2);
  EXPECT_FLOAT_EQ(late.GetTransform().LocalScale().x, 0.5f);
}

// A colour owns its channels as a unit. Taking over "color.a" therefore removes "color.g" as well,
// and afterwards there is no "color" left to unregister.
TEST_F(PropertyRegistryTest, RegisteringAChannelNameReplacesTheColourThatOwnedIt) {
  auto& registry = PropertyRegistry::Main();
  ASSERT_TRUE(registry.Find("color.g"));
  registry.RegisterFloat(
      "color.a", [](engine::SceneObject&) { return 0.0f; }, [](engine::SceneObject&, float) {});
  EXPECT_FALSE(registry.Find("color.g")) << "the colour lost one channel, so it is gone";
  EXPECT_TRUE(registry.Find("color.a"));
  EXPECT_TRUE(registry.Unregister("color.a"));
  EXPECT_FALSE(registry.Unregister("color"));
  registry.ResetToBuiltIns();
  EXPECT_EQ(registry.ChannelNames(),
            (std::vector<std::string>{"localPosition.x", "localPosition.y", "localPosition.z",
                                      "localScale.x", "localScale.y", "localScale.z"}));
}

}  // namespace
