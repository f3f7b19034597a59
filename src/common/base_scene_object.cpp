#include "common/base_scene_object.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "frame/tidewell_log.h"

namespace {

// Every BaseSceneObject between its creation step and its destruction step.
std::vector<BaseSceneObject*>& Listeners() {
  static std::vector<BaseSceneObject*> listeners;
  return listeners;
}

void Run(const BaseSceneObject::Action& a) {
  if (a) a();
}

// The routines behind the timed calls. They take everything by value: a routine outlives
// the call that started it.
engine::Routine CallRoutine(float t, BaseSceneObject::Action a) {
  co_await engine::NextFrame();
  co_await engine::WaitSeconds(t);
  Run(a);
}

engine::Routine NextFrameRoutine(BaseSceneObject::Action a) {
  co_await engine::NextFrame();
  co_await engine::WaitEndOfFrame();
  Run(a);
}

engine::Routine EndOfFrameRoutine(BaseSceneObject::Action a) {
  co_await engine::WaitEndOfFrame();
  Run(a);
}

engine::Routine PhysicsStepRoutine(BaseSceneObject::Action a) {
  co_await engine::WaitPhysicsStep();
  Run(a);
}

engine::Routine FramesRoutine(int count, BaseSceneObject::Action a) {
  for (int i = 0; i < count; ++i) co_await engine::NextFrame();
  Run(a);
}

engine::Routine WaitingRoutine(std::function<bool()> is_present, BaseSceneObject::Action a) {
  while (!is_present()) co_await engine::NextFrame();
  Run(a);
}

}  // namespace

engine::SceneObject& BaseSceneObject::ThisSceneObject() {
  if (!_sceneObject) _sceneObject = &Owner();
  return *_sceneObject;
}

physics::CharacterController* BaseSceneObject::ChController() {
  if (!_chController) _chController = GetComponent<physics::CharacterController>();
  return _chController.Get();
}

physics::RigidBody* BaseSceneObject::ThisRigidbody() {
  if (!_rigidbody) _rigidbody = GetComponent<physics::RigidBody>();
  return _rigidbody.Get();
}

engine::Transform& BaseSceneObject::ThisTransform() {
  if (!_transform) _transform = &GetTransform();
  return *_transform;
}

engine::RectTransform* BaseSceneObject::ThisRectTransform() {
  return dynamic_cast<engine::RectTransform*>(&ThisTransform());
}

bool BaseSceneObject::CanRunRoutines() const {
  // The engine refuses routines of a behaviour that is not active and enabled (also during
  // its creation step); the action then runs at once rather than being dropped.
  return Owner().ActiveInHierarchy() && IsActiveAndEnabled();
}

engine::RoutineHandle BaseSceneObject::Call(float t, Action a) {
  if (!CanRunRoutines()) {
    Run(a);
    return {};
  }
  return StartRoutine(CallRoutine(t, std::move(a)));
}

engine::RoutineHandle BaseSceneObject::OnNextFrame(Action a) {
  if (!CanRunRoutines()) {
    Run(a);
    return {};
  }
  return StartRoutine(NextFrameRoutine(std::move(a)));
}

engine::RoutineHandle BaseSceneObject::OnEndOfFrame(Action a) {
  if (!CanRunRoutines()) {
    Run(a);
    return {};
  }
  return StartRoutine(EndOfFrameRoutine(std::move(a)));
}

engine::RoutineHandle BaseSceneObject::OnPhysicsStep(Action a) {
  if (!CanRunRoutines()) {
    Run(a);
    return {};
  }
  return StartRoutine(PhysicsStepRoutine(std::move(a)));
}

engine::RoutineHandle BaseSceneObject::WaitForFrames(int count, Action a) {
  if (!CanRunRoutines()) {
    Run(a);
    return {};
  }
  return StartRoutine(FramesRoutine(count, std::move(a)));
}

engine::RoutineHandle BaseSceneObject::StartWaitingForInitialize(std::string description,
                                                                 std::function<bool()> is_present,
                                                                 Action a) {
  Tidewell::Utils::TidewellLog::Log(description);
  return StartRoutine(WaitingRoutine(std::move(is_present), std::move(a)));
}

void BaseSceneObject::Trigger(TriggerMark mark) {
  // The broadcast reaches the objects listening when it began; one destroyed meanwhile is
  // skipped, as its memory may be gone.
  std::vector<engine::Ref<BaseSceneObject>> snapshot(Listeners().begin(), Listeners().end());
  for (auto& listener : snapshot) {
    if (listener && listener->subscribed_) listener->OnTrigger(mark);
  }
}

animation::Animator* BaseSceneObject::ThisAnimator() {
  if (!_animator) _animator = GetComponent<animation::Animator>();
  return _animator.Get();
}

void BaseSceneObject::OnCreate() {
  if (auto* animator = ThisAnimator()) animator->SetLogWarnings(false);
  if (subscribed_) return;
  subscribed_ = true;
  Listeners().push_back(this);
}

void BaseSceneObject::OnDestroy() {
  LeaveBroadcast();
}

void BaseSceneObject::LeaveBroadcast() {
  if (!subscribed_) return;
  subscribed_ = false;
  auto& listeners = Listeners();
  listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void BaseSceneObject::OnTrigger(TriggerMark) {}

BaseSceneObject::~BaseSceneObject() {
  // A subclass that overrides the destruction step without calling it must still not leave
  // a freed object in the broadcast.
  LeaveBroadcast();
}
