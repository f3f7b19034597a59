// modules/input/m_input.h: the touch-input module, a behaviour on the production scene. It
// turns the pointer events of one full-screen input surface (its UI image, which gets an
// InputSurface) into the gestures of CInput in Modules::All(): taps (plain, left or right
// half, timed, with position), holds and IsPressed, swipes in four directions with their
// repeat rule, the pointer's movement, a static and a dynamic joystick and the raw drag
// events. Joystick distances are authored for 1920 × 1080 and scaled by the screen's area
// when bound. An event whose position is not finite or lies off the screen is ignored. It
// registers without keeping the handle; activating it a second time is not supported.
#pragma once

#include <memory>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "math/vector2.h"
#include "modules/input/c_input.h"
#include "modules/input/input_surface.h"
#include "rx/disposable.h"
#include "rx/reactive_property.h"
#include "ui/image.h"

namespace Quenby::Common::Modules::Input {

class MInput : public engine::Behaviour {
 public:
  enum class ActiveAxes { OnlyX = 0, OnlyY = 1, BothXY = 2 };
  enum class SwipeDirection { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };

  MInput() = default;
  // The surface as the scene would set it (for code that builds the module itself).
  explicit MInput(ui::Image* inputImage, engine::RectTransform* inputRect = nullptr)
      : _inputImage(inputImage), _inputRectTransform(inputRect) {}

  static void Describe(assets::Fields<MInput>& f);

  // Whether a pointer position can be used: finite and on the screen.
  static bool IsUsable(math::Vector2 position);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  rx::Observable<ui::PointerEvent> Usable(rx::Observable<ui::PointerEvent> events) const;
  void BindSwipeInput();
  void BindHoldInput();
  void BindTapInput();
  void BindJoystickInput();
  void BindPointerMovementInput();
  void BindDragDirectionalInput();
  void BindOnDragEvents();
  void ResetHorizontalSwipe();
  void ResetVerticalSwipe();
  // |value| scaled from the authored 1920 × 1080 screen to this one's area.
  static float ScaleToScreen(float value);
  math::Vector2 JoystickValue(math::Vector2 anchor, math::Vector2 current, float deadZone,
                              float full) const;

  std::shared_ptr<CInput> _contract;
  rx::DisposableBag _lifetimeDisposables;
  engine::Ref<ui::Image> _inputImage;
  ActiveAxes _dJoysticActiveAxes = ActiveAxes::BothXY;
  float _dJoystickMinInputDistanceFromAnchor = 10;
  float _dJoystickMaxInputDistanceFromAnchor = 150;
  float _anchorPointMaxDistance = 180;
  bool _useSmoothAnchorMovement = true;
  float _anchorPointVelocity = 7;
  ActiveAxes _sJoysticActiveAxes = ActiveAxes::BothXY;
  float _sJoystickMinInputDistanceFromAnchor = 10;
  float _sJoystickMaxInputDistanceFromAnchor = 150;
  bool _usePresetAnchorPosition = false;
  engine::Ref<engine::RectTransform> _presetAnchor;
  engine::Ref<engine::RectTransform> _inputRectTransform;
  float _horizontalSwipeSensitivity = 0.7f;
  float _verticalSwipeSensitivity = 0.7f;
  float _secondHorizontalSwipeSensitivity = 0.55f;
  float _secondVerticalSwipeSensitivity = 0.55f;
  float _swipeResetDistance = 100;
  float _timedTapTime = 0.3f;
  float _timedTapDistance = 40;
  float _pointerPositionTimeAgoTime = 0.5f;
  int _horizontalSwipesCount = 0;
  int _verticalSwipesCount = 0;
  float _swipeStartPositionX = 0;
  float _swipeStartPositionY = 0;
  SwipeDirection _swipeHorizontalDirection = SwipeDirection::None;
  SwipeDirection _swipeVerticalDirection = SwipeDirection::None;
  rx::ReactiveProperty<math::Vector2> _pointerPositionTimeAgo;
  rx::ReactiveProperty<math::Vector2> _currentPointerPosition;
  rx::DisposableBag _absenceOfPointerHorizontalMovementDisposable;
  rx::DisposableBag _absenceOfPointerVerticalMovementDisposable;
  rx::DisposableBag _absenceOfPointerMovementDisposable;

  engine::Ref<InputSurface> _surface;
};

}  // namespace Quenby::Common::Modules::Input
