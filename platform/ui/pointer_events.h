// ui/pointer_events.h: what a pointer event carries and the handler interfaces components
// implement to receive them. The event system (event_system.h) sends each event to the
// nearest object, from the hit graphic's object upwards, that has an active component
// implementing the handler, and to every such component on that object.
#pragma once

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "math/vector2.h"

namespace render {
class Camera;
}

namespace ui {

enum class PointerButton { Left, Right, Middle };

struct PointerEvent {
  math::Vector2 position;        // screen pixels, origin bottom-left
  math::Vector2 delta;           // movement since the last event of this pointer
  math::Vector2 press_position;  // where it went down
  math::Vector2 scroll_delta;    // wheel movement of a scroll event
  PointerButton button = PointerButton::Left;
  const render::Camera* press_camera = nullptr;  // camera of the pressed canvas; null: overlay
  engine::Ref<engine::SceneObject> hovered;      // the object under the pointer (hit graphic)
  engine::Ref<engine::SceneObject> pressed;      // the object that took the press
  engine::Ref<engine::SceneObject> dragged;      // the object that takes the drag
  bool dragging = false;                         // past the drag threshold
  bool eligible_for_click = false;               // no drag began since the press
  int click_count = 0;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEvent& data) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEvent& data) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& data) = 0;
};
class PressForDragHandler {
 public:
  virtual ~PressForDragHandler() = default;
  virtual void OnPressForDrag(PointerEvent& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& data) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEvent& data) = 0;
};

}  // namespace ui
