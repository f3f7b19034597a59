/*
 * Covers small helpers that sit between game code and the engine: material blend setup,
 * destruction of copied materials, layer collision masks and cached component accessors. The
 * material and accessor tests that need objects build a local engine, and destruction is checked
 * after a Step. The layer collision matrix is static instead, so the test that changes it has to
 * restore it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/animator.h"
#include "common/base_scene_object.h"
#include "common/material_extensions.h"
#include "common/utils_physics.h"
#include "common/utils_render.h"
#include "engine/engine.h"
#include "physics/character_controller.h"
#include "physics/layers.h"
#include "physics/rigid_body.h"
#include "render/material.h"
#include "render/mesh_renderer.h"

namespace {

using Quenby::Common::Misc::Utils::BlendMode;

TEST(ChangeRenderMode, EachModeSetsItsBlendFactorsKeywordsAndQueue) {
  struct Case {
    BlendMode mode;
    int src, dst, zwrite;
    std::string keyword;
    int queue;
  };
  const Case cases[] = {
      {BlendMode::Opaque, 1, 0, 1, "", -1},
      {BlendMode::Cutout, 1, 0, 1, "_ALPHATEST_ON", 2450},
      {BlendMode::Fade, 5, 10, 0, "_ALPHABLEND_ON", 3000},
      {BlendMode::Transparent, 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000},
  };
  const std::vector<std::string> all = {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"};
  for (const Case& c : cases) {
    auto m = render::Material::Create("Lit", "Wall");
    // Every case starts with all three keywords on, so one left over from another mode fails as
    // surely as a missing one.
    for (const auto& k : all) m->EnableKeyword(k);  // the mode must switch the others off
    Quenby::Common::Misc::Utils::ChangeRenderMode(*m, c.mode);
    EXPECT_EQ(m->GetInt("_SrcBlend"), c.src) << static_cast<int>(c.mode);
    EXPECT_EQ(m->GetInt("_DstBlend"), c.dst) << static_cast<int>(c.mode);
    EXPECT_EQ(m->GetInt("_ZWrite"), c.zwrite) << static_cast<int>(c.mode);
    EXPECT_EQ(m->RawRenderQueue(), c.queue) << static_cast<int>(c.mode);
    for (const auto& k : all)
      EXPECT_EQ(m->IsKeywordEnabled(k), k == c.keyword) << static_cast<int>(c.mode) << " " << k;
  }
}

TEST(ClearMaterials, DestroysOnlyCopiedMaterialsOfTheObjectAndBelow) {
  engine::Engine engine;
  auto shared = render::Material::Create("Lit", "Wall");
  // Both materials are made the same way and differ only in name, so the "(Clone)" suffix is what
  // marks this one as a copy that may be destroyed.
  auto clone = render::Material::Create("Lit", "Wall (Clone)");
  auto& root = engine.CreateObject("root");
  auto& child = engine.CreateObject("child", &root);
  // An inactive child shows that the walk does not stop at objects that are switched off.
  child.SetActive(false);
  auto& a = root.AddComponent<render::MeshRenderer>();
  auto& b = child.AddComponent<render::MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterials({shared, clone});

  SceneObjectExtensions::ClearSharedMaterials(&root);
  EXPECT_FALSE(shared->IsDestroyed());
  EXPECT_TRUE(clone->IsDestroyed()) << "the inactive child's shared clone goes too";

  // Asking for the renderer's own material gives it a private copy, so clearing must destroy that
  // copy and leave the shared original alive for its other users.
  auto own_a = a.Material();  // a copy of its own, "(Instance)"
  SceneObjectExtensions::ClearMaterials(&root);
  EXPECT_TRUE(own_a->IsDestroyed());
  EXPECT_FALSE(shared->IsDestroyed());

  // The reference turns false once its object is destroyed, which makes it usable for the check
  // after the step, when a raw pointer would dangle.
  engine::Ref<engine::SceneObject> ref = &root;
  SceneObjectExtensions::DestroyWithMaterials(&root);
  SceneObjectExtensions::ClearMaterials(nullptr);
  engine.Step(0.01);
  EXPECT_FALSE(ref);
}

TEST(GetPhysicsLayerMask, ClearsTheBitsOfIgnoredLayers) {
  // Resetting before and after keeps ignored pairs from leaking between tests in the same process.
  physics::Layers::ResetCollisions();
  EXPECT_EQ(Quenby::Common::Misc::Utils::GetPhysicsLayerMask(3), 0xFFFFFFFFu);
  physics::Layers::IgnoreCollision(3, 5);
  physics::Layers::IgnoreCollision(3, 3);
  // Bits 5 and 3 are 32 + 8 = 40, so the mask for layer 3 becomes 0xFFFFFFD7.
  EXPECT_EQ(Quenby::Common::Misc::Utils::GetPhysicsLayerMask(3), ~((1u << 5) | (1u << 3)));
  // Ignoring is symmetric: the pair (3, 5) also clears bit 3 for layer 5, whose own bit stays set
  // because only layer 3 ignores itself.
  EXPECT_EQ(Quenby::Common::Misc::Utils::GetPhysicsLayerMask(5), ~(1u << 3));
  physics::Layers::ResetCollisions();
}

// Adds nothing, so the accessors under test are purely those of the base class.
class Probe : public BaseSceneObject {};

TEST(BaseSceneObjectAccessors, FindBodiesAddedLaterAndForgetDestroyedOnes) {
  engine::Engine engine;
  auto& o = engine.CreateObject("o");
  auto& probe = o.AddComponent<Probe>();
  // These early lookups find nothing, and that null must not be remembered, or the parts added
  // below would stay invisible.
  EXPECT_EQ(probe.ThisRigidbody(), nullptr);
  EXPECT_EQ(probe.ChController(), nullptr);
  auto& body = o.AddComponent<physics::RigidBody>();
  auto& controller = o.AddComponent<physics::CharacterController>();
  EXPECT_EQ(probe.ThisRigidbody(), &body) << "a missing part is looked up again";
  EXPECT_EQ(probe.ChController(), &controller);
  engine.Destroy(body);
  engine.Step(0.01);
  EXPECT_EQ(probe.ThisRigidbody(), nullptr);
}

}  // namespace

namespace {

TEST(BaseSceneObjectAccessors, CreationSwitchesTheAnimatorsWarningsOff) {
  engine::Engine engine;
  auto& o = engine.CreateObject("o");
  // Adding the components while the object is inactive delays the probe's creation step until
  // activation, so the warning flag can be read both before and after it.
  o.SetActive(false);
  auto& animator = o.AddComponent<animation::Animator>();
  auto& probe = o.AddComponent<Probe>();
  EXPECT_TRUE(animator.LogWarnings());
  o.SetActive(true);
  EXPECT_EQ(probe.ThisAnimator(), &animator);
  EXPECT_FALSE(animator.LogWarnings());
}

}  // namespace
