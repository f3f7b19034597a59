/*
 * Tests the scene object helpers for parenting, instantiating from a template, naming, walking and
 * removing children, and finding components. Fixtures build a fresh engine per test, and derived
 * fixtures add a template or a root with four children. Tests usually compare recorded names, so
 * both the choice of objects and their order are checked. Destroyed objects are freed only when
 * the engine steps, which is why the removal test looks before and after a Step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/scene_object_extensions.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/ref.h"
#include "frame/tidewell_log.h"
#include "logging/log.h"
#include "math/quaternion.h"
#include "pool/object_pool.h"

namespace {

namespace Ext = SceneObjectExtensions;

// The name tells one instance from another, so tests can see which component a lookup returned.
class Marker : public engine::Behaviour {
 public:
  Marker() = default;
  explicit Marker(std::string n) : name(std::move(n)) {}
  std::string name;
};

std::vector<std::string> Names(const engine::SceneObject& parent) {
  std::vector<std::string> names;
  for (auto* child : parent.Children()) names.push_back(child->Name());
  return names;
}

// World positions pass through parent transforms and may pick up rounding, so they are compared
// within 1e-4. Local values that are set directly are compared exactly.
bool Near(math::Vector3 a, math::Vector3 b) {
  return math::Vector3::Distance(a, b) < 1e-4f;
}

class SceneObjects : public ::testing::Test {
 protected:
  // Without a parent the object is a root. The reference is only good while the engine keeps the
  // object alive.
  engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return engine.CreateObject(name, parent);
  }
  engine::Engine engine;
};

TEST_F(SceneObjects, InitializeParentResetsTheLocalPlacementUnderTheNewParent) {
  auto& parent = Make("parent");
  // The parent's offset and scale expose a reparent that keeps the world placement: the child's
  // local x would be (1 - 10) / 2 = -4.5 and its local scale 0.5, instead of zero and one.
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  auto& child = Make("child");
  child.GetTransform().SetPosition({1, 2, 3});
  child.GetTransform().SetLocalEulerAngles({0, 90, 0});
  Ext::InitializeParent(child.GetTransform(), &parent.GetTransform());
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_EQ(child.GetTransform().LocalPosition(), math::Vector3::kZero);
  EXPECT_EQ(child.GetTransform().LocalScale(), math::Vector3::kOne);
  EXPECT_TRUE(Near(child.GetTransform().Position(), {10, 0, 0}));
  EXPECT_NEAR(
      math::Quaternion::Angle(child.GetTransform().LocalRotation(), math::Quaternion::Identity()),
      0.0f, 1e-3f);
}

class Instantiating : public SceneObjects {
 protected:
  // A template that builds an inactive rect object with authored offsets and a marker.
  pool::PoolTemplate line{"Line", [this](engine::SceneObject* parent) -> engine::SceneObject& {
                            auto& o = engine.CreateRectObject("Line(Clone)", parent);
                            // Built inactive, so an instance that ends up active must have been
                            // switched on by the helper.
                            o.SetActive(false);
                            auto* rect = Ext::RectTransform(o);
                            rect->SetAnchorMin({0, 0});
                            rect->SetAnchorMax({1, 1});
                            rect->SetOffsetMin({4, 5});
                            rect->SetOffsetMax({-6, -7});
                            // An off-origin position, set after the offsets, has to be cleared for
                            // the instance to land at local zero.
                            o.GetTransform().SetPosition({50, 50, 0});
                            o.AddComponent<Marker>("line");
                            return o;
                          }};
};

TEST_F(Instantiating, PutsAnActiveInstanceUnderTheParent) {
  auto& layout = engine.CreateRectObject("layout");
  layout.GetTransform().SetPosition({100, 0, 0});
  auto& instance = Ext::InstantiateInParent(line, &layout, false);
  EXPECT_EQ(instance.Parent(), &layout);
  EXPECT_TRUE(instance.ActiveInHierarchy());
  EXPECT_EQ(instance.GetTransform().LocalPosition(), math::Vector3::kZero);
  EXPECT_EQ(instance.GetTransform().LocalScale(), math::Vector3::kOne);
}

TEST_F(Instantiating, TheGenericFormGivesTheComponent) {
  auto& layout = Make("layout");
  Marker* marker = Ext::InstantiateInParent<Marker>(line, &layout, false);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->name, "line");
  EXPECT_EQ(marker->Owner().Parent(), &layout);
  // Asking for the base type finds the Marker as well, and passing a transform goes through the
  // other parent overload.
  EXPECT_EQ((Ext::InstantiateInParent<engine::Behaviour>(line, &layout.GetTransform(), false)
                 ->Owner()
                 .Parent()),
            &layout);
}

TEST_F(Instantiating, ATemplateWithoutAFactoryIsAnArgumentNullError) {
  pool::PoolTemplate empty{"Empty", nullptr};
  // The cast picks an overload, because a bare nullptr would fit both the object and the transform
  // parameter.
  EXPECT_THROW(Ext::InstantiateInParent(empty, static_cast<engine::SceneObject*>(nullptr), false),
               Tidewell::Common::ArgumentNullError);
}

struct HierarchyCase {
  std::vector<std::string> path;  // root first
  std::string separator;
  std::string name;
};

// GoogleTest finds this by argument type and uses it in failure messages and parameter listings,
// in place of a raw byte dump.
void PrintTo(const HierarchyCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class FullHierarchyName : public SceneObjects,
                          public ::testing::WithParamInterface<HierarchyCase> {};

TEST_P(FullHierarchyName, JoinsTheNamesFromTheRootDown) {
  engine::SceneObject* parent = nullptr;
  // Each object becomes the parent of the next, so the loop ends with the deepest one. A case
  // needs at least one name, otherwise parent stays null and is dereferenced below.
  for (const auto& name : GetParam().path) parent = &Make(name, parent);
  EXPECT_EQ(Ext::GetFullHierarchyName(&parent->GetTransform(), GetParam().separator),
            GetParam().name);
}

// Separators go only between names: one name yields "Level" alone, and " > " shows that longer
// separators are inserted whole.
INSTANTIATE_TEST_SUITE_P(
    Paths, FullHierarchyName,
    ::testing::Values(HierarchyCase{{"Level", "Player", "Gun"}, "/", "Level/Player/Gun"},
                      HierarchyCase{{"Level"}, "/", "Level"},
                      HierarchyCase{{"a", "b"}, " > ", "a > b"},
                      HierarchyCase{{"a", "b", "c"}, "", "abc"}));

TEST_F(SceneObjects, FullHierarchyNameOfNothingLogsAnErrorAndGivesNothing) {
  // The log gate is static state. It is opened so that the error can reach the subscriber, and
  // reset afterwards so that later tests start from the default.
  Tidewell::Utils::TidewellLog::SetGateOpenForTests(true);
  std::vector<std::string> errors;
  auto subscription =
      logging::Subscribe([&](std::string_view text, std::string_view, logging::LogType type) {
        // The text arrives as a view, so it is copied into a string that stays valid after the
        // callback returns.
        if (type == logging::LogType::Error) errors.emplace_back(text);
      });
  EXPECT_EQ(Ext::GetFullHierarchyName(nullptr, "/"), std::nullopt);
  // The callback refers to a local vector, so the subscription ends before that vector does.
  subscription.Dispose();
  Tidewell::Utils::TidewellLog::ResetForTests();
  EXPECT_EQ(errors, (std::vector<std::string>{"Target transrom is null"}));
}

class Children : public SceneObjects {
 protected:
  Children() {
    for (const char* name : {"a", "b", "c", "d"}) Make(name, &root);
    // Only the children at indexes 1 and 3 carry a marker, which lets the generic walk show what
    // it skips.
    root.Child(1)->AddComponent<Marker>("b's marker");
    root.Child(3)->AddComponent<Marker>("d's marker");
  }
  // Member initializers run before the constructor body, and the engine in the base class is built
  // earlier still, so root is ready when the children are made.
  engine::SceneObject& root = Make("root");
};

TEST_F(Children, AreVisitedLastToFirst) {
  std::vector<std::string> visited;
  Ext::GetChildren(
      &root.GetTransform(), [](engine::SceneObject&) { return true; },
      [&](engine::SceneObject& child) { visited.push_back(child.Name()); });
  EXPECT_EQ(visited, (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST_F(Children, AnActionThatRemovesItsChildStillVisitsEveryChildOnce) {
  std::vector<std::string> visited;
  // A null predicate accepts every child. Detaching the current child shifts only the indexes
  // above it: once d leaves index 3, c is still at 2, so a walk from the end misses nobody.
  Ext::GetChildren(&root.GetTransform(), nullptr, [&](engine::SceneObject& child) {
    visited.push_back(child.Name());
    child.SetParent(nullptr);
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"d", "c", "b", "a"}));
  EXPECT_EQ(root.ChildCount(), 0u);
}

TEST_F(Children, AnActionThatRemovesSeveralChildrenNeverVisitsOneTwice) {
  std::vector<std::string> visited;
  // While d is being visited the loop takes away a, b and c, which moves d from index 3 to index
  // 0. A walk that merely counted down would meet d again there, so one visit is the required
  // result.
  Ext::GetChildren(&root.GetTransform(), nullptr, [&](engine::SceneObject& child) {
    visited.push_back(child.Name());
    while (root.ChildCount() > 1) root.Child(0)->SetParent(nullptr);
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"d"}))
      << "children removed before their turn are skipped, the moved one is not seen again";
}

TEST_F(Children, ChildrenAddedDuringTheWalkAreNotVisited) {
  std::vector<std::string> visited;
  Ext::GetChildren(&root.GetTransform(), nullptr, [&](engine::SceneObject& child) {
    visited.push_back(child.Name());
    // The new child is appended at index 4, behind a walk that is already at index 3 and moving
    // down.
    if (child.Name() == "d") Make("e", &root);
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST_F(Children, ThePredicateChoosesAndNothingIsVisitedWithoutATransform) {
  std::vector<std::string> visited;
  auto note = [&](engine::SceneObject& child) { visited.push_back(child.Name()); };
  Ext::GetChildren(
      &root.GetTransform(), [](engine::SceneObject& c) { return c.Name() != "c"; }, note);
  EXPECT_EQ(visited, (std::vector<std::string>{"d", "b", "a"}));
  visited.clear();
  // With a null transform the walk ends quietly and the action is not called, even though it is a
  // valid one.
  Ext::GetChildren(nullptr, nullptr, note);
  EXPECT_TRUE(visited.empty());
}

TEST_F(Children, TheGenericFormSkipsChildrenWithoutTheComponent) {
  std::vector<std::string> visited;
  // The predicate receives a Marker reference, so the component lookup has to come first: a and c
  // drop out before it could be asked about them.
  Ext::GetChildren<Marker>(
      &root.GetTransform(), [](Marker&) { return true; },
      [&](Marker& m) { visited.push_back(m.name); });
  EXPECT_EQ(visited, (std::vector<std::string>{"d's marker", "b's marker"}));
}

TEST_F(Children, RemoveAllDetachesAtOnceAndFreesAtTheEndOfTheFrame) {
  // Captured before removal in the order a, b, c, d, so indexes 0 to 3 keep naming the same
  // objects after root's own list has shrunk.
  std::vector<engine::Ref<engine::SceneObject>> children(root.Children().begin(),
                                                         root.Children().end());
  Ext::RemoveAllChildren(&root.GetTransform(),
                         [](engine::SceneObject& c) { return c.Name() == "a" || c.Name() == "c"; });
  EXPECT_EQ(Names(root), (std::vector<std::string>{"b", "d"}));
  EXPECT_TRUE(children[0]) << "still alive until the end of the frame";
  // Detached but not yet freed: code that still holds the object this frame can use it, but it no
  // longer belongs to root.
  EXPECT_EQ(children[0]->Parent(), nullptr);
  engine.Step(0.1);
  EXPECT_FALSE(children[0]);
  EXPECT_TRUE(children[1]);
  EXPECT_FALSE(children[2]);
  // Leaving out the predicate removes everything that remains, here b and d.
  Ext::RemoveAllChildren(&root.GetTransform());
  engine.Step(0.1);
  EXPECT_EQ(root.ChildCount(), 0u);
  EXPECT_FALSE(children[1]);
  EXPECT_FALSE(children[3]);
}

TEST_F(SceneObjects, CreateEmptyChildSitsAtTheParentsOrigin) {
  auto& parent = Make("parent");
  parent.GetTransform().SetPosition({3, 4, 5});
  // Local scale is expected to stay one, so the child takes on the parent's doubled size in the
  // world instead of compensating with 0.5.
  parent.GetTransform().SetLocalScale({2, 2, 2});
  auto& child = Ext::CreateEmptyChild(&parent, "holder");
  EXPECT_EQ(child.Name(), "holder");
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_EQ(child.GetTransform().LocalPosition(), math::Vector3::kZero);
  EXPECT_EQ(child.GetTransform().LocalScale(), math::Vector3::kOne);
  EXPECT_TRUE(Near(child.GetTransform().Position(), {3, 4, 5}));
  // A null parent is an error here, unlike in the walking and lookup helpers, which return nothing
  // for null.
  EXPECT_THROW(Ext::CreateEmptyChild(nullptr, "x"), Tidewell::Common::ArgumentNullError);
}

TEST_F(SceneObjects, ComponentsInChildHierarchyAreDepthFirstWithInactiveOnes) {
  auto& root = Make("root");
  root.AddComponent<Marker>("root 1");
  root.AddComponent<Marker>("root 2");
  auto& a = Make("a", &root);
  // Switching a off also makes a1 inactive in the hierarchy, yet both are expected. The whole
  // branch under a comes before its sibling b, and two components on one object keep the order
  // they were added in.
  a.SetActive(false);
  a.AddComponent<Marker>("a");
  Make("a1", &a).AddComponent<Marker>("a1");
  Make("b", &root).AddComponent<Marker>("b");
  std::vector<std::string> names;
  for (auto* m : Ext::GetComponentsInChildHierarchy<Marker>(&root)) names.push_back(m->name);
  EXPECT_EQ(names, (std::vector<std::string>{"root 1", "root 2", "a", "a1", "b"}));
  EXPECT_TRUE(Ext::GetComponentsInChildHierarchy<Marker>(nullptr).empty());
}

TEST_F(SceneObjects, GetComponentInChildrenIncludesInactiveOnesOnlyWhenAsked) {
  auto& root = Make("root");
  auto& hidden = Make("hidden", &root);
  hidden.SetActive(false);
  hidden.AddComponent<Marker>("hidden");
  // The only marker sits on an inactive child, so the flag alone decides between null and a hit.
  EXPECT_EQ(Ext::GetComponentInChildren<Marker>(&root, false), nullptr);
  ASSERT_NE(Ext::GetComponentInChildren<Marker>(&root, true), nullptr);
  EXPECT_EQ(Ext::GetComponentInChildren<Marker>(&root, true)->name, "hidden");
  EXPECT_EQ(Ext::GetComponentInChildren<Marker>(nullptr, true), nullptr);
}

TEST_F(SceneObjects, EnsureComponentAddsOnlyWhenMissing) {
  auto& object = Make("object");
  Marker& first = Ext::EnsureComponent<Marker>(object);
  Marker& second = Ext::EnsureComponent<Marker>(object);
  // The same address both times means the second call found the existing component. The count
  // below also rules out an extra one added on the side.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);
}

TEST_F(SceneObjects, SmallLookups) {
  auto& plain = Make("plain");
  auto& rect = engine.CreateRectObject("rect");
  EXPECT_EQ(Ext::RectTransform(plain), nullptr);
  EXPECT_NE(Ext::RectTransform(rect), nullptr);
  EXPECT_TRUE(Ext::GetActive(plain));
  auto& child = Make("child", &plain);
  plain.SetActive(false);
  EXPECT_FALSE(Ext::GetActive(child)) << "active in the hierarchy, not just itself";
  int value = 3;
  // The pointer comes back unchanged, so the call can wrap an expression without altering it.
  EXPECT_EQ(Ext::FixLocalShaders(&value), &value);
}

}  // namespace
