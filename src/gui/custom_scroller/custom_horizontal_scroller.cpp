/*
 * Moves a position round a circle, from pointer events during a drag and from its own speed after
 * it. The pointer handlers only record times, pixels and flags; OnAfterFrame turns them into
 * _velocity and NormalizedValue once a frame. While _dragging is set the finger's travel decides
 * the speed; afterwards the value coasts, and the magnet, when on, draws it to _magnetPosition.
 * OnEndDrag judges a flick by the speed the last dragged frame left behind.
 */
#include "gui/custom_scroller/custom_horizontal_scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/screen.h"
#include "math/scalar.h"

namespace Tidewell::Gui {

namespace {
// 1920 over the screen's width times its density: a drag in pixels as a share of the circle.
float ScreenScale() {
  // A width of 960 with a Dpi of 2 gives 1920 / 1920 = 1. A zero width or density gives 0, so
  // drags then move nothing instead of dividing by zero.
  const float width = static_cast<float>(engine::Screen::Width());
  const float dpi = engine::Screen::Dpi();
  const float span = width * dpi;
  return span > 0 ? CustomHorizontalScroller::kReferenceWidth / span : 0.0f;
}
}  // namespace

void CustomHorizontalScroller::Describe(assets::Fields<CustomHorizontalScroller>& f) {
  using S = CustomHorizontalScroller;
  f.Add("_clickThreshold", &S::_clickThreshold)
      .Add("_clickTime", &S::_clickTime)
      .Add("_smallScrollTime", &S::_smallScrollTime)
      .Add("_sensitivity", &S::_sensitivity)
      .Add("_inertia", &S::_inertia)
      .Add("_highVelocityThreshold", &S::_highVelocityThreshold)
      .Add("_dragForce", &S::_dragForce)
      .Add("_useMagnet", &S::_useMagnet)
      .Add("_magnetPower", &S::_magnetPower)
      .Add("_decelerationRate", &S::_decelerationRate)
      .Add("_magnetPosition", &S::_magnetPosition)
      .Add("NormalizedValue", &S::NormalizedValue);
}

float CustomHorizontalScroller::Wrap01(float x) {
  // floor rounds down for negative numbers too, so -0.25 becomes 0.75 rather than staying below
  // zero.
  return x - std::floor(x);
}

float CustomHorizontalScroller::ShortWay(float target, float value) {
  // From 0.1 to 0.9 the plain difference is 0.8, which becomes -0.2. At most one turn is
  // corrected, so both values must lie in 0..1.
  float d = target - value;
  if (std::fabs(d) >= 0.5f) d -= d > 0 ? 1.0f : -1.0f;
  return d;
}

bool CustomHorizontalScroller::HighVelocity() const {
  return std::fabs(_velocity) >= _highVelocityThreshold && !_dragging;
}

float CustomHorizontalScroller::dragDelta() const {
  return _dragDelta * ScreenScale();
}

void CustomHorizontalScroller::SetMagnetPosition(float pos) {
  _magnetPosition = math::Clamp01(pos);
  _useMagnet = true;
}

float CustomHorizontalScroller::CalculateMagneticOffset() const {
  if (!_useMagnet) return 0;
  return math::MoveTowards(0, ShortWay(_magnetPosition, NormalizedValue), _magnetPower);
}

void CustomHorizontalScroller::OnPointerDown(ui::PointerEvent& data) {
  _startClickTime = static_cast<float>(Owner().GetEngine().Time());
  _startClickPos = data.position;
  _useMagnet = false;
  _dragging = true;
  _dragDelta = 0;
}

void CustomHorizontalScroller::OnDrag(ui::PointerEvent& data) {
  const float dx = data.delta.x, dy = data.delta.y;
  // A drag steeper than it is wide counts only its sideways part; a wider one all of it, in
  // the direction it goes sideways. Several moves within a frame add up.
  const float amount = std::fabs(dx) > std::fabs(dy) ? std::copysign(std::hypot(dx, dy), dx) : dx;
  _dragDelta += amount;
}

void CustomHorizontalScroller::OnPointerUp(ui::PointerEvent& data) {
  _dragging = false;
  const float held = static_cast<float>(Owner().GetEngine().Time()) - _startClickTime;
  if (held <= _clickTime && (data.position - _startClickPos).SqrMagnitude() <= _clickThreshold)
    Click(math::Vector3{data.position.x, data.position.y, 0});
}

void CustomHorizontalScroller::OnEndDrag(ui::PointerEvent&) {
  _dragDelta = 0;
  _velocity *= _dragForce;
  const float since_press = static_cast<float>(Owner().GetEngine().Time()) - _startClickTime;
  // The speed is compared directly because HighVelocity() answers false for as long as _dragging
  // is still set.
  if (std::fabs(_velocity) < _highVelocityThreshold && since_press < _smallScrollTime) {
    ScrollToNext(_velocity < 0 ? -1.0f : 1.0f);
    // OnPointerDown switched the magnet off; without this the value would just coast unless a
    // ScrollToNext listener had set a new target.
    _useMagnet = true;
  }
  _dragging = false;
}

void CustomHorizontalScroller::OnAfterFrame() {
  const float dt = static_cast<float>(Owner().GetEngine().DeltaTime());
  if (_dragging) {
    // A drag to the right lowers the value, so the cards follow the finger.
    _velocity = -_dragDelta * ScreenScale();
    NormalizedValue = Wrap01(NormalizedValue + _velocity * dt * _sensitivity);
    _dragDelta = 0;
    return;
  }
  const float d = ShortWay(_magnetPosition, NormalizedValue);
  float tau = _inertia, pull = 0;
  if (!HighVelocity() && _useMagnet) {
    // With the magnet on, the old speed dies away eight times faster: an _inertia of 0.5 leaves a
    // time constant of 0.0625 seconds, which damps swinging around the target.
    tau = _inertia * 0.125f;
    pull = d * _decelerationRate;
  }
  if (tau > 0) _velocity = _velocity - _velocity * dt / tau + pull;
  NormalizedValue = Wrap01(NormalizedValue + dt * _velocity);
}

}  // namespace Tidewell::Gui
