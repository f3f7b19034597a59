/*
 * Drives a SceneManager over an engine stepped by hand and checks what loading and unloading do to
 * scenes, objects and callbacks. The scene files of the build list are read through the fixture's
 * database, and the behaviours in them write to the shared log `seen`, so a test can tell when
 * callbacks ran and which field values they met. Asynchronous work moves on with engine.Step, so a
 * test starts an operation, subscribes to its end, steps, and then looks at its state. Failure
 * tests compare scene and object counts before and after.
 */
#include "assets/scene_manager.h"

#include <gtest/gtest.h>

#include "async/unhandled_error.h"
#include "test_types.h"

namespace assets_test {
namespace {

// Engine time per step, in seconds; the tests here count steps, not time.
constexpr double kFrame = 0.02;

// The build list is the same for each test: indices 0 and 1 load, while 2 and 3 fail in different
// ways, 2 with a LoadError and 3 with another exception.
class SceneManagerTest : public AssetsFixture {
 protected:
  SceneManagerTest() {
    scenes.SetBuildList({"scenes/loading.json", "scenes/production.json", "scenes/missing.json",
                         "scenes/exploding.json"});
  }

  // Checks IsDone before stepping, so an operation that has already ended costs no frame. The
  // limit of 100 steps turns a stuck operation into a failed test instead of an endless loop.
  // ASSERT_TRUE returns from this helper only, so the calling test goes on after a failure.
  void StepUntilDone(const assets::SceneOperation& operation) {
    for (int i = 0; i < 100 && !operation.IsDone(); ++i) engine.Step(kFrame);
    ASSERT_TRUE(operation.IsDone());
  }

  // A member of the derived class, so it is built after the engine and database it is given and
  // destroyed before them.
  assets::SceneManager scenes{engine, database};
};

// Counts both outcomes separately, so a test can show that an operation ended once and in one way
// only.
struct Completions {
  int values = 0;
  int errors = 0;
  std::exception_ptr error;
};

// Both handlers keep a reference to `out`, so it has to live until the operation has ended. The
// handle from Subscribe is dropped, and the tests rely on the subscription staying active all the
// same.
void Watch(const assets::SceneOperation& operation, Completions& out) {
  operation.Completed().Subscribe([&out] { ++out.values; },
                                  [&out](std::exception_ptr e) {
                                    ++out.errors;
                                    out.error = e;
                                  });
}

TEST_F(SceneManagerTest, AsyncLoadRisesHoldsAtNinetyUntilAllowedThenCompletesOnce) {
  // With one object a frame the load is spread over several steps, which makes the rise in
  // progress visible.
  scenes.SetObjectsPerFrame(1);
  auto load = scenes.LoadSceneAsync(1);
  load->SetAllowSceneActivation(false);
  Completions done;
  Watch(*load, done);

  // Five samples in all: one before the first step and one after each of the four steps, the last
  // of which must reach 0.9.
  std::vector<float> progress{load->Progress()};
  for (int i = 0; i < 4; ++i) {
    engine.Step(kFrame);
    progress.push_back(load->Progress());
  }
  EXPECT_FLOAT_EQ(progress.front(), 0.0f);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);

  ASSERT_NE(load->GetScene(), nullptr);
  EXPECT_EQ(load->GetScene()->Name(), "Production");
  ASSERT_EQ(load->GetScene()->Roots().size(), 3u);
  // While activation is held back the scene and its roots can already be reached, but no root is
  // active and no callback has run.
  for (auto* root : load->GetScene()->Roots()) EXPECT_FALSE(root->ActiveSelf());
  for (int i = 0; i < 5; ++i) engine.Step(kFrame);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(done.values, 0);
  EXPECT_TRUE(seen.empty());

