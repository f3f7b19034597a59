// engine/engine.h: the engine: it owns scene objects and scenes and runs the frame loop.
//
// Step(dt) advances exactly one frame. Phases, in order:
//   1. Input: hooks of Phase::Input (the surface's events, the UI event system).
//   2. Physics: while the accumulator holds a fixed step, at most MaximumFixedStepsPerFrame()
//      times (time left over after the last allowed step is dropped): OnPhysicsStep of active
//      behaviours, routines waiting for a physics step, hooks of Phase::PhysicsSimulation,
//      then of Phase::CollisionEvents.
//   3. First frame: OnFirstFrame of behaviours activated since the last frame.
//   4. Frame: OnFrame of active behaviours, then every-frame streams (timers, intervals).
//   5. Resumptions: async continuations and routines waiting for frames, time or conditions.
//   6. After frame: OnAfterFrame of active behaviours, then every-after-frame streams.
//   7. Hooks of Phase::Animation, Phase::Layout, then Phase::Render.
//   8. End of frame: routines waiting for the end of the frame, then the objects destroyed
//      during the frame are deactivated, told OnDestroy and freed.
// Behaviours get callbacks in activation order; dispatchers that are behaviours themselves
// (the game's update provider) tick inside those callbacks, at their own place in that order.
// Hooks of one phase run in the order they were added. Modules above the engine (physics,
// UI, rendering) join the loop through phase hooks, so the engine knows none of them.
//
// Time: Time()/DeltaTime() are scaled; during the physics phase DeltaTime() is the fixed
// step. A frame longer than MaximumDeltaTime() counts as that long.
//
// Current engine: the newest engine still alive (engines may end in any order). While it
// lives an engine is also the main clock and its resumption scheduler the main scheduler.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "async/scheduler.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "rx/clock.h"
#include "rx/disposable.h"
#include "rx/subject.h"

namespace engine {

class Behaviour;

enum class Phase { Input, PhysicsSimulation, CollisionEvents, Animation, Layout, Render };

class Engine final : public rx::Clock {
 public:
  // Becomes the current engine, and the main clock and scheduler, until destroyed (see the
  // header comment).
  Engine();
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();  // the engine alive now; throws when there is none
  static Engine* TryCurrent();

  // ---- frame loop
  void Step(double dt);  // one whole frame (see the phases above)
  // Runs `hook` in every frame's `phase` until the handle is disposed (rx/disposable.h). The
  // handle may outlive the engine; disposing it then does nothing.
  rx::Disposable AddPhaseHook(Phase phase, std::function<void()> hook);
  // The same, tied to `owner` as well: once the owner is freed the hook never runs again and
  // is removed, whether or not its handle was disposed. Components that hook into the loop use
  // this form, so a hook never calls into a freed component.
  rx::Disposable AddPhaseHook(Phase phase, const Object& owner, std::function<void()> hook);

  // ---- time (rx::Clock)
  double Time() const override { return time_; }
  double UnscaledTime() const override { return unscaled_time_; }
  double DeltaTime() const override { return in_physics_ ? fixed_delta_time_ : delta_time_; }
  double UnscaledDeltaTime() const override { return unscaled_delta_time_; }
  std::int64_t FrameCount() const override { return frame_count_; }
  rx::Observable<std::int64_t> EveryFrame() const override { return frame_stream_; }
  rx::Observable<std::int64_t> EveryAfterFrame() const override { return after_frame_stream_; }
  double TimeScale() const { return time_scale_; }
  void SetTimeScale(double scale) { time_scale_ = scale < 0 ? 0 : scale; }
  double FixedDeltaTime() const { return fixed_delta_time_; }
  void SetFixedDeltaTime(double step) { fixed_delta_time_ = step > 0 ? step : fixed_delta_time_; }
  double MaximumDeltaTime() const { return maximum_delta_time_; }
  void SetMaximumDeltaTime(double dt) { maximum_delta_time_ = dt; }
  // The most fixed steps one frame runs (default kDefaultMaximumFixedSteps, at least 1), so a
  // tiny fixed step cannot hang a frame; the time beyond the last allowed step is dropped.
  static constexpr int kDefaultMaximumFixedSteps = 32;
  int MaximumFixedStepsPerFrame() const { return maximum_fixed_steps_; }
  void SetMaximumFixedStepsPerFrame(int steps) { maximum_fixed_steps_ = steps < 1 ? 1 : steps; }
  double SmoothDeltaTime() const { return smooth_delta_time_; }  // scaled, smoothed
  double FixedTime() const { return fixed_time_; }  // scaled time of the last physics step
  bool InPhysicsStep() const { return in_physics_; }

  // ---- schedulers of routine and async waits
  async::Scheduler& Resumptions() { return resumptions_; }             // phase 5
  async::Scheduler& PhysicsStepWaits() { return physics_waits_; }      // phase 2
  async::Scheduler& EndOfFrameWaits() { return end_of_frame_waits_; }  // phase 8
  RoutineRunner& Routines() { return *shared_routines_; }  // for code that is no behaviour

