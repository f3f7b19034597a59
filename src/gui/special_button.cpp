/*
 * Turns pointer events into clicks, long presses and the press animation. The first animated press
 * stores the target's scales; each one starts the shrink, and the release chains two more
 * animations through finish callbacks. One handle holds the running scale animation, so a new one
 * replaces it. A long press sets _held, which holds back the click of that press until the next
 * press clears it.
 */
#include "gui/special_button.h"

#include <algorithm>

#include "async/cancellation.h"
#include "async/first_value.h"
#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "render/quality_levels.h"
#include "ui/rect_layout.h"

namespace Tidewell::UI::Tutorial {

namespace {
math::Vector3 Times(const math::Vector3& a, const math::Vector3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
bool IsZero(const math::Vector3& v) {
  return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

SpecialButton::~SpecialButton() = default;

void SpecialButton::Describe(assets::Fields<SpecialButton>& f) {
  DescribeButton(f);
  f.Add("TutorialName", &SpecialButton::TutorialName)
      .Add("LockOnBatch", &SpecialButton::LockOnBatch)
      .Add("DesaturateTextOnLock", &SpecialButton::DesaturateTextOnLock)
      .Add("HandlesLongPress", &SpecialButton::HandlesLongPress)
      .Add("LongPressTimeout", &SpecialButton::LongPressTimeout)
      .Add("ClickSound", &SpecialButton::ClickSound)
      .Add("VibroType", &SpecialButton::VibroType)
      .Add("ScaleTarget", &SpecialButton::ScaleTarget)
      .Add("EnableAnimation", &SpecialButton::EnableAnimation)
      .Add("AnimationPivot", &SpecialButton::AnimationPivot);
}

void SpecialButton::OnCreate() {
  AuthoredButton::OnCreate();
  if (!ScaleTarget) ScaleTarget = ui::AsRect(GetTransform());
  async::Forget(AwaitContracts());
}

// The waits run one after the other, so _vibro stays null until the sound contract has arrived.
// Clicks before then are still delivered, just without the effect whose pointer is null.
async::Task<> SpecialButton::AwaitContracts() {
  auto token = async::CancelWith(_awaiting);
  _sound = co_await async::First(
      Tidewell::Playkit::App::Common().ResolveAsync<Tidewell::Playkit::Managers::CSound>(), token);
  _vibro = co_await async::First(
      Quenby::Common::Modules::All()
          .ResolveAsync<Quenby::Common::Modules::Vibrations::CVibrationsManager>(),
      token);
}

void SpecialButton::OnFirstFrame() {
  AuthoredButton::OnFirstFrame();
  if (render::QualityLevels::GetQualityLevel() == 0) EnableAnimation = false;
}

void SpecialButton::OnDeactivate() {
  // Stopping an animation drops its finish callback, so a button switched off in mid-press needs
  // this to regain its normal scale and clear _pointerPressed.
  ResetPressed();
  CancelLongPress();
  AuthoredButton::OnDeactivate();
}

void SpecialButton::OnDestroy() {
  _beforeClick.Clear();
  _awaiting.Dispose();
  AuthoredButton::OnDestroy();
}

// An owner is listed once however often it locks, and its address is only compared. If A locks
// twice and B once, one unlock by A leaves B's lock, and B's unlock then enables the button.
void SpecialButton::Lock(bool locked, const void* lockOwner) {
  auto it = std::find(_locks.begin(), _locks.end(), lockOwner);
  if (locked && it == _locks.end()) _locks.push_back(lockOwner);
  if (!locked && it != _locks.end()) _locks.erase(it);
  SetEnabled(_locks.empty());
}

void SpecialButton::AddBeforeClickListner(Tidewell::Common::Delegate<void()> action) {
  _beforeClick.Add(std::move(action));
}

void SpecialButton::RemoveBeforeClickListner(const Tidewell::Common::Delegate<void()>& action) {
  _beforeClick.Remove(action);
}

void SpecialButton::OnLongPress() {
  // Cleared before subscribers run: one that deactivates the button reaches CancelLongPress, which
  // must not stop the routine that is still executing this call.
  _longPress = {};
  _held = true;
  onLongPress.OnNext(rx::Unit{});
}

engine::Routine SpecialButton::LongPressAfterTimeout() {
  co_await engine::WaitSeconds(LongPressTimeout);
  OnLongPress();
}

void SpecialButton::CancelLongPress() {
  if (_longPress) StopRoutine(_longPress);
  _longPress = {};
}

void SpecialButton::OnPointerDown(ui::PointerEvent& data) {
  if (HandlesLongPress) {
    _held = false;
    CancelLongPress();
    if (IsActiveAndEnabled()) _longPress = StartRoutine(LongPressAfterTimeout());
  }
  AuthoredButton::OnPointerDown(data);
  engine::RectTransform* target = ScaleTarget.Get();
  if (!EnableAnimation || !IsInteractable() || !target) return;
  _pointerPressed = true;
  // Zero means not yet measured. The scales are taken once, as a later press may come in
  // mid-animation and would measure a shrunken target. A target at scale 2 gives normal 2, minimum
  // 1.9 and maximum 2.1.
  if (IsZero(_normalAnimationScale)) {
    _normalAnimationScale = Times(_settingNormalAnimationScale, target->LocalScale());
    _minAnimationScale = Times(_settingMinAnimationScale, _normalAnimationScale);
    _maxAnimationScale = Times(_settingMaxAnimationScale, _normalAnimationScale);
  }
  StartScaleAnimation(_normalAnimationScale, _minAnimationScale, 0.05f);
}

void SpecialButton::OnPointerUp(ui::PointerEvent& data) {
  if (HandlesLongPress) CancelLongPress();
  AuthoredButton::OnPointerUp(data);
  // Nothing to spring back from when no press ever set the scales.
  if (!EnableAnimation || !IsInteractable() || IsZero(_normalAnimationScale)) return;
  // A release before the shrink has ended replaces it, so the spring starts from the minimum scale
  // at once.
  StartScaleAnimation(_minAnimationScale, _maxAnimationScale, 0.05f, [this] {
    StartScaleAnimation(_maxAnimationScale, _normalAnimationScale, 0.05f,
                        [this] { _pointerPressed = false; });
  });
}

void SpecialButton::OnPointerExit(ui::PointerEvent& data) {
  CancelLongPress();
  AuthoredButton::OnPointerExit(data);
}

void SpecialButton::OnPointerClick(ui::PointerEvent& data) {
  // Only delivery is held back after a long press; the sound and vibration below still play.
  if (!(HandlesLongPress && _held)) {
    _beforeClick();
    AuthoredButton::OnPointerClick(data);
  }
  if (_sound) _sound->PlaySound.Execute(ClickSound);
  if (_vibro) _vibro->PlayVibration.Execute(static_cast<int>(VibroType));
}

// onFinish runs only when the animation reaches its end: not when it is stopped or replaced, nor
// when the button is inactive here.
void SpecialButton::StartScaleAnimation(math::Vector3 from, math::Vector3 to, float time,
                                        std::function<void()> onFinish) {
  StopScaleAnimation();
  if (!IsActiveAndEnabled()) return;
  _scaleAnimation = StartRoutine(ScaleRoutine(from, to, time, std::move(onFinish)));
}

void SpecialButton::StopScaleAnimation() {
  if (_scaleAnimation) StopRoutine(_scaleAnimation);
  _scaleAnimation = {};
}

// Finds the anchored position that keeps AnimationPivot in place when the scale goes from current
// to scale; current must be the target's present scale. With width 100, rect pivot x 0 and
// AnimationPivot x 0.5, going from 1 to 0.95 shifts it by 0.05 * 100 * 0.5 = 2.5.
math::Vector2 SpecialButton::GetCorrectPositionByScale(math::Vector3 current, math::Vector3 scale) {
  engine::RectTransform& target = *ScaleTarget;
  const math::Rect rect = ui::GetRect(target);
  const math::Vector2 pivot = target.Pivot();
  return target.AnchoredPosition() +
         math::Vector2{(current.x - scale.x) * rect.width * (AnimationPivot.x - pivot.x),
                       (current.y - scale.y) * rect.height * (AnimationPivot.y - pivot.y)};
}

engine::Routine SpecialButton::ScaleRoutine(math::Vector3 from, math::Vector3 to, float time,
                                            std::function<void()> onFinish) {
  if (!ScaleTarget) co_return;
  // Where the target must stand at either scale for the pivot point to stay put.
  const math::Vector2 start = GetCorrectPositionByScale(ScaleTarget->LocalScale(), from);
  const math::Vector2 end = GetCorrectPositionByScale(ScaleTarget->LocalScale(), to);
  // Compares a squared distance, so shifts under about 0.03 units leave the position untouched, as
  // when both pivots coincide.
  const bool move = (end - start).SqrMagnitude() >= 0.001f;
  float elapsed = 0;
  for (;;) {
    // A time of zero or less gives 2 and jumps straight to the end. With 0.05 s and frames of 0.02
    // s, progress runs 0, 0.4, 0.8, then 1.2 ends the loop.
    const float progress = time > 0 ? elapsed / time : 2;
    if (progress > 1) break;
    engine::RectTransform* target = ScaleTarget.Get();
    if (!target) co_return;
    target->SetLocalScale(from + (to - from) * progress);
    if (move) target->SetAnchoredPosition(start + (end - start) * progress);
    elapsed += static_cast<float>(engine::Engine::Current().DeltaTime());
    co_await engine::NextFrame();
  }
  // The last step rarely lands on exactly 1: end on the target, or presses would drift.
  if (engine::RectTransform* target = ScaleTarget.Get()) {
    target->SetLocalScale(to);
    if (move) target->SetAnchoredPosition(end);
  }
  // Must come before onFinish, which may start the next animation: StopScaleAnimation would
  // otherwise stop this routine while it is still running.
  _scaleAnimation = {};
  if (onFinish) onFinish();
}

void SpecialButton::ResetPressed() {
  engine::RectTransform* target = ScaleTarget.Get();
  if (!_pointerPressed || !target) return;
  StopScaleAnimation();
  // The position goes first, because its calculation needs the scale the target still has.
  target->SetAnchoredPosition(
      GetCorrectPositionByScale(target->LocalScale(), _normalAnimationScale));
  target->SetLocalScale(_normalAnimationScale);
  _pointerPressed = false;
}

}  // namespace Tidewell::UI::Tutorial
