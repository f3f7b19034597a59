/*
 * Instantiates the authored player, paint ball and hit effect templates in an engine with a
 * physics world, and checks that they carry the components, layers and placement the game relies
 * on. The fixture registers the component types and sets the asset root first, then collects
 * logged errors in a list that each test expects to be empty at its end. The type registry, asset
 * database and collision layers are shared by the whole process, while the engine and the world
 * are new for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/database.h"
#include "assets/instantiate.h"
#include "assets/registry.h"
#include "authoring/scene_assets.h"
#include "authoring/scene_types.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "game/infos/color_scheme_info.h"
#include "game/infos/player_info.h"
#include "game/infos/register_info_types.h"
#include "logging/log.h"
#include "paint/paint_decal.h"
#include "physics/physics.h"
#include "render/camera.h"
#include "render/particle_system.h"

namespace game_test {
namespace {

namespace Infos = Tidewell::Playkit::Infos;

class GameTemplates : public ::testing::Test {
 protected:
  GameTemplates() {
    authoring::RegisterSceneTypes(assets::Registry::Main());
    Infos::RegisterInfoTypes(assets::Registry::Main());
    assets::Database::Main().SetRoot(PLAYKIT_ASSETS_DIR);
    authoring::SceneAssets::Clear();
    // The text arrives as a view, so it is copied into the list instead of being kept.
    errors_sub =
        logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType type) {
          if (type == logging::LogType::Error) errors.emplace_back(text);
        });
  }
  // The log callback writes to this fixture's list, so it is unsubscribed first. The layer
  // collisions are static and would otherwise carry over into later tests.
  ~GameTemplates() override {
    errors_sub.Dispose();
    physics::Layers::ResetCollisions();
  }
  engine::SceneObject& Make(const std::string& id) {
    return assets::Instantiate(*assets::Database::Main().LoadTemplate(id));
  }

  // The world is built on the engine, so it has to be declared after it and is destroyed before
  // it.
  engine::Engine engine;
  physics::World world{engine};
  std::vector<std::string> errors;
  rx::Disposable errors_sub;
};

TEST_F(GameTemplates, ThePlayerShootsFromAMuzzleInFrontOfItsMainCamera) {
  auto& player = Make("templates/player.json");
  auto* info = player.GetComponent<Infos::PlayerInfo>();
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->Agent(), nullptr);
  ASSERT_NE(info->BulletSpawnPoint(), nullptr);
  ASSERT_NE(info->GunRenderer(), nullptr);
  auto* camera = render::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->Owner().IsChildOf(player));
  const math::Vector3 eye = camera->GetTransform().Position();
  const math::Vector3 muzzle = info->BulletSpawnPoint()->Position();
  EXPECT_GT(eye.y, 1.8f) << "the camera looks from above the player";
  EXPECT_LT(eye.z, 0.0f) << "and from behind it";
  EXPECT_GT(muzzle.z, eye.z) << "the muzzle is in front of the camera";
  // Viewport coordinates run from 0 at the bottom to 1 at the top, with z as the distance in front
  // of the camera, so y below 0.4 means the lower two fifths of the screen.
  const math::Vector3 seen = camera->WorldToViewportPoint(muzzle);
  EXPECT_GT(seen.z, 0.0f);
  EXPECT_LT(seen.y, 0.4f) << "the gun shows at the bottom of the screen";
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameTemplates, EveryPaintBallIsAContinuousSphereWithADecalInTheSchemeColour) {
  for (const char* id : {"templates/paint_ball_1.json", "templates/paint_ball_2.json",
                         "templates/paint_ball_3.json"}) {
    // Adds the template's id to failure messages. A failed ASSERT ends the whole test, so the
    // balls after it are then not checked.
    SCOPED_TRACE(id);
    auto& ball = Make(id);
    auto* body = ball.GetComponent<physics::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->ContinuousCollisionDetection());
    EXPECT_NE(ball.GetComponent<physics::SphereCollider>(), nullptr);
    EXPECT_NE(ball.GetComponent<paint::PaintDecal>(), nullptr);
    EXPECT_NE(ball.GetComponent<Infos::ColorSchemeInfo>(), nullptr);
    EXPECT_EQ(ball.Layer(), 10);
    EXPECT_TRUE(physics::Layers::IsCollisionIgnored(10, 9)) << "balls pass through the player";
    auto* trail = ball.GetComponentInChildren<render::ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_NE(trail->GetComponent<Infos::ColorSchemeInfo>(), nullptr);
  }
  auto& fx = Make("templates/hit_fx.json");
  auto* burst = fx.GetComponentInChildren<render::ParticleSystem>();
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(burst->Main().looping);
  EXPECT_NE(burst->GetComponent<Infos::ColorSchemeInfo>(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace game_test
