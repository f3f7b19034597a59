// ui/pointer_input.h: the queue of pointer and key input the event system consumes in the
// input phase, and the input state of the current frame. SDL events of the surface (the
// first touch only; the mouse's left button acts as a finger on desktop; escape and the
// phone's back key are the back button) are queued by the event system; tests and the
// autoplay bot queue the same events through the Inject functions. Process-wide.
#pragma once

#include <vector>

#include "math/vector2.h"

namespace ui {

enum class PointerAction { Down, Move, Up, Scroll };

struct PointerSample {
  PointerAction action = PointerAction::Move;
  math::Vector2 position;  // screen pixels, origin bottom-left
  math::Vector2 scroll;    // wheel movement (Scroll only)
};

class PointerInput {
 public:
  // ---- injection: queued for the next input phase, handled in order
  static void InjectDown(math::Vector2 position);
  static void InjectMove(math::Vector2 position);
  static void InjectUp(math::Vector2 position);
  // Down and up at the same point, in the same frame.
  static void InjectClick(math::Vector2 position);
  static void InjectScroll(math::Vector2 position, math::Vector2 delta);
  static void InjectBackButton();

  // ---- state of this frame (updated as the queue is handled)
  static bool IsPressed() { return pressed_; }            // the finger is down
  static bool WentDownThisFrame() { return went_down_; }  // pressed during this frame
  static bool WentUpThisFrame() { return went_up_; }      // released during this frame
  static math::Vector2 Position() { return position_; }   // last known position
  static bool BackButtonDown() { return back_down_; }     // back went down this frame

  // ---- for the event system
  static std::vector<PointerSample> TakeQueued();
  static void BeginFrame();  // clears the this-frame flags, then takes the queued back presses
  static void Apply(const PointerSample& sample);  // updates the state for a handled sample

  // ---- test support: switches for tests only, never for game code
  static void Reset();  // empties the queue and the state

 private:
  static inline std::vector<PointerSample> queue_;
  static inline int back_queued_ = 0;
  static inline bool pressed_ = false, went_down_ = false, went_up_ = false;
  static inline bool back_down_ = false;
  static inline math::Vector2 position_{0, 0};
};

}  // namespace ui
