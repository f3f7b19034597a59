// Systems and the engine they hook into, ended in every order: under ASan a hook, listener or
// overlay pass left pointing at a freed object, or a "current" pointer left at one, fails here.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/animator.h"
#include "animation/clip_list_animation.h"
#include "engine/engine.h"
#include "engine/screen.h"
#include "physics/physics.h"
#include "render/render_system.h"
#include "render/surface.h"
#include "ui/canvas.h"
#include "ui/event_system.h"
#include "ui/image.h"
#include "ui/ui_system.h"

namespace {

render::SurfaceOptions SmallHeadless() {
  render::SurfaceOptions options;
  options.width = 64;
  options.height = 64;
  options.headless = true;
  return options;
}

TEST(Lifetimes, SystemsAndTheirEngineEndInEitherOrder) {
  struct Case {
    std::string name;
    // Makes the system for the engine; the returned holder ends it when reset.
    std::function<std::shared_ptr<void>(engine::Engine&)> make;
  };
  const std::vector<Case> cases = {
      {"physics world",
       [](engine::Engine& e) {
         e.CreateObject("floor").AddComponent<physics::BoxCollider>();
         return std::shared_ptr<void>(std::make_shared<physics::World>(e));
       }},
      {"render system", [](engine::Engine& e) {
         return std::shared_ptr<void>(std::make_shared<render::RenderSystem>(e));
       }}};
  for (const auto& c : cases) {
    for (bool engine_first : {true, false}) {
      auto e = std::make_unique<engine::Engine>();
      auto system = c.make(*e);
      e->Step(0.02);
      if (engine_first) {
        e.reset();
        system.reset();
      } else {
        system.reset();
        e->Step(0.02);  // the engine must not run the hooks of the ended system
        e.reset();
      }
      EXPECT_EQ(engine::Engine::TryCurrent(), nullptr) << c.name;
    }
  }
}

TEST(Lifetimes, CurrentSystemsAreTheNewestLiveOnesWhicheverEndsFirst) {
  auto older_engine = std::make_unique<engine::Engine>();
  auto older_world = std::make_unique<physics::World>(*older_engine);
  auto older_render = std::make_unique<render::RenderSystem>(*older_engine);
  auto newer_engine = std::make_unique<engine::Engine>();
  auto newer_world = std::make_unique<physics::World>(*newer_engine);
  auto newer_render = std::make_unique<render::RenderSystem>(*newer_engine);

  older_world.reset();
  older_render.reset();
  EXPECT_EQ(physics::World::TryCurrent(), newer_world.get());
  EXPECT_EQ(render::RenderSystem::Current(), newer_render.get());
  newer_world.reset();
  newer_render.reset();
  EXPECT_EQ(physics::World::TryCurrent(), nullptr);
  EXPECT_EQ(render::RenderSystem::Current(), nullptr);
  EXPECT_FALSE(physics::Raycast({0, 0, 0}, {0, 0, 1})) << "no world, no hit, no dangling world";
  newer_engine.reset();
  older_engine.reset();
}

TEST(Lifetimes, EachEngineKeepsItsOwnUiSystem) {
  auto older = std::make_unique<engine::Engine>();
  older->CreateRectObject("canvas").AddComponent<ui::Canvas>();
  ui::UiSystem* older_system = ui::UiSystem::Current();
  ASSERT_NE(older_system, nullptr);
  auto newer = std::make_unique<engine::Engine>();
  newer->CreateRectObject("canvas").AddComponent<ui::Canvas>();
  EXPECT_NE(ui::UiSystem::Current(), older_system);
  EXPECT_EQ(&ui::UiSystem::Ensure(*older), older_system) << "not replaced by the newer one";
  newer.reset();
  EXPECT_EQ(ui::UiSystem::Current(), older_system);
  EXPECT_EQ(ui::EventSystem::Current(), older_system->GetComponent<ui::EventSystem>());
  older.reset();
  EXPECT_EQ(ui::UiSystem::Current(), nullptr);
}

// Freed while activation is suspended (as when a template is built), a component gets no
// OnDeactivate: what it hooked into must still let go of it.
TEST(Lifetimes, ComponentsFreedWithoutDeactivationLeaveNothingBehind) {
  struct Case {
    std::string name;
    std::function<engine::SceneObject&(engine::Engine&)> make;  // the object to free
  };
  const std::vector<Case> cases = {
      {"animator",
       [](engine::Engine& e) -> engine::SceneObject& {
         auto& o = e.CreateObject("animated");
         o.AddComponent<animation::Animator>();
         return o;
       }},
      {"clip list animation",
       [](engine::Engine& e) -> engine::SceneObject& {
         auto& o = e.CreateObject("animated");
         o.AddComponent<animation::ClipListAnimation>();
         return o;
       }},
      {"UI and event system (overlay pass, surface listener)",
       [](engine::Engine& e) -> engine::SceneObject& {
         e.CreateRectObject("canvas").AddComponent<ui::Canvas>();
         return ui::UiSystem::Current()->Owner();
       }},
  };
  for (const auto& c : cases) {
    render::Surface surface(SmallHeadless());
    engine::Engine e;
    render::RenderSystem renderer(e, &surface);
    engine::Ref<engine::SceneObject> doomed = &c.make(e);
    e.Step(0.02);
    e.SuspendActivation();
    e.DestroyImmediate(*doomed);
    auto& unrelated = e.CreateObject("unrelated");
    e.ResumeActivation(unrelated);
    EXPECT_FALSE(doomed) << c.name;
    e.Step(0.02);  // frame callbacks, input, animation, layout and render hooks, overlay passes
    surface.PollEvents();
  }
}

TEST(Lifetimes, TheUiDrawsThroughARenderSystemThatReplacedAnEndedOne) {
  render::Surface surface(SmallHeadless());
  engine::Engine e;
  auto renderer = std::make_unique<render::RenderSystem>(e, &surface);
  auto& canvas = e.CreateRectObject("canvas");
  canvas.AddComponent<ui::Canvas>();
  e.CreateRectObject("image", &canvas).AddComponent<ui::Image>();
  e.Step(0.02);
  ASSERT_GT(renderer->LastFrameStats().draw_calls, 0);
  for (int i = 0; i < 4; ++i) {  // a new one often takes the ended one's address
    renderer.reset();
    renderer = std::make_unique<render::RenderSystem>(e, &surface);
    e.Step(0.02);
    EXPECT_GT(renderer->LastFrameStats().draw_calls, 0) << "replacement " << i;
  }
}

}  // namespace
