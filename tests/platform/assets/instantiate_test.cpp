/*
 * Builds live scene objects from loaded templates and checks the result against the data files.
 * The test components write to a shared log when the engine calls them, together with the field
 * values they can see at that moment. Comparing that log with the finished tree shows both the
 * order of callbacks and that values, references and placement were complete before the first one.
 * The later tests cover parents, world placement, a build that fails halfway and a build inside an
 * outer suspension.
 */
#include "assets/instantiate.h"

#include <gtest/gtest.h>

#include "test_types.h"

namespace assets_test {
namespace {

using InstantiateTest = AssetsFixture;

// Throws for a missing path, so a wrong tree fails the test with the path in the message instead
// of a null dereference. The path may span several levels, as in "Body/Gun".
engine::SceneObject& Child(engine::SceneObject& parent, std::string_view path) {
  engine::SceneObject* found = parent.FindChild(path);
  if (!found) throw std::runtime_error("no child " + std::string(path));
  return *found;
}

TEST_F(InstantiateTest, EveryFieldAndReferenceIsSetBeforeAnyCallback) {
  auto robot = database.LoadTemplate("templates/robot.json");
  assets::Instantiate(*robot);

  // Each object gets Create and then Activate before the walk moves on to its children. The
  // inactive RightBall and Panel get no callbacks at all, and the gun on Holster is disabled, so
  // it is created but not activated.
  EXPECT_EQ(Who(), (std::vector<std::string>{"Robot.Create", "Robot.Activate", "Gun.Create",
                                             "Gun.Activate", "LeftBall.Create", "Holster.Create"}));
  // The root's first callback already sees values of objects built after it.
  EXPECT_EQ(SeenBy("Robot.Create"),
            "speed=2.500000 target=Gun gun.damage=7 ball.rate=3 config=Core bullet=Ball at=1,2,3");
  // The gun refers back up to its owner, so references must resolve towards parents as well as
  // towards children.
  EXPECT_EQ(SeenBy("Gun.Create"), "damage=7 holder=Robot");
  EXPECT_EQ(SeenBy("LeftBall.Create"), "rate=3 pivot=LeftBall mesh=Mesh");
  EXPECT_EQ(SeenBy("Holster.Create"), "damage=2 holder=-");
}

TEST_F(InstantiateTest, BuildsTheTreeTheFileDescribes) {
  auto robot = database.LoadTemplate("templates/robot.json");
  engine::SceneObject& root = assets::Instantiate(*robot);

  EXPECT_EQ(root.Name(), "Robot");
  EXPECT_EQ(root.Tag(), "Player");
  EXPECT_EQ(root.Layer(), 3);
  EXPECT_EQ(root.GetScene(), &engine.ActiveScene());
  EXPECT_EQ(root.GetTransform().LocalPosition(), (math::Vector3{1, 2, 3}));
  EXPECT_TRUE(
      math::ApproxEqual(root.GetTransform().LocalRotation(), math::Quaternion::Euler(0, 90, 0)));
  EXPECT_EQ(root.GetTransform().LocalScale(), (math::Vector3{2, 2, 2}));
  std::vector<std::string> names;
  for (auto* child : root.Children()) names.push_back(child->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Body", "LeftBall", "RightBall", "Panel", "Holster"}));
  // Nine objects: Robot, Body, Gun, LeftBall and its Mesh, RightBall and its Mesh, Panel and
  // Holster. Objects from nested templates and inactive ones count too, and the scene must hold
  // the same number as the template.
  EXPECT_EQ(robot->ObjectCount(), 9u);
  EXPECT_EQ(ObjectCount(), 9u);

  engine::SceneObject& left = Child(root, "LeftBall");
  EXPECT_EQ(left.GetTransform().LocalPosition(), (math::Vector3{-1, 0, 0}));
  EXPECT_EQ(left.GetTransform().LocalScale(), (math::Vector3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Child(left, "Mesh").Layer(), 4);
  EXPECT_EQ(Child(left, "Mesh").Tag(), "Visual");
  EXPECT_FALSE(Child(root, "RightBall").ActiveSelf());

  engine::SceneObject& panel = Child(root, "Panel");
  EXPECT_FALSE(panel.ActiveSelf());
  // The cast below is valid only for a rect transform, so the test has to stop here if the panel
  // has a plain one.
  ASSERT_TRUE(panel.GetTransform().IsRect());
  auto& rect = static_cast<engine::RectTransform&>(panel.GetTransform());
  EXPECT_EQ(rect.AnchorMin(), (math::Vector2{0, 0}));
  EXPECT_EQ(rect.AnchorMax(), (math::Vector2{1, 1}));
  EXPECT_EQ(rect.Pivot(), (math::Vector2{0, 1}));
  EXPECT_EQ(rect.AnchoredPosition(), (math::Vector2{5, 6}));
  EXPECT_EQ(rect.SizeDelta(), (math::Vector2{10, 20}));
  EXPECT_EQ(rect.LocalPosition(), (math::Vector3{0, 0, 1}));
  EXPECT_EQ(panel.GetComponent<Gun>()->Damage(), 1);
  EXPECT_FALSE(Child(root, "Holster").GetComponent<Gun>()->Enabled());
}

// Two instances come from one cached template. If resolved pointers were kept in the template, the
// second robot would point at parts of the first, so every reference is compared with the object
// found under its own root.
TEST_F(InstantiateTest, ReferencesPointIntoTheirOwnInstance) {
  auto robot = database.LoadTemplate("templates/robot.json");
  engine::SceneObject& a = assets::Instantiate(*robot);
  engine::SceneObject& b = assets::Instantiate(*robot);

  for (engine::SceneObject* root : {&a, &b}) {
    auto* inspector = root->GetComponent<Inspector>();
    engine::SceneObject& gun = Child(*root, "Body/Gun");
    EXPECT_EQ(inspector->Target(), &gun);
    EXPECT_EQ(inspector->GetGun(), gun.GetComponent<Gun>());
    EXPECT_EQ(inspector->AnyGun(), gun.GetComponent<Gun>());
    EXPECT_EQ(inspector->Body(), &Child(*root, "Body").GetTransform());
    EXPECT_EQ(inspector->BallSpinner(), Child(*root, "LeftBall").GetComponent<Spinner>());
    EXPECT_EQ(inspector->BallMesh(), &Child(*root, "RightBall/Mesh"));
    EXPECT_EQ(gun.GetComponent<Gun>()->Holder(), root);
    // References written inside the nested template stay inside each nested copy.
    for (const char* ball : {"LeftBall", "RightBall"}) {
      auto* spinner = Child(*root, ball).GetComponent<Spinner>();
      EXPECT_EQ(spinner->Pivot(), &Child(*root, ball));
      EXPECT_EQ(spinner->Mesh(), &Child(*root, std::string(ball) + "/Mesh"));
    }
  }
}

// Unlike object references, asset references are shared: an instance holds the very object the
// database caches. The config asset and the component name the same ball template, so both must
// reach one pointer.
TEST_F(InstantiateTest, AssetReferencesAreTheCachedAssets) {
  auto robot = database.LoadTemplate("templates/robot.json");
  auto* inspector = assets::Instantiate(*robot).GetComponent<Inspector>();
  EXPECT_EQ(inspector->Config(), database.Load<CoreConfig>("configs/core.json"));
  EXPECT_EQ(inspector->Bullet(), database.LoadTemplate("templates/ball.json"));
  EXPECT_EQ(inspector->Config()->bullet, inspector->Bullet());
}

TEST_F(InstantiateTest, SetsEveryBindableKind) {
  auto all = database.LoadTemplate("templates/all_types.json");
  engine::SceneObject& root = assets::Instantiate(*all);
  const AllTypes& v = *root.GetComponent<AllTypes>();

  EXPECT_EQ(v.count, -42);
  // 255 is the top of the range this field accepts; 256 is a load error.
  EXPECT_EQ(v.small, 255);
  EXPECT_FLOAT_EQ(v.ratio, 0.25f);
  // Reading the number through a float would give about 0.1000000015 and fail this comparison.
  EXPECT_DOUBLE_EQ(v.precise, 0.1);
  EXPECT_TRUE(v.flag);
  EXPECT_EQ(v.label, "hello");
  EXPECT_EQ(v.quality, Quality::High);
  EXPECT_EQ(v.offset, (math::Vector2{1, 2}));
  EXPECT_EQ(v.direction, (math::Vector3{0, 0, 1}));
  EXPECT_EQ(v.weights, (math::Vector4{1, 2, 3, 4}));
  // Alpha here is a byte divided by 255, and 128/255 is about 0.502. The tolerance of 0.001 is
  // small enough to tell that from 0.5.
  EXPECT_TRUE(math::ApproxEqual(v.tint, math::Color{1, 0, 0, 128.0f / 255.0f}, 1e-3f));
  EXPECT_EQ(v.solid, (math::Color{0, 1, 0, 1}));
  EXPECT_TRUE(math::ApproxEqual(v.facing, math::Quaternion::Euler(0, 90, 0)));
  ASSERT_EQ(v.curve.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(v.curve.Keys()[1].value, 10);
  // The two tangents differ on purpose of the check: swapping them or using one for both sides
  // would show.
  EXPECT_FLOAT_EQ(v.curve.Keys()[1].in_tangent, 2);
  EXPECT_FLOAT_EQ(v.curve.Keys()[1].out_tangent, 3);
  EXPECT_FLOAT_EQ(v.curve.Evaluate(0), 0);
  EXPECT_EQ(v.names, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(v.corners[2], (math::Vector2{1, 1}));
  ASSERT_EQ(v.waypoints.size(), 2u);
  EXPECT_EQ(v.waypoints[0].position, (math::Vector3{1, 0, 0}));
  EXPECT_FLOAT_EQ(v.waypoints[0].wait, 0.5f);
  EXPECT_FLOAT_EQ(v.waypoints[1].wait, 1.0f);  // omitted: the record's default
  EXPECT_FLOAT_EQ(v.home.wait, 3.0f);
  ASSERT_EQ(v.marks.size(), 3u);
  EXPECT_EQ(v.marks[0].Get(), &root);
  EXPECT_EQ(v.marks[2].Get(), &Child(root, "Child/Leaf"));
  EXPECT_FALSE(v.nothing);
  EXPECT_NE(root.GetComponent<Marker>(), nullptr);
}

// The template's position is taken as local to the parent. With the holder at x = 100 and the root
// at local x = 1, the first callback already sees world x = 101.
TEST_F(InstantiateTest, UnderAParentKeepsTheLocalPlacement) {
  engine::SceneObject& holder = engine.CreateObject("Holder");
  holder.GetTransform().SetLocalPosition({100, 0, 0});
  auto robot = database.LoadTemplate("templates/robot.json");

  engine::SceneObject& root = assets::Instantiate(*robot, &holder);

  EXPECT_EQ(root.Parent(), &holder);
  EXPECT_EQ(root.GetTransform().LocalPosition(), (math::Vector3{1, 2, 3}));
  EXPECT_EQ(SeenBy("Robot.Create").substr(SeenBy("Robot.Create").find("at=")), "at=101,2,3");
}

// Here the position and rotation are world values, so the local ones have to be worked out against
// a parent that is both moved and turned. Scale is not part of the call and stays at the
// template's 2. The tolerance allows for rounding on the way through the parent's rotation.
TEST_F(InstantiateTest, AtAWorldPositionIsPlacedBeforeCallbacks) {
  engine::SceneObject& holder = engine.CreateObject("Holder");
  holder.GetTransform().SetLocalPosition({100, 0, 0});
  holder.GetTransform().SetLocalRotation(math::Quaternion::Euler(0, 45, 0));
  auto robot = database.LoadTemplate("templates/robot.json");
  const auto rotation = math::Quaternion::Euler(0, 180, 0);

  engine::SceneObject& root = assets::Instantiate(*robot, {10, 20, 30}, rotation, &holder);

  EXPECT_EQ(root.Parent(), &holder);
  EXPECT_TRUE(math::ApproxEqual(root.GetTransform().Position(), {10, 20, 30}, 1e-4f));
  EXPECT_TRUE(math::ApproxEqual(root.GetTransform().Rotation(), rotation, 1e-4f));
  EXPECT_EQ(root.GetTransform().LocalScale(), (math::Vector3{2, 2, 2}));
  // The callback must see the requested place, not the template's own position, so placing the
  // root after activation would fail here.
  EXPECT_EQ(SeenBy("Robot.Create").substr(SeenBy("Robot.Create").find("at=")), "at=10,20,30");
}

// When a component constructor throws, the exception reaches the caller, but the objects built up
// to then are removed, the parent has no new child and no callback has run.
TEST_F(InstantiateTest, AFailingConstructorLeavesNothingBehind) {
  engine::SceneObject& holder = engine.CreateObject("Holder");
  auto fragile = database.LoadTemplate("templates/fragile.json");
  // Taken once the holder exists, so it is part of the count and only leftovers of the failed
  // build could change the number.
  const std::size_t before = ObjectCount();

  EXPECT_THROW(assets::Instantiate(*fragile, &holder), std::runtime_error);

  EXPECT_EQ(ObjectCount(), before);
  EXPECT_EQ(holder.ChildCount(), 0u);
  EXPECT_TRUE(seen.empty());
  // The engine is not left suspended: the next instance gets its callbacks.
  assets::Instantiate(*database.LoadTemplate("templates/ball.json"));
  EXPECT_EQ(Who(), (std::vector<std::string>{"Ball.Create"}));
}

// Suspensions nest. Instantiate finishes its own work inside the outer one, and the callbacks stay
// pending until the outer resume. The ball is a child of the object passed to that resume, so it
// is reached from there.
TEST_F(InstantiateTest, InsideASuspensionCallbacksWaitForTheOuterResume) {
  engine::SceneObject& outer = engine.CreateObject("Outer");
  engine.SuspendActivation();
  assets::Instantiate(*database.LoadTemplate("templates/ball.json"), &outer);
  EXPECT_TRUE(seen.empty());
  engine.ResumeActivation(outer);
  EXPECT_EQ(Who(), (std::vector<std::string>{"Ball.Create"}));
}

}  // namespace
}  // namespace assets_test
