// gui/reward_animator.h: a reward fly-to-target effect: a burst of reward icons (coins) that
// pop up around the reward panel, float up a little, fly to the target (the coin counter),
// and fade out there. Distances are in units of 100 canvas units (one sprite unit).
// Play() starts it; OnTargetHit is raised for every icon that arrives (with its index),
// OnMoveAnimationStarted when the first icon sets off, OnComplete when the last has faded.
// Icons come from rewardTemplate and are kept for the next burst.
#pragma once

#include <memory>
#include <vector>

#include "assets/fields.h"
#include "assets/template.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "frame/multicast_delegate.h"
#include "math/vector2.h"
#include "rx/disposable.h"
#include "rx/reactive_command.h"
#include "tween/ease.h"
#include "ui/canvas_group.h"

namespace Quenby::Common::FX {

// One reward icon.
class RewardFX : public engine::Behaviour {
 public:
  bool isActive = false;  // in flight
  engine::Ref<ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> rectTransform;

  void Init();  // takes the object's canvas group (added if missing) and rect transform
};

class RewardAnimator : public engine::Behaviour {
 public:
  bool ignoreTimeScale = false;
  int rewardNumber = 10;
  std::shared_ptr<const assets::Template> rewardTemplate;
  engine::Ref<engine::RectTransform> rewardParent;
  engine::Ref<engine::RectTransform> target;
  float spawnRadius = 0.5f;
  float spawnTime = 1.0f;  // the icons appear over this time, one after the other
  float startScale = 1.8f;
  float scaleStep = 0.1f;  // each later icon starts this much smaller (not below 1)
  float scaleTime = 0.3f;
  float floatDistance = 0.2f;
  float floatTime = 0.3f;
  float moveToTargetTime = 0.8f;
  float fadeOutTime = 0.1f;
  float finalScale = 0.5f;
  math::Vector2 targetOffset;
  tween::Ease scaleEasing = tween::Ease::OutBack;

  Tidewell::Common::MulticastDelegate<void(int)> OnTargetHit;
  rx::ReactiveCommand<> OnComplete;
  rx::ReactiveCommand<> OnMoveAnimationStarted;

  // Starts a burst of rewardNumber icons; a burst still flying is cut short first.
  void Play();
  void Stop();  // hides every icon at once
  bool IsPlaying() const { return _flying > 0; }
  const std::vector<engine::Ref<RewardFX>>& Icons() const { return pool; }

  static void Describe(assets::Fields<RewardAnimator>& f);

 protected:
  void OnDeactivate() override { Stop(); }

 private:
  RewardFX* TakeIcon();
  engine::Routine Fly(engine::Ref<RewardFX> icon, int index, float delay);
  void Land(RewardFX& icon);

  rx::DisposableBag _disposables;
  std::vector<engine::Ref<RewardFX>> pool;
  int _flying = 0;
  bool _moveStarted = false;
};

}  // namespace Quenby::Common::FX
