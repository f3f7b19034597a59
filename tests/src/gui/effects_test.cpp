/*
 * Checks how several owners can put visual effects on one GUI object at the same time, and which
 * of them shows. The fixture adds a card with an image and a child text, both in a known colour,
 * to the GUI that the base fixture has set up. A table of operation sequences is played on the
 * card through GuiEffect, and the image's colour and material are then compared with the expected
 * look. The remaining tests cover texts, a subtree that opts out, and the slide animation, which
 * needs frames to be stepped.
 */
#include <gtest/gtest.h>

#include "gui/gui_effect.h"
#include "gui/skip_desaturate.h"
#include "gui_fixture.h"
#include "ui/image.h"
#include "ui/text.h"

namespace guitest {
namespace {

using Tidewell::Utils::GuiEffect::GuiEffect;
using Tidewell::Utils::GuiEffect::GuiEffectState;

class Effects : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    card = &Engine().CreateRectObject("Card");
    image = &card->AddComponent<ui::Image>();
    image->SetColor(kRecorded);
    label = &Engine().CreateRectObject("Label", card).AddComponent<ui::Text>();
    label->SetColor(kRecorded);
  }
  // The four channels all differ and alpha is below 1, so a restore that lost alpha or mixed up
  // channels would fail the comparison.
  static constexpr math::Color kRecorded{0.2f, 0.6f, 1.0f, 0.9f};
  engine::SceneObject* card = nullptr;
  ui::Image* image = nullptr;
  ui::Text* label = nullptr;
  // Owners are told apart by address, so the value 0 plays no part. As separate members they have
  // separate addresses, and a Reset must pass the same address that applied the effect.
  const int gray_owner = 0, desaturate_owner = 0, custom_owner = 0;
};

enum class Op { Gray, Desaturate, Custom, ResetGray, ResetDesaturate, ResetCustom };
enum class Look { Recorded, Gray, Desaturated, Custom };

struct EffectCase {
  const char* name;
  std::vector<Op> ops;
  Look look;  // what the image shows after the ops
  // Whether the card still carries a GuiEffectState one frame after the ops; in the table it is
  // false where a reset has removed the last effect.
  bool state_left;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << c.name;
}

class EffectPriority : public Effects, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectPriority, TheStrongestOwnersEffectShowsAndTheLastResetRestoresTheLook) {
  auto custom = render::Material::Create("UI", "custom");
  for (Op op : GetParam().ops) {
    switch (op) {
      case Op::Gray:
        GuiEffect::GrayEffect(*card, &gray_owner);
        break;
      case Op::Desaturate:
        GuiEffect::Desaturate(*card, &desaturate_owner);
        break;
      case Op::Custom:
        GuiEffect::SetCustomMaterial(*card, &custom_owner, custom, true);
        break;
      case Op::ResetGray:
        GuiEffect::Reset(*card, &gray_owner);
        break;
      case Op::ResetDesaturate:
        GuiEffect::Reset(*card, &desaturate_owner);
        break;
      case Op::ResetCustom:
        GuiEffect::Reset(*card, &custom_owner);
        break;
    }
  }
  // The look is compared before any frame is stepped, so effects and resets have to act at once
  // and not in a later update.
  const auto& plain = ui::Graphic::DefaultMaterial();
  const auto& desaturate = GuiEffect::DefaultDesaturateMaterial();
  switch (GetParam().look) {
    case Look::Recorded:
      EXPECT_EQ(image->Color(), kRecorded);
      EXPECT_EQ(image->Material(), plain);
      break;
    // Gray is a change of colour on the plain material, while the desaturated and custom looks
    // swap the material and keep the recorded colour. Checking both properties tells the four
    // looks apart.
    case Look::Gray:
      EXPECT_EQ(image->Color(), math::Color::kGray);
      EXPECT_EQ(image->Material(), plain);
      break;
    case Look::Desaturated:
      EXPECT_EQ(image->Color(), kRecorded);
      EXPECT_EQ(image->Material(), desaturate);
      break;
    case Look::Custom:
      EXPECT_EQ(image->Color(), kRecorded);
      EXPECT_EQ(image->Material(), custom);
      break;
  }
  // The state component may need a frame to disappear after the last reset, so it is looked up
  // only after a step.
  Frame();
  EXPECT_EQ(card->GetComponent<GuiEffectState>() != nullptr, GetParam().state_left);
}

