/*
 * Checks shooting from the upgrade arithmetic to the colours that end up on screen. Presses are
 * injected at screen points and take effect in the next frame, where the shooting system spawns
 * balls from a pool; a ball that hits a paintable leaves paint, a sound, a vibration and a splash.
 * The later tests read colours from the gun, the pooled balls and instantiated templates, which
 * must follow the selected skin or the level's colour scheme.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/database.h"
#include "assets/instantiate.h"
#include "engine/transform.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "game/infos/color_scheme_info.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_sound.h"
#include "game/systems/s_player_shooting.h"
#include "gameplay_fixture.h"
#include "modules/input/c_input.h"
#include "modules/vibrations/c_vibrations_manager.h"
#include "paint/paint_decal.h"
#include "paint/paintable_texture.h"
#include "pool/object_pool.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"

namespace game_test {
namespace {

using Tidewell::Playkit::Systems::SPlayerShooting;
namespace Input = Quenby::Common::Modules::Input;
namespace Vibrations = Quenby::Common::Modules::Vibrations;

TEST(ShotRules, TheUpgradesSetTheIntervalTheDecalAndTheForce) {
  Tidewell::Playkit::Configs::CoreConfig core;
  // Deliberately different from the first upgrade's base of 0.25: the expected intervals show that
  // the upgrade's value is used, not this one.
  core.fireRate = 0.3f;
  core.fireForce = 18;
  core.decalScale = 0.6f;
  Tidewell::Playkit::Configs::UpgradesConfig upgrades;
  // Each entry holds a base value, the change per level and the prices; the number of prices is
  // the highest level that counts. The first entry drives the interval, the second the decal and
  // the third the force.
  upgrades.upgrades = {
      {0.25f, -0.01f, {1, 1, 1, 1, 1}}, {0.2f, -0.02f, {1, 1, 1, 1, 1}}, {0.4f, -0.1f, {1, 1}}};
  struct Case {
    std::vector<int> levels;
    float rate, decal, force;
  };
  // The interval is base plus level times change: level 3 gives 0.25 - 0.03 = 0.22. Decal and
  // force are scaled by the base over the changed value: decal level 5 gives 0.2 / 0.1 = 2, so 0.6
  // becomes 1.2, and force level 2 gives 0.4 / 0.2 = 2, so 18 becomes 36. Level 9 counts as 5 and
  // level 7 as 2; a negative or absent level counts as 0.
  const Case cases[] = {
      {{0, 0, 0}, 0.25f, 0.6f, 18},
      {{3, 0, 0}, 0.22f, 0.6f, 18},
      {{0, 5, 0}, 0.25f, 0.6f * 0.2f / 0.1f, 18},
      {{0, 0, 2}, 0.25f, 0.6f, 18 * 0.4f / 0.2f},
      {{9, 0, 7}, 0.20f, 0.6f, 18 * 0.4f / 0.2f},  // levels beyond the prices count as the top
      {{}, 0.25f, 0.6f, 18},                       // nothing stored yet
      {{-2, 0, 0}, 0.25f, 0.6f, 18},
  };
  for (const auto& c : cases) {
    const auto s = SPlayerShooting::SettingsFor(core, upgrades, c.levels);
    EXPECT_NEAR(s.fireRate, c.rate, 1e-5f) << ::testing::PrintToString(c.levels);
    EXPECT_NEAR(s.decalScale, c.decal, 1e-5f) << ::testing::PrintToString(c.levels);
    EXPECT_NEAR(s.fireForce, c.force, 1e-4f) << ::testing::PrintToString(c.levels);
  }
  // Leaves only the interval upgrade, so the decal has no entry to read and must keep the core
  // value.
  upgrades.upgrades.resize(1);
  EXPECT_FLOAT_EQ(SPlayerShooting::SettingsFor(core, upgrades, {0}).decalScale, 0.6f)
      << "an upgrade that is not configured changes nothing";
}

class Shooting : public GameplayTest {
 protected:
  // The configuration is rewritten in the constructor because it has to be on disk before a test
  // calls Start.
  Shooting() {
    // A fire interval of 0.2 s at upgrade level 0.
    json upgrades = ReadJson("configs/upgrades_config.json");
    upgrades["fields"]["upgrades"][0]["baseValue"] = 0.2;
    WriteJson("configs/upgrades_config.json", upgrades);
  }
  SPlayerShooting& System() const {
    return *Tidewell::Playkit::App::Systems->GetComponentInChildren<SPlayerShooting>(true);
  }
  // The screen point of a world point.
  static math::Vector2 ScreenOf(math::Vector3 world) {
    const math::Vector3 s = render::Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Steps `seconds`, noting the time of each shot.
  void Hold(double seconds, std::vector<double>& shots) {
    // Adding 0.5 rounds to the nearest whole number of frames; plain truncation could drop one
    // when the division lands just below an integer.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
      const int before = System().ShotCount();
      Step();
      // Adds one entry for each new shot, so two shots in a single frame appear as two equal times
      // and are not merged.
      for (int n = before; n < System().ShotCount(); ++n) shots.push_back(Time());
    }
  }
  math::Vector2 Middle() const {
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
  }
};

TEST_F(Shooting, AHoldFiresAtOnceThenEveryIntervalAndAPressInTheCoolDownFiresNothing) {
  Start();
  Play();
  std::vector<double> shots;
  ui::PointerInput::InjectDown(Middle());
  const double pressed = Time() + kDt;  // handled in the next frame's input phase
  Hold(0.9, shots);
  ui::PointerInput::InjectUp(Middle());
  const double released = Time() + kDt;
  // A hold of 0.9 s at an interval of 0.2 s fires at 0, 0.2, 0.4, 0.6 and 0.8. Each time is
  // compared with a multiple of the interval from the press, within half a frame, so an error that
  // builds up from shot to shot would show.
  ASSERT_EQ(shots.size(), 5u) << ::testing::PrintToString(shots);
  for (std::size_t i = 0; i < shots.size(); ++i)
    EXPECT_NEAR(shots[i] - pressed, 0.2 * i, kDt * 0.5) << "shot " << i;
  // The next press comes 0.1 s after the release, shorter than the 0.2 s interval. Holding it for
  // another 0.6 s must not turn it into a valid one later.
  Hold(0.1, shots);
  ui::PointerInput::InjectDown(Middle());  // within the cool-down
  Hold(0.6, shots);
  EXPECT_EQ(shots.size(), 5u) << "a press in the cool-down is ignored, even held past it";
  ui::PointerInput::InjectUp(Middle());
  Hold(0.3, shots);
  ui::PointerInput::InjectDown(Middle());
  const double again = Time() + kDt;
  Hold(0.05, shots);
  ASSERT_EQ(shots.size(), 6u) << "a new press after the cool-down fires at once";
  EXPECT_NEAR(shots.back(), again, kDt * 0.5);
  // Checks the premise of the last step: the press that fired really came later than one interval
  // after the first release.
  EXPECT_GT(again - released, 0.2);
}

TEST_F(Shooting, AFingerHeldWhenGameplayStartsFiresAsSoonAsTheSystemIsEnabled) {
  Start();
  ui::PointerInput::InjectDown(Middle());
  // Lets the input module see the press before gameplay begins, as the next check confirms.
  Step();
  ASSERT_TRUE(Quenby::Common::Modules::All().Resolve<Input::CInput>()->IsPressed.Value());
  Game()->StartGameplay.Execute();
  // No frame is stepped after StartGameplay, so the shot has to be fired while the system is being
  // enabled.
  EXPECT_EQ(System().ShotCount(), 1);
}

TEST_F(Shooting, ABallPaintsThePaintableItHitsInTheSchemeColourWithASoundAndAVibration) {
  Start();
  Play();
  auto sound = Tidewell::Playkit::App::Common().Resolve<Managers::CSound>();
  auto vibrations = Quenby::Common::Modules::All().Resolve<Vibrations::CVibrationsManager>();
  std::vector<Managers::SoundType> sounds;
  std::vector<int> buzzes;
  auto s1 = sound->PlaySound.Subscribe([&](Managers::SoundType t) { sounds.push_back(t); });
  auto s2 = vibrations->PlayVibration.Subscribe([&](int id) { buzzes.push_back(id); });
  auto* pool = pool::ObjectPool::Find("SpawnPool");
  const auto& hit_fx = Config()->Core().hitFx;

  // At the crate: paint, sound, vibration and a splash.
  auto* crate = Paintable("Crate");
  const math::Vector3 face =
      crate->Paintable()->GetTransform().Position() + math::Vector3{0.1f, 0, -0.5f};
  // Pressed for a single frame, so exactly one ball flies; the half second afterwards gives it
  // time to land.
  ui::PointerInput::InjectDown(ScreenOf(face));
  Step();
  ui::PointerInput::InjectUp(ScreenOf(face));
  StepSeconds(0.5);
  EXPECT_GT(crate->PaintedPercentage.Value(), 0.0f);
  EXPECT_EQ(sounds, std::vector<Managers::SoundType>{Managers::SoundType::CollisionSound});
  EXPECT_EQ(buzzes, std::vector<int>{1});
  ASSERT_NE(pool->FindTemplatePool(hit_fx->RootName()), nullptr);
  EXPECT_EQ(pool->FindTemplatePool(hit_fx->RootName())->Spawned().size(), 1u);
  const math::Color scheme = Game()->CurrentColorScheme.Value().color;
  const auto& texture = crate->Paintable()->Texture()->Texture();
  bool in_scheme_colour = false;
  // Texture channels are bytes while the scheme's are floats from 0 to 1, hence the scaling by 255
  // and a tolerance below 2. Only fully opaque texels are compared.
  for (const auto& t : texture.Pixels())
    if (t.a == 255 && std::abs(t.r - scheme.r * 255) < 2 && std::abs(t.g - scheme.g * 255) < 2 &&
        std::abs(t.b - scheme.b * 255) < 2)
      in_scheme_colour = true;
  EXPECT_TRUE(in_scheme_colour);
  StepSeconds(1.0);
  EXPECT_EQ(pool->FindTemplatePool(hit_fx->RootName())->Spawned().size(), 0u)
      << "the splash goes back to the pool after a second";

  // At the floor: a splash, but neither sound nor vibration.
  const math::Vector3 floor{0.3f, 0, 2.4f};
  ui::PointerInput::InjectDown(ScreenOf(floor));
  Step();
  ui::PointerInput::InjectUp(ScreenOf(floor));
  StepSeconds(0.5);
  // Both lists still hold just the entry from the crate, so the floor hit added nothing, while the
  // new splash shows that the ball did land.
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(buzzes.size(), 1u);
  EXPECT_EQ(pool->FindTemplatePool(hit_fx->RootName())->Spawned().size(), 1u);
  s1.Dispose();
  s2.Dispose();
}

TEST_F(Shooting, TheSelectedSkinTintsTheGunAndTheTrail) {
  Start();
  auto collection = Tidewell::Playkit::App::Common().Resolve<Managers::CCollection>();
  ASSERT_EQ(collection->SelectedItem.Value()->TintColor, math::Color::kWhite)
      << "the first skin leaves the gun as it is";
  Play();
  auto* gun = Player()->GunRenderer();
  ASSERT_NE(gun, nullptr);
  // Read while the first skin is selected; its tint is white, so this is the gun's untinted colour
  // and the base for every later comparison.
  const math::Color base = gun->Material()->Color();
  Data()->SelectedSkinId.SetValue(1);
  auto skin = collection->SelectedItem.Value();
  ASSERT_GT(skin->TrailColor.a, 0.0f) << "the configured skin 1 has a trail colour";
  // A tint multiplies the base colour channel by channel; it does not replace it.
  const auto expect_gun = [&](math::Color tint) {
    const math::Color c = gun->Material()->Color();
    EXPECT_NEAR(c.r, base.r * tint.r, 1e-4f);
    EXPECT_NEAR(c.g, base.g * tint.g, 1e-4f);
    EXPECT_NEAR(c.b, base.b * tint.b, 1e-4f);
  };
  expect_gun(skin->TintColor);

  ui::PointerInput::InjectDown(Middle());
  Step();
  auto* pool = pool::ObjectPool::Find("SpawnPool");
  engine::SceneObject* ball = nullptr;
  // The pool also serves other objects such as splashes, so the ball is recognised by its decal
  // component. Empty handles in the spawned list are skipped.
  for (const auto& tp : pool->TemplatePools())
    for (const auto& o : tp->Spawned())
      if (o && o->GetComponent<paint::PaintDecal>()) ball = o.Get();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->GetComponentInChildren<render::ParticleSystem>()->Main().start_color,
            skin->TrailColor);

  // Back to the first skin: the template's colour again, not a tint over the last tint.
  Data()->SelectedSkinId.SetValue(0);
  // White leaves the base unchanged. Had the tint been applied to the gun's current colour, skin
  // 1's tint would still be visible here.
  expect_gun(math::Color::kWhite);
}

TEST_F(Shooting, PooledBallsTakeTheSchemeOfTheLevelTheyAreSpawnedIn) {
  Start();
  Play();
  auto* pool = pool::ObjectPool::Find("SpawnPool");
  // Fires one ball with a one-frame press and returns its decal colour before it can land.
  const auto ball_colour = [&] {
    ui::PointerInput::InjectDown(Middle());
    Step();
    ui::PointerInput::InjectUp(Middle());
    // Returns the first live ball found, so a ball of an earlier level still in flight would be
    // reported in place of the new one.
    for (const auto& tp : pool->TemplatePools())
      for (const auto& o : tp->Spawned())
        if (o)
          if (auto* decal = o->GetComponent<paint::PaintDecal>()) {
            EXPECT_NE(decal->Texture(), nullptr) << "the configured decal shape";
            return decal->Color();
          }
    ADD_FAILURE() << "no ball in flight";
    return math::Color::kClear;
  };
  EXPECT_EQ(ball_colour(), Game()->CurrentColorScheme.Value().color);
  const int first = Game()->CurrentColorScheme.Value().id;
  // Levels again until the draw gives another scheme.
  for (int i = 0; i < 20 && Game()->CurrentColorScheme.Value().id == first; ++i) {
    // Completing and restarting a level draws a scheme again. A draw may repeat the current one,
    // so up to 20 rounds are tried, and the assertion after the loop stops the test if none
    // differed.
    Game()->OnLevelCompleted.Execute(true);
    Game()->RestartLevel.Execute(false);
    StepSeconds(0.1);
  }
  ASSERT_NE(Game()->CurrentColorScheme.Value().id, first);
  Play();
  StepSeconds(0.5);
  // The pool may hand out a ball used in the earlier level, so its colour must be set at each
  // spawn and not only when it is first created.
  EXPECT_EQ(ball_colour(), Game()->CurrentColorScheme.Value().color);
}

TEST_F(Shooting, ASchemeInfoTintsEachColourableComponentOfItsObjectAndTheMaterialVariantSwaps) {
  json tinted = {{"name", "Tinted"},
                 {"components",
                  {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Cube"}}}},
                   {{"type", "ParticleSystem"}},
                   {{"type", "ColorSchemeInfo"}}}}};
  // Three materials in red, green and blue, in the order by which a scheme index picks one.
  json swapped = {
      {"name", "Swapped"},
      {"components",
       {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Cube"}}}},
        {{"type", "ColorSchemeMaterialInfo"},
         {"fields",
          {{"materials",
            {{{"color", "#FF0000"}}, {{"color", "#00FF00"}}, {{"color", "#0000FF"}}}}}}}}}};
  WriteJson("templates/tinted.json", tinted);
  WriteJson("templates/swapped.json", swapped);
  Start();
  Play();
  // Instantiated once a scheme is current, with no frame stepped before the checks, so the tint
  // has to be applied while the object is being created. The mesh and the particle system on the
  // same object must both receive it.
  auto& t = assets::Instantiate(*assets::Database::Main().LoadTemplate("templates/tinted.json"));
  const math::Color scheme = Game()->CurrentColorScheme.Value().color;
  EXPECT_EQ(t.GetComponent<render::MeshRenderer>()->Material()->Color(), scheme);
  EXPECT_EQ(t.GetComponent<render::ParticleSystem>()->Main().start_color, scheme);

  auto* info =
      &assets::Instantiate(*assets::Database::Main().LoadTemplate("templates/swapped.json"))
           .GetComponentsInChildren<Infos::ColorSchemeInfo>()
           .front()
           ->Owner();
  // Index 1 counts from zero and selects the second material, green. The choice is made by hand,
  // so the result does not depend on the scheme that the level drew.
  info->GetComponent<Infos::ColorSchemeInfo>()->SetColorScheme(1);
  EXPECT_EQ(info->GetComponent<render::MeshRenderer>()->SharedMaterial()->Color(),
            (math::Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace game_test
