/*
 * Checks that a pool spawns a template loaded from a data file under its root object's name, with
 * its children and scale kept and the requested position applied.
 */
#include "pool/template_source.h"

#include <gtest/gtest.h>

#include "assets/database.h"
#include "engine/engine.h"
#include "engine/transform.h"

namespace {

TEST(PoolTemplates, PoolsSpawnAuthoredTemplatesByTheirRootName) {
  engine::Engine engine;
  assets::Database::Main().SetRoot(PLAYKIT_POOL_TEST_DATA);
  auto& pool_object = engine.CreateObject("SpawnPool");
  auto& pool = pool_object.AddComponent<pool::ObjectPool>();
  pool.AddTemplate(pool::FromTemplate(assets::Database::Main().LoadTemplate("crate.json")));

  engine::SceneObject* crate = pool.Spawn("Crate", {1, 2, 3}, math::Quaternion::Identity());
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Name(), "Crate");
  ASSERT_NE(crate->FindChild("Lid"), nullptr);
  EXPECT_EQ(crate->GetTransform().LocalScale(), (math::Vector3{2, 2, 2}));
  EXPECT_EQ(crate->GetTransform().Position(), (math::Vector3{1, 2, 3}));
  // Despawning returns the crate to the pool, so the next spawn must give the same pointer back.
  pool.Despawn(*crate);
  EXPECT_EQ(pool.Spawn("Crate"), crate);
}

}  // namespace
