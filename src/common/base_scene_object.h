// common/base_scene_object.h: the common base behaviour of the game's scene objects (every
// GUI controller derives from it). It caches the object's own parts, offers timed calls
// (after a delay, next frame, end of frame, next physics step, after n frames) that run on
// this behaviour's routines, and takes part in the process-wide broadcast of trigger marks.
//
// Timed calls on a behaviour that cannot run routines (its object inactive, or the
// behaviour not active and enabled yet) run their action at once and return an empty
// handle. Routines stop when the behaviour is deactivated or destroyed.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "animation/animator.h"
#include "common/trigger_mark.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/type_name.h"
#include "physics/character_controller.h"
#include "physics/rigid_body.h"

class BaseSceneObject : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  ~BaseSceneObject() override;  // leaves the trigger broadcast if the object is still in it

  // The scene object this behaviour is part of.
  engine::SceneObject& ThisSceneObject();
  // The object's transform, looked up again if it was replaced (a switch to a rect one).
  engine::Transform& ThisTransform();
  // ThisTransform() if it is a rect transform, else null.
  engine::RectTransform* ThisRectTransform();
  // The object's character controller and rigid body, or null; a missing one is looked up
  // again on the next use.
  physics::CharacterController* ChController();
  physics::RigidBody* ThisRigidbody();
  animation::Animator* ThisAnimator();  // the object's animator, or null (looked up again)

  // Runs `a` after one frame and then `t` seconds of game time.
  engine::RoutineHandle Call(float t, Action a);
  // Runs `a` at the end of the next frame.
  engine::RoutineHandle OnNextFrame(Action a);
  // Runs `a` at the end of the current frame.
  engine::RoutineHandle OnEndOfFrame(Action a);
  // Runs `a` at the next physics step. A subclass that overrides the engine's
  // OnPhysicsStep() hides this overload: it adds `using BaseSceneObject::OnPhysicsStep;`.
  engine::RoutineHandle OnPhysicsStep(Action a);
  // Runs `a` after `count` frames; on the routine's first step, in this frame, when count <= 0.
  engine::RoutineHandle WaitForFrames(int count, Action a);

  // Logs `o` at info level through the game's log facade, then runs `a` on the first frame
  // on which `o` is present (tested once per frame). `o` is read anew at every test, so it
  // must be a variable that outlives this behaviour's routines, typically a member of it.
  template <class T>
  requires requires(const T& o) {
    *o;
    static_cast<bool>(o);
  }
  engine::RoutineHandle WaitingForInitialize(const T& o, Action a) {
    return StartWaitingForInitialize(
        Describe(o), [&o] { return static_cast<bool>(o); }, std::move(a));
  }
  // A temporary can never become present: refused at compile time.
  template <class T>
  engine::RoutineHandle WaitingForInitialize(const T&& o, Action a) = delete;

  // Gives OnTrigger(mark) to every live BaseSceneObject.
  static void Trigger(TriggerMark mark);

 protected:
  // The creation step: switches the animator's warnings off and joins the trigger
  // broadcast. Subclasses call it first.
  void OnCreate() override;
  // The destruction step: leaves the trigger broadcast. Subclasses call it too.
  void OnDestroy() override;
  // Receives each broadcast mark; does nothing by default.
  virtual void OnTrigger(TriggerMark mark);

  // The engine's physics-step callback, which the timed call of the same name hides.
  using engine::Behaviour::OnPhysicsStep;

 private:
  // Whether a routine can be started now; the timed calls run their action at once if not.
  bool CanRunRoutines() const;
  void LeaveBroadcast();
  engine::RoutineHandle StartWaitingForInitialize(std::string description,
                                                  std::function<bool()> is_present, Action a);

  template <class T>
  static std::string Describe(const T& o) {
    if (!static_cast<bool>(o)) return "Null";
    using Target = std::remove_cvref_t<decltype(*o)>;
    if constexpr (std::is_base_of_v<engine::Object, Target>) {
      return (*o).Name() + " (" + engine::ShortTypeName(typeid(*o)) + ")";
    } else {
      return engine::TypeName(typeid(*o));
    }
  }

  engine::Ref<engine::SceneObject> _sceneObject;
  engine::Ref<engine::Transform> _transform;
  engine::Ref<physics::CharacterController> _chController;
  engine::Ref<physics::RigidBody> _rigidbody;
  engine::Ref<animation::Animator> _animator;
  bool subscribed_ = false;  // part of the trigger broadcast
};
