// ui/scrollbar.h: a scrollbar: a handle inside a track that shows a value (0..1) and a size
// (the visible fraction, 0..1). Dragging the handle sets the value; the value stream emits
// every change. Scroll views bind to it; the handle's anchors follow value and size.
#pragma once

#include "engine/ref.h"
#include "engine/transform.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "ui/widget.h"

namespace ui {

class Scrollbar : public Widget, public BeginDragHandler, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float Value() const { return value_; }
  void SetValue(float value);  // clamped to 0..1 (and to the steps); emits when it changes
  float Size() const { return size_; }
  void SetSize(float size);                     // clamped to 0..1
  int NumberOfSteps() const { return steps_; }  // 0 or 1: continuous
  void SetNumberOfSteps(int steps) { steps_ = steps < 0 ? 0 : steps; }
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
  }
  engine::RectTransform* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(engine::RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
  }

  rx::Observable<float> ValueChanges() const { return changed_.AsObservable(); }

  void OnBeginDrag(PointerEvent& data) override;
  void OnDrag(PointerEvent& data) override;

 protected:
  void OnActivate() override;

 private:
  void UpdateVisuals();
  bool Vertical() const {
    return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  }
  bool Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }
  // The value under a screen point, keeping the grab offset of the drag.
  void DragTo(math::Vector2 screen);

  float value_ = 0;
  float size_ = 0.2f;
  int steps_ = 0;
  Direction direction_ = Direction::LeftToRight;
  engine::Ref<engine::RectTransform> handle_;
  float grab_offset_ = 0;  // pointer to handle centre, in track units, at drag start
  rx::Subject<float> changed_;
};

}  // namespace ui