// The cases fix the order desaturate over gray over custom, whichever was applied first. For
// example, Desaturate then Gray shows the desaturation, and resetting it uncovers the gray that
// was kept beneath. An owner holds one effect at a time: Custom twice needs a single ResetCustom
// to get back to the recorded look.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectPriority,
    ::testing::Values(EffectCase{"GrayThenDesaturateShowsDesaturated",
                                 {Op::Gray, Op::Desaturate},
                                 Look::Desaturated,
                                 true},
                      EffectCase{"ResettingTheDesaturationFallsBackToGray",
                                 {Op::Gray, Op::Desaturate, Op::ResetDesaturate},
                                 Look::Gray,
                                 true},
                      EffectCase{"ResettingBothRestoresTheRecordedLook",
                                 {Op::Gray, Op::Desaturate, Op::ResetDesaturate, Op::ResetGray},
                                 Look::Recorded,
                                 false},
                      EffectCase{"GrayUnderADesaturationIsKeptButNotShown",
                                 {Op::Desaturate, Op::Gray},
                                 Look::Desaturated,
                                 true},
                      EffectCase{"ThenDesaturationGoneShowsTheKeptGray",
                                 {Op::Desaturate, Op::Gray, Op::ResetDesaturate},
                                 Look::Gray,
                                 true},
                      EffectCase{"CustomIsTheWeakest", {Op::Custom, Op::Gray}, Look::Gray, true},
                      EffectCase{"CustomAloneShows", {Op::Custom}, Look::Custom, true},
                      EffectCase{"ASecondEffectOfOneOwnerIsIgnored",
                                 {Op::Custom, Op::Custom, Op::ResetCustom},
                                 Look::Recorded,
                                 false},
                      EffectCase{"ResettingAnOwnerWithoutEffectChangesNothing",
                                 {Op::Gray, Op::ResetCustom},
                                 Look::Gray,
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Effects, TextsKeepTheirMaterialAndDarkenWhenAsked) {
  GuiEffect::Desaturate(*card, &desaturate_owner, true);
  EXPECT_EQ(label->Material(), ui::Graphic::DefaultMaterial());
  EXPECT_FLOAT_EQ(label->Color().r, kRecorded.r * 0.25f);
  EXPECT_FLOAT_EQ(label->Color().a, kRecorded.a);
  GuiEffect::Reset(*card, &desaturate_owner);
  EXPECT_EQ(label->Color(), kRecorded);
}

TEST_F(Effects, SkipDesaturateLeavesItsSubtreeAlone) {
  // The marker has to be in place before the effect is applied. It shields the label, which gets
  // no state component either, but not the image on the parent card.
  label->Owner().AddComponent<Tidewell::Utils::Desaturate::SkipDesaturate>();
  GuiEffect::Desaturate(*card, &desaturate_owner, true);
  EXPECT_EQ(image->Material(), GuiEffect::DefaultDesaturateMaterial());
  EXPECT_EQ(label->Color(), kRecorded);
  EXPECT_EQ(label->Owner().GetComponent<GuiEffectState>(), nullptr);
}

TEST_F(Effects, TheSlideEasesThePanelOntoItsTargetAndCallsBack) {
  auto& rect = static_cast<engine::RectTransform&>(card->GetTransform());
  // Any behaviour can run the routine; this one only serves as the host that the engine steps.
  auto& runner = card->AddComponent<Counting>();
  int done = 0;
  runner.StartRoutine(GuiEffect::AnimateSlide(rect, {0, 300}, 0.3f, [&] { ++done; }));
  Seconds(0.15);
  // Nine frames are half of the 0.3 seconds, so the panel must be past a third of the way but not
  // there yet. The next fifteen bring the total to 0.4 seconds, after which the position must
  // equal the target exactly.
  EXPECT_GT(rect.AnchoredPosition().y, 100);
  EXPECT_LT(rect.AnchoredPosition().y, 300);
  Seconds(0.25);
  EXPECT_EQ(rect.AnchoredPosition(), (math::Vector2{0, 300}));
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace guitest
