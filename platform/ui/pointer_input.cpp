/*
 * Queues pointer samples and back presses and turns them into the state of one frame. BeginFrame
 * has to run before the frame's Apply calls, or it would wipe the edge flags they set.
 */
#include "ui/pointer_input.h"

namespace ui {

void PointerInput::InjectDown(math::Vector2 position) {
  queue_.push_back({PointerAction::Down, position, {}});
}
void PointerInput::InjectMove(math::Vector2 position) {
  queue_.push_back({PointerAction::Move, position, {}});
}
void PointerInput::InjectUp(math::Vector2 position) {
  queue_.push_back({PointerAction::Up, position, {}});
}
void PointerInput::InjectClick(math::Vector2 position) {
  InjectDown(position);
  InjectUp(position);
}
void PointerInput::InjectScroll(math::Vector2 position, math::Vector2 delta) {
  queue_.push_back({PointerAction::Scroll, position, delta});
}
void PointerInput::InjectBackButton() {
  ++back_queued_;
}

// The swap empties the queue before the caller handles a sample, so input injected during handling
// waits for the next call.
std::vector<PointerSample> PointerInput::TakeQueued() {
  std::vector<PointerSample> out;
  out.swap(queue_);
  return out;
}

void PointerInput::BeginFrame() {
  went_down_ = went_up_ = false;
  back_down_ = back_queued_ > 0;
  back_queued_ = 0;
}

void PointerInput::Apply(const PointerSample& sample) {
  position_ = sample.position;
  // A Down and an Up in one frame leave pressed_ false but both edge flags true, so a whole click
  // stays visible to polling code.
  if (sample.action == PointerAction::Down) {
    pressed_ = true;
    went_down_ = true;
  } else if (sample.action == PointerAction::Up) {
    pressed_ = false;
    went_up_ = true;
  }
}

void PointerInput::Reset() {
  queue_.clear();
  back_queued_ = 0;
  pressed_ = went_down_ = went_up_ = back_down_ = false;
  position_ = {0, 0};
}

}  // namespace ui
