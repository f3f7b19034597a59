// tween/ease.h: easing functions, the shape of a tween's progress over its duration.
// Evaluate(ease, t) maps t in [0, 1] to the eased fraction: 0 at 0 and 1 at 1; back and
// elastic shapes overshoot in between. Tweens (tween/tween_runner.h) apply them.
#pragma once

namespace tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for t, which is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

}  // namespace tween
