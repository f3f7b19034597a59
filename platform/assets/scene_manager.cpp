/*
 * Loads and unloads the scenes of a build list, at once or spread over frames. A load goes from
 * build index to asset id to scene file, builds the file's roots inactive in a new engine scene,
 * and calls Activate only when they all exist. The asynchronous calls hand the caller a
 * SceneOperation and leave the work to the static coroutines RunLoad and RunUnload, which work
 * from the operation and their arguments, not from the manager. The manager keeps weak pointers to
 * these operations, so that it can cancel those still in flight.
 */
#include "assets/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "assets/template_data.h"
#include "async/unhandled_error.h"
#include "async/waits.h"
#include "engine/ref.h"
#include "logging/log.h"

namespace assets {

namespace {
constexpr float kReadProgress = 0.1f;   // the file is read and validated
constexpr float kBuiltProgress = 0.9f;  // every object is built, waiting for activation

// Resumes in the scheduler's next pass, never in the current one.
async::ScheduledWait NextPass(async::Scheduler& scheduler, async::CancellationToken token) {
  return async::ScheduledWait(
      scheduler, [] { return true; }, std::move(token), true);
}
}  // namespace

struct SceneManager::HeldRoot {
  engine::Ref<engine::SceneObject> object;
  bool active = true;  // what the file asks for once the scene is activated
};

SceneManager::SceneManager(engine::Engine& engine, Database& database)
    : engine_(&engine), database_(&database) {}

SceneManager::~SceneManager() {
  // Their coroutines must not outlive the manager's watch; cancelling ends them at once.
  for (auto& operation : LiveOperations()) operation->cancel_.Cancel();
}

std::vector<std::shared_ptr<SceneOperation>> SceneManager::LiveOperations() const {
  // A copy: cancelling runs completion handlers, which may start operations.
  std::vector<std::shared_ptr<SceneOperation>> out;
  for (const auto& weak : operations_)
    if (auto operation = weak.lock(); operation && !operation->IsDone())
      out.push_back(std::move(operation));
  return out;
}

void SceneManager::SetBuildList(std::vector<std::string> scene_ids) {
  // All ids are checked before the list is replaced, so a bad one leaves the old build list in
  // force.
  for (const auto& id : scene_ids)
    if (auto problem = Database::IdProblem(id)) throw std::invalid_argument("assets: " + *problem);
  build_list_ = std::move(scene_ids);
}

const std::string& SceneManager::SceneId(int build_index) const {
  if (build_index < 0 || build_index >= static_cast<int>(build_list_.size()))
    throw std::out_of_range("assets: no build index " + std::to_string(build_index) +
                            " in a build list of " + std::to_string(build_list_.size()));
  return build_list_[static_cast<std::size_t>(build_index)];
}

// Compares the names given by the scene files, not their asset ids. When two files share a name
// the lower index wins, and the other scene can be loaded by index only.
int SceneManager::BuildIndexOf(std::string_view name) {
  for (std::size_t i = 0; i < build_list_.size(); ++i)
    if (database_->LoadScene(build_list_[i])->name == name) return static_cast<int>(i);
  return -1;
}

int SceneManager::RequireIndex(std::string_view name) {
  const int index = BuildIndexOf(name);
  if (index < 0)
    throw std::invalid_argument("assets: no scene named \"" + std::string(name) +
                                "\" in the build list");
  return index;
}

std::shared_ptr<SceneOperation> SceneManager::NewOperation(int build_index) {
  std::erase_if(operations_, [](const std::weak_ptr<SceneOperation>& weak) {
    auto operation = weak.lock();
    return !operation || operation->IsDone();
  });
  auto operation = std::shared_ptr<SceneOperation>(new SceneOperation(*engine_, build_index));
  operations_.push_back(operation);
  return operation;
}

// GetScene is null until RunLoad has read its file, so loads at that early stage are not matched
// here. A pending unload of the same scene does match and is cancelled too.
void SceneManager::CancelLoadsInto(const engine::Scene& scene) {
  for (auto& operation : LiveOperations())
    if (operation->GetScene() == &scene) operation->cancel_.Cancel();
}

// Builds each root without a parent and held inactive, then moves it into the scene. The first
// node's active flag is what Activate applies later. If one root throws, those already moved are
// in `scene`, and the caller removes them by unloading it.
std::vector<SceneManager::HeldRoot> SceneManager::BuildHeld(engine::Engine& engine,
                                                            const SceneFile& file,
                                                            engine::Scene& scene) {
  std::vector<HeldRoot> roots;
  roots.reserve(file.roots.size());
  for (const auto& root : file.roots) {
    engine::SceneObject& object = detail::Build(*root, engine, nullptr, true);
    engine.MoveToScene(object, scene);
    roots.push_back({engine::Ref<engine::SceneObject>(&object), root->Data().nodes.front().active});
  }
  return roots;
}

// An object reference can be empty by now: frames may have passed since the build, and activating
// one root may run callbacks that destroy another. Roots the file marks inactive stay so.
void SceneManager::Activate(const std::vector<HeldRoot>& roots) {
  for (const auto& root : roots)
    if (root.object && root.active) root.object->SetActive(true);
}

// ---------------------------------------------------------------- synchronous

engine::Scene& SceneManager::LoadScene(int build_index, LoadMode mode) {
  const std::string& id = SceneId(build_index);
  const std::shared_ptr<const SceneFile> file = database_->LoadScene(id);
  engine::Scene& scene = engine_->CreateScene(file->name, build_index);
  std::vector<HeldRoot> roots;
  // A throw from the build removes the new scene before any other scene has been touched, which is
  // why the old ones go only after this block.
  try {
    roots = BuildHeld(*engine_, *file, scene);
  } catch (...) {
    engine_->UnloadScene(scene);
    throw;
  }
  if (mode == LoadMode::Single) {
    // The scenes to remove are gathered first because unloading changes the list being walked. The
    // new scene is made active before the others go, so the active scene is not one being
    // unloaded.
    std::vector<engine::Scene*> others;
    for (const auto& loaded : engine_->LoadedScenes())
      if (!loaded->IsPersistent() && loaded.get() != &scene) others.push_back(loaded.get());
    engine_->SetActiveScene(scene);
    for (engine::Scene* other : others) {
      CancelLoadsInto(*other);
      engine_->UnloadScene(*other);
    }
  }
  Activate(roots);
  return scene;
}

engine::Scene& SceneManager::LoadScene(std::string_view name, LoadMode mode) {
  return LoadScene(RequireIndex(name), mode);
}

// ---------------------------------------------------------------- asynchronous

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int build_index) {
  const std::string id = SceneId(build_index);
  auto operation = NewOperation(build_index);
  async::Forget(RunLoad(operation, database_, id, objects_per_frame_));
  return operation;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return LoadSceneAsync(RequireIndex(name));
}

