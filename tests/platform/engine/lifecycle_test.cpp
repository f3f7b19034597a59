/*
 * Checks the order and number of lifecycle callbacks as objects are created, activated, stepped,
 * deactivated and destroyed. Recorder behaviours write their callbacks into one log that the
 * fixture owns, and a test compares the log after each action and empties it. Recorders can also
 * run an action inside a callback, which lets the tests change the object tree while the engine is
 * working through it. Destruction waits for the end of a frame, so those tests step the engine
 * before they look for its effects. The last test unloads a scene whose objects interfere from
 * their own destroy callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "recorder.h"

namespace {

using Log = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 public:
  // The object goes to the current engine and not to the member, so a test that creates a second
  // engine can use the same helper for it.
  engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    auto& o = engine::Engine::Current().CreateObject(name, parent);
    o.AddComponent<Recorder>(&log);
    return o;
  }
  Recorder& RecorderOf(engine::SceneObject& o) { return *o.GetComponent<Recorder>(); }
  // Hands over the log and leaves it empty, so the next expectation sees just what happened since
  // this call.
  Log Take() { return std::exchange(log, {}); }

  Log log;  // outlives the engine, whose shutdown still reports
  engine::Engine engine;
};

TEST_F(Lifecycle, NestedTreeActivatesParentFirstAndStartsBeforeFirstFrame) {
  auto& root = engine.CreateObject("root");
  root.SetActive(false);
  auto& a = Make("a", &root);
  auto& a1 = Make("a1", &a);
  Make("b", &root);
  // A second recorder on the same object makes each a1 entry appear twice below, showing that the
  // callbacks are given per component.
  a1.AddComponent<Recorder>(&log);
  EXPECT_TRUE(log.empty()) << "nothing runs under an inactive parent";

  root.SetActive(true);
  // The order is depth first: an object is created and activated before its children, and the
  // whole branch under a comes before its sibling b.
  EXPECT_EQ(Take(), (Log{"a.Create", "a.Activate", "a1.Create", "a1.Activate", "a1.Create",
                         "a1.Activate", "b.Create", "b.Activate"}));
  // Frame callbacks are logged for a alone, which keeps the expected lists short.
  RecorderOf(a).record_frames = true;
  engine.Step(0.02);
  EXPECT_EQ(Take(), (Log{"a.FirstFrame", "a1.FirstFrame", "a1.FirstFrame", "b.FirstFrame",
                         "a.Frame", "a.AfterFrame"}))
      << "the physics step of the first frame runs before first-frame callbacks, so a new "
         "behaviour gets none that frame";

  root.SetActive(false);
  EXPECT_EQ(Take(), (Log{"a.Deactivate", "a1.Deactivate", "a1.Deactivate", "b.Deactivate"}));
  root.SetActive(true);
  EXPECT_EQ(Take(), (Log{"a.Activate", "a1.Activate", "a1.Activate", "b.Activate"}))
      << "creation and first frame run only once";
  engine.Step(0.02);
  EXPECT_EQ(Take(), (Log{"a.PhysicsStep", "a.Frame", "a.AfterFrame"}));
}

// Creation depends on the object being active, activation also on the behaviour being enabled. The
// recorder is therefore created while disabled, and enabling it later brings activation without a
// second creation.
TEST_F(Lifecycle, DisabledBehaviourIsCreatedButNotActivated) {
  auto& o = engine.CreateObject("o");
  o.SetActive(false);
  auto& r = o.AddComponent<Recorder>(&log);
  r.SetEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(Take(), (Log{"o.Create"}));
  r.SetEnabled(true);
  EXPECT_EQ(Take(), (Log{"o.Activate"}));
  r.SetEnabled(false);
  EXPECT_EQ(Take(), (Log{"o.Deactivate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  engine.SetFixedDeltaTime(10);  // no physics steps in this test
  auto& parent = Make("parent");
  auto& child = Make("child", &parent);
  engine::Ref<engine::SceneObject> parent_ref = &parent;
  engine::Ref<engine::SceneObject> child_ref = &child;
  engine::Ref<Recorder> recorder_ref = &RecorderOf(child);
  engine.Step(0.01);
  Take();

  // This is called between frames, so the request waits through the next step: the parent still
  // gets its frame callbacks there, and after them the whole tree is deactivated before any of it
  // is destroyed.
  engine.Destroy(parent);
  EXPECT_TRUE(parent_ref && child_ref && recorder_ref) << "still there until the frame ends";
  EXPECT_TRUE(log.empty());
  RecorderOf(parent).record_frames = true;
  engine.Step(0.01);
  EXPECT_EQ(Take(), (Log{"parent.Frame", "parent.AfterFrame", "parent.Deactivate",
                         "child.Deactivate", "parent.Destroy", "child.Destroy"}));
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(recorder_ref);
  EXPECT_EQ(engine.Find("parent"), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
  auto& o = Make("o");
  engine::Ref<Recorder> r = &RecorderOf(o);
  engine.Destroy(*r);
  engine.Step(0.01);
  EXPECT_FALSE(r);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Take(), (Log{"o.Create", "o.Activate", "o.FirstFrame", "o.Deactivate", "o.Destroy"}));
}

// Each case installs actions on a recorder that has not been created yet, then activation sets
// them off. The entries show how the nested change is woven into the running callbacks.
TEST_F(Lifecycle, CallbacksThatChangeTheTreeAreSafe) {
  struct Case {
    std::string name;
    std::function<void(Lifecycle&, engine::SceneObject&)> setup;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"create a child from OnCreate",
       [](Lifecycle& t, engine::SceneObject& o) {
         // The child is made while o is between its own creation and activation, so both of the
         // child's callbacks land between those of o.
         o.GetComponent<Recorder>()->actions["Create"] = [&t, &o] { t.Make("child", &o); };
       },
       {"o.Create", "child.Create", "child.Activate", "o.Activate"}},
      {"deactivate itself from OnActivate",
       [](Lifecycle&, engine::SceneObject& o) {
         o.GetComponent<Recorder>()->actions["Activate"] = [&o] { o.SetActive(false); };
       },
       {"o.Create", "o.Activate", "o.Deactivate"}},
      {"destroy itself from OnCreate",
       [](Lifecycle&, engine::SceneObject& o) {
         // Destruction is deferred even from here, so o is still activated and receives its
         // deactivate and destroy callbacks when the frame ends.
         o.GetComponent<Recorder>()->actions["Create"] = [&o] { o.GetEngine().Destroy(o); };
       },
       {"o.Create", "o.Activate", "o.Deactivate", "o.Destroy"}},
      {"activate a sibling from OnDeactivate",
       [](Lifecycle& t, engine::SceneObject& o) {
         // The sibling has no inactive parent, so it is created and activated during setup. Those
         // entries are cleared before the case starts, leaving just its later activation.
         auto& sibling = t.Make("sibling");
         sibling.SetActive(false);
         o.GetComponent<Recorder>()->actions["Activate"] = [&o] { o.SetActive(false); };
         o.GetComponent<Recorder>()->actions["Deactivate"] = [&sibling] {
           sibling.SetActive(true);
         };
       },
       {"o.Create", "o.Activate", "o.Deactivate", "sibling.Activate"}},
  };
  for (const auto& c : cases) {
    engine::Engine fresh;
    // Shutting down the previous case's engine still writes to the shared log, so it is emptied at
    // the start of each round.
    log.clear();
    auto& holder = fresh.CreateObject("holder");
    holder.SetActive(false);
    auto& o = fresh.CreateObject("o", &holder);
    o.SetActive(false);
    o.AddComponent<Recorder>(&log);
    // Objects made by the case go to the engine that is current: the fresh one.
    c.setup(*this, o);
    log.clear();
    holder.SetActive(true);
    o.SetActive(true);
    // Stepping lets a deferred destroy reach the end of a frame before the log is read.
    fresh.Step(0.01);
    fresh.Step(0.01);
    Log got;
    // First-frame entries are filtered out because the cases are about the callbacks around
    // activation and destruction.
    for (auto& line : log)
      if (line.find("FirstFrame") == std::string::npos) got.push_back(line);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(Lifecycle, ObjectsDestroyedTogetherAreToldOnceAndTheirSiblingsKeepTheirOrder) {
  auto& parent = engine.CreateObject("parent");
  std::vector<engine::SceneObject*> children;
  for (int i = 0; i < 6; ++i) children.push_back(&Make("c" + std::to_string(i), &parent));
  auto& grandchild = Make("g", children[2]);
  engine.Step(0.01);
  Take();
  // A child and its own parent, in both orders, and every other sibling.
  engine.Destroy(grandchild);
  engine.Destroy(*children[2]);
  engine.Destroy(*children[0]);
  engine.Destroy(*children[4]);
  engine::Ref<engine::SceneObject> g = &grandchild;
  engine.Step(0.01);
  // The objects go in the order of the requests. The grandchild was handled first, so destroying
  // its parent c2 does not report it again.
  EXPECT_EQ(Take(), (Log{"g.Deactivate", "g.Destroy", "c2.Deactivate", "c2.Destroy",
                         "c0.Deactivate", "c0.Destroy", "c4.Deactivate", "c4.Destroy"}));
  EXPECT_FALSE(g);
  ASSERT_EQ(parent.ChildCount(), 3u);
  // The odd children c1, c3 and c5 remain, and their sibling indexes close up to 0, 1 and 2.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parent.Child(i)->Name(), "c" + std::to_string(2 * i + 1));
    EXPECT_EQ(parent.Child(i)->SiblingIndex(), i);
  }
  // Moving c5 to the front gives c5, c1, c3, so c3 is found at index 2.
  parent.Child(2)->SetAsFirstSibling();
  EXPECT_EQ(parent.Child(0)->Name(), "c5");
  EXPECT_EQ(parent.Child(1)->SiblingIndex(), 1);
  EXPECT_EQ(engine.Find("parent/c3"), parent.Child(2));
}

TEST_F(Lifecycle, BehaviourActivatedDuringFrameStartsOnTheNextFrame) {
  auto& spawner = Make("spawner");
  engine.Step(0.01);
  Take();
  // The recorder runs an action even when it does not log the callback, so the spawner's own
  // frames stay out of the log. The Find check keeps later frames from making another object.
  RecorderOf(spawner).actions["Frame"] = [&] {
    if (engine.Find("late")) return;
    auto& late = Make("late");
    RecorderOf(late).record_frames = true;
  };
  engine.Step(0.01);
  EXPECT_EQ(Take(), (Log{"late.Create", "late.Activate"}))
      << "no frame callbacks before its first frame";
  engine.Step(0.01);
  EXPECT_EQ(Take(), (Log{"late.FirstFrame", "late.Frame", "late.AfterFrame"}));
}

}  // namespace

namespace {

// Asks for the unload again from inside it, then creates an object while the scene is going away.
class UnloadsItsScene : public engine::Behaviour {
 protected:
  void OnDestroy() override {
    Owner().GetEngine().UnloadScene(*Owner().GetScene());
    Owner().GetEngine().CreateObject("made while unloading");
  }
};

// Regression: a destroy callback that unloads the scene being unloaded, or adds to it, must
// neither loop forever nor touch the scene after it is gone.
TEST(SceneUnload, CallbacksThatUnloadOrFillTheSameSceneAreSafe) {
  engine::Engine engine;
  auto& scene = engine.CreateScene("Level", 1);
  // Making the scene active first puts the two objects into it. With two of them, the first
  // callback re-enters the unload while another object is still there.
  engine.SetActiveScene(scene);
  auto& a = engine.CreateObject("a");
  a.AddComponent<UnloadsItsScene>();
  engine.CreateObject("b").AddComponent<UnloadsItsScene>();
  engine::Ref<engine::SceneObject> ref = &a;
  engine.UnloadScene(scene);
  EXPECT_FALSE(ref);
  // Only the address of the old scene is compared; the object behind it is not read after the
  // unload.
  EXPECT_NE(&engine.ActiveScene(), &scene);
  for (const auto& s : engine.LoadedScenes()) EXPECT_NE(s->Name(), "Level");
}

}  // namespace
