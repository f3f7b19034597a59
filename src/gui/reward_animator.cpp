/*
 * Runs one coroutine per icon over a reusable pool of icons. Play clears any earlier burst, takes
 * icons from the pool and starts Fly for each with a staggered delay. Fly pops, floats, moves and
 * fades its icon, waiting out each tween by its duration, and Land then frees the icon for reuse.
 * _flying counts the icons started but not yet landed, and OnComplete fires when Land brings it to
 * zero; Stop resets it without raising OnComplete.
 */
#include "gui/reward_animator.h"

#include <algorithm>
#include <cmath>

#include "common/random.h"
#include "common/utils_ui_rect.h"
#include "engine/engine.h"
#include "gui/gui_templates.h"
#include "logging/log.h"
#include "tween/tweens.h"

namespace Quenby::Common::FX {

namespace {
constexpr float kUnit = 100.0f;  // canvas units per distance unit
}

void RewardFX::Init() {
  if (!canvasGroup) {
    canvasGroup = GetComponent<ui::CanvasGroup>();
    if (!canvasGroup) canvasGroup = &Owner().AddComponent<ui::CanvasGroup>();
  }
  if (!rectTransform) {
    // The cast below relies on the object's transform being a rect transform, so this has to come
    // first.
    Owner().UseRectTransform(true);
    rectTransform = static_cast<engine::RectTransform*>(&Owner().GetTransform());
  }
}

void RewardAnimator::Describe(assets::Fields<RewardAnimator>& f) {
  f.Add("ignoreTimeScale", &RewardAnimator::ignoreTimeScale)
      .Add("rewardNumber", &RewardAnimator::rewardNumber)
      .Add("rewardTemplate", &RewardAnimator::rewardTemplate)
      .Add("rewardParent", &RewardAnimator::rewardParent)
      .Add("target", &RewardAnimator::target)
      .Add("spawnRadius", &RewardAnimator::spawnRadius)
      .Add("spawnTime", &RewardAnimator::spawnTime)
      .Add("startScale", &RewardAnimator::startScale)
      .Add("scaleStep", &RewardAnimator::scaleStep)
      .Add("scaleTime", &RewardAnimator::scaleTime)
      .Add("floatDistance", &RewardAnimator::floatDistance)
      .Add("floatTime", &RewardAnimator::floatTime)
      .Add("moveToTargetTime", &RewardAnimator::moveToTargetTime)
      .Add("fadeOutTime", &RewardAnimator::fadeOutTime)
      .Add("finalScale", &RewardAnimator::finalScale)
      .Add("targetOffset", &RewardAnimator::targetOffset)
      .Add("scaleEasing", &RewardAnimator::scaleEasing);
}

RewardFX* RewardAnimator::TakeIcon() {
  // isActive marks an icon as taken, not the object's visibility: an icon waiting out its start
  // delay is still hidden but already reserved.
  for (auto& ref : pool)
    if (ref && !ref->isActive) return ref.Get();
  if (!rewardTemplate || !rewardParent) return nullptr;
  engine::SceneObject& o =
      Tidewell::Gui::GuiTemplates::Instantiate(*rewardTemplate, &rewardParent->Owner());
  RewardFX* icon = o.GetComponent<RewardFX>();
  if (!icon) icon = &o.AddComponent<RewardFX>();
  icon->Init();
  o.SetActive(false);
  pool.emplace_back(icon);
  return icon;
}

void RewardAnimator::Play() {
  Stop();
  if (!rewardTemplate || !rewardParent || !target) {
    logging::LogError("RewardAnimator: needs a reward template, a parent and a target");
    return;
  }
  _moveStarted = false;
  const int count = std::max(0, rewardNumber);
  for (int i = 0; i < count; ++i) {
    RewardFX* icon = TakeIcon();
    if (!icon) break;
    icon->isActive = true;
    ++_flying;
    // Spreads the starts evenly from 0 to spawnTime: 5 icons over 1 second start at 0, 0.25, 0.5,
    // 0.75 and 1. A lone icon starts at once, which also avoids dividing by zero.
    const float delay = count > 1 ? spawnTime * static_cast<float>(i) / (count - 1) : 0;
    StartRoutine(Fly(engine::Ref<RewardFX>(icon), i, delay));
  }
  // With a rewardNumber of zero or less no icon will ever reach Land, so completion is raised
  // here.
  if (_flying == 0) OnComplete.Execute();
}

engine::Routine RewardAnimator::Fly(engine::Ref<RewardFX> icon, int index, float delay) {
  // Waits must use the same clock as the tweens, which get ignoreTimeScale too, or the steps would
  // drift apart when time is scaled.
  auto wait = [this](float seconds) {
    return ignoreTimeScale ? engine::WaitRealSeconds(seconds) : engine::WaitSeconds(seconds);
  };
  if (delay > 0) co_await wait(delay);
  // The icon may be destroyed during a wait, so the reference is tested again after each one.
  if (!icon) co_return;
  engine::RectTransform& rect = *icon->rectTransform;
  const float angle = Misc::Random::Range(0.0f, 6.2831853f);
  const float distance = Misc::Random::Range(0.0f, spawnRadius * kUnit);
  const math::Vector2 start{std::cos(angle) * distance, std::sin(angle) * distance};
  // With the default values icon 0 starts at scale 1.8, icon 3 at 1.5, and icon 8 and later at 1.
  const float pop = std::max(1.0f, startScale - scaleStep * static_cast<float>(index));
  rect.SetAnchoredPosition(start);
  rect.SetLocalScale({pop, pop, pop});
  icon->canvasGroup->SetAlpha(1);
  icon->Owner().SetActive(true);
  tween::ScaleTo(rect, 1.0f, scaleTime).SetEase(scaleEasing).SetUnscaledTime(ignoreTimeScale);
  tween::AnchorPosTo(rect, start + math::Vector2{0, floatDistance * kUnit}, floatTime)
      .SetEase(tween::Ease::OutQuad)
      .SetUnscaledTime(ignoreTimeScale);
  co_await wait(std::max(scaleTime, floatTime));
  if (!icon || !target) co_return;
  if (!_moveStarted) {
    _moveStarted = true;
    OnMoveAnimationStarted.Execute();
  }
  // The goal is computed once, as the icon sets off; a target that moves afterwards is not
  // followed.
  const math::Vector2 goal = Misc::Utils::UI::SwitchToRectTransform(*target, rect) + targetOffset;
  tween::AnchorPosTo(rect, goal, moveToTargetTime)
      .SetEase(tween::Ease::InOutQuad)
      .SetUnscaledTime(ignoreTimeScale);
  tween::ScaleTo(rect, finalScale, moveToTargetTime).SetUnscaledTime(ignoreTimeScale);
  co_await wait(moveToTargetTime);
  if (!icon) co_return;
  OnTargetHit(index);
  tween::AlphaTo(*icon->canvasGroup, 0.0f, fadeOutTime).SetUnscaledTime(ignoreTimeScale);
  co_await wait(fadeOutTime);
  if (icon) Land(*icon);
}

void RewardAnimator::Land(RewardFX& icon) {
  if (!icon.isActive) return;
  icon.isActive = false;
  icon.Owner().SetActive(false);
  if (--_flying == 0) OnComplete.Execute();
}

void RewardAnimator::Stop() {
  // Ends suspended Fly routines so that none resumes on an icon that has been reset.
  StopAllRoutines();
  for (auto& ref : pool) {
    if (!ref) continue;
    tween::KillTweensOf(*ref->rectTransform);
    if (ref->canvasGroup) tween::KillTweensOf(*ref->canvasGroup);
    ref->isActive = false;
    ref->Owner().SetActive(false);
  }
  _flying = 0;
}

}  // namespace Quenby::Common::FX
