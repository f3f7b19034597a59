// tween/tweens.h: the tweens game and GUI code start: scale, position, alpha and colour
// tweens towards a value, punches (a decaying wobble that ends where it began), and tweens
// of any float through a getter and a setter. Each starts on the current engine's runner
// (tween/tween_runner.h), ends silently when its target object is freed, and returns the
// handle that changes or cancels it:
//   tween::ScaleTo(button.GetTransform(), {1, 1, 1}, 0.3f)
//       .SetEase(tween::Ease::OutBack).OnComplete([] { ... });
#pragma once

#include <functional>

#include "engine/object.h"
#include "engine/transform.h"
#include "math/color.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "tween/ease.h"
#include "tween/tween_runner.h"

namespace ui {
class CanvasGroup;
class Graphic;
}  // namespace ui

namespace tween {

// Any float: `get` reads the start value when the tween starts, `set` writes each step.
// `target`, when given, ends the tween once freed.
TweenHandle FloatTo(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration, engine::Object* target = nullptr);
TweenHandle Vector3To(std::function<math::Vector3()> get, std::function<void(math::Vector3)> set,
                      math::Vector3 to, float duration, engine::Object* target = nullptr);

// Local scale, local position and (for rect transforms) anchored position.
TweenHandle ScaleTo(engine::Transform& transform, math::Vector3 to, float duration);
TweenHandle ScaleTo(engine::Transform& transform, float uniform, float duration);
TweenHandle LocalMoveTo(engine::Transform& transform, math::Vector3 to, float duration);
TweenHandle AnchorPosTo(engine::RectTransform& rect, math::Vector2 to, float duration);

// A canvas group's alpha; a graphic's colour, or only its alpha.
TweenHandle AlphaTo(ui::CanvasGroup& group, float to, float duration);
TweenHandle ColorTo(ui::Graphic& graphic, math::Color to, float duration);
TweenHandle FadeTo(ui::Graphic& graphic, float alpha, float duration);

// A punch: the value swings out by `punch` and back `vibrato` times (half-swings) over the
// duration, the swings shrinking linearly to nothing, so it ends where it began. Swings
// against the punch's direction are scaled by `elasticity` (0: never past the start, 1: as
// far as the swing out). Eases do not apply to punches.
TweenHandle PunchScale(engine::Transform& transform, math::Vector3 punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchAnchorPos(engine::RectTransform& rect, math::Vector2 punch, float duration,
                           int vibrato = 10, float elasticity = 1.0f);
// The punch's offset from the start at a fraction of its run (what the punches above write).
float PunchOffset(float fraction, int vibrato, float elasticity);

// Ends every tween started on `target` (the transform, group or graphic it was given); see
// TweenHandle::Kill for `complete`. Returns how many ended.
int KillTweensOf(const engine::Object& target, bool complete = false);

}  // namespace tween
