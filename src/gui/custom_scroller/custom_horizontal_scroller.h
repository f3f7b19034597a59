// gui/custom_scroller/custom_horizontal_scroller.h: endless, card-like horizontal selection.
// Horizontal drags on its object turn into one position on a circle, NormalizedValue in
// [0, 1), which wraps. It moves nothing itself: its owner reads NormalizedValue every frame
// and lays out the cards (CardCircleLayout, gui/custom_scroller/card_circle_layout.h). After
// release the value coasts with inertia; a magnet pulls it to a chosen position the short way
// round the circle. A short, slow flick asks the owner to step to the next card
// (ScrollToNext, with +1 or -1), and a short tap raises Click. Drag distances are normalised
// by screen width and density against a reference of 1920, so the feel is the same on every
// device. The settings come from its template:
//   {"type": "CustomHorizontalScroller", "fields": {"_sensitivity": 2.2, "_inertia": 0.6,
//    "_highVelocityThreshold": 0.6, "_dragForce": 0.7, "_useMagnet": true, ...}}
#pragma once

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "frame/multicast_delegate.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "ui/pointer_events.h"

namespace Tidewell::Gui {

class CustomHorizontalScroller : public engine::Behaviour,
                                 public ui::PointerDownHandler,
                                 public ui::PointerUpHandler,
                                 public ui::DragHandler,
                                 public ui::EndDragHandler {
 public:
  static constexpr float kReferenceWidth = 1920;

  float NormalizedValue = 0;  // the position on the circle, [0, 1)
  // A tap: the release's screen position (z = 0).
  Tidewell::Common::MulticastDelegate<void(math::Vector3)> Click;
  // A short, slow flick: +1 or -1, the direction of the speed.
  Tidewell::Common::MulticastDelegate<void(float)> ScrollToNext;

  float Velocity() const { return _velocity; }  // value units per second
  // Fast enough to coast freely: the magnet waits.
  bool HighVelocity() const;
  bool Dragging() const { return _dragging; }
  bool UseMagnet() const { return _useMagnet; }
  float MagnetPosition() const { return _magnetPosition; }
  // This frame's drag, normalised by the screen's width and density.
  float dragDelta() const;
  void SetDragDelta(float pixels) { _dragDelta = pixels; }
  // The magnet's target (clamped to 0..1); switches the magnet on.
  void SetMagnetPosition(float pos);
  // The step towards the magnet the short way round, at most _magnetPower; 0 with it off.
  float CalculateMagneticOffset() const;

  void OnPointerDown(ui::PointerEvent& data) override;
  void OnPointerUp(ui::PointerEvent& data) override;
  void OnDrag(ui::PointerEvent& data) override;
  void OnEndDrag(ui::PointerEvent& data) override;

  // x - floor(x): a value in [0, 1).
  static float Wrap01(float x);
  // target - value the short way round the circle.
  static float ShortWay(float target, float value);

  static void Describe(assets::Fields<CustomHorizontalScroller>& f);

 protected:
  void OnAfterFrame() override;

 private:
  float _clickThreshold = 100;  // squared pixels of travel that still make a tap
  float _clickTime = 0.25f;     // seconds a tap may last
  float _smallScrollTime = 0.5f;
  float _sensitivity = 1;
  float _inertia = 0.5f;  // seconds; the time constant of free coasting
  float _highVelocityThreshold = 0.5f;
  float _dragForce = 1;
  bool _useMagnet = false;
  float _magnetPower = 0.05f;
  float _decelerationRate = 1;
  float _magnetPosition = 0;
  float _velocity = 0;
  float _startClickTime = 0;
  math::Vector2 _startClickPos;
  float _dragDelta = 0;
  bool _dragging = false;
};

}  // namespace Tidewell::Gui
