/*
 * Builds objects from JSON templates and checks that their components carry the authored values
 * and work together in a running engine. The fixture registers the component types, points the
 * shared asset database at the test data and collects logged errors, so a test makes an object by
 * file name, may step the engine, then inspects components and errors. Painting and navigation are
 * tested by their results: painted channel counts after a collision, and path lengths around or
 * past obstacles. The parameterised suite writes a template with one bad component into a
 * temporary folder and expects a logged error beside a component that still works.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/database.h"
#include "assets/instantiate.h"
#include "assets/registry.h"
#include "audio/audio_source.h"
#include "authoring/material_spec.h"
#include "authoring/nav_components.h"
#include "authoring/scene_assets.h"
#include "authoring/scene_types.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "nav/agent.h"
#include "nav/level_nav_mesh.h"
#include "paint/channel_counter.h"
#include "paint/paint_decal.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"
#include "physics/layers.h"
#include "physics/physics.h"
#include "render/ambient_lighting.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"
#include "render/particle_system.h"
#include "render/shader.h"
#include "render/texture.h"

namespace {

// The database, registry, layer collisions and ambient light are reached through static calls and
// so outlive a single test. The constructor and destructor put them back to a known state, which
// keeps one test's templates from changing the next test's results.
class Authoring : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the engine and the physics world already
  // exist while the shared state is being set up.
  Authoring() {
    authoring::RegisterSceneTypes(assets::Registry::Main());
    assets::Database::Main().SetRoot(PLAYKIT_AUTHORING_TEST_DATA);
    authoring::SceneAssets::Clear();
    physics::Layers::ResetCollisions();
    errors_sub =
        logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType type) {
          // The text arrives as a view, so emplace_back builds an owning string that can still be
          // read after the logging call has returned.
          if (type == logging::LogType::Error) errors.emplace_back(text);
        });
  }
  ~Authoring() override {
    // The subscription's callback captures this. Members are destroyed in reverse order, so errors
    // goes before world and engine; without this call up front, an error logged during their
    // shutdown could reach a vector that no longer exists.
    errors_sub.Dispose();
    physics::Layers::ResetCollisions();
    render::AmbientLighting::Reset();
  }

  // The id is a file path below the root most recently set on the database, which is how the
  // bad-value tests use the same helper for their own folder.
  engine::SceneObject& Make(const std::string& id) {
    return assets::Instantiate(*assets::Database::Main().LoadTemplate(id));
  }
  // Steps are a sixtieth of a second, so Frames(40) simulates about 0.67 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(1.0 / 60);
  }

  // The declaration order matters: the world is constructed from the engine, and reverse
  // destruction ends the world first.
  engine::Engine engine;
  physics::World world{engine};
  std::vector<std::string> errors;
  rx::Disposable errors_sub;
};

TEST_F(Authoring, ViewComponentsTakeTheirAuthoredValues) {
  auto& view = Make("view.json");
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();

  auto* camera = view.FindChild("Eye")->GetComponent<render::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(render::Camera::Main(), camera) << "main: tagged MainCamera";
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 50);
  EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.2f);
  EXPECT_FLOAT_EQ(camera->FarClipPlane(), 80);
  EXPECT_FLOAT_EQ(camera->Depth(), 2);
  // Authored colours are compared as bytes divided by 255: 0x11 is 17, giving about 0.067, and
  // alpha is 1.
  EXPECT_EQ(camera->BackgroundColor(),
            (math::Color{0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1}));

  auto* light = view.FindChild("Sun")->GetComponent<render::Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->Intensity(), 0.7f);
  // Ambient light is read from a static, not from a component of the object; the fixture's
  // destructor resets it for this reason.
  EXPECT_EQ(render::AmbientLighting::AmbientLight(),
            (math::Color{0x40 / 255.0f, 0x48 / 255.0f, 0x50 / 255.0f, 1}));

  auto* statue = view.FindChild("Statue")->GetComponent<render::MeshRenderer>();
  ASSERT_NE(statue, nullptr);
  ASSERT_NE(statue->GetMesh(), nullptr);
  EXPECT_EQ(statue->SortingOrder(), 3);
  auto material = statue->SharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetShader()->Name(), "Unlit");
  ASSERT_NE(material->MainTexture(), nullptr);
  EXPECT_EQ(material->MainTexture()->Width(), 16);
  EXPECT_EQ(material->RenderQueue(), render::kTransparentQueue);
  // Together these values mean ordinary alpha blending: a pixel with alpha 0.25 contributes a
  // quarter of its colour and keeps three quarters of what is behind it. Such a surface leaves
  // depth unwritten, which fits its place in the transparent queue.
  const render::PipelineState state = material->ResolvedState();
  EXPECT_EQ(state.src, render::BlendFactor::SrcAlpha);
  EXPECT_EQ(state.dst, render::BlendFactor::OneMinusSrcAlpha);
  EXPECT_FALSE(state.z_write);

  auto* sparks = view.FindChild("Sparks")->GetComponent<render::ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_FLOAT_EQ(sparks->Main().duration, 0.5f);
  EXPECT_FALSE(sparks->Main().looping);
  EXPECT_FLOAT_EQ(sparks->Main().start_size.max, 0.3f);
  EXPECT_EQ(sparks->Main().max_particles, 25);
  EXPECT_EQ(sparks->Main().simulation_space, render::SimulationSpace::Local);
  // This has to be an assertion that ends the test, because the next line indexes the first burst.
  ASSERT_EQ(sparks->Emission().bursts.size(), 1u);
  EXPECT_EQ(sparks->Emission().bursts[0].count, 12);
  EXPECT_EQ(sparks->Shape().shape, render::ParticleShape::Cone);
  EXPECT_FALSE(sparks->IsPlaying()) << "playOnAwake false";

  auto* walker = view.FindChild("Walker")->GetComponent<nav::Agent>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FLOAT_EQ(walker->Speed(), 2.5f);
  EXPECT_FLOAT_EQ(walker->StoppingDistance(), 0.3f);
  EXPECT_FLOAT_EQ(walker->BaseOffset(), 0.1f);
  EXPECT_FALSE(walker->UpdateRotation());

  auto* speaker = view.FindChild("Speaker")->GetComponent<audio::AudioSource>();
  ASSERT_NE(speaker, nullptr);
  EXPECT_FLOAT_EQ(speaker->Volume(), 0.4f);
  EXPECT_TRUE(speaker->Loop());
}

TEST_F(Authoring, APaintableObjectIsReadyWhateverTheOrderOfItsComponents) {
  auto& box = Make("paintable_box.json");
  engine::SceneObject* mesh = box.FindChild("Mesh");
  ASSERT_NE(mesh, nullptr);
  auto* paintable = mesh->GetComponent<paint::PaintableMesh>();
  auto* texture = mesh->GetComponent<paint::PaintableTexture>();
  auto* counter = mesh->GetComponent<paint::ChannelCounter>();
  ASSERT_TRUE(paintable && texture && counter);
  EXPECT_EQ(texture->Width(), 64);
  EXPECT_TRUE(paintable->IsBaked()) << "listed before its mesh renderer, it still bakes its mesh";
  EXPECT_FLOAT_EQ(counter->Thresholds().a, 0.25f);
  EXPECT_EQ(mesh->Layer(), 8);
  auto* collider = mesh->GetComponent<physics::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  // With a height of 1 centred at 0.5, the box spans 0 to 1 in y, in the mesh object's own space.
  EXPECT_EQ(collider->Size(), (math::Vector3{2, 1, 1}));
  EXPECT_EQ(collider->Center(), (math::Vector3{0, 0.5f, 0}));
  EXPECT_TRUE(errors.empty());
}

// Runs the whole chain of body, collision, decal, texture and counter. The ball starts at z 0 and
// flies at 12 units per second towards a box placed at z 3, a distance covered in 0.25 s or 15
// frames, so the 40 frames below leave a wide margin.
TEST_F(Authoring, ABallTemplatePaintsItsShapeWhereItHits) {
  auto& box = Make("paintable_box.json");
  box.GetTransform().SetPosition({0, 0, 3});
  auto* mesh = box.FindChild("Mesh");
  auto* texture = mesh->GetComponent<paint::PaintableTexture>();
  auto* counter = mesh->GetComponent<paint::ChannelCounter>();
  counter->SetMonitoredTexture(texture);
  // The zero baseline is what lets the later counts be put down to the hit.
  ASSERT_EQ(counter->Count(paint::Channel::kAlpha), 0);

  auto& ball = Make("ball.json");
  ball.GetTransform().SetPosition({0, 0.2f, 0});
  auto* body = ball.GetComponent<physics::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 0.5f);
  EXPECT_FALSE(body->UseGravity());
  // The fixture cleared the layer collisions, so an ignored pair found here must come from the
  // templates loaded in this test.
  EXPECT_TRUE(physics::Layers::IsCollisionIgnored(10, 9));
  auto* decal = ball.GetComponent<paint::PaintDecal>();
  ASSERT_NE(decal, nullptr);
  ASSERT_NE(decal->Texture(), nullptr);
  EXPECT_EQ(decal->Texture()->Width(), 16);
  // Gravity is off, as checked above, so the ball keeps its height of 0.2 on the way to the box.
  body->SetVelocity({0, 0, 12});
  Frames(40);
  EXPECT_FALSE(decal->WaitingForHit());
  EXPECT_GT(counter->Count(paint::Channel::kAlpha), 0);
  EXPECT_GT(counter->Count(paint::Channel::kRed), 0);
  EXPECT_EQ(counter->Count(paint::Channel::kGreen), 0) << "painted in the decal's red";
}

TEST_F(Authoring, TheLevelNavigationCountsOnlyTheMarkedObjects) {
  auto& level = Make("nav_level.json");
  auto* navigation = level.GetComponent<nav::LevelNavMesh>();
  ASSERT_NE(navigation, nullptr);
  const nav::NavMesh* mesh = navigation->GetNavMesh();
  ASSERT_NE(mesh, nullptr) << "built when the level became active";
  EXPECT_FLOAT_EQ(mesh->Settings().agent_radius, 0.3f);

  // The straight distance is 6, so a length above 12 shows a detour at least twice as long.
  // Completeness is asserted first because a path that stops short could have a misleading length.
  auto around = mesh->FindPath({-3, 0, -3}, {-3, 0, 3});
  ASSERT_TRUE(around && around->complete);
  EXPECT_GT(around->Length(), 12.0f) << "the marked wall is walked around";

  // The straight distance is 3.5; the limit of 3.6 leaves 0.1 for inexact mesh points but no room
  // for a detour round the crate.
  auto through = mesh->FindPath({-3, 0, 4.5f}, {-3, 0, 1});
  ASSERT_TRUE(through && through->complete);
  EXPECT_LT(through->Length(), 3.6f) << "the unmarked crate is no obstacle";
}

struct BadValueCase {
  const char* name;
  const char* component;  // the component's JSON
  const char* expected;   // a part of the logged error
};

class BadValues : public Authoring, public ::testing::WithParamInterface<BadValueCase> {};

// The bad component is written before a good MeshRenderer, so finding the cube's mesh afterwards
// shows that loading carried on past the error.
TEST_P(BadValues, AreLoggedNamingTheObjectAndTheRestStillWorks) {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal. Each case gets a folder of its own.
  char folder[] = "/tmp/playkit-authoring-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/thing.json";
  FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  std::fprintf(out,
               R"({"name": "Thing", "components": [%s,
                    {"type": "MeshRenderer", "fields": {"mesh": "Cube"}}]})",
               GetParam().component);
  std::fclose(out);
  // This changes the shared database for the rest of the test; the next fixture's constructor sets
  // the root back to the test data.
  assets::Database::Main().SetRoot(folder);
  auto& thing = Make("thing.json");
  // The folder is removed before the assertions, since a failed ASSERT returns at once and would
  // leave it behind. The object has already been built by then.
  std::filesystem::remove_all(folder);

  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("'Thing'"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find(GetParam().expected), std::string::npos) << errors.front();
  // Two cases make the bad component a MeshRenderer too, so the last one is taken to reach the
  // cube and not the faulty one.
  auto* cube = thing.GetComponents<render::MeshRenderer>().back();
  EXPECT_NE(cube->GetMesh(), nullptr) << "the other components keep their values";
}

// The lambda turns the case name into the test's suffix, which GoogleTest requires to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Authoring, BadValues,
    ::testing::Values(
        BadValueCase{"unknown_primitive", R"({"type": "MeshRenderer", "fields": {"mesh": "Cone"}})",
                     "neither a primitive"},
        BadValueCase{"missing_obj",
                     R"({"type": "MeshRenderer", "fields": {"mesh": "meshes/no.obj"}})", "no file"},
        BadValueCase{"texture_size", R"({"type": "PaintableTexture", "fields": {"size": 0}})",
                     "paintable texture"},
        BadValueCase{"layer", R"({"type": "PhysicsLayer", "fields": {"layer": 40}})",
                     "no layer 40"},
        BadValueCase{"negative_radius", R"({"type": "SphereCollider", "fields": {"radius": -1}})",
                     "sphere collider"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
