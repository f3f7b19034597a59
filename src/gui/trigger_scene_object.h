// gui/trigger_scene_object.h: a pointer-event trigger: each pointer event on its object (down,
// up, click, enter, exit, begin drag, drag, end drag) comes out of a stream, for GUI parts
// that react to touches without being buttons; with the same cached accessors as
// BaseSceneObject.
#pragma once

#include "animation/animator.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "physics/character_controller.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "ui/pointer_events.h"

// Every handler does the same thing: it tags the event with its Kind and passes it to Raise, so
// subscribers get one stream in the order the handlers are called and filter it by kind. A new
// pointer event needs its handler base, a Kind and an override that calls Raise.
class TriggerSceneObject : public engine::Behaviour,
                           public ui::PointerDownHandler,
                           public ui::PointerUpHandler,
                           public ui::PointerClickHandler,
                           public ui::PointerEnterHandler,
                           public ui::PointerExitHandler,
                           public ui::BeginDragHandler,
                           public ui::DragHandler,
                           public ui::EndDragHandler {
 public:
  enum class Kind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };
  // Holds its own copy of the pointer data, so a subscriber may keep it after the handler has
  // returned; assigning to its fields does not alter the event the handler was given.
  struct Event {
    Kind kind;
    ui::PointerEvent data;
  };

  // Hands out the reading side only; raising events stays with this class.
  rx::Observable<Event> Events() const { return _events.AsObservable(); }

  engine::SceneObject& ThisSceneObject();
  engine::Transform& ThisTransform();
  // This and the animator may be null, when the object has no such component; the two accessors
  // above return references.
  physics::CharacterController* ChController();
  animation::Animator* ThisAnimator();

  void OnPointerDown(ui::PointerEvent& data) override { Raise(Kind::Down, data); }
  void OnPointerUp(ui::PointerEvent& data) override { Raise(Kind::Up, data); }
  void OnPointerClick(ui::PointerEvent& data) override { Raise(Kind::Click, data); }
  void OnPointerEnter(ui::PointerEvent& data) override { Raise(Kind::Enter, data); }
  void OnPointerExit(ui::PointerEvent& data) override { Raise(Kind::Exit, data); }
  void OnBeginDrag(ui::PointerEvent& data) override { Raise(Kind::BeginDrag, data); }
  void OnDrag(ui::PointerEvent& data) override { Raise(Kind::Drag, data); }
  void OnEndDrag(ui::PointerEvent& data) override { Raise(Kind::EndDrag, data); }

 private:
  // The one place where events enter the stream.
  void Raise(Kind kind, const ui::PointerEvent& data) { _events.OnNext(Event{kind, data}); }

  rx::Subject<Event> _events;
  engine::Ref<engine::SceneObject> _sceneObject;
  engine::Ref<engine::Transform> _transform;
  engine::Ref<physics::CharacterController> _chController;
  engine::Ref<animation::Animator> _animator;
};
