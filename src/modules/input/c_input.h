// modules/input/c_input.h: the touch-input module's contract in Modules::All(). MInput turns
// the pointer events of one full-screen input surface into these gestures: taps, holds,
// swipes, pointer movement, a static and a dynamic joystick, and the raw drag events. All
// positions are screen pixels, origin at the bottom left. Header-only, so screens and systems
// can await it without the input module's library.
#pragma once

#include "engine/ref.h"
#include "engine/transform.h"
#include "frame/contract.h"
#include "math/vector2.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Quenby::Common::Modules::Input {

class CInput : public Contract<CInput> {
 public:
  rx::ReactiveCommand<> OnTap;                           // pointer down on the surface
  rx::ReactiveCommand<> OnLeftTap;                       // pointer down, x <= half the width
  rx::ReactiveCommand<> OnRightTap;                      // pointer down, x > half the width
  rx::ReactiveCommand<> OnTimedTap;                      // a short, nearly still tap
  rx::ReactiveCommand<math::Vector2> OnTapWithPosition;  // pointer down, with its position
  rx::ReactiveCommand<> OnSwipeUp;
  rx::ReactiveCommand<> OnSwipeDown;
  rx::ReactiveCommand<> OnSwipeLeft;
  rx::ReactiveCommand<> OnSwipeRight;
  rx::ReactiveCommand<> OnHoldStarted;          // pointer down
  rx::ReactiveCommand<float> OnHoldReleased;    // pointer up, with the hold's seconds
  rx::ReactiveProperty<bool> IsPressed{false};  // from pointer down to pointer up
  rx::ReactiveProperty<math::Vector2> CurrentPointerMovement;  // since the previous drag event
  rx::ReactiveProperty<bool> StaticJoystickInputActive{false};
  rx::ReactiveProperty<math::Vector2> StaticJoystickInputStartPoint;
  rx::ReactiveProperty<math::Vector2> CurrentStaticJoystickInput;  // length 0..1
  rx::ReactiveProperty<bool> DynamicJoystickInputActive{false};
  rx::ReactiveProperty<math::Vector2> DynamicJoystickInputStartPoint;
  rx::ReactiveProperty<math::Vector2> CurrentDynamicJoystickInput;  // length 0..1
  rx::ReactiveProperty<engine::Ref<engine::RectTransform>> Rect;    // the input surface
  rx::ReactiveCommand<math::Vector2> OnDragBegin;
  rx::ReactiveCommand<math::Vector2> OnDrag;
  rx::ReactiveCommand<math::Vector2> OnDragEnd;
};

}  // namespace Quenby::Common::Modules::Input