  // ---- objects
  // A new active object at the root of the active scene, or under `parent`.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& CreateRectObject(std::string name, SceneObject* parent = nullptr);
  // Destroys an object (with its children) or a component at the end of this frame.
  void Destroy(Object& target);
  void Destroy(Object& target, double delay_seconds);  // after a scaled delay
  // Destroys at once; for shutdown and tests. Never from a callback of the target.
  void DestroyImmediate(Object& target);
  // Moves a root object (or the root of the given object) to the persistent scene.
  void MarkPersistent(SceneObject& object);
  // Moves a root object (or the root of the given object) to another loaded scene.
  void MoveToScene(SceneObject& object, Scene& scene);
  SceneObject* FindObjectByInstanceId(int id) const;
  // Every live object in all loaded scenes, roots first, depth first.
  std::vector<SceneObject*> AllObjects(bool include_inactive = false) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (auto* o : AllObjects(include_inactive))
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    for (auto* o : AllObjects(include_inactive))
      for (auto* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  // An object by name or by a "/"-separated path from a root; active objects only.
  SceneObject* Find(std::string_view path) const;

  // ---- scenes
  Scene& ActiveScene() const { return *active_scene_; }
  void SetActiveScene(Scene& scene);
  Scene& PersistentScene() const { return *persistent_scene_; }
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
  // A new empty loaded scene (the scene manager fills it from the build list).
  Scene& CreateScene(std::string name, int build_index);
  // Destroys every object of the scene at once and removes it. Not the persistent scene.
  void UnloadScene(Scene& scene);

  // While suspended, new objects and components get no callbacks; Resume delivers the
  // callbacks now due, for building a whole tree before anything runs (templates).
  void SuspendActivation() { ++activation_suspended_; }
  void ResumeActivation(SceneObject& root);

 private:
  friend class SceneObject;
  friend class Behaviour;

  struct Hook {
    std::uint64_t id;
    Phase phase;
    std::function<void()> fn;           // null once removed
    std::shared_ptr<bool> owner_alive;  // set for hooks tied to an owner
  };
  // Shared with the hooks' handles, which may outlive the engine.
  struct HookList {
    std::vector<Hook> hooks;
    std::uint64_t next_id = 1;
  };

  SceneObject& NewObject(std::string name, SceneObject* parent, bool rect);
  // Deliver the callbacks due in the subtree / for one behaviour. While activation is
  // suspended nothing is delivered, except with `freeing`: what is freed is deactivated, so
  // nothing stays in the active list or keeps its hooks.
  void UpdateActivation(SceneObject& object, bool freeing = false);
  void UpdateBehaviour(Behaviour& b, bool object_active, bool enabled, bool freeing = false);
  void RegisterActive(Behaviour& b);
  void UnregisterActive(Behaviour& b);
  void CompactActiveList();
  void RunHooks(Phase phase);
  template <class F>
  void ForEachActiveBehaviour(F&& f);
  void RunFirstFrames();
  void DestroyPending();
  void FreeObject(SceneObject& object);  // deactivate, destroy callbacks, free subtree
  // FreeObject for many at once: every object's callbacks first, then each parent's list is
  // compacted once and the subtrees freed, so freeing n siblings costs O(n).
  void FreeObjects(const std::vector<Ref<SceneObject>>& objects);
  bool ReleaseObject(SceneObject& object);  // the callbacks part; false if already under way
  void DropObjects(const std::vector<Ref<SceneObject>>& objects);  // detach and free
  void FreeComponent(Component& component);
  void FreeRoots(Scene& scene);  // frees every root object of the scene
  void DetachFromParent(SceneObject& object);
  std::vector<SceneObject*>& SiblingsOf(SceneObject& object);

  // time
  double time_ = 0, unscaled_time_ = 0, delta_time_ = 0, unscaled_delta_time_ = 0;
  double time_scale_ = 1, fixed_delta_time_ = 0.02, maximum_delta_time_ = 1.0 / 3.0;
  double smooth_delta_time_ = 0, fixed_time_ = 0, accumulator_ = 0;
  int maximum_fixed_steps_ = kDefaultMaximumFixedSteps;
  std::int64_t frame_count_ = 0;
  bool in_physics_ = false;
  rx::Subject<std::int64_t> frame_stream_;
  rx::Subject<std::int64_t> after_frame_stream_;

  async::Scheduler resumptions_{*this};
  async::Scheduler physics_waits_{*this};
  async::Scheduler end_of_frame_waits_{*this};

  std::shared_ptr<HookList> hooks_ = std::make_shared<HookList>();

  std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* persistent_scene_ = nullptr;
  int next_scene_handle_ = 1;

  std::vector<Behaviour*> active_behaviours_;  // activation order; null = removed
  std::vector<Ref<Behaviour>> first_frame_pending_;
  std::vector<Ref<Object>> destroy_pending_;
  int activation_suspended_ = 0;
  int iterating_ = 0;                   // > 0 while active_behaviours_ is being walked
  bool active_list_has_holes_ = false;  // removed entries wait for compaction
  std::size_t compacted_size_ = 0;      // list size after the last compaction

  std::unique_ptr<RoutineRunner> shared_routines_;
};

}  // namespace engine
