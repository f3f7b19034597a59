/*
 * Follows pooled objects through their life: made by a template's factory, spawned, despawned, and
 * handed out again. A tracking component writes its callbacks to a shared log and a counter
 * records how often the factory ran, which tells reuse from creation. Delayed despawns are driven
 * by stepping the engine. Requests the pool cannot serve are checked through return values and
 * logged errors.
 */
#include "pool/object_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "math/math.h"

namespace {

// Records engine activation and pool notifications in one list, so their relative order can be
// checked. It holds a plain pointer, so the list must outlive the component.
class Tracker : public engine::Behaviour, public pool::Poolable {
 public:
  explicit Tracker(std::vector<std::string>* log) : log_(log) {}
  void OnSpawned() override { log_->push_back("spawned"); }
  void OnDespawned() override { log_->push_back("despawned"); }

 protected:
  void OnActivate() override { log_->push_back("activate"); }
  void OnDeactivate() override { log_->push_back("deactivate"); }

 private:
  std::vector<std::string>* log_;
};

// Declaration order is part of the setup: pool_object and pool need the engine, and the
// constructor body registers ball once all members exist.
class Pools : public ::testing::Test {
 protected:
  Pools() {
    pool.AddTemplate(ball);
    errors_sub =
        logging::Subscribe([this](std::string_view text, std::string_view, logging::LogType type) {
          if (type == logging::LogType::Error) errors.emplace_back(text);
        });
  }
  // Stops the callback before errors is destroyed, which happens ahead of the engine's own
  // shutdown.
  ~Pools() override { errors_sub.Dispose(); }

  std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
  int made = 0;
  engine::Engine engine;
  engine::SceneObject& pool_object = engine.CreateObject("SpawnPool");
  pool::ObjectPool& pool = pool_object.AddComponent<pool::ObjectPool>();
  // The factory the pool calls when it has no waiting instance. It counts its runs in made and
  // attaches a Tracker that writes to log.
  pool::PoolTemplate ball{"Ball", [this](engine::SceneObject* parent) -> engine::SceneObject& {
                            ++made;
                            auto& o = engine.CreateObject("Ball", parent);
                            o.AddComponent<Tracker>(&log);
                            return o;
                          }};
  std::vector<std::string> errors;
  rx::Disposable errors_sub;
};

TEST_F(Pools, FoundByNameAndSpawnsAtAPlaceUnderAParent) {
  EXPECT_EQ(pool::ObjectPool::Find("SpawnPool"), &pool);
  EXPECT_EQ(pool::ObjectPool::Find("GuiPool"), nullptr);
  auto& room = engine.CreateObject("room");
  room.GetTransform().SetPosition({10, 0, 0});
  auto* b = pool.Spawn(ball, {12, 1, 0}, math::Quaternion::Euler(0, 90, 0), &room);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Parent(), &room);
  EXPECT_TRUE(math::ApproxEqual(b->GetTransform().Position(), {12, 1, 0}));
  // The place given to Spawn is in world space: under a room at x = 10, a world x of 12 becomes a
  // local 2.
  EXPECT_TRUE(math::ApproxEqual(b->GetTransform().LocalPosition(), {2, 1, 0}));
  EXPECT_TRUE(b->ActiveInHierarchy());
  // Activation comes before the spawn notice, so OnSpawned runs on an object that is already
  // active.
  EXPECT_EQ(log, (std::vector<std::string>{"activate", "spawned"}));
  auto* in_group = pool.Spawn("Ball");
  EXPECT_EQ(in_group->Parent(), &pool_object) << "without a parent it goes under the pool";
}

// Waiting instances form a stack: a goes back first and b second, so b comes out first.
TEST_F(Pools, DespawnedInstancesAreReusedLastInFirstOut) {
  auto* a = pool.Spawn("Ball");
  auto* b = pool.Spawn("Ball");
  EXPECT_EQ(made, 2);
  pool.Despawn(*a);
  pool.Despawn(*b);
  EXPECT_FALSE(a->ActiveSelf());
  auto* p = pool.FindTemplatePool("Ball");
  EXPECT_EQ(p->Spawned().size(), 0u);
  EXPECT_EQ(p->Despawned().size(), 2u);
  EXPECT_EQ(pool.Spawn("Ball"), b);
  EXPECT_EQ(pool.Spawn("Ball"), a);
  EXPECT_EQ(made, 2) << "nothing new is made while despawned instances wait";
  EXPECT_EQ(p->Spawned().size(), 2u);
}

TEST_F(Pools, DespawnAllTakesEveryInstanceBack) {
  std::vector<engine::SceneObject*> balls;
  for (int i = 0; i < 3; ++i) balls.push_back(pool.Spawn("Ball"));
  // Drops the entries from spawning, leaving just what DespawnAll causes.
  log.clear();
  pool.DespawnAll();
  for (auto* b : balls) EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(pool.FindTemplatePool("Ball")->Despawned().size(), 3u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "despawned"), 3);
}

// Nine steps of 0.1 reach 0.9 s, short of the 1.0 s delay, and the tenth completes it. Added up as
// doubles, ten times 0.1 is slightly under 1.0, so a strict comparison of such a sum could be one
// step late.
TEST_F(Pools, DelayedDespawnHappensOnTimeUnlessRespawnedMeanwhile) {
  auto* a = pool.Spawn("Ball");
  pool.Despawn(*a, 1.0);
  for (int i = 0; i < 9; ++i) engine.Step(0.1);
  EXPECT_TRUE(pool.IsSpawned(*a));
  engine.Step(0.1);
  EXPECT_FALSE(pool.IsSpawned(*a));

  auto* b = pool.Spawn("Ball");
  ASSERT_EQ(b, a);
  // Starts a timer, then ends that spawn early and spawns the same object again. The ten steps run
  // past the 0.5 s, so a timer tied to the object and not to the spawn would take it away.
  pool.Despawn(*b, 0.5);
  pool.Despawn(*b);
  pool.Spawn("Ball");
  for (int i = 0; i < 10; ++i) engine.Step(0.1);
  EXPECT_TRUE(pool.IsSpawned(*b)) << "the old delayed despawn belongs to an earlier spawn";
}

// Both refusals are reported without throwing: Despawn returns false and leaves the stranger
// active, Spawn returns null. The errors arrive in call order and name the culprit.
TEST_F(Pools, ForeignObjectsAndUnknownTemplatesAreRefusedWithErrors) {
  auto& stranger = engine.CreateObject("stranger");
  EXPECT_FALSE(pool.Despawn(stranger));
  EXPECT_TRUE(stranger.ActiveSelf());
  EXPECT_EQ(pool.Spawn("Nothing"), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("stranger"), std::string::npos);
  EXPECT_NE(errors[1].find("Nothing"), std::string::npos);
}

TEST_F(Pools, InstancesDestroyedElsewhereAreForgotten) {
  auto* a = pool.Spawn("Ball");
  // Destroyed behind the pool's back; a must not be used after this. The pool has to drop it from
  // its spawned list and make a second instance, hence one spawned and two made.
  engine.Destroy(*a);
  engine.Step(0.1);
  auto* b = pool.Spawn("Ball");
  EXPECT_EQ(pool.FindTemplatePool("Ball")->Spawned().size(), 1u);
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(b->ActiveInHierarchy());
}

}  // namespace
