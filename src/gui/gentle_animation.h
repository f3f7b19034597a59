// gui/gentle_animation.h: plays one clip of the clip-list animation on the same object by
// stepping it by hand at 30 frames per second of unscaled time, so GUI animations run while
// the game is paused (time scale 0). The clip never plays by itself: each frame its pose at
// frame / frame count is sampled. At most one frame is advanced per engine frame. GuiController
// plays clip 0 to open and clip 1 to close (gui/gui_controller.h).
#pragma once

#include <functional>
#include <string>

#include "animation/clip_list_animation.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "gui/gui_pool/poolable.h"

namespace Tidewell::Utils {

class GentleAnimation : public engine::Behaviour, public Tidewell::Gui::GuiPool::IPoolable {
 public:
  using ClipAction = std::function<void(const std::string&)>;
  static constexpr float _cFpsFrameRate = 1.0f / 30.0f;  // the frame step, seconds

  // Plays the named clip from frame 0; onFinish gets its name when it has played through.
  // A missing clip calls onFinish at once with no name.
  void Play(const std::string& clipName, ClipAction onFinish);
  void Play(animation::ClipState* state, ClipAction onFinish);
  void PlayClipByIndex(int index, ClipAction onFinish);
  // Idle at once; neither action is called.
  void Stop();
  // Calls onPercentPlayed once, with the clip's name, when that fraction has been shown.
  void SetOnPercentPlayed(ClipAction onPercentPlayed, float onPercentPlayedValue);

  bool IsPlaying() const { return _clipState != nullptr; }
  int CurrentFrame() const { return _currentFrame; }
  int FramesCount() const { return _framesCount; }

  virtual void Dispose();  // idle, frame 0, actions cleared
  void OnSpawn() override {}
  void OnUnspawn() override { Dispose(); }

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override { Dispose(); }

 private:
  void ShowFrame();
  animation::ClipListAnimation* Animation();

  engine::Ref<animation::ClipListAnimation> _animation;
  animation::ClipState* _clipState = nullptr;  // owned by _animation; null when idle
  int _framesCount = 0;
  int _currentFrame = 0;
  float _changeFrameDuration = 0;
  ClipAction _onFinish;
  ClipAction _onPercentPlayed;
  float _onPercentPlayedValue = 0;
};

}  // namespace Tidewell::Utils