// The parameters are taken by value and so live in the coroutine's frame: the shared pointer keeps
// the operation alive to the end, and later changes to the build list or to ObjectsPerFrame do not
// affect a load under way.
async::Task<> SceneManager::RunLoad(std::shared_ptr<SceneOperation> operation, Database* database,
                                    std::string id, int objects_per_frame) {
  engine::Engine& engine = *operation->engine_;
  const async::CancellationToken token = operation->cancel_.Token();
  auto require_scene = [&operation]() -> engine::Scene& {
    engine::Scene* scene = operation->GetScene();
    if (!scene) throw std::runtime_error("assets: the scene was unloaded while it was loading");
    return *scene;
  };
  try {
    co_await NextPass(engine.Resumptions(), token);
    const std::shared_ptr<const SceneFile> file = database->LoadScene(id);
    operation->SetScene(engine.CreateScene(file->name, operation->build_index_));
    operation->progress_ = kReadProgress;

    std::size_t total = 0;
    for (const auto& root : file->roots) total += root->ObjectCount();
    std::vector<HeldRoot> roots;
    std::size_t built = 0;
    // A root is never split, so the budget may drop below zero. With 256 per frame and roots of
    // 200, 100 and 50 objects, the first two are built in one frame (256, 56, -44) and the third
    // waits for the next.
    int budget = 0;  // no building in the frame that read the file
    for (const auto& root : file->roots) {
      if (budget <= 0) {
        co_await NextPass(engine.Resumptions(), token);
        budget = objects_per_frame;
      }
      engine::Scene& scene = require_scene();
      engine::SceneObject& object = detail::Build(*root, engine, nullptr, true);
      engine.MoveToScene(object, scene);
      roots.push_back(
          {engine::Ref<engine::SceneObject>(&object), root->Data().nodes.front().active});
      built += root->ObjectCount();
      budget -= static_cast<int>(root->ObjectCount());
      // With 100 of 400 objects built this gives 0.1 + 0.8 * 0.25 = 0.3. A file without roots
      // never gets here, so total is not zero.
      operation->progress_ = kReadProgress + (kBuiltProgress - kReadProgress) *
                                                 static_cast<float>(built) /
                                                 static_cast<float>(total);
    }
    operation->progress_ = kBuiltProgress;

    co_await async::ScheduledWait(
        engine.Resumptions(), [&operation] { return operation->allow_activation_; }, token);
    require_scene();
    Activate(roots);
    operation->Finish();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // A cancelled load is not logged and keeps its scene, because the canceller decides what
    // becomes of it: LoadScene and RunUnload unload it, the destructor leaves it.
    if (!async::IsCancellation(error)) {
      // A failed load leaves no half-built scene behind.
      if (engine::Scene* scene = operation->GetScene()) engine.UnloadScene(*scene);
      logging::LogException(error);
    }
    operation->Fail(error);
  }
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int build_index) {
  // Called only for its range check, so that a bad index throws instead of returning null.
  SceneId(build_index);
  if (engine::Scene* scene = GetSceneByBuildIndex(build_index)) return UnloadSceneAsync(*scene);
  // A load that has not read its file yet has no scene: cancelling it is the whole unload.
  bool cancelled = false;
  for (auto& operation : LiveOperations()) {
    if (operation->build_index_ != build_index || operation->GetScene()) continue;
    operation->cancel_.Cancel();
    cancelled = true;
  }
  if (!cancelled) return nullptr;
  // The caller gets an operation that is already done; Completed replays its end to late
  // subscribers, and GetScene stays null.
  auto unload = NewOperation(build_index);
  unload->Finish();
  return unload;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  if (engine::Scene* scene = GetSceneByName(name)) return UnloadSceneAsync(*scene);
  return nullptr;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(engine::Scene& scene) {
  if (scene.IsPersistent()) throw std::invalid_argument("assets: the persistent scene stays");
  // This must come before the new operation is given its scene, or the new unload would match and
  // be cancelled itself.
  CancelLoadsInto(scene);
  auto operation = NewOperation(scene.BuildIndex());
  operation->SetScene(scene);
  async::Forget(RunUnload(operation));
  return operation;
}

async::Task<> SceneManager::RunUnload(std::shared_ptr<SceneOperation> operation) {
  engine::Engine& engine = *operation->engine_;
  try {
    co_await async::ScheduledWait(
        engine.EndOfFrameWaits(), [] { return true; }, operation->cancel_.Token(), true);
    // The scene may have gone by other means before the frame ended; the unload then still counts
    // as finished.
    if (engine::Scene* scene = operation->GetScene()) engine.UnloadScene(*scene);
    operation->Finish();
  } catch (...) {
    operation->Fail(std::current_exception());
  }
}

// ---------------------------------------------------------------- queries

engine::Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& scene : engine_->LoadedScenes())
    if (!scene->IsPersistent() && scene->Name() == name) return scene.get();
  return nullptr;
}

// Several loaded scenes can share a build index, since loading does not look for an earlier copy;
// the first in the engine's list is returned.
engine::Scene* SceneManager::GetSceneByBuildIndex(int build_index) const {
  for (const auto& scene : engine_->LoadedScenes())
    if (!scene->IsPersistent() && scene->BuildIndex() == build_index) return scene.get();
  return nullptr;
}

int SceneManager::SceneCount() const {
  return static_cast<int>(std::count_if(engine_->LoadedScenes().begin(),
                                        engine_->LoadedScenes().end(),
                                        [](const auto& scene) { return !scene->IsPersistent(); }));
}

}  // namespace assets