  load->SetAllowSceneActivation(true);
  engine.Step(kFrame);
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(done.values, 1);
  // The comparison is exact and ordered: an object's Create comes before its Activate, and World
  // is through with both before Ground starts.
  EXPECT_EQ(Who(), (std::vector<std::string>{"World.Create", "World.Activate", "Ground.Create",
                                             "Ground.Activate", "Moon.Create"}));
  // Inspector starts with speed 1, so 4.000000 shows that the fields were filled in before
  // OnCreate, and the target's name shows that references were resolved by then too.
  EXPECT_TRUE(SeenBy("World.Create").starts_with("speed=4.000000 target=Ground"));
  EXPECT_FALSE(load->GetScene()->Roots()[2]->ActiveSelf());  // "Sky" is inactive in the file

  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_EQ(done.values, 1);
  EXPECT_EQ(done.errors, 0);
  // Subscribing after the end still delivers the completion, at once and without a step.
  Completions late;
  Watch(*load, late);
  EXPECT_EQ(late.values, 1);
}

TEST_F(SceneManagerTest, AsyncLoadByNameIsAdditive) {
  // Kept to show that an asynchronous load by name does not change the active scene; the count of
  // 2 below is this scene plus Production.
  engine::Scene& before = engine.ActiveScene();
  auto load = scenes.LoadSceneAsync("Production");
  EXPECT_EQ(load->BuildIndex(), 1);
  StepUntilDone(*load);

  EXPECT_EQ(load->Error(), nullptr);
  EXPECT_EQ(scenes.GetSceneByName("Production"), load->GetScene());
  EXPECT_EQ(scenes.GetSceneByBuildIndex(1), load->GetScene());
  // Index 0 is in the build list but not loaded, which gives null and no exception.
  EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
  EXPECT_EQ(scenes.SceneCount(), 2);
  EXPECT_EQ(&engine.ActiveScene(), &before);
  EXPECT_EQ(scenes.BuildIndexOf("Loading"), 0);
  // Looking further reads the missing file of build index 2.
  EXPECT_THROW(scenes.BuildIndexOf("Nowhere"), assets::LoadError);
}

TEST_F(SceneManagerTest, UnloadingBuildIndexZeroRemovesItsObjectsButNotPersistentOnes) {
  engine::Scene& loading = scenes.LoadScene(0);
  EXPECT_EQ(&engine.ActiveScene(), &loading);
  EXPECT_EQ(scenes.SceneCount(), 1);
  EXPECT_EQ(Who(), (std::vector<std::string>{"Splash.Create", "Splash.Activate", "Keeper.Create",
                                             "Keeper.Activate"}));
  EXPECT_EQ(SeenBy("Splash.Create"), "damage=1 holder=Splash");
  // A Ref turns false once its object is destroyed, so it can be tested after the unload, where a
  // raw pointer would dangle.
  engine::Ref<engine::SceneObject> splash(loading.Roots()[0]);
  engine::Ref<engine::SceneObject> keeper(loading.Roots()[1]);
  // Has to happen before the unload, which takes every object still belonging to the scene; the
  // keeper is found in the persistent scene afterwards.
  engine.MarkPersistent(*keeper);

  auto unload = scenes.UnloadSceneAsync(0);
  ASSERT_NE(unload, nullptr);
  // The unload is only requested here. The objects live until the next step.
  EXPECT_FALSE(unload->IsDone());
  EXPECT_TRUE(splash);
  engine.Step(kFrame);

  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(splash);
  ASSERT_TRUE(keeper);
  EXPECT_EQ(keeper->GetScene(), &engine.PersistentScene());
  EXPECT_TRUE(keeper->GetComponent<Gun>()->IsActiveAndEnabled());
  EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
  // A valid index whose scene is not loaded gives null, whereas an index outside the build list
  // throws.
  EXPECT_EQ(scenes.UnloadSceneAsync(0), nullptr);
}

TEST_F(SceneManagerTest, SingleLoadReplacesTheOtherScenes) {
  scenes.LoadScene(0);
  // The default mode replaces: scene 0 goes and the count stays 1. The additive load further down
  // raises it to 2 and leaves Production active.
  engine::Scene& production = scenes.LoadScene("Production");
  EXPECT_EQ(&engine.ActiveScene(), &production);
  EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
  EXPECT_EQ(scenes.SceneCount(), 1);
  engine::Scene& again = scenes.LoadScene(0, assets::LoadMode::Additive);
  EXPECT_EQ(scenes.SceneCount(), 2);
  EXPECT_EQ(&engine.ActiveScene(), &production);
  EXPECT_EQ(again.BuildIndex(), 0);
}

TEST_F(SceneManagerTest, AFailedSyncLoadLeavesEveryScene) {
  engine::Scene& loading = scenes.LoadScene(0);
  // Taken after the good load, so objects left over from the half-built scene of index 3 would
  // show up as a higher count.
  const std::size_t objects = ObjectCount();
  EXPECT_THROW(scenes.LoadScene(2), assets::LoadError);
  EXPECT_THROW(scenes.LoadScene(3), std::runtime_error);
  EXPECT_EQ(&engine.ActiveScene(), &loading);
  EXPECT_EQ(scenes.SceneCount(), 1);
  EXPECT_EQ(ObjectCount(), objects);
}

TEST_F(SceneManagerTest, AFailedAsyncLoadEndsWithItsErrorAndNoScene) {
  struct Case {
    int build_index;
    bool is_load_error;
  };
  for (const Case& c : {Case{2, true}, Case{3, false}}) {
    // Counted anew in each pass, so leftovers of one failing case cannot hide in the next.
    const std::size_t objects = ObjectCount();
    auto load = scenes.LoadSceneAsync(c.build_index);
    Completions done;
    Watch(*load, done);
    StepUntilDone(*load);
    EXPECT_EQ(done.values, 0);
    ASSERT_EQ(done.errors, 1);
    // Equal exception pointers mean the same exception object, not just the same type.
    EXPECT_EQ(done.error, load->Error());
    // An exception_ptr can only be inspected by rethrowing it. The LoadError handler has to stand
    // before the catch-all, which would otherwise take both cases.
    bool load_error = false;
    try {
      std::rethrow_exception(load->Error());
    } catch (const assets::LoadError&) {
      load_error = true;
    } catch (...) {
    }
    EXPECT_EQ(load_error, c.is_load_error) << c.build_index;
    EXPECT_EQ(load->GetScene(), nullptr);
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_EQ(ObjectCount(), objects);
  }
}

TEST_F(SceneManagerTest, UnloadingASceneWhileItLoadsCancelsTheLoad) {
  auto load = scenes.LoadSceneAsync(1);
  load->SetAllowSceneActivation(false);
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  ASSERT_FLOAT_EQ(load->Progress(), 0.9f);
  Completions done;
  Watch(*load, done);

  // The load ends with an error inside this call, while the unload itself needs one more step to
  // remove the objects already built.
  auto unload = scenes.UnloadSceneAsync("Production");
  ASSERT_NE(unload, nullptr);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(done.errors, 1);
  engine.Step(kFrame);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(scenes.GetSceneByName("Production"), nullptr);
  EXPECT_TRUE(seen.empty());

  // Before its file is read a load has no scene; unloading its build index cancels it.
  auto early = scenes.LoadSceneAsync(1);
  auto early_unload = scenes.UnloadSceneAsync(1);
  ASSERT_NE(early_unload, nullptr);
  EXPECT_TRUE(early_unload->IsDone());
  EXPECT_TRUE(early->IsDone());
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_EQ(scenes.GetSceneByBuildIndex(1), nullptr);
}

// Asks for its own scene to be unloaded from within a frame callback, while the engine is still
// running that scene's behaviours.
class SelfUnloader : public engine::Behaviour {
 public:
  SelfUnloader(assets::SceneManager* scenes, std::shared_ptr<assets::SceneOperation>* unload)
      : scenes_(scenes), unload_(unload) {}

