/*
 * Steps an animation clip by hand, one sampled pose at a time. Play sets the frame count and shows
 * frame 0, then OnFrame counts down unscaled time and shows the following frames until the count
 * is passed. A non-null _clipState means a clip is playing, and it is cleared before the finish
 * action is called.
 */
#include "gui/gentle_animation.h"

#include <cmath>

#include "common/animation_extensions.h"
#include "engine/engine.h"
#include "frame/tidewell_log.h"

namespace Tidewell::Utils {

animation::ClipListAnimation* GentleAnimation::Animation() {
  // Looked up on demand as well, so Play works even before OnCreate has run.
  if (!_animation) _animation = GetComponent<animation::ClipListAnimation>();
  return _animation.Get();
}

void GentleAnimation::OnCreate() {
  _animation = GetComponent<animation::ClipListAnimation>();
}

void GentleAnimation::Play(const std::string& clipName, ClipAction onFinish) {
  animation::ClipListAnimation* a = Animation();
  Play(a ? a->GetState(clipName) : nullptr, std::move(onFinish));
}

void GentleAnimation::PlayClipByIndex(int index, ClipAction onFinish) {
  animation::ClipListAnimation* a = Animation();
  Play(a ? AnimationExtensions::GetClipByIndex(*a, index) : nullptr, std::move(onFinish));
}

void GentleAnimation::Play(animation::ClipState* state, ClipAction onFinish) {
  // The finish action runs inside this call, before Play returns, and a clip already playing is
  // left to go on.
  if (!state) {
    if (onFinish) onFinish("");
    return;
  }
  _currentFrame = 0;
  _clipState = state;
  // A hair over the exact count, so a length of a whole number of frames is not cut short.
  _framesCount = static_cast<int>(std::floor(state->Length() / _cFpsFrameRate + 1e-4f));
  _changeFrameDuration = _cFpsFrameRate;
  _onFinish = std::move(onFinish);
  ShowFrame();
}

void GentleAnimation::Stop() {
  _clipState = nullptr;
  _onFinish = nullptr;
  _onPercentPlayed = nullptr;
}

void GentleAnimation::SetOnPercentPlayed(ClipAction onPercentPlayed, float onPercentPlayedValue) {
  _onPercentPlayed = std::move(onPercentPlayed);
  _onPercentPlayedValue = onPercentPlayedValue;
}

void GentleAnimation::Dispose() {
  _clipState = nullptr;
  _currentFrame = 0;
  _changeFrameDuration = 0;
  _onFinish = nullptr;
  _onPercentPlayed = nullptr;
  _onPercentPlayedValue = 0;
}

void GentleAnimation::ShowFrame() {
  animation::ClipListAnimation* a = Animation();
  if (!_clipState || !a) {
    TidewellLog::LogWarning("Call SampleAnimFrame before initialization");
    return;
  }
  // A clip shorter than one step has no frames to divide by and shows its end pose straight away.
  const float normalized =
      _framesCount > 0 ? static_cast<float>(_currentFrame) / static_cast<float>(_framesCount) : 1;
  _clipState->SetNormalizedTime(normalized);
  // The state is enabled at full weight just for this Sample and disabled again, so the clip does
  // not advance by itself.
  _clipState->SetEnabled(true);
  _clipState->SetWeight(1);
  a->Sample();
  _clipState->SetEnabled(false);
}

void GentleAnimation::OnFrame() {
  if (!_clipState) return;
  const engine::Engine& e = Owner().GetEngine();
  _changeFrameDuration -= static_cast<float>(e.UnscaledDeltaTime());
  // Half a frame of tolerance picks the nearest engine frame: at 60 frames per second the wait of
  // 0.033 drops to 0.017, still above 0.008, then to about 0, and the pose advances.
  if (_changeFrameDuration > static_cast<float>(e.SmoothDeltaTime()) * 0.5f) return;
  ++_currentFrame;
  _changeFrameDuration = _cFpsFrameRate;
  // Frame _framesCount is the end pose and gets its full step on screen; a count of 15 shows
  // frames 0 to 15 and finishes on the sixteenth step.
  if (_currentFrame > _framesCount) {
    const std::string name = _clipState->Name();
    // State and action are cleared first so that the finish action can call Play; clearing them
    // afterwards would wipe out the new clip.
    _clipState = nullptr;
    auto finish = std::move(_onFinish);
    _onFinish = nullptr;
    if (finish) finish(name);
    return;
  }
  ShowFrame();
  if (_onPercentPlayed && _framesCount > 0 &&
      _onPercentPlayedValue <=
          static_cast<float>(_currentFrame) / static_cast<float>(_framesCount)) {
    // Moved out before the call so it fires once and may set a new one from within. Play does not
    // clear it, so it can be set before or after starting a clip.
    auto percent = std::move(_onPercentPlayed);
    _onPercentPlayed = nullptr;
    percent(_clipState->Name());
  }
}

}  // namespace Tidewell::Utils
