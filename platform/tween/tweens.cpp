/*
 * Turns each kind of tween into a TweenSpec and starts it on the current runner. ValueTo builds
 * the specs that move to an end value and PunchOf those that wobble around the start; the public
 * functions supply a getter, a setter and a target. The helpers for transforms, groups and
 * graphics capture a raw pointer and pass the same object as target, which is what makes the
 * runner stop before it writes through a freed pointer.
 */
#include "tween/tweens.h"

#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "ui/canvas_group.h"
#include "ui/graphic.h"

namespace tween {

namespace {

constexpr float kPi = 3.14159265358979f;

template <class T>
T Lerp(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
template <>
math::Color Lerp(const math::Color& a, const math::Color& b, float t) {
  return math::Color::LerpUnclamped(a, b, t);
}

template <class T>
TweenHandle ValueTo(std::function<T()> get, std::function<void(T)> set, T to, float duration,
                    engine::Object* target) {
  TweenSpec spec;
  spec.duration = duration;
  spec.target = target;
  spec.begin = [get = std::move(get), set = std::move(set), to]() -> std::function<void(float)> {
    // Read when the runner begins the tween, not when it is created, so a delayed tween sets out
    // from the value of that moment.
    const T from = get();
    return [set, from, to](float f) { set(Lerp(from, to, f)); };
  };
  return TweenRunner::Current().Start(std::move(spec));
}

template <class T>
TweenHandle PunchOf(std::function<T()> get, std::function<void(T)> set, T punch, float duration,
                    int vibrato, float elasticity, engine::Object* target) {
  TweenSpec spec;
  spec.duration = duration;
  spec.target = target;
  // PunchOffset already shapes the motion over time, so it needs the plain fraction.
  spec.eased = false;
  spec.begin = [get = std::move(get), set = std::move(set), punch, vibrato,
                elasticity]() -> std::function<void(float)> {
    // Each write adds its offset to this fixed start, not to the current value, so offsets never
    // pile up and the last write, with offset 0, restores the start.
    const T from = get();
    return [set, from, punch, vibrato, elasticity](float f) {
      set(from + punch * PunchOffset(f, vibrato, elasticity));
    };
  };
  return TweenRunner::Current().Start(std::move(spec));
}

}  // namespace

// A sine of `swings` half-waves under a falling line. With vibrato 2 and elasticity 0.5, fraction
// 0.25 gives 1 * 0.75 = 0.75, and fraction 0.75 gives -1 * 0.5 * 0.25 = -0.125.
float PunchOffset(float fraction, int vibrato, float elasticity) {
  if (fraction <= 0 || fraction >= 1) return 0;
  // A vibrato of 0 or less still makes one swing out and back.
  const int swings = vibrato < 1 ? 1 : vibrato;
  const float wave = std::sin(kPi * static_cast<float>(swings) * fraction);
  const float envelope = 1 - fraction;
  return envelope * (wave < 0 ? wave * elasticity : wave);
}

TweenHandle FloatTo(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration, engine::Object* target) {
  return ValueTo<float>(std::move(get), std::move(set), to, duration, target);
}

TweenHandle Vector3To(std::function<math::Vector3()> get, std::function<void(math::Vector3)> set,
                      math::Vector3 to, float duration, engine::Object* target) {
  return ValueTo<math::Vector3>(std::move(get), std::move(set), to, duration, target);
}

TweenHandle ScaleTo(engine::Transform& transform, math::Vector3 to, float duration) {
  engine::Transform* t = &transform;
  return ValueTo<math::Vector3>([t] { return t->LocalScale(); },
                                [t](math::Vector3 v) { t->SetLocalScale(v); }, to, duration, t);
}

TweenHandle ScaleTo(engine::Transform& transform, float uniform, float duration) {
  return ScaleTo(transform, math::Vector3{uniform, uniform, uniform}, duration);
}

TweenHandle LocalMoveTo(engine::Transform& transform, math::Vector3 to, float duration) {
  engine::Transform* t = &transform;
  return ValueTo<math::Vector3>([t] { return t->LocalPosition(); },
                                [t](math::Vector3 v) { t->SetLocalPosition(v); }, to, duration, t);
}

TweenHandle AnchorPosTo(engine::RectTransform& rect, math::Vector2 to, float duration) {
  engine::RectTransform* r = &rect;
  return ValueTo<math::Vector2>([r] { return r->AnchoredPosition(); },
                                [r](math::Vector2 v) { r->SetAnchoredPosition(v); }, to, duration,
                                r);
}

TweenHandle AlphaTo(ui::CanvasGroup& group, float to, float duration) {
  ui::CanvasGroup* g = &group;
  return ValueTo<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration,
                        g);
}

// Writes all four channels, so it competes with a FadeTo running on the same graphic; the runner
// walks in starting order, and the later one has the last word on alpha.
TweenHandle ColorTo(ui::Graphic& graphic, math::Color to, float duration) {
  ui::Graphic* g = &graphic;
  return ValueTo<math::Color>([g] { return g->Color(); }, [g](math::Color c) { g->SetColor(c); },
                              to, duration, g);
}

TweenHandle FadeTo(ui::Graphic& graphic, float alpha, float duration) {
  ui::Graphic* g = &graphic;
  return ValueTo<float>([g] { return g->Color().a; },
                        [g](float a) {
                          // Reads the colour afresh at each write, so red, green and blue set by
                          // other code during the fade are kept.
                          math::Color c = g->Color();
                          c.a = a;
                          g->SetColor(c);
                        },
                        alpha, duration, g);
}

// The punch is added to the scale and is not reached in full, because the envelope is already
// falling: scale 1, punch 0.2 and vibrato 1 give 1.1 halfway.
TweenHandle PunchScale(engine::Transform& transform, math::Vector3 punch, float duration,
                       int vibrato, float elasticity) {
  engine::Transform* t = &transform;
  return PunchOf<math::Vector3>([t] { return t->LocalScale(); },
                                [t](math::Vector3 v) { t->SetLocalScale(v); }, punch, duration,
                                vibrato, elasticity, t);
}

TweenHandle PunchAnchorPos(engine::RectTransform& rect, math::Vector2 punch, float duration,
                           int vibrato, float elasticity) {
  engine::RectTransform* r = &rect;
  return PunchOf<math::Vector2>([r] { return r->AnchoredPosition(); },
                                [r](math::Vector2 v) { r->SetAnchoredPosition(v); }, punch,
                                duration, vibrato, elasticity, r);
}

int KillTweensOf(const engine::Object& target, bool complete) {
  // With no current engine there is nothing to end, so this returns 0, where starting a tween
  // would throw.
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) return 0;
  return TweenRunner::Of(*e).KillTweensOf(target, complete);
}

}  // namespace tween
