// A behaviour that writes each callback it gets into a shared log as "<object>.<callback>",
// and can run an action from any callback.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/scene_object.h"

class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}

  std::map<std::string, std::function<void()>> actions;  // callback name -> action
  bool record_frames = false;                            // also log OnFrame and friends

 protected:
  void OnCreate() override { Note("Create"); }
  void OnFirstFrame() override { Note("FirstFrame"); }
  void OnActivate() override { Note("Activate"); }
  void OnDeactivate() override { Note("Deactivate"); }
  void OnDestroy() override { Note("Destroy"); }
  void OnFrame() override { Note("Frame", record_frames); }
  void OnPhysicsStep() override { Note("PhysicsStep", record_frames); }
  void OnAfterFrame() override { Note("AfterFrame", record_frames); }

 private:
  void Note(const std::string& what, bool record = true) {
    if (record) log_->push_back(Owner().Name() + "." + what);
    auto it = actions.find(what);
    if (it != actions.end()) {
      auto action = it->second;
      action();
    }
  }
  std::vector<std::string>* log_;
};
