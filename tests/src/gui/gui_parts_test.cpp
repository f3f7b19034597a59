/*
 * Checks the smaller parts that the GUI is built from. The first group follows objects through the
 * pools: made on demand, handed back, reused, and refused or destroyed when they are foreign. The
 * second group runs the timed effects by stepping frames past their durations, and then exercises
 * the lookup maps, generated sprites, translated texts and the font list. Where input is wrong,
 * the tests expect both a fallback value and a log line, caught by LogLines.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "assets/database.h"
#include "common/random.h"
#include "gui/authored_widgets.h"
#include "gui/gui_fonts.h"
#include "gui/gui_pool/pool.h"
#include "gui/gui_pool/pool_manager.h"
#include "gui/gui_pool/poolable.h"
#include "gui/gui_templates.h"
#include "gui/label_popup_fx.h"
#include "gui/lookup_maps.h"
#include "gui/particle_cleanup.h"
#include "gui/reward_animator.h"
#include "gui_fixture.h"
#include "l10n/localization.h"
#include "pool/object_pool.h"
#include "render/particle_system.h"
#include "ui/font.h"

namespace guitest {
namespace {

using Tidewell::Gui::GuiPool::IPoolable;
using Tidewell::Gui::GuiPool::Pool;
using Tidewell::Gui::GuiPool::PoolableUtils;
using Tidewell::Gui::GuiPool::PoolComponent;
using Tidewell::Gui::GuiPool::PoolManager;

class Item : public engine::Behaviour, public IPoolable {
 public:
  int spawns = 0, unspawns = 0;
  void OnSpawn() override { ++spawns; }
  void OnUnspawn() override { ++unspawns; }
};

class ItemPools : public GuiTest {
 protected:
  pool::PoolTemplate ItemTemplate() {
    // The factory counts its calls, which is how a test tells a newly made object from a reused
    // one. It refers to the fixture, so the template must not be used after the test has ended.
    return pool::PoolTemplate{"Item", [this](engine::SceneObject* parent) -> engine::SceneObject& {
                                ++made;
                                auto& o = Engine().CreateRectObject("Item", parent);
                                o.AddComponent<Item>();
                                return o;
                              }};
  }
  int made = 0;
};

TEST_F(ItemPools, AnEmptyPoolMakesOneObjectAndReusesItOnceReturned) {
  // Gives the pool a parent for its free objects, so a returned one can be found under it.
  auto& holder = Engine().CreateObject("Free");
  auto items = std::make_shared<Pool>(ItemTemplate(), &holder.GetTransform());
  engine::SceneObject& first = items->Spawn();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_NE(first.GetComponent<PoolComponent>(), nullptr);
  items->Unspawn(first);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_EQ(first.Parent(), &holder);
  // The same address and an unchanged count of 1 together show that the object was reused and not
  // made again.
  EXPECT_EQ(&items->Spawn(), &first);
  EXPECT_EQ(made, 1);
}

TEST_F(ItemPools, ReturningAStrangerIsRefusedAndLeavesItAlone) {
  auto items = std::make_shared<Pool>(ItemTemplate(), nullptr);
  auto& stranger = Engine().CreateObject("Stranger");
  LogLines errors(logging::LogType::Error);
  // The stranger carries no mark of this pool, so it is refused with an error and stays active,
  // where an accepted object would have been switched off.
  items->Unspawn(stranger);
  EXPECT_TRUE(errors.Has("Trying to unspawn object from another pool"));
  EXPECT_TRUE(stranger.ActiveSelf());
}

TEST_F(ItemPools, ThePoolManagerReturnsPooledObjectsAndDestroysOthers) {
  engine::SceneObject& item = PoolManager::Spawn(ItemTemplate());
  PoolManager::Unspawn(item);
  EXPECT_FALSE(item.ActiveSelf());
  // The template is built anew here, yet it leads to the pool that the earlier Spawn used, whose
  // one object is now free.
  EXPECT_EQ(PoolManager::GetPool(ItemTemplate())->FreeCount(), 1u);
  // The Ref turns empty once its object is destroyed. That is checked after a frame, because
  // destruction need not happen within the call.
  engine::Ref<engine::SceneObject> stranger(&Engine().CreateObject("Stranger"));
  PoolManager::Unspawn(*stranger);
  Frame();
  EXPECT_FALSE(stranger);
}

TEST_F(ItemPools, SpawnNotificationsReachEveryPoolableOfTheTreeInactiveOnesToo) {
  auto& root = Engine().CreateObject("Root");
  auto& child = Engine().CreateObject("Child", &root);
  // A search that passes over inactive objects would miss this child and leave the sums at 1
  // instead of 2.
  child.SetActive(false);
  auto& a = root.AddComponent<Item>();
  auto& b = child.AddComponent<Item>();
  PoolableUtils::NotifySpawn(root);
  PoolableUtils::NotifyUnspawn(root);
  EXPECT_EQ(a.spawns + b.spawns, 2);
  EXPECT_EQ(a.unspawns + b.unspawns, 2);
}

TEST_F(ItemPools, SpawnInParentGivesBackTheTemplatesOffsets) {
  pool::PoolTemplate stretched{"Row", [this](engine::SceneObject* parent) -> engine::SceneObject& {
                                 auto& o = Engine().CreateRectObject("Row", parent);
                                 auto& rect = static_cast<engine::RectTransform&>(o.GetTransform());
                                 // With the anchors at opposite corners of the parent, the offsets
                                 // are the margins to its edges. Moving the row under a list of
                                 // another size could upset them, so SpawnInParent has to put the
                                 // template's values back.
                                 rect.SetAnchorMin({0, 0});
                                 rect.SetAnchorMax({1, 1});
                                 rect.SetOffsetMin({10, 20});
                                 rect.SetOffsetMax({-10, -20});
                                 return o;
                               }};
  auto rows = std::make_shared<Pool>(stretched, nullptr);
  auto& list = Engine().CreateRectObject("List");
  auto& row = rows->SpawnInParent(&list.GetTransform(), true);
  auto& rect = static_cast<engine::RectTransform&>(row.GetTransform());
  EXPECT_EQ(row.Parent(), &list);
  EXPECT_EQ(rect.OffsetMin(), (math::Vector2{10, 20}));
  EXPECT_EQ(rect.OffsetMax(), (math::Vector2{-10, -20}));
}

class Effects2 : public GuiTest {};

TEST_F(Effects2, RewardIconsFlyToTheTargetAndTheBurstCompletesOnce) {
  // A fixed seed makes the random part of the burst the same on each run.
  Quenby::Common::Misc::Random::Seed(7);
  auto& canvas = Gui().GetStaticCanvas()->Owner();
  auto& panel = Engine().CreateRectObject("RewardPanel", &canvas);
  auto& target = Engine().CreateRectObject("Counter", &canvas);
  static_cast<engine::RectTransform&>(target.GetTransform()).SetAnchoredPosition({250, 560});
  auto& animator = panel.AddComponent<Quenby::Common::FX::RewardAnimator>();
  animator.rewardTemplate = assets::Database::Main().LoadTemplate("testgui/parts/Coin.json");
  animator.rewardParent = static_cast<engine::RectTransform*>(&panel.GetTransform());
  animator.target = static_cast<engine::RectTransform*>(&target.GetTransform());
  animator.rewardNumber = 6;
  std::vector<int> hits;
  int completed = 0, started = 0;
  animator.OnTargetHit.Add(
      Tidewell::Common::Delegate<void(int)>::FromCallable([&](int i) { hits.push_back(i); }));
  animator.OnComplete.Subscribe([&] { ++completed; });
  animator.OnMoveAnimationStarted.Subscribe([&] { ++started; });
  animator.Play();
  // Half a second in, the icons must be on their way but the burst not over. At three seconds in
  // total all six must have arrived, with one completion and one start reported for the whole
  // burst.
  Seconds(0.5);
  EXPECT_TRUE(animator.IsPlaying());
  EXPECT_EQ(started, 1);
  Seconds(2.5);
  EXPECT_EQ(hits.size(), 6u);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(started, 1);
  for (const auto& icon : animator.Icons()) EXPECT_FALSE(icon->Owner().ActiveSelf());
  animator.Play();  // the icons are kept for the next burst
  // Still six and not twelve: the second burst takes the hidden icons of the first.
  EXPECT_EQ(animator.Icons().size(), 6u);
}

TEST_F(Effects2, ALabelPopsInHoldsAndPopsOut) {
  auto& label = Engine().CreateRectObject("Plus50", &Gui().GetStaticCanvas()->Owner());
  auto& fx = label.AddComponent<Quenby::Common::Modules::UI::LabelPopupFx>();
  // No frame has been stepped yet, so the start scale must be set as soon as the component is
  // added; otherwise the label could show at full size for a moment.
  EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, fx.startScale);
  // The checks fall at 0.55 seconds, when the label has grown to full size, at 1.55, when it is
  // still held, and at 2.15, when it has switched itself off.
  Seconds(0.55);
  EXPECT_FLOAT_EQ(label.GetTransform().LocalScale().x, 1.0f);
  Seconds(1.0);
  EXPECT_TRUE(label.ActiveSelf());
  Seconds(0.6);
  EXPECT_FALSE(label.ActiveSelf());
}

TEST_F(Effects2, ParticleObjectsGoWhenTheirEffectHasPlayed) {
  auto make = [this](const char* name) -> engine::SceneObject& {
    auto& o = Engine().CreateObject(name);
    auto& ps = o.AddComponent<render::ParticleSystem>();
    ps.Main().duration = 0.2f;
    // A looping system would never finish, and neither object would go. Emission of 0.2 seconds
    // and a lifetime of 0.2 end by about 0.4, well within the second that is stepped below.
    ps.Main().looping = false;
    ps.Main().start_lifetime = 0.2f;
    return o;
  };
  engine::Ref<engine::SceneObject> destroyed(&make("Burst"));
  destroyed->AddComponent<Quenby::Common::Modules::UI::DestroyAfterPlay>();
  auto& spawn_pool_object = Engine().CreateObject("SpawnPool");
  auto& spawn_pool = spawn_pool_object.AddComponent<pool::ObjectPool>("SpawnPool");
  spawn_pool.AddTemplate(
      pool::PoolTemplate{"Hit", [&](engine::SceneObject* parent) -> engine::SceneObject& {
                           auto& o = make("Hit");
                           o.SetParent(parent);
                           o.AddComponent<DespawnAfterPlay>();
                           return o;
                         }});
  engine::Ref<engine::SceneObject> hit(spawn_pool.Spawn("Hit"));
  Seconds(1.0);
  EXPECT_FALSE(destroyed);
  // The pooled object must still exist, unlike the other one: it is given back for reuse and not
  // destroyed.
  ASSERT_TRUE(hit);
  EXPECT_FALSE(spawn_pool.IsSpawned(*hit)) << "given back to the pool";
}

TEST_F(Effects2, LookupMapsFindTheirKeysAndReportTheOnesTheyLack) {
  Tidewell::UI::ColorsMap colors;
  // The same key is entered twice on purpose, to fix which of the two colours a lookup returns.
  colors._colorsMap = {{"locked", math::Color::kGray}, {"locked", math::Color::kRed}};
  EXPECT_EQ(colors["locked"], math::Color::kGray) << "the first entry wins";
  LogLines errors(logging::LogType::Error);
  // A missing key gives white through the index operator and the caller's own fallback through
  // GetColor.
  EXPECT_EQ(colors["open"], math::Color::kWhite);
  EXPECT_EQ(colors.GetColor("open", math::Color::kBlue), math::Color::kBlue);
  EXPECT_TRUE(errors.Has("No color with key: open"));

  Tidewell::UI::SpritesMap sprites;
  sprites._spritesMap = {{"panel", "@rounded/16"}};
  auto panel = sprites["panel"];
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->HasBorder()) << "a rounded sprite is nine-sliced";
  LogLines warnings(logging::LogType::Warning);
  // A missing sprite gives null and a warning, where a missing colour is an error.
  EXPECT_EQ(sprites["coin"], nullptr);
  EXPECT_TRUE(warnings.Has("No sprite with key: coin"));
}

TEST_F(Effects2, SpriteIdsThatCannotBeMadeAreReportedOnceAndGiveNone) {
  LogLines errors(logging::LogType::Error);
  EXPECT_EQ(Tidewell::Gui::GuiSprites::Get("@rounded/0"), nullptr);
  EXPECT_EQ(Tidewell::Gui::GuiSprites::Get("@star/10"), nullptr);
  EXPECT_EQ(Tidewell::Gui::GuiSprites::Get("gui/no_such.png"), nullptr);
  EXPECT_EQ(Tidewell::Gui::GuiSprites::Get("gui/no_such.png"), nullptr);
  EXPECT_EQ(Tidewell::Gui::GuiSprites::Get("../outside.png"), nullptr);
  // Five requests but four errors: the second request for gui/no_such.png gives null again without
  // another line.
  EXPECT_EQ(errors.lines.size(), 4u);
  auto shadow = Tidewell::Gui::GuiSprites::Get("@shadow/12");
  ASSERT_NE(shadow, nullptr);
  const auto& pixels = shadow->GetTexture()->Pixels();
  EXPECT_EQ(pixels.At(pixels.width / 2, pixels.height / 2).a, 255) << "solid in the middle";
  EXPECT_EQ(pixels.At(0, 0).a, 0) << "faded out at the corner";
  // The same pointer comes back, so the sprite is kept after it is first made.
  EXPECT_EQ(Tidewell::Gui::GuiSprites::Get("@shadow/12"), shadow) << "made once";
}

TEST_F(Effects2, ATextWithATermFollowsTheLanguage) {
  engine::SceneObject& label = Tidewell::Gui::GuiTemplates::Instantiate(
      *assets::Database::Main().LoadTemplate("testgui/parts/Label.json"));
  auto* text = label.GetComponent<Tidewell::Gui::AuthoredText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), "PLAY");
  l10n::Localization::Main().SetLanguage("ru");
  EXPECT_EQ(text->GetText(), "ИГРАТЬ");
  // Clearing the term cuts the text loose from the language but leaves the words it shows, so the
  // switch to German changes nothing.
  text->SetTerm("");
  l10n::Localization::Main().SetLanguage("de");
  EXPECT_EQ(text->GetText(), "ИГРАТЬ") << "without a term the text is the code's";
  // The localization object is not owned by the fixture's engine, so the language is set back for
  // whatever runs next in this process.
  l10n::Localization::Main().SetLanguage("en");
}

TEST_F(Effects2, TheFontListPicksTheFirstFontFoundAndRefusesABrokenList) {
  const auto choice = Tidewell::Gui::GuiFonts::Read(root_ / "fonts/fonts.json");
  EXPECT_EQ(choice.primary.filename(), "DejaVuSans-Bold.ttf");
  ASSERT_FALSE(choice.fallbacks.empty());
  EXPECT_EQ(choice.fallbacks[0].filename(), "DejaVuSans.ttf");
  EXPECT_EQ(ui::Font::Default()->Path(), choice.primary) << "the GUI set-up applied it";

  // Written beside the linked folders and not into fonts, which is a link to the real assets. It
  // goes away with the root in TearDown.
  const auto broken = root_ / "broken_fonts.json";
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before Read opens the file. A plain string for the primary font is refused, and the error
  // names the file and the place in it.
  std::ofstream(broken) << R"({"primary": "DejaVuSans.ttf"})";
  LogLines errors(logging::LogType::Error);
  EXPECT_TRUE(Tidewell::Gui::GuiFonts::Read(broken).primary.empty());
  EXPECT_TRUE(errors.Has("broken_fonts.json: /primary"));
}

}  // namespace
}  // namespace guitest
