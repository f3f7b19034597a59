/*
 * Turns the pointer events of one input surface into gestures published on a shared CInput.
 * OnActivate gets the contract and the surface, then each Bind method subscribes its own handlers
 * to the filtered streams. Handlers of one gesture share state through a captured shared_ptr, or
 * through members where the per-frame swipe checks and the Reset methods need it too.
 * Subscriptions for the whole activation go into _lifetimeDisposables, while those started by a
 * single press or drag go into the three _absence bags.
 */
#include "modules/input/m_input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "rx/time_streams.h"

namespace Quenby::Common::Modules::Input {

namespace {

double Now() {
  return engine::Engine::Current().Time();
}

float Distance(math::Vector2 a, math::Vector2 b) {
  return (a - b).Magnitude();
}

}  // namespace

// Lists the settings that can be filled in from asset data. Run-time state such as the swipe
// counters and _surface is left out, and a new setting needs an entry here.
void MInput::Describe(assets::Fields<MInput>& f) {
  f.Add("_inputImage", &MInput::_inputImage)
      .Add("_dJoystickMinInputDistanceFromAnchor", &MInput::_dJoystickMinInputDistanceFromAnchor)
      .Add("_dJoystickMaxInputDistanceFromAnchor", &MInput::_dJoystickMaxInputDistanceFromAnchor)
      .Add("_anchorPointMaxDistance", &MInput::_anchorPointMaxDistance)
      .Add("_useSmoothAnchorMovement", &MInput::_useSmoothAnchorMovement)
      .Add("_anchorPointVelocity", &MInput::_anchorPointVelocity)
      .Add("_sJoystickMinInputDistanceFromAnchor", &MInput::_sJoystickMinInputDistanceFromAnchor)
      .Add("_sJoystickMaxInputDistanceFromAnchor", &MInput::_sJoystickMaxInputDistanceFromAnchor)
      .Add("_usePresetAnchorPosition", &MInput::_usePresetAnchorPosition)
      .Add("_presetAnchor", &MInput::_presetAnchor)
      .Add("_inputRectTransform", &MInput::_inputRectTransform)
      .Add("_dJoysticActiveAxes", &MInput::_dJoysticActiveAxes)
      .Add("_sJoysticActiveAxes", &MInput::_sJoysticActiveAxes)
      .Add("_horizontalSwipeSensitivity", &MInput::_horizontalSwipeSensitivity)
      .Add("_verticalSwipeSensitivity", &MInput::_verticalSwipeSensitivity)
      .Add("_secondHorizontalSwipeSensitivity", &MInput::_secondHorizontalSwipeSensitivity)
      .Add("_secondVerticalSwipeSensitivity", &MInput::_secondVerticalSwipeSensitivity)
      .Add("_swipeResetDistance", &MInput::_swipeResetDistance)
      .Add("_timedTapTime", &MInput::_timedTapTime)
      .Add("_timedTapDistance", &MInput::_timedTapDistance)
      .Add("_pointerPositionTimeAgoTime", &MInput::_pointerPositionTimeAgoTime);
}

bool MInput::IsUsable(math::Vector2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 &&
         p.x <= static_cast<float>(engine::Screen::Width()) &&
         p.y <= static_cast<float>(engine::Screen::Height());
}

// Scales by the ratio of areas, not of side lengths: a 960 × 540 screen has a quarter of the
// authored area, so 10 becomes 2.5. Swapping width and height changes nothing.
float MInput::ScaleToScreen(float value) {
  const float area =
      static_cast<float>(engine::Screen::Width()) * static_cast<float>(engine::Screen::Height());
  return value * area / (1920.0f * 1080.0f);
}

rx::Observable<ui::PointerEvent> MInput::Usable(rx::Observable<ui::PointerEvent> events) const {
  return events.Where([](const ui::PointerEvent& e) { return IsUsable(e.position); });
}

void MInput::OnActivate() {
  // The Bind methods write to the contract, some of them at once, so it has to be there before
  // they run.
  _contract = Extensions::Get<CInput>(this);
  ui::Image* image = _inputImage.Get();
  // Without an image nothing is bound, but the contract is still registered below, so code that
  // waits for it gets one that makes no gestures.
  if (!image) {
    Tidewell::Utils::TidewellLog::LogError("[MInput] no input image is set: no gestures");
  } else {
    _surface = image->GetComponent<InputSurface>();
    // A surface already on the image is reused, so its events are not published by two components.
    if (!_surface) _surface = &image->Owner().AddComponent<InputSurface>();
  }
  if (_surface) {
    // Each of these subscribes to the same streams. The contract is registered only after them, so
    // the joystick start values are already set when others find it.
    BindSwipeInput();
    BindHoldInput();
    BindTapInput();
    BindJoystickInput();
    BindPointerMovementInput();
    BindDragDirectionalInput();
    BindOnDragEvents();
  }
  _contract->Rect.SetValue(_inputRectTransform);
  // Not kept: the module's contract stays registered for the whole run.
  if (All().Resolve<CInput>() != _contract) All().Register(_contract);
}

// The _absence bags must be cleared too: their timers and frame checks are not in the lifetime bag
// and would go on calling into this object.
void MInput::OnDeactivate() {
  _lifetimeDisposables.Clear();
  _absenceOfPointerHorizontalMovementDisposable.Clear();
  _absenceOfPointerVerticalMovementDisposable.Clear();
  _absenceOfPointerMovementDisposable.Clear();
}

// Starts the horizontal measurement again at the last stored pointer position. The zero count
// brings back the first-swipe sensitivity, and with no direction set, the next move either way
// counts as a new one.
void MInput::ResetHorizontalSwipe() {
  _horizontalSwipesCount = 0;
  _swipeHorizontalDirection = SwipeDirection::None;
  _swipeStartPositionX = _currentPointerPosition.Value().x;
}

void MInput::ResetVerticalSwipe() {
  _verticalSwipesCount = 0;
  _swipeVerticalDirection = SwipeDirection::None;
  _swipeStartPositionY = _currentPointerPosition.Value().y;
}

// Measures each axis on its own: a swipe fires when the pointer is far enough from the axis's
// start position. That start moves on a press, a change of direction, a rest and each swipe fired,
// so one long drag can fire several swipes.
void MInput::BindSwipeInput() {
  _absenceOfPointerHorizontalMovementDisposable.Clear();
  _absenceOfPointerVerticalMovementDisposable.Clear();
  auto& bag = _lifetimeDisposables;
  auto previous = std::make_shared<math::Vector2>(0, 0);
  auto drag = Usable(_surface->OnDrag());

  // This handler has to stay ahead of the one that stores _currentPointerPosition. At a change of
  // direction the reset then still reads the previous drag position, which is the turning point,
  // and the way back is measured from there.
  bag.Add(drag.Subscribe([this, previous](const ui::PointerEvent& e) {
    const math::Vector2 p = e.position;
    if ((p.x > previous->x && _swipeHorizontalDirection != SwipeDirection::Right) ||
        (p.x < previous->x && _swipeHorizontalDirection != SwipeDirection::Left))
      ResetHorizontalSwipe();
    _swipeHorizontalDirection = e.delta.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    previous->x = p.x;
    if ((p.y > previous->y && _swipeVerticalDirection != SwipeDirection::Up) ||
        (p.y < previous->y && _swipeVerticalDirection != SwipeDirection::Down))
      ResetVerticalSwipe();
    _swipeVerticalDirection = e.delta.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    previous->y = p.y;
  }));
  // Replays each drag position after the look-back time, so _pointerPositionTimeAgo trails the
  // pointer by half a second at the default setting.
  bag.Add(drag.Select([](const ui::PointerEvent& e) { return e.position; })
              .Delay(_pointerPositionTimeAgoTime)
              .Subscribe([this](math::Vector2 p) { _pointerPositionTimeAgo.SetValue(p); }));
  bag.Add(drag.Subscribe([this](const ui::PointerEvent& e) {
    const math::Vector2 p = e.position;
    _currentPointerPosition.SetValue(p);
    const float width = static_cast<float>(engine::Screen::Width());
    // A higher sensitivity means a shorter way. At a width of 1080, the first swipe at 0.7 needs
    // about 324 pixels and each repeat at 0.55 about 486.
    const float h = _horizontalSwipesCount == 0 ? _horizontalSwipeSensitivity
                                                : _secondHorizontalSwipeSensitivity;
    if (std::abs(p.x - _swipeStartPositionX) >= (1.0f - h) * width) {
      if (p.x > _swipeStartPositionX)
        _contract->OnSwipeRight.Execute();
      else
        _contract->OnSwipeLeft.Execute();
      ++_horizontalSwipesCount;
      // The next swipe is measured from here; without this each further drag event past the
      // threshold could fire again.
      _swipeStartPositionX = p.x;
    }
    float vertical;
    // The vertical way is also taken from the screen's width, so equal sensitivities mean equal
    // pixels on both axes. A second sensitivity of 0 asks for the full height instead: on a 1080 ×
    // 1920 screen a repeat then needs 1920 pixels, from edge to edge.
    if (_verticalSwipesCount == 0)
      vertical = (1.0f - _verticalSwipeSensitivity) * width;
    else if (_secondVerticalSwipeSensitivity != 0)
      vertical = (1.0f - _secondVerticalSwipeSensitivity) * width;
    else
      vertical = static_cast<float>(engine::Screen::Height());
    if (std::abs(p.y - _swipeStartPositionY) >= vertical) {
      if (p.y > _swipeStartPositionY)
        _contract->OnSwipeUp.Execute();
      else
        _contract->OnSwipeDown.Execute();
      ++_verticalSwipesCount;
      _swipeStartPositionY = p.y;
    }
  }));
  bag.Add(Usable(_surface->OnDown()).Subscribe([this](const ui::PointerEvent& e) {
    // Both positions start at the press point, so the frame checks do not compare with the
    // previous gesture.
    _currentPointerPosition.SetValue(e.position);
    _pointerPositionTimeAgo.SetValue(e.position);
    _horizontalSwipesCount = 0;
    _verticalSwipesCount = 0;
    _swipeStartPositionX = e.position.x;
    _swipeStartPositionY = e.position.y;
    // Drops the checks of an earlier press before new ones are added, so at most one pair runs.
    _absenceOfPointerHorizontalMovementDisposable.Clear();
    _absenceOfPointerVerticalMovementDisposable.Clear();
    // Per frame from the look-back time on, a pointer that has not moved far enough over the
    // look-back time starts the swipe measurement again.
    const double lookBack = _pointerPositionTimeAgoTime;
    // The delay holds back the first check until the look-back time has passed. With the defaults,
    // a pointer now at x = 500 that was at x = 430 half a second ago moved 70, less than 100, so
    // the measurement restarts at 500.
    _absenceOfPointerHorizontalMovementDisposable.Add(
        rx::EveryFrame().Delay(lookBack).Subscribe([this] {
          if (std::abs(_currentPointerPosition.Value().x - _pointerPositionTimeAgo.Value().x) <
              _swipeResetDistance)
            ResetHorizontalSwipe();
        }));
    _absenceOfPointerVerticalMovementDisposable.Add(
        rx::EveryFrame().Delay(lookBack).Subscribe([this] {
          if (std::abs(_currentPointerPosition.Value().y - _pointerPositionTimeAgo.Value().y) <
              _swipeResetDistance)
            ResetVerticalSwipe();
        }));
  }));
  bag.Add(Usable(_surface->OnUp()).Subscribe([this](const ui::PointerEvent& e) {
    _currentPointerPosition.SetValue(e.position);
    // The frame checks run only while the pointer is down.
    _absenceOfPointerHorizontalMovementDisposable.Clear();
    _absenceOfPointerVerticalMovementDisposable.Clear();
  }));
}

// Both handlers share |started|, so the release can report the seconds since the press.
// OnHoldReleased fires before IsPressed turns false, and its listeners still read true.
void MInput::BindHoldInput() {
  auto started = std::make_shared<double>(0);
  _lifetimeDisposables.Add(Usable(_surface->OnDown()).Subscribe([this, started] {
    _contract->OnHoldStarted.Execute();
    _contract->IsPressed.SetValue(true);
    *started = Now();
  }));
  _lifetimeDisposables.Add(Usable(_surface->OnUp()).Subscribe([this, started] {
    _contract->OnHoldReleased.Execute(static_cast<float>(Now() - *started));
    _contract->IsPressed.SetValue(false);
  }));
}

// The plain taps fire on the press itself; only the timed tap waits for the release, because it
// needs the duration and the distance.
void MInput::BindTapInput() {
  struct Press {
    double time = 0;
    math::Vector2 position;
  };
  auto press = std::make_shared<Press>();
  _lifetimeDisposables.Add(
      Usable(_surface->OnDown()).Subscribe([this, press](const ui::PointerEvent& e) {
        press->time = Now();
        press->position = e.position;
        _contract->OnTap.Execute();
        _contract->OnTapWithPosition.Execute(e.position);
        // The exact middle belongs to the left half: at a width of 1080, x = 540 is a left tap.
        if (e.position.x > static_cast<float>(engine::Screen::Width() / 2))
          _contract->OnRightTap.Execute();
        else
          _contract->OnLeftTap.Execute();
      }));
  _lifetimeDisposables.Add(
      Usable(_surface->OnUp()).Subscribe([this, press](const ui::PointerEvent& e) {
        const double duration = Now() - press->time;
        const float distance = Distance(e.position, press->position);
        // Both limits are inclusive, and the epsilon keeps a tap of just the allowed time from
        // failing through rounding. The distance is in plain pixels, not scaled to the screen, and
        // compares press and release only, not the path between them.
        if (duration <= _timedTapTime + rx::kTimeEpsilon && distance <= _timedTapDistance)
          _contract->OnTimedTap.Execute();
      }));
}

// Gives the direction from anchor to pointer with a length that grows from 0 at the dead zone's
// edge to 1 at |full|. With 10 and 150, a distance of 80 gives (80 - 10) / 140 = 0.5, and 200 is
// clamped to 1. Subtracting the dead zone avoids a jump at its edge.
math::Vector2 MInput::JoystickValue(math::Vector2 anchor, math::Vector2 current, float deadZone,
                                    float full) const {
  const float distance = Distance(anchor, current);
  if (distance < deadZone) return {0, 0};
  const math::Vector2 direction = (current - anchor).Normalized();
  return direction * std::clamp((distance - deadZone) / (full - deadZone), 0.0f, 1.0f);
}

void MInput::BindJoystickInput() {
  // The scaled distances replace the authored ones in the members, so a second run would scale
  // them again.
  _sJoystickMinInputDistanceFromAnchor = ScaleToScreen(_sJoystickMinInputDistanceFromAnchor);
  _sJoystickMaxInputDistanceFromAnchor = ScaleToScreen(_sJoystickMaxInputDistanceFromAnchor);
  // With both distances 0, JoystickValue would divide by zero.
  if (_sJoystickMaxInputDistanceFromAnchor == 0) _sJoystickMaxInputDistanceFromAnchor = 1;
  auto anchor = std::make_shared<math::Vector2>(0, 0);
  _contract->StaticJoystickInputActive.SetValue(false);
  // |compute| is copied into several handlers, but all copies share one anchor through the
  // pointer, so they see the anchor a later press sets.
  const auto compute = [this, anchor](math::Vector2 position) {
    math::Vector2 current = position;
    // Taking the anchor's coordinate on the locked axis makes the offset there 0, and the distance
    // counts the free axis alone.
    if (_sJoysticActiveAxes == ActiveAxes::OnlyY) current.x = anchor->x;
    if (_sJoysticActiveAxes == ActiveAxes::OnlyX) current.y = anchor->y;
    _contract->CurrentStaticJoystickInput.SetValue(
        JoystickValue(*anchor, current, _sJoystickMinInputDistanceFromAnchor,
                      _sJoystickMaxInputDistanceFromAnchor));
  };
  auto& bag = _lifetimeDisposables;
  if (_usePresetAnchorPosition) {
    if (auto* preset = _presetAnchor.Get()) {
      // The preset position is read once, at binding; moving the preset later does not move the
      // anchor.
      const math::Vector3 p = preset->Position();
      *anchor = {p.x, p.y};
    }
    _contract->StaticJoystickInputStartPoint.SetValue(*anchor);
    // With a fixed anchor the press itself already has an offset, so the stick gives a value and
    // becomes active without a drag.
    bag.Add(Usable(_surface->OnDown()).Subscribe([this, compute](const ui::PointerEvent& e) {
      compute(e.position);
      _contract->StaticJoystickInputActive.SetValue(true);
    }));
    bag.Add(Usable(_surface->OnUp()).Subscribe([this] {
      _contract->StaticJoystickInputActive.SetValue(false);
    }));
  } else {
    bag.Add(Usable(_surface->OnDown()).Subscribe([this, anchor](const ui::PointerEvent& e) {
      *anchor = e.position;
      _contract->StaticJoystickInputStartPoint.SetValue(e.position);
    }));
    // Here the anchor is the press point, where the offset is 0, so the stick becomes active only
    // when a drag begins.
    bag.Add(Usable(_surface->OnBeginDrag()).Subscribe([this] {
      _contract->StaticJoystickInputActive.SetValue(true);
    }));
    bag.Add(Usable(_surface->OnEndDrag()).Subscribe([this] {
      _contract->StaticJoystickInputActive.SetValue(false);
    }));
  }
  bag.Add(Usable(_surface->OnDrag()).Subscribe([compute](const ui::PointerEvent& e) {
    compute(e.position);
  }));
}

// Publishes the step between drag events. No event arrives while the pointer rests, so a timer has
// to bring the value back to zero.
void MInput::BindPointerMovementInput() {
  _absenceOfPointerMovementDisposable.Clear();
  auto previous = std::make_shared<math::Vector2>(0, 0);
  auto& bag = _lifetimeDisposables;
  // Without this the first drag step would be measured from where the previous gesture ended.
  bag.Add(Usable(_surface->OnDown()).Subscribe([previous](const ui::PointerEvent& e) {
    *previous = e.position;
  }));
  bag.Add(Usable(_surface->OnDrag()).Subscribe([this, previous](const ui::PointerEvent& e) {
    _contract->CurrentPointerMovement.SetValue(e.position - *previous);
    *previous = e.position;
    // Each drag event restarts the 0.01 second timer, so it runs out only when no further event
    // comes in that time.
    _absenceOfPointerMovementDisposable.Clear();
    _absenceOfPointerMovementDisposable.Add(rx::Timer(0.01).Subscribe([this] {
      _contract->CurrentPointerMovement.SetValue({0, 0});
    }));
  }));
  bag.Add(Usable(_surface->OnUp()).Subscribe([this] {
    _contract->CurrentPointerMovement.SetValue({0, 0});
  }));
}

// A joystick whose anchor follows the pointer once it gets too far away. By setting, the anchor
// either jumps in the drag handler or glides in a frame handler; both work on the same Stick.
void MInput::BindDragDirectionalInput() {
  _anchorPointMaxDistance = ScaleToScreen(_anchorPointMaxDistance);
  _dJoystickMinInputDistanceFromAnchor = ScaleToScreen(_dJoystickMinInputDistanceFromAnchor);
  _anchorPointVelocity = ScaleToScreen(_anchorPointVelocity);
  _dJoystickMaxInputDistanceFromAnchor = ScaleToScreen(_dJoystickMaxInputDistanceFromAnchor);
  // Keeps JoystickValue from dividing by zero when both distances are 0.
  if (_dJoystickMaxInputDistanceFromAnchor == 0) _dJoystickMaxInputDistanceFromAnchor = 1;
  struct Stick {
    math::Vector2 anchor{0, 0};
    math::Vector2 current{0, 0};
  };
  auto stick = std::make_shared<Stick>();
  _contract->DynamicJoystickInputActive.SetValue(false);
  auto& bag = _lifetimeDisposables;
  bag.Add(Usable(_surface->OnDown()).Subscribe([this, stick](const ui::PointerEvent& e) {
    stick->anchor = e.position;
    _contract->DynamicJoystickInputStartPoint.SetValue(e.position);
  }));
  bag.Add(Usable(_surface->OnDrag()).Subscribe([this, stick](const ui::PointerEvent& e) {
    math::Vector2 current = e.position;
    if (_dJoysticActiveAxes == ActiveAxes::OnlyY) current.x = stick->anchor.x;
    if (_dJoysticActiveAxes == ActiveAxes::OnlyX) current.y = stick->anchor.y;
    stick->current = current;
    // The jump puts the anchor half the maximum distance behind the pointer. With a maximum of
    // 180, an anchor at 0 and the pointer at 200, the new anchor is 200 - 90 = 110.
    if (!_useSmoothAnchorMovement && Distance(stick->anchor, current) > _anchorPointMaxDistance)
      stick->anchor =
          current + (stick->anchor - current).Normalized() * _anchorPointMaxDistance / 2.0f;
    _contract->DynamicJoystickInputStartPoint.SetValue(stick->anchor);
    if (Distance(stick->anchor, current) < _dJoystickMinInputDistanceFromAnchor) {
      _contract->CurrentDynamicJoystickInput.SetValue({0, 0});
    } else {
      _contract->CurrentDynamicJoystickInput.SetValue(
          JoystickValue(stick->anchor, current, _dJoystickMinInputDistanceFromAnchor,
                        _dJoystickMaxInputDistanceFromAnchor));
    }
  }));
  // Chosen once at binding, while the drag handler reads the same setting at each event.
  if (_useSmoothAnchorMovement)
    bag.Add(rx::EveryFrame().Subscribe([this, stick] {
      if (!_contract->DynamicJoystickInputActive.Value()) return;
      if (Distance(stick->anchor, stick->current) <= _anchorPointMaxDistance) return;
      const math::Vector2 toward = (stick->current - stick->anchor).Normalized();
      // One step per frame, whatever the frame's length. From 200 away with a step of 7 and a
      // maximum of 180, the distance goes 193, 186, 179 and the anchor stops. The input value
      // itself is worked out again at the next drag event.
      stick->anchor = stick->anchor + toward * _anchorPointVelocity;
      _contract->DynamicJoystickInputStartPoint.SetValue(stick->anchor);
    }));
  bag.Add(Usable(_surface->OnEndDrag()).Subscribe([this] {
    // Zeroed before the flag changes, so a listener to the end of the input already reads zero.
    _contract->CurrentDynamicJoystickInput.SetValue({0, 0});
    _contract->DynamicJoystickInputActive.SetValue(false);
  }));
  bag.Add(Usable(_surface->OnBeginDrag()).Subscribe([this] {
    _contract->DynamicJoystickInputActive.SetValue(true);
  }));
}

// Passes the raw drag positions on, with no threshold, axis lock or scaling; only the
// usable-position filter applies.
void MInput::BindOnDragEvents() {
  auto& bag = _lifetimeDisposables;
  bag.Add(Usable(_surface->OnBeginDrag()).Subscribe([this](const ui::PointerEvent& e) {
    _contract->OnDragBegin.Execute(e.position);
  }));
  bag.Add(Usable(_surface->OnDrag()).Subscribe([this](const ui::PointerEvent& e) {
    _contract->OnDrag.Execute(e.position);
  }));
  bag.Add(Usable(_surface->OnEndDrag()).Subscribe([this](const ui::PointerEvent& e) {
    _contract->OnDragEnd.Execute(e.position);
  }));
}

}  // namespace Quenby::Common::Modules::Input
