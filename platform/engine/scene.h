// engine/scene.h: a scene, the set of root objects loaded together. The engine starts with
// one empty scene; more come from the build list (assets/scene_manager.h). Objects marked
// persistent live in a scene of their own that is never unloaded.
#pragma once

#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return build_index_; }  // -1 for scenes not in the build list
  bool IsLoaded() const { return loaded_; }
  bool IsPersistent() const { return persistent_; }
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  int Handle() const { return handle_; }  // unique per loaded scene

 private:
  friend class Engine;
  friend class SceneObject;
  Scene(std::string name, int build_index, int handle, bool persistent)
      : name_(std::move(name)),
        build_index_(build_index),
        handle_(handle),
        persistent_(persistent) {}

  std::string name_;
  int build_index_;
  int handle_;
  bool persistent_;
  bool loaded_ = true;
  std::vector<SceneObject*> roots_;
};

}  // namespace engine
