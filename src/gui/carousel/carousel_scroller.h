// gui/carousel/carousel_scroller.h: the scroll view of the GUI framework. It sits on the view
// rectangle; a child rectangle, the content, holds the items and carries a layout group. Drags
// and the scroll wheel move the content, bounded in one of three ways (free, elastic with a
// rubber band and a critically damped spring back, clamped), inertia carries it on after
// release, and every change of the normalised position is reported.
//
// Recycling: when the view runs past either end of the content, the scroller asks a swap
// handler (SetSwapHandlers; Carousel<T> in gui/carousel/carousel.h installs them) to move an
// item from the far end to the near end and shifts the content by the size it returns, so the
// visible items stay put and a long or endless list needs only a screenful of item objects.
// A drag recycles before it bounds the content, so the item under the finger follows it.
//
// The content's length along the scroll axis follows its layout group (at the start of each
// layout pass); across the axis it keeps its authored size. Coordinates are the view's local
// space: x to the right, y up. Concrete scrollers: CarouselHorizontalScroller,
// CarouselVerticalScroller, CarouselChatScroller. Templates name them with their fields:
//   {"type": "CarouselVerticalScroller",
//    "fields": {"_content": "Content", "_movement": "Elastic", "_looped": true}}
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "gui/carousel/conditional_float.h"
#include "math/vector2.h"
#include "rx/disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "ui/layout_group.h"
#include "ui/pointer_events.h"
#include "ui/rebuild_registry.h"
#include "ui/scrollbar.h"

