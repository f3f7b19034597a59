/*
 * Keeps a list of running tweens and moves them on in the engine's Animation phase. Start appends
 * a tween, the phase hook calls Advance, and Advance calls Step, which waits out the delay, begins
 * the tween, writes its values and passes it to Finish after the last loop. Handles hold a runner
 * reference and an id and look the tween up at each call, so they keep no pointer to a removed
 * tween. Callbacks may start or kill tweens in the middle of this, so ended ones are first marked
 * done, and Compact erases them once advancing_ is back at zero.
 */
#include "tween/tween_runner.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "logging/log.h"
#include "rx/clock.h"

namespace tween {

struct Tween {
  std::uint64_t id = 0;
  TweenSpec spec;
  // Goes null when the object is freed, while spec.target keeps the old address; the two together
  // tell a freed target from a tween that never had one.
  engine::Ref<engine::Object> target;
  std::function<void(float)> write;  // set when the tween starts
  Ease ease = kDefaultEase;
  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loop_type = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> on_complete;
  std::function<void()> on_step;
  std::int64_t created_frame = 0;
  double elapsed = 0;  // in the current loop
  int loops_done = 0;
  bool started = false;
  bool done = false;  // completed or killed: removed at the next compaction
};

namespace {

engine::Ref<TweenRunner>& Instance() {
  static engine::Ref<TweenRunner> instance;
  return instance;
}

// Logs and swallows what the callback throws, so the walk goes on to the next tween and Finish
// still lowers advancing_ afterwards.
void Run(const std::function<void()>& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (...) {
    logging::LogException(std::current_exception());
  }
}

// Where the value stands at `fraction` of loop `loop`.
float Position(const Tween& t, int loop, float fraction) {
  // Loops count from 0, so Yoyo turns loops 1, 3 and so on around before easing: a quarter into
  // loop 1 gives 0.75.
  const bool backwards = t.loop_type == LoopType::Yoyo && loop % 2 == 1;
  const float f = backwards ? 1 - fraction : fraction;
  return t.spec.eased ? Evaluate(t.ease, f) : f;
}

// Reads the start value at most once per tween: in the first Step past the delay, or earlier when
// Kill completes a tween that is still waiting.
void Begin(Tween& t) {
  if (t.started) return;
  t.started = true;
  if (t.spec.begin) t.write = t.spec.begin();
}

void Write(Tween& t, float value) {
  if (!t.write) return;
  try {
    t.write(value);
  } catch (...) {
    logging::LogException(std::current_exception());
  }
}

}  // namespace

// ---------------------------------------------------------------- handle

TweenHandle::TweenHandle(TweenRunner* runner, std::uint64_t id) : runner_(runner), id_(id) {}

Tween* TweenHandle::Find() const {
  TweenRunner* runner = runner_.Get();
  return runner ? runner->Find(id_) : nullptr;
}

bool TweenHandle::IsActive() const {
  return Find() != nullptr;
}

void TweenHandle::Kill(bool complete) {
  if (Tween* t = Find()) runner_->Kill(*t, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* t = Find()) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Once the tween has begun this changes nothing; before that, the new delay replaces whatever
  // was left of the old one.
  if (Tween* t = Find(); t && !t->started) t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (Tween* t = Find()) {
    t->loops = loops == -1 ? -1 : std::max(1, loops);
    t->loop_type = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (Tween* t = Find()) t->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (Tween* t = Find()) t->on_complete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
  if (Tween* t = Find()) t->on_step = std::move(callback);
  return *this;
}

// ---------------------------------------------------------------- runner

TweenRunner::~TweenRunner() = default;

TweenRunner& TweenRunner::Of(engine::Engine& engine) {
  // The stored runner is reused only while it exists and belongs to this engine; otherwise a new
  // one takes over the slot.
  if (TweenRunner* r = Instance().Get(); r && &r->Owner().GetEngine() == &engine) return *r;
  engine::SceneObject& object = engine.CreateObject("Tweens");
  engine.MarkPersistent(object);
  TweenRunner& runner = object.AddComponent<TweenRunner>();
  Instance() = &runner;
  return runner;
}

TweenRunner& TweenRunner::Current() {
  return Of(engine::Engine::Current());
}

void TweenRunner::OnActivate() {
  hook_ = Owner().GetEngine().AddPhaseHook(engine::Phase::Animation, [this] { Advance(); });
}

void TweenRunner::OnDeactivate() {
  hook_.Dispose();
}

TweenHandle TweenRunner::Start(TweenSpec spec) {
  auto t = std::make_unique<Tween>();
  t->id = next_id_++;
  t->target = engine::Ref<engine::Object>(spec.target);
  t->spec = std::move(spec);
  t->created_frame = Owner().GetEngine().FrameCount();
  // Each tween has its own allocation, so the Tween& that Step holds stays valid when a callback
  // starts another tween and the vector grows.
  tweens_.push_back(std::move(t));
  return TweenHandle(this, tweens_.back()->id);
}

Tween* TweenRunner::Find(std::uint64_t id) const {
  for (const auto& t : tweens_)
    if (t->id == id) return t->done ? nullptr : t.get();
  return nullptr;
}

std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

void TweenRunner::Kill(Tween& t, bool complete) {
  if (t.done) return;
  if (!complete) {
    t.done = true;
    Compact();
    return;
  }
  if (t.spec.target && !t.target) {  // nothing left to write to
    t.done = true;
    Compact();
    return;
  }
  Begin(t);
  // An endless tween completes the loop it is in. A Yoyo of 2 loops has last = 1, which runs
  // backwards, so completing it writes the start value.
  const int last = t.loops < 0 ? t.loops_done : t.loops - 1;
  Write(t, Position(t, last, 1));
  Finish(t);
}

int TweenRunner::KillTweensOf(const engine::Object& target, bool complete) {
  // Ids are collected first because Kill can erase entries and its callbacks can end other tweens;
  // Find then skips those already gone.
  std::vector<std::uint64_t> ids;
  for (const auto& t : tweens_)
    if (!t->done && t->target.Get() == &target) ids.push_back(t->id);
  for (auto id : ids)
    if (Tween* t = Find(id)) Kill(*t, complete);
  return static_cast<int>(ids.size());
}

void TweenRunner::KillAll() {
  for (auto& t : tweens_) t->done = true;
  Compact();
}

void TweenRunner::Finish(Tween& t) {
  // Marked before the callback runs, so handles already report the tween as ended and a Kill from
  // inside does nothing. The final Compact may free t, so callers must not touch it afterwards.
  t.done = true;
  auto callback = std::move(t.on_complete);
  ++advancing_;  // the callback may start or kill tweens; compact after it
  Run(callback);
  --advancing_;
  Compact();
}

void TweenRunner::Step(Tween& t, double dt) {
  if (t.delay > 0) {
    t.delay -= static_cast<float>(dt);
    if (t.delay > rx::kTimeEpsilon) return;
    // Time beyond the delay counts towards the run: with 0.1 s left and a frame of 0.25 s, the
    // tween begins 0.15 s in.
    dt = -t.delay;
    t.delay = 0;
  }
  const bool first = !t.started;
  Begin(t);
  if (first) Write(t, Position(t, 0, 0));
  t.elapsed += dt;
  const double duration = t.spec.duration;
  // One long frame can finish several loops: with a duration of 0.4 and 1.0 elapsed, two loops end
  // here and the third is written at its half.
  while (!t.done) {
    if (duration > 0 && t.elapsed < duration - rx::kTimeEpsilon) {
      Write(t, Position(t, t.loops_done, static_cast<float>(t.elapsed / duration)));
      return;
    }
    Write(t, Position(t, t.loops_done, 1));
    ++t.loops_done;
    Run(t.on_step);
    if (t.done) return;  // killed by its own callback
    if (t.loops >= 0 && t.loops_done >= t.loops) {
      Finish(t);
      return;
    }
    if (duration <= 0) return;  // an endless loop of nothing: one loop per frame
    t.elapsed -= duration;
    if (t.loop_type == LoopType::Restart) Write(t, Position(t, t.loops_done, 0));
  }
}

void TweenRunner::Advance() {
  engine::Engine& e = Owner().GetEngine();
  const std::int64_t frame = e.FrameCount();
  ++advancing_;
  // Tweens started by callbacks during the walk wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    Tween& t = *tweens_[i];
    if (t.done) continue;
    if (t.spec.target && !t.target) {
      t.done = true;
      continue;
    }
    // A tween started earlier in this frame gets no time yet, so its first step writes the start
    // value.
    const double dt = t.created_frame == frame ? 0.0
                      : t.unscaled             ? e.UnscaledDeltaTime()
                                               : e.DeltaTime();
    Step(t, dt);
  }
  --advancing_;
  Compact();
}

void TweenRunner::Compact() {
  // Erasing during the walk would shift the indexes and free tweens still in use. This is a count,
  // not a flag, because Finish nests inside Advance.
  if (advancing_ > 0) return;
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->done; }),
      tweens_.end());
}

}  // namespace tween