 protected:
  void OnFrame() override {
    // The stored operation doubles as a flag, so later frames make no second request.
    if (!*unload_) *unload_ = scenes_->UnloadSceneAsync(*Owner().GetScene());
  }

 private:
  assets::SceneManager* scenes_;
  std::shared_ptr<assets::SceneOperation>* unload_;
};

TEST_F(SceneManagerTest, UnloadingFromACallbackOfTheSceneIsSafe) {
  engine::Scene& loading = scenes.LoadScene(0);
  engine::Ref<engine::SceneObject> splash(loading.Roots()[0]);
  std::shared_ptr<assets::SceneOperation> unload;
  splash->AddComponent<SelfUnloader>(&scenes, &unload);
  // This one step both runs OnFrame, which makes the request, and finishes the unload, so the
  // behaviour is gone before the local it points to.
  engine.Step(kFrame);
  ASSERT_NE(unload, nullptr);
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(splash);
  EXPECT_EQ(scenes.GetSceneByBuildIndex(0), nullptr);
}

TEST_F(SceneManagerTest, DestroyingTheManagerCancelsLoadsInFlight) {
  // Declared outside the block because the operation has to outlive the manager to show how it
  // ended.
  std::shared_ptr<assets::SceneOperation> load;
  {
    assets::SceneManager local(engine, database);
    local.SetBuildList({"scenes/loading.json", "scenes/production.json"});
    load = local.LoadSceneAsync(1);
    load->SetAllowSceneActivation(false);
    engine.Step(kFrame);
    engine.Step(kFrame);
  }
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(async::IsCancellation(load->Error()));
  for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  EXPECT_TRUE(seen.empty());
}

TEST_F(SceneManagerTest, RefusesBadBuildListsIndicesAndNames) {
  EXPECT_THROW(scenes.SetBuildList({"scenes/loading.json", "../secret.json"}),
               std::invalid_argument);
  // A single bad path refuses the whole list, and the four entries set before stay in place.
  EXPECT_EQ(scenes.BuildList().size(), 4u);
  // Drops the failing files, because a search for an unknown name reads on through the list and
  // would throw LoadError at the missing one.
  scenes.SetBuildList({"scenes/loading.json", "scenes/production.json"});
  EXPECT_THROW(scenes.LoadScene(2), std::out_of_range);
  EXPECT_THROW(scenes.LoadSceneAsync(-1), std::out_of_range);
  EXPECT_THROW(scenes.UnloadSceneAsync(5), std::out_of_range);
  // Loading an unknown name throws, while looking it up just returns -1.
  EXPECT_THROW(scenes.LoadScene("Nowhere"), std::invalid_argument);
  EXPECT_EQ(scenes.BuildIndexOf("Nowhere"), -1);
  EXPECT_EQ(scenes.SceneCount(), 1);
}

}  // namespace
}  // namespace assets_test
