// tween/tween_runner.h: tweens, values moved towards a target over a duration, and the
// runner that advances them. One runner per engine, on a persistent object "Tweens" made on
// first use; it advances every tween in the engine's Animation phase (engine/engine.h), on
// scaled frame time or, per tween, on unscaled time.
//
// Timing: a tween started during a frame writes its start value in that frame's Animation
// phase and then advances by each later frame's time, so a tween of d seconds started at
// time T ends in the first frame whose time reaches T + d. A delay postpones the start
// (the start value is read when the delay has passed). Loops repeat the run: Restart jumps
// back to the start value, Yoyo runs back and forth (ping-pong). A tween whose target object
// is freed ends silently. Completion callbacks run after the end value is written.
//
// Game and GUI code start tweens through the helpers of tween/tweens.h and keep the
// TweenHandle to change or cancel them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "rx/disposable.h"
#include "tween/ease.h"

namespace engine {
class Engine;
}

namespace tween {

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // odd loops run backwards (ping-pong)
};

// What a tween changes. `begin` runs when the tween starts (after its delay): it reads the
// start value and returns the writer of the value at a fraction of the run (0 start, 1 end;
// eased unless `eased` is false, as for punches whose shape is their own).
struct TweenSpec {
  std::function<std::function<void(float)>()> begin;
  float duration = 0;                // seconds of one run; 0 ends at the first advance
  bool eased = true;                 // whether the ease shapes the fraction
  engine::Object* target = nullptr;  // ends the tween silently once freed; may be null
};

class TweenRunner;
struct Tween;

// Names a started tween. Setters return the handle for chaining; on a tween that has ended
// they do nothing. Copies name the same tween.
class TweenHandle {
 public:
  TweenHandle() = default;

  bool IsActive() const;  // started and not yet completed or killed
  // Ends the tween now. With `complete` it first writes the end value (of the last loop) and
  // runs the completion callback; otherwise it stops where it stands, without callbacks.
  void Kill(bool complete = false);

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // Runs `loops` times in all (-1: forever); a loop count below 1 other than -1 means 1.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetUnscaledTime(bool unscaled = true);           // advance on unscaled time
  TweenHandle& OnComplete(std::function<void()> callback);      // after the last loop
  TweenHandle& OnStepComplete(std::function<void()> callback);  // after each loop

  std::uint64_t Id() const { return id_; }  // 0 for an empty handle
  explicit operator bool() const { return id_ != 0; }

 private:
  friend class TweenRunner;
  TweenHandle(TweenRunner* runner, std::uint64_t id);
  Tween* Find() const;

  engine::Ref<TweenRunner> runner_;
  std::uint64_t id_ = 0;
};

class TweenRunner final : public engine::Behaviour {
 public:
  ~TweenRunner() override;

  // The runner of `engine`, made on first use.
  static TweenRunner& Of(engine::Engine& engine);
  // The runner of the current engine, made on first use; throws when there is no engine.
  static TweenRunner& Current();

  TweenHandle Start(TweenSpec spec);
  // Ends every tween of `target` (see TweenHandle::Kill); returns how many ended.
  int KillTweensOf(const engine::Object& target, bool complete = false);
  void KillAll();  // without callbacks
  std::size_t ActiveCount() const;

  // Advances every tween by this frame's time (what the Animation phase runs).
  void Advance();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class TweenHandle;
  Tween* Find(std::uint64_t id) const;
  void Kill(Tween& tween, bool complete);
  void Step(Tween& tween, double dt);
  void Finish(Tween& tween);
  void Compact();

  std::vector<std::unique_ptr<Tween>> tweens_;
  std::uint64_t next_id_ = 1;
  int advancing_ = 0;
  rx::Disposable hook_;
};

}  // namespace tween
