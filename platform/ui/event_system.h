// ui/event_system.h: the pointer event system. In the input phase it handles the queued
// pointer samples (SDL's or injected, see pointer_input.h): it raycasts the topmost graphic
// that accepts pointer input and sends down, up, click, enter, exit, initialize-potential-
// drag, begin-drag, drag, end-drag and scroll events (pointer_events.h).
//
// Drag threshold: a press becomes a drag once the pointer has moved 10 screen pixels (by
// default; SetDragThreshold) from where it went down, and only when something under the
// press handles drags. A drag sends no click; the pressed object gets its up event when the
// drag begins if it is not the dragged one. A released finger leaves (exit events). One
// pointer: the first touch; the mouse's left button acts as a finger.
// Lives beside the UI system on the "EventSystem" object (ui_system.h).
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "math/vector2.h"
#include "rx/disposable.h"
#include "ui/canvas_raycaster.h"
#include "ui/pointer_events.h"
#include "ui/pointer_input.h"

namespace ui {

class EventSystem : public engine::Behaviour {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;
  ~EventSystem() override;

  static EventSystem* Current();  // of the current engine, or null

  float DragThreshold() const { return drag_threshold_; }  // screen pixels
  void SetDragThreshold(float pixels) { drag_threshold_ = pixels < 0 ? 0 : pixels; }

  // Every hit of every active raycaster at a screen point, topmost first: higher sorting
  // order, then later canvas in draw order, then later graphic in draw order.
  std::vector<RaycastHit> RaycastAll(math::Vector2 screen);
  // The object of the topmost hit, or null.
  engine::SceneObject* RaycastTop(math::Vector2 screen);
  bool IsPointerOverUi(math::Vector2 screen) { return RaycastTop(screen) != nullptr; }

  // Handles the queued input now (what the input phase runs).
  void ProcessInput();
  // The state of the one pointer.
  const PointerEvent& Pointer() const { return data_; }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Handle(const PointerSample& sample);
  void Down(math::Vector2 position);
  void Move(math::Vector2 position);
  void Up(math::Vector2 position);
  void Scroll(math::Vector2 position, math::Vector2 delta);
  void UpdateHover(engine::SceneObject* hit);

  float drag_threshold_ = kDefaultDragThreshold;
  bool pressed_ = false;
  PointerEvent data_;
  std::vector<engine::Ref<engine::SceneObject>> hover_chain_;  // hit object and its ancestors
  rx::Disposable input_hook_;
  rx::Disposable sdl_listener_;
  long long tracked_finger_ = -1;  // SDL finger id of the first touch, -1: none
};

}  // namespace ui
