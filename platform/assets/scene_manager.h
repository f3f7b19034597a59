// assets/scene_manager.h: loads and unloads scenes listed in a build list of scene files
// (format in assets/template_loader.h). One per engine: the application creates it after the
// engine, sets the build list (index 0 is the loading scene) and destroys it before the
// engine; game code then asks it for scenes:
//   assets::SceneManager scenes(engine);
//   scenes.SetBuildList({"scenes/loading.json", "scenes/production.json"});
//   scenes.LoadScene(0);
//   auto load = scenes.LoadSceneAsync("Production");
//   load->SetAllowSceneActivation(false);   // e.g. until a fade-out ends
//
// Build indices outside the build list throw std::out_of_range; names of no scene in it throw
// std::invalid_argument.
//
// Objects of a scene are built inactive, with every field and reference set, and activated
// together once the whole scene is built: roots in file order, parent before children.
//
// Asynchronous loads run in the resumption phase of the engine's frames: the file is read on
// the first frame after the call, the objects are built on the following frames (at most
// ObjectsPerFrame() per frame, at least one root), then the scene waits for activation to be
// allowed and is activated in that frame's resumption phase. Unloads run in the end-of-frame
// phase of the frame they are asked in (of the next Step when asked between frames), so they
// are safe from any callback. Destroying the manager cancels the operations in flight; their
// scenes stay as they are.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/database.h"
#include "assets/scene_operation.h"
#include "async/task.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace assets {

enum class LoadMode {
  Single,    // the new scene becomes active and every other scene (not persistent) goes
  Additive,  // the new scene joins the loaded ones
};

class SceneManager {
 public:
  // Scenes of `engine`, read through `database`; the build list starts empty.
  explicit SceneManager(engine::Engine& engine, Database& database = Database::Main());
  ~SceneManager();  // cancels the operations in flight
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The scene files by build index; ids are checked (std::invalid_argument), not read.
  void SetBuildList(std::vector<std::string> scene_ids);
  const std::vector<std::string>& BuildList() const { return build_list_; }
  // The build index of the scene with this name, -1 if none. Reads the scene files in order
  // (they are cached) up to the match; one that cannot be read fails with its LoadError.
  int BuildIndexOf(std::string_view name);

  // How many objects an asynchronous load builds per frame (256 by default, at least 1).
  int ObjectsPerFrame() const { return objects_per_frame_; }
  void SetObjectsPerFrame(int count) { objects_per_frame_ = count < 1 ? 1 : count; }

  // Loads at once. A LoadError (or a failing constructor) leaves every scene as it was.
  // Single mode unloads the other scenes at once: not from a callback of their objects.
  engine::Scene& LoadScene(int build_index, LoadMode mode = LoadMode::Single);
  engine::Scene& LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);

  // Loads additively over frames (see the header comment). Errors end the operation with
  // its Error() set and are logged.
  std::shared_ptr<SceneOperation> LoadSceneAsync(int build_index);
  std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name);

  // Unloads the first loaded scene of that build index or name at the end of the frame,
  // cancelling its load if one is in flight; null when there is no such scene.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(int build_index);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
  std::shared_ptr<SceneOperation> UnloadSceneAsync(engine::Scene& scene);  // any loaded scene

  // Loaded scenes (those still loading included), not the persistent one.
  engine::Scene* GetSceneByName(std::string_view name) const;
  engine::Scene* GetSceneByBuildIndex(int build_index) const;
  int SceneCount() const;  // the loaded scenes, not counting the persistent one

 private:
  struct HeldRoot;

  const std::string& SceneId(int build_index) const;
  int RequireIndex(std::string_view name);
  std::shared_ptr<SceneOperation> NewOperation(int build_index);
  std::vector<std::shared_ptr<SceneOperation>> LiveOperations() const;
  void CancelLoadsInto(const engine::Scene& scene);
  static std::vector<HeldRoot> BuildHeld(engine::Engine& engine, const SceneFile& file,
                                         engine::Scene& scene);
  static void Activate(const std::vector<HeldRoot>& roots);
  static async::Task<> RunLoad(std::shared_ptr<SceneOperation> operation, Database* database,
                               std::string id, int objects_per_frame);
  static async::Task<> RunUnload(std::shared_ptr<SceneOperation> operation);

  engine::Engine* engine_;
  Database* database_;
  std::vector<std::string> build_list_;
  int objects_per_frame_ = 256;
  std::vector<std::weak_ptr<SceneOperation>> operations_;  // in flight, pruned as they end
};

}  // namespace assets