namespace Tidewell::Gui::Carousel {

// The event of a changed normalised position.
using ScrollRectEvent = rx::Subject<math::Vector2>;

// An axis-aligned box in the view's space.
struct ScrollBounds {
  math::Vector2 center;
  math::Vector2 size;
  math::Vector2 Min() const { return center - size * 0.5f; }
  math::Vector2 Max() const { return center + size * 0.5f; }
  bool operator==(const ScrollBounds&) const = default;
};

class CarouselScroller : public engine::Behaviour,
                         public ui::Rebuildable,
                         public ui::PressForDragHandler,
                         public ui::BeginDragHandler,
                         public ui::DragHandler,
                         public ui::EndDragHandler,
                         public ui::ScrollHandler {
 public:
  enum class MovementType : std::int32_t {
    Unrestricted = 0,  // no bounds; the content may leave the view entirely
    Elastic = 1,       // past the bounds with rubber-band resistance, then springs back
    Clamped = 2,       // never leaves its bounds
  };
  using Action = std::function<void()>;
  // Moves an item across and gives the size the content must shift by, or nothing.
  using SwapHandler = std::function<std::optional<math::Vector2>()>;

  ~CarouselScroller() override;

  // ---- properties
  engine::RectTransform* Content() const { return _content.Get(); }
  void SetContent(engine::RectTransform* content) { _content = content; }
  MovementType Movement() const { return _movement; }
  void SetMovement(MovementType movement) { _movement = movement; }
  // Smooth time in seconds of the spring that returns the content into bounds.
  float Elasticity() const { return _elasticity; }
  void SetElasticity(float seconds) { _elasticity = seconds; }
  bool Inertia() const { return _inertia.Condition; }
  void SetInertia(bool on) { _inertia.Condition = on; }
  // The share of the velocity left after one second of coasting.
  float DecelerationRate() const { return _inertia.Value; }
  void SetDecelerationRate(float rate) { _inertia.Value = rate; }
  float ScrollSensitivity() const { return _scrollSensitivity; }  // multiplies wheel deltas
  void SetScrollSensitivity(float value) { _scrollSensitivity = value; }
  bool Looped() const { return _looped; }  // an endless list; the content is centred
  void SetLooped(bool looped) { _looped = looped; }
  // Locked, drags and the wheel are ignored; running inertia and the spring go on.
  bool Locked() const { return _locked; }
  void SetLocked(bool locked) { _locked = locked; }
  // The normalised position after every reported change.
  rx::Observable<math::Vector2> ValueChangedEvent() const {
    return _valueChangedEvent.AsObservable();
  }
  // The view rectangle: the one set, else the scroller's own.
  engine::RectTransform* ViewRect();
  void SetViewRect(engine::RectTransform* view) { _viewRect = view; }
  math::Vector2 Velocity() const { return _velocity; }  // units per second
  void SetVelocity(math::Vector2 velocity) { _velocity = velocity; }
  bool Dragging() const { return _dragging; }

  // Each axis 0..1: 0 shows the left or bottom end, 1 the right or top end.
  math::Vector2 normalizedPosition();
  void SetNormalizedPosition(math::Vector2 value);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  // Axis 0 is horizontal, 1 vertical. A value within 0.01 of the current position changes
  // nothing (the velocity is kept).
  void SetNormalizedPosition(float value, int axis);

  // Opt-in: once the content has slowed below SnapSpeed, the spring brings the nearest item's
  // centre to the view's centre (within the bounds). Off by default.
  bool SnapToCenter() const { return _snapToCenter; }
  void SetSnapToCenter(bool on) { _snapToCenter = on; }
  float SnapSpeed() const { return _snapSpeed; }  // units per second
  void SetSnapSpeed(float speed) { _snapSpeed = speed; }

  // ---- operations
  // Stores the content's position, and whether the next drag forgets it.
  void SavePosition(bool resetSavedPositionOnDrag);
  // Puts the content back at the saved position (nothing without one).
  void RestorePosition(bool clearAfter);
  bool HasSavedPosition() const { return _savedPosition.has_value(); }
  // Installs the recycling handlers; empty functions remove them.
  void SetSwapHandlers(SwapHandler forward, SwapHandler backward);
  // Empties the content: children from the GUI item pools go back to them, others are
  // detached and destroyed.
  void Clear();
  // At the end of this frame aligns `rect` with the content's anchor (its leading edge on a
  // bounded list, its centre on a looped one), recycles as needed, then runs `cb`. A later
  // call replaces an earlier one, whose `cb` is dropped; an inactive scroller drops the
  // request. A target gone by then only skips the alignment.
  void ScrollTo(engine::RectTransform* rect, Action cb);
  bool IsScrolling() const { return _scrollRoutine.IsRunning(); }  // a ScrollTo is pending
  virtual void StopMovement();                                     // the velocity becomes zero
  // Enabled and with a content.
  bool IsActive() const;
  // One recycling check now: a swap when the view is past either end. True when it swapped.
  bool TrySwap();

  // ---- the UI system's calls
  void Rebuild(ui::RebuildStage stage) override;
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  void OnInitializePotentialDrag(ui::PointerEvent& data);
  void OnPressForDrag(ui::PointerEvent& data) override { OnInitializePotentialDrag(data); }
  void OnBeginDrag(ui::PointerEvent& data) override;
  void OnDrag(ui::PointerEvent& data) override;
  void OnEndDrag(ui::PointerEvent& data) override;
  void OnScroll(ui::PointerEvent& data) override;

  // 0 for a horizontal scroller, 1 for a vertical one.
  virtual int ScrollAxis() const = 0;

  // The overshoot shown for a drag `over` past the bounds of a view `viewSize` long.
  static float RubberDelta(float over, float viewSize);

  template <class T>
  static void Describe(assets::Fields<T>& f) {
    f.Add("_content", &CarouselScroller::_content)
        .Add("_movement", &CarouselScroller::_movement)
        .Add("_elasticity", &CarouselScroller::_elasticity)
        .Add("_inertia", &CarouselScroller::_inertia)
        .Add("_scrollSensitivity", &CarouselScroller::_scrollSensitivity)
        .Add("_maintainTransform", &CarouselScroller::_maintainTransform)
        .Add("_looped", &CarouselScroller::_looped)
        .Add("_viewRect", &CarouselScroller::_viewRect)
        .Add("_snapToCenter", &CarouselScroller::_snapToCenter)
        .Add("_snapSpeed", &CarouselScroller::_snapSpeed);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFirstFrame() override;
  void OnDeactivate() override;
  void OnAfterFrame() override;

  // The scroll-axis parts below are written once for either axis: x grows towards the end of
  // a horizontal list, y towards the start of a vertical one, which is all that differs.

  // Places the content (the creation step): centred when looped, else at BoundedPivot(),
  // anchored there; nothing with _maintainTransform.
  virtual void SetUpContent();
  // Where a bounded list's content hangs from: the list's start edge of the view.
  virtual math::Vector2 BoundedPivot() const { return {0.5f, 0.5f}; }
  // Puts the content at the anchored position of the item `rect`, on the scroll axis.
  virtual void ScrollContentToRect(engine::RectTransform& rect);
  // The wheel's larger component (x first on a tie sideways, y first up and down), on the
  // scroll axis.
  virtual math::Vector2 GetScrollDelta(const ui::PointerEvent& data) const;
  virtual void SetContentAnchoredPosition(math::Vector2 position);
  // Pins the axis this scroller does not move.
  virtual math::Vector2 CorrectAnchoredPosition(math::Vector2 position) const;
  // A swap when the view, spanning min..max in the content's anchor frame, is past either end.
  virtual bool TrySwap(math::Vector2 min, math::Vector2 max, math::Vector2& size);
  // The scrollbar's size and value from the bounds.
  virtual void UpdateScrollbars(math::Vector2 offset);
  // The correction that would bring the content back into bounds if it moved by `delta`; the
  // edge at the list's start is tested first.
  virtual math::Vector2 CalculateOffset(math::Vector2 delta) const;
  // The scrollbar of the scroll axis, or null.
  virtual ui::Scrollbar* AxisScrollbar() const { return nullptr; }
  // Follows the scrollbar AxisScrollbar() gives now (after the subclass replaced it).
  void ResubscribeScrollbar();

  void UpdateBounds();
  void EnsureLayoutHasRebuilt();
  void UpdatePrevData();
  // Shifts the content by a swap's size; a drag in progress goes on from there.
  void OnCarouselItemSwap(math::Vector2 delta);
  // The position the content would have with `rect` at the anchor: the item's point at the
  // content pivot's fraction (its leading edge on bounded lists, its centre on looped ones).
  math::Vector2 AnchoredPositionFor(engine::RectTransform& rect) const;

  // The pieces concrete scrollers read.
  const ScrollBounds& ContentBounds() const { return _contentBounds; }
  const ScrollBounds& ViewBounds() const { return _viewBounds; }
  const ui::Insets& ContentPadding() const { return _contentPadding; }
  bool HasSwapHandlers() const { return _swapForwardHandler || _swapBackwardHandler; }
  std::optional<math::Vector2> SwapForward() const;
  std::optional<math::Vector2> SwapBackward() const;
  bool MaintainTransform() const { return _maintainTransform; }

  engine::Ref<engine::RectTransform> _content;
  ui::Insets _contentPadding;
  MovementType _movement = MovementType::Elastic;
  float _elasticity = 0.1f;
  ConditionalFloat _inertia{true, 0.135f};
  float _scrollSensitivity = 1;
  bool _maintainTransform = false;
  bool _looped = false;
  bool _snapToCenter = false;
  float _snapSpeed = 300;

 private:
  // TrySwap() until it answers false, as many times as it takes.
  void SwapWhilePossible();
  // How far the content must move along the axis to centre its nearest item, within bounds.
  float SnapOffset();
  // Sets the content's length along the scroll axis from its layout group.
  void FitContent();
  engine::Routine ScrollToRoutine(engine::Ref<engine::RectTransform> rect);

  rx::Disposable _scrollbarChanges;

  bool _locked = false;
  ScrollRectEvent _valueChangedEvent;
  math::Vector2 _pointerStartLocalCursor;
  math::Vector2 _contentStartPosition;
  engine::Ref<engine::RectTransform> _viewRect;
  std::optional<math::Vector2> _savedPosition;
  bool _resetSavedPositionOnDrag = false;
  ScrollBounds _contentBounds, _viewBounds;
  math::Vector2 _velocity;
  bool _dragging = false;
  math::Vector2 _prevPosition;
  ScrollBounds _prevContentBounds, _prevViewBounds;
  bool _hasRebuiltLayout = false;
  std::optional<math::Vector2> _dragCursor;
  SwapHandler _swapForwardHandler, _swapBackwardHandler;
  engine::RoutineHandle _scrollRoutine;
  Action _scrollCallback;
  bool _snapping = false;     // the snap moved the content last frame
  bool _snapBlocked = false;  // it met a real end of the list; cleared by new input
  bool firstTime = true;
};

}  // namespace Tidewell::Gui::Carousel
