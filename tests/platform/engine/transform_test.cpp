/*
 * Exercises scene-object transforms through a real engine: how local and world values convert
 * through a parent, what reparenting preserves, and how siblings are ordered and looked up by
 * path. The fixture supplies a parent and a child that start at identity, so the expected numbers
 * follow from just the values a test sets. Rectangular transforms are tested separately, since
 * they need a different kind of object. Float results are compared with a tolerance where
 * rotations are involved.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/transform.h"
#include "math/math.h"

namespace {

using math::Quaternion;
using math::Vector2;
using math::Vector3;

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_TRUE(math::ApproxEqual(a, b, 1e-4f))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
      << ", " << b.z << ")";
}

class Transforms : public ::testing::Test {
 protected:
  // Must stay first: the references below are initialised from it in declaration order, and the
  // objects they name belong to it.
  engine::Engine engine;
  engine::SceneObject& parent = engine.CreateObject("parent");
  engine::SceneObject& child = engine.CreateObject("child", &parent);
  engine::Transform& p = parent.GetTransform();
  engine::Transform& c = child.GetTransform();
};

TEST_F(Transforms, WorldValuesComposeThroughParents) {
  p.SetLocalPosition({10, 0, 0});
  p.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned onto +x as (2, 0, 0), then moved by
  // the parent's 10 to reach 12.
  ExpectNear(c.Position(), {12, 0, 0}, "forward of a parent turned right, scaled twice");
  ExpectNear(c.Forward(), {1, 0, 0}, "forward");
  ExpectNear(c.LossyScale(), {2, 2, 2}, "scale");
  ExpectNear(c.InverseTransformPoint(c.Position()), {0, 0, 0}, "inverse");
  ExpectNear(p.InverseTransformPoint(c.Position()), {0, 0, 1}, "into parent space");

  c.SetPosition({10, 5, 0});
  // The world offset from the parent is (0, 5, 0). A turn about y leaves it alone and the parent's
  // scale of 2 halves it.
  ExpectNear(c.LocalPosition(), {0, 2.5f, 0}, "world set goes through the parent");
  c.SetRotation(Quaternion::Identity());
  // World rotation is the parent's times the local one, so an identity result needs the inverse of
  // the parent's 90 degree turn.
  EXPECT_TRUE(math::ApproxEqual(c.LocalRotation(), Quaternion::Euler(0, -90, 0), 1e-4f));
}

TEST_F(Transforms, ReparentingKeepsWorldOrLocalValuesAsAsked) {
  auto& other = engine.CreateObject("other");
  other.GetTransform().SetLocalPosition({0, 0, 5});
  other.GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
  other.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  c.SetLocalPosition({1, 2, 3});

  child.SetParent(&other, true);
  ExpectNear(c.Position(), {1, 2, 3}, "world position kept");
  ExpectNear(c.LossyScale(), {1, 1, 1}, "world scale kept");
  ExpectNear(c.Forward(), {0, 0, 1}, "world rotation kept");
  EXPECT_EQ(child.Parent(), &other);

  // The parent was never moved here, so keeping local values makes world and local positions
  // equal.
  child.SetParent(&parent, false);
  ExpectNear(c.Position(), c.LocalPosition(), "local values kept under an identity parent");
  EXPECT_EQ(parent.ChildCount(), 1u);
  EXPECT_EQ(other.ChildCount(), 0u);
}

TEST_F(Transforms, ReparentingUnderADescendantIsRefused) {
  parent.SetParent(&child);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(Transforms, LookAtAndRotate) {
  p.SetLocalPosition({1, 0, 1});
  p.LookAt({1, 0, 11});
  ExpectNear(p.Forward(), {0, 0, 1}, "ahead");
  // The argument is a point, not a direction: from (1, 0, 1) to (-9, 0, 1) the way is straight
  // along -x.
  p.LookAt({-9, 0, 1});
  ExpectNear(p.Forward(), {-1, 0, 0}, "to the left");
  p.Rotate({0, 90, 0});
  ExpectNear(p.Forward(), {0, 0, 1}, "turned back right");
  p.Translate({0, 0, 2});
  ExpectNear(p.Position(), {1, 0, 3}, "moved along its forward");
}

TEST_F(Transforms, SiblingOrderAndPaths) {
  auto& second = engine.CreateObject("second", &parent);
  auto& grandchild = engine.CreateObject("leaf", &second);
  EXPECT_EQ(second.SiblingIndex(), 1);
  second.SetAsFirstSibling();
  EXPECT_EQ(parent.Child(0), &second);
  EXPECT_EQ(child.SiblingIndex(), 1);
  // An index past the end is clamped to the last place, which is 1 with two children.
  second.SetSiblingIndex(99);
  EXPECT_EQ(second.SiblingIndex(), 1);
  EXPECT_EQ(parent.FindChild("second/leaf"), &grandchild);
  EXPECT_EQ(parent.FindChild("second/none"), nullptr);
  EXPECT_EQ(engine.Find("parent/second/leaf"), &grandchild);
}

TEST(RectTransformTest, OffsetsFollowAnchoredPositionSizeAndPivot) {
  engine::Engine engine;
  auto& o = engine.CreateRectObject("panel");
  auto& r = dynamic_cast<engine::RectTransform&>(o.GetTransform());
  r.SetPivot({0, 0});
  r.SetAnchoredPosition({10, 20});
  r.SetSizeDelta({100, 50});
  EXPECT_EQ(r.OffsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(r.OffsetMax(), (Vector2{110, 70}));
  r.SetOffsetMax({200, 70});
  EXPECT_EQ(r.OffsetMin(), (Vector2{10, 20})) << "moving one corner leaves the other";
  // The left edge stays at 10 while the right one moves to 200, so the width becomes 190.
  EXPECT_EQ(r.SizeDelta(), (Vector2{190, 50}));
  r.SetPivot({0.5f, 0.5f});
  const Vector2 max_before = r.OffsetMax();
  r.SetOffsetMin({0, 0});
  EXPECT_EQ(r.OffsetMin(), (Vector2{0, 0}));
  EXPECT_EQ(r.OffsetMax(), max_before) << "with a centred pivot too";
  // With the lower corner at the origin, the size equals the upper corner.
  EXPECT_EQ(r.SizeDelta(), max_before);
  o.UseRectTransform(false);
  EXPECT_FALSE(o.GetTransform().IsRect());
}

}  // namespace
