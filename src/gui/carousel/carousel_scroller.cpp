/*
 * Slides a content rectangle across a view rectangle, driven by drags, the wheel, a scrollbar,
 * ScrollTo and a step run after each frame. UpdateBounds measures both as boxes in the view's
 * local space, and the bounding, snapping and normalised-position code reads those cached boxes,
 * so they must be fresh before that code runs. OnAfterFrame applies spring, snap or inertia, then
 * compares the result with the baseline stored by UpdatePrevData to decide whether to report and
 * recycle. A recycling swap shifts the content, the drag's start and the baseline together, so
 * that neither a drag nor the measured velocity sees a jump. Layout passes come in through
 * Rebuild, which sizes the content before layout and measures it afterwards.
 */
#include "gui/carousel/carousel_scroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/scene_object_extensions.h"
#include "engine/engine.h"
#include "engine/scene_object.h"
#include "frame/tidewell_log.h"
#include "gui/gui_pool/pool.h"
#include "math/matrix4x4.h"
#include "math/scalar.h"
#include "ui/canvas.h"
#include "ui/layout_element.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

namespace {

// Returns a reference, so a caller can write one axis and leave the other as it was. Any axis
// other than 0 means y.
float& On(math::Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float On(const math::Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// A flick over many small items may need many swaps in one go; a handler that never lets go
// (a zero-sized item) must not hang the frame.
constexpr int kMaxSwapsAtOnce = 256;

}  // namespace

CarouselScroller::~CarouselScroller() {
  // The registry was given this object in OnActivate, so the entry has to go before the object
  // does.
  ui::RebuildRegistry::UnRegisterCanvasElementForRebuild(*this);
}

engine::RectTransform* CarouselScroller::ViewRect() {
  if (!_viewRect) {
    // The cast below makes no check of its own, so the owner is switched to a rect transform
    // first.
    Owner().UseRectTransform(true);
    _viewRect = static_cast<engine::RectTransform*>(&Owner().GetTransform());
  }
  return _viewRect.Get();
}

bool CarouselScroller::IsActive() const {
  return IsActiveAndEnabled() && static_cast<bool>(_content);
}

float CarouselScroller::RubberDelta(float over, float viewSize) {
  if (viewSize == 0) return 0;
  // The sign follows `over`, and the size levels off towards viewSize. For a view of 100, an
  // overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5, and one of 1000 gives about 84.6.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// ---------------------------------------------------------------- lifecycle

void CarouselScroller::OnCreate() {
  SetUpContent();
}

void CarouselScroller::SetUpContent() {
  engine::RectTransform* content = _content.Get();
  if (!content || _maintainTransform) return;
  const math::Vector2 pivot = _looped ? math::Vector2{0.5f, 0.5f} : BoundedPivot();
  content->SetPivot(pivot);
  // With both anchors on the pivot's fraction, an anchored position of zero lays the content's
  // pivot on that same point of its parent. The anchor span is then zero, so the size delta
  // FitContent sets is the whole length.
  content->SetAnchorMin(pivot);
  content->SetAnchorMax(pivot);
  content->SetAnchoredPosition({0, 0});
}

void CarouselScroller::OnActivate() {
  ui::RebuildRegistry::RegisterCanvasElementForLayoutRebuild(*this);
  ResubscribeScrollbar();
}

void CarouselScroller::ResubscribeScrollbar() {
  // The old subscription ends before the active check, so a replaced scrollbar stops moving the
  // content and an inactive scroller holds no subscription. The new callback captures a bare
  // `this`, which is why OnDeactivate disposes of it too.
  _scrollbarChanges.Dispose();
  if (!IsActiveAndEnabled()) return;
  if (ui::Scrollbar* bar = AxisScrollbar())
    _scrollbarChanges = bar->ValueChanges().Subscribe(
        [this](float value) { SetNormalizedPosition(value, ScrollAxis()); });
}

void CarouselScroller::OnFirstFrame() {
  engine::RectTransform* content = _content.Get();
  ui::LayoutGroup* group = content ? content->Owner().GetComponent<ui::LayoutGroup>() : nullptr;
  if (!group) {
    Tidewell::Utils::TidewellLog::LogError(
        "CarouselScroller: the content of " + Owner().Name() + " has no layout group", this);
    return;
  }
  // TrySwap works from this copy, taken once on the first frame; a later change to the group's
  // padding does not reach it.
  _contentPadding = group->Padding();
}

void CarouselScroller::OnDeactivate() {
  ui::RebuildRegistry::UnRegisterCanvasElementForRebuild(*this);
  _scrollbarChanges.Dispose();
  // After the next activation, PostLayout counts as a first pass again, and EnsureLayoutHasRebuilt
  // may force a canvas update until it has run.
  _hasRebuiltLayout = false;
  // A drag cut off by the deactivation never gets its end.
  _dragging = false;
  _dragCursor.reset();
}

// ---------------------------------------------------------------- bounds

void CarouselScroller::UpdateBounds() {
  engine::RectTransform* view = ViewRect();
  const math::Rect view_rect = ui::GetRect(*view);
  _viewBounds = {view_rect.Center(), view_rect.Size()};
  engine::RectTransform* content = _content.Get();
  if (!content) {
    _contentBounds = {};
    return;
  }
  const auto corners = ui::GetWorldCorners(*content);
  // Going through world space takes in any scale or rotation between the two rectangles; the
  // result is the upright box around the four transformed corners.
  const math::Matrix4x4 to_view = view->WorldToLocalMatrix();
  // The limits start inverted, so the first corner replaces both.
  math::Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  math::Vector2 hi = -lo;
  for (const math::Vector3& corner : corners) {
    const math::Vector3 p = to_view.MultiplyPoint3x4(corner);
    lo = math::Vector2::Min(lo, {p.x, p.y});
    hi = math::Vector2::Max(hi, {p.x, p.y});
  }
  _contentBounds = {(lo + hi) * 0.5f, hi - lo};
  // A content smaller than the view counts as view-sized, grown away from its pivot.
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = On(_viewBounds.size, axis) - On(_contentBounds.size, axis);
    if (excess <= 0) continue;
    // The edge at the pivot stays where it is. With a view of -50..50 and a content of -10..50
    // whose pivot is 1, the excess is 40, the centre moves from 20 to 0 and the box becomes
    // -50..50. A pivot of 0.5 grows both sides equally.
    On(_contentBounds.center, axis) -= excess * (On(content->Pivot(), axis) - 0.5f);
    On(_contentBounds.size, axis) = On(_viewBounds.size, axis);
  }
}

// Sets the baseline against which OnAfterFrame detects changes and measures drag velocity. It
// copies the cached bounds as they are, so they must be current.
void CarouselScroller::UpdatePrevData() {
  engine::RectTransform* content = _content.Get();
  _prevPosition = content ? content->AnchoredPosition() : math::Vector2{};
  _prevViewBounds = _viewBounds;
  _prevContentBounds = _contentBounds;
}

void CarouselScroller::EnsureLayoutHasRebuilt() {
  // Before the first layout the sizes are not yet settled, so the canvases are updated now. During
  // a layout pass that is skipped, as it would start one pass inside another.
  if (!_hasRebuiltLayout && !ui::RebuildRegistry::IsRebuildingLayout()) ui::Canvas::UpdateAll();
}

void CarouselScroller::FitContent() {
  engine::RectTransform* content = _content.Get();
  if (!content) return;
  ui::LayoutGroup* group = content->Owner().GetComponent<ui::LayoutGroup>();
  // Without an active layout group the content keeps the length it has.
  if (!group || !group->IsActiveAndEnabled()) return;
  const int axis = ScrollAxis();
  float length = group->PreferredSize(axis);
  // An enabled layout element that takes part in layout can only raise the length, through its
  // minimum.
  if (auto* element = content->Owner().GetComponent<ui::LayoutElement>();
      element && element->Enabled() && !element->IgnoreLayout())
    length = std::max(length, axis == 0 ? element->MinWidth() : element->MinHeight());
  math::Rect parent;
  const float parent_length = ui::ParentRect(*content, parent) ? On(parent.Size(), axis) : 0.0f;
  math::Vector2 size_delta = content->SizeDelta();
  // A rectangle's size is its size delta plus the parent's size times the anchor span, so that
  // share is taken off. For a length of 500 in a parent of 200, anchors 0 and 1 give 300, while
  // coinciding anchors give 500.
  On(size_delta, axis) =
      length - parent_length * (On(content->AnchorMax(), axis) - On(content->AnchorMin(), axis));
  content->SetSizeDelta(size_delta);
}

void CarouselScroller::Rebuild(ui::RebuildStage stage) {
  if (stage == ui::RebuildStage::Prelayout) {
    FitContent();
    return;
  }
  if (stage != ui::RebuildStage::PostLayout) return;
  UpdateBounds();
  // The registry calls every pass; only a first pass or a new size resets the last report.
  if (!_hasRebuiltLayout || _viewBounds.size != _prevViewBounds.size ||
      _contentBounds.size != _prevContentBounds.size) {
    UpdateScrollbars({0, 0});
    // Moving the baseline here keeps OnAfterFrame from taking this resize for a scroll.
    UpdatePrevData();
  }
  _hasRebuiltLayout = true;
}

// ---------------------------------------------------------------- normalised position

math::Vector2 CarouselScroller::normalizedPosition() {
  UpdateBounds();
  math::Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float content_size = On(_contentBounds.size, axis);
    const float view_size = On(_viewBounds.size, axis);
    const float content_min = On(_contentBounds.Min(), axis);
    const float view_min = On(_viewBounds.Min(), axis);
    // Content that fits has no hidden part to divide by, so the answer is one end or the other.
    if (content_size <= view_size) {
      On(out, axis) = view_min > content_min ? 1.0f : 0.0f;
    } else {
      // With a view of -50..50 and a content of -150..150, this is (-50 + 150) / (300 - 100) =
      // 0.5. Nothing clamps it, so overshoot gives values outside 0..1.
      On(out, axis) = (view_min - content_min) / (content_size - view_size);
    }
  }
  return out;
}

void CarouselScroller::SetNormalizedPosition(math::Vector2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

void CarouselScroller::SetNormalizedPosition(float value, int axis) {
  engine::RectTransform* content = _content.Get();
  if (!content || (axis != 0 && axis != 1)) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const float hidden = On(_contentBounds.size, axis) - On(_viewBounds.size, axis);
  // The inverse of normalizedPosition: the content's low edge goes `value` of the hidden length
  // below the view's. With view_min -50, 200 hidden and a value of 0.25, the edge belongs at -100.
  // A value outside 0..1 is not clamped.
  const float wanted = On(_viewBounds.Min(), axis) - value * hidden;
  const float move = wanted - On(_contentBounds.Min(), axis);
  // Returning before the velocity is cleared means that a scrollbar value merely repeating the
  // current position does not stop the coasting.
  if (std::fabs(move) <= 0.01f) return;
  math::Vector2 position = content->AnchoredPosition();
  On(position, axis) += move;
  content->SetAnchoredPosition(position);
  On(_velocity, axis) = 0;
  UpdateBounds();
}

// ---------------------------------------------------------------- saved position, handlers

void CarouselScroller::SavePosition(bool resetSavedPositionOnDrag) {
  // Without a content an earlier saved position stays, though the flag below still changes.
  if (engine::RectTransform* content = _content.Get()) _savedPosition = content->AnchoredPosition();
  _resetSavedPositionOnDrag = resetSavedPositionOnDrag;
}

void CarouselScroller::RestorePosition(bool clearAfter) {
  engine::RectTransform* content = _content.Get();
  if (!_savedPosition || !content) return;
  // Written directly, not through SetContentAnchoredPosition, which would keep the cross axis at
  // its current value. The velocity is left alone.
  content->SetAnchoredPosition(*_savedPosition);
  if (clearAfter) _savedPosition.reset();
}

void CarouselScroller::SetSwapHandlers(SwapHandler forward, SwapHandler backward) {
  _swapForwardHandler = std::move(forward);
  _swapBackwardHandler = std::move(backward);
}

std::optional<math::Vector2> CarouselScroller::SwapForward() const {
  if (!_swapForwardHandler) return std::nullopt;
  return _swapForwardHandler();
}

std::optional<math::Vector2> CarouselScroller::SwapBackward() const {
  if (!_swapBackwardHandler) return std::nullopt;
  return _swapBackwardHandler();
}

void CarouselScroller::Clear() {
  engine::RectTransform* content = _content.Get();
  if (!content) return;
  SceneObjectExtensions::GetChildren(
      content, [](engine::SceneObject&) { return true; },
      [](engine::SceneObject& child) {
        if (auto* pooled = child.GetComponent<GuiPool::PoolComponent>()) {
          // A pooled child must not go on to the destruction below, since its pool will hand it
          // out again.
          pooled->Unspawn();
          return;
        }
        // Detached first, the child no longer counts among the content's children, whenever its
        // destruction takes effect.
        child.SetParent(nullptr);
        child.GetEngine().Destroy(child);
      });
}

void CarouselScroller::StopMovement() {
  _velocity = {0, 0};
}

// ---------------------------------------------------------------- recycling

bool CarouselScroller::TrySwap() {
  engine::RectTransform* content = _content.Get();
  if (!content) return false;
  const math::Vector2 s = ui::GetRect(*ViewRect()).Size();
  // The view's edges as seen from the content's anchor. A view 400 wide spans 0..400 for an anchor
  // at 0, and -200..200 for one at 0.5.
  const math::Vector2 min{-s.x * content->AnchorMin().x, -s.y * content->AnchorMin().y};
  const math::Vector2 max{s.x * (1 - content->AnchorMax().x), s.y * (1 - content->AnchorMax().y)};
  math::Vector2 size;
  if (!TrySwap(min, max, size)) return false;
  OnCarouselItemSwap(size);
  return true;
}

void CarouselScroller::SwapWhilePossible() {
  // Views that barely cover the view swap back and forth; one swap each way is enough.
  float last = 0;
  for (int i = 0; i < kMaxSwapsAtOnce; ++i) {
    const float before =
        On(_content ? _content->AnchoredPosition() : math::Vector2{}, ScrollAxis());
    if (!TrySwap()) return;
    const float moved = On(_content->AnchoredPosition(), ScrollAxis()) - before;
    // A shift of +80 followed by one of -80 has a negative product and ends the loop. On the first
    // lap `last` is 0, so that lap cannot stop here.
    if (last * moved < 0) return;
    last = moved;
  }
}

void CarouselScroller::OnCarouselItemSwap(math::Vector2 delta) {
  engine::RectTransform* content = _content.Get();
  if (!content) return;
  content->SetAnchoredPosition(content->AnchoredPosition() + delta);
  // Both drag starts move to the present, or the next event would undo the swap. Say a drag from
  // content 0 and cursor 10 has reached 50 and 60, and a swap of -100 puts the content at -50.
  // Cursor 61 now gives -50 + 1 = -49; the old starts would give 51.
  _contentStartPosition = content->AnchoredPosition();
  if (_dragCursor) _pointerStartLocalCursor = *_dragCursor;
  UpdateBounds();
  // With the baseline moved as well, the shift counts neither as drag velocity nor as a scroll to
  // report.
  UpdatePrevData();
}

// ---------------------------------------------------------------- ScrollTo

math::Vector2 CarouselScroller::AnchoredPositionFor(engine::RectTransform& rect) const {
  engine::RectTransform* content = _content.Get();
  if (!content) return {};
  const math::Vector3 pivot = ui::AnchoredLocalPosition(rect);
  const math::Rect r = ui::GetRect(rect);
  const math::Vector2 fraction = content->Pivot();
  // The point is relative to the content's pivot, and its negative brings it to the anchor. With a
  // content pivot of 1 in y, an item pivot at -300 and a rect from -50 with height 100, the point
  // is -300 - 50 + 100 = -250, so the content goes to 250.
  const math::Vector2 point{pivot.x + r.x + fraction.x * r.width,
                            pivot.y + r.y + fraction.y * r.height};
  return -point;
}

void CarouselScroller::ScrollTo(engine::RectTransform* rect, Action cb) {
  if (!IsActiveAndEnabled()) return;
  _scrollCallback = std::move(cb);
  _snapBlocked = false;
  _scrollRoutine.Stop();
  // A Ref crosses the wait instead of the bare pointer, because the item may be destroyed before
  // the routine resumes.
  _scrollRoutine = StartRoutine(ScrollToRoutine(engine::Ref<engine::RectTransform>(rect)));
}

engine::Routine CarouselScroller::ScrollToRoutine(engine::Ref<engine::RectTransform> rect) {
  co_await engine::WaitEndOfFrame();
  if (rect) {
    ScrollContentToRect(*rect);
    UpdateBounds();
    SwapWhilePossible();
  }
  // Moved out and cleared before the call, so that a ScrollTo made inside the callback does not
  // have its own new callback wiped afterwards.
  Action callback = std::move(_scrollCallback);
  _scrollCallback = nullptr;
  if (callback) callback();
}

// ---------------------------------------------------------------- pointer input

void CarouselScroller::OnInitializePotentialDrag(ui::PointerEvent&) {
  // A press ends coasting at once, whichever button it is and even while locked.
  _velocity = {0, 0};
  _snapBlocked = false;
}

void CarouselScroller::OnBeginDrag(ui::PointerEvent& data) {
  if (data.button != ui::PointerButton::Left || _locked || !IsActive()) return;
  UpdateBounds();
  math::Vector2 local;
  _pointerStartLocalCursor =
      ui::ScreenToLocalInRect(*ViewRect(), data.position, data.press_camera, local)
          ? local
          : math::Vector2{};
  // OnDrag adds the cursor's whole travel to this start instead of summing small steps, so
  // rounding does not build up over a drag.
  _contentStartPosition = _content->AnchoredPosition();
  _dragging = true;
}

void CarouselScroller::OnDrag(ui::PointerEvent& data) {
  // This comes before the checks below, so even a drag that is then ignored forgets the saved
  // position.
  if (_resetSavedPositionOnDrag && _savedPosition) _savedPosition.reset();
  if (data.button != ui::PointerButton::Left || _locked || !IsActive()) return;
  math::Vector2 local;
  if (!ui::ScreenToLocalInRect(*ViewRect(), data.position, data.press_camera, local)) return;
  // Stored before any recycling, because OnCarouselItemSwap restarts the drag from this cursor.
  _dragCursor = local;
  UpdateBounds();
  engine::RectTransform& content = *_content;
  math::Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
  // Recycle first: the rubber band is for the real ends of the list only.
  if (HasSwapHandlers() &&
      CalculateOffset(position - content.AnchoredPosition()) != math::Vector2{}) {
    // TrySwap judges by the content's actual position, so the unbounded move has to be applied
    // first.
    SetContentAnchoredPosition(position);
    SwapWhilePossible();
    // Worked out again because a swap replaces both starts; without one the value is the same as
    // before.
    position = _contentStartPosition + (local - _pointerStartLocalCursor);
  }
  const math::Vector2 offset = CalculateOffset(position - content.AnchoredPosition());
  // This puts the content exactly on its bound, where Clamped leaves it; Elastic then gives part
  // of the overshoot back. Pulled 20 past the edge of a view of 100, the offset is -20,
  // RubberDelta gives about -9.9, and the content ends about 9.9 past the edge.
  position += offset;
  if (_movement == MovementType::Elastic) {
    for (int axis = 0; axis < 2; ++axis)
      if (On(offset, axis) != 0)
        On(position, axis) -= RubberDelta(On(offset, axis), On(_viewBounds.size, axis));
  }
  SetContentAnchoredPosition(position);
}

void CarouselScroller::OnEndDrag(ui::PointerEvent& data) {
  if (data.button != ui::PointerButton::Left) return;
  // There is no test of _locked here, so a drag still ends properly if the scroller was locked
  // midway. The velocity stays for inertia to use.
  _dragging = false;
  _dragCursor.reset();
}

math::Vector2 CarouselScroller::GetScrollDelta(const ui::PointerEvent& data) const {
  const math::Vector2 d = data.scroll_delta;
  const int axis = ScrollAxis();
  const float along = On(d, axis), across = On(d, 1 - axis);
  math::Vector2 out;
  // Either wheel direction can drive the list: on a horizontal scroller a delta of (3, -5) becomes
  // (-5, 0).
  On(out, axis) = std::fabs(along) >= std::fabs(across) ? along : across;
  return out;
}

math::Vector2 CarouselScroller::CorrectAnchoredPosition(math::Vector2 position) const {
  if (engine::RectTransform* content = _content.Get())
    On(position, 1 - ScrollAxis()) = On(content->AnchoredPosition(), 1 - ScrollAxis());
  return position;
}

void CarouselScroller::ScrollContentToRect(engine::RectTransform& rect) {
  engine::RectTransform* content = _content.Get();
  if (!content) return;
  math::Vector2 position = content->AnchoredPosition();
  On(position, ScrollAxis()) = On(AnchoredPositionFor(rect), ScrollAxis());
  // No bounds apply here, so an item near the end of the list can leave the content overshooting.
  // Recycling may make up for it; otherwise OnAfterFrame corrects it under Elastic or Clamped.
  content->SetAnchoredPosition(position);
}

math::Vector2 CarouselScroller::CalculateOffset(math::Vector2 delta) const {
  if (_movement == MovementType::Unrestricted) return {};
  const int axis = ScrollAxis();
  // UpdateBounds makes the content at least as long as the view, so normally at most one end can
  // lie inside it. With a view of 0..100, a content of 0..300 and a delta of 20, the low edge
  // would be at 20 and the offset is -20.
  const float min = On(_contentBounds.Min(), axis) + On(delta, axis);
  const float max = On(_contentBounds.Max(), axis) + On(delta, axis);
  const float view_min = On(_viewBounds.Min(), axis), view_max = On(_viewBounds.Max(), axis);
  float offset = 0;
  // A list starts at the left, or at the top.
  if (axis == 0) {
    if (min > view_min) {
      offset = view_min - min;
    } else if (max < view_max) {
      offset = view_max - max;
    }
  } else if (max < view_max) {
    offset = view_max - max;
  } else if (min > view_min) {
    offset = view_min - min;
  }
  math::Vector2 out;
  On(out, axis) = offset;
  return out;
}

bool CarouselScroller::TrySwap(math::Vector2 min, math::Vector2 max, math::Vector2& size) {
  size = {};
  engine::RectTransform* content = _content.Get();
  if (!content) return false;
  const int axis = ScrollAxis();
  const float length = On(ui::GetRect(*content).Size(), axis);
  // Content that fits has nothing hidden to recycle. The rectangles are read directly because
  // _contentBounds may have been stretched to the view's size.
  if (length <= On(ui::GetRect(*ViewRect()).Size(), axis)) return false;
  const float p = On(content->AnchoredPosition(), axis);
  const float pivot = On(content->Pivot(), axis);
  // The paddings at the content's high and low edges: right and left, or top and bottom.
  const float pad_high = axis == 0 ? _contentPadding.right : _contentPadding.top;
  const float pad_low = axis == 0 ? _contentPadding.left : _contentPadding.bottom;
  // Sideways the list ends at the high edge; up and down it ends at the low one.
  const bool ends_high = axis == 0;
  // The right side is the outer edge of the items without the padding. For anchor and pivot 0, a
  // view of 400, a length of 600, right padding 10 and p = -195, the items end at 395, short of
  // 400, so a swap is due. If the handler returns 100, the content shifts to -95.
  if (On(max, axis) > p - pad_high + length * (1 - pivot)) {
    if (auto v = ends_high ? SwapForward() : SwapBackward()) {
      On(size, axis) = On(*v, axis);
      return true;
    }
    // When the handler has nothing to give, the low edge is not tried in the same call.
    return false;
  }
  if (On(min, axis) < p + pad_low - length * pivot) {
    if (auto v = ends_high ? SwapBackward() : SwapForward()) {
      // An item arriving at the low edge pushes the others towards the high one, so the content
      // moves the opposite way to keep them in place.
      On(size, axis) = -On(*v, axis);
      return true;
    }
  }
  return false;
}

void CarouselScroller::UpdateScrollbars(math::Vector2 offset) {
  ui::Scrollbar* bar = AxisScrollbar();
  if (!bar) return;
  const int axis = ScrollAxis();
  const float content_length = On(_contentBounds.size, axis);
  // Overshoot shrinks the handle: for a view of 100, a content of 400 and an offset of 20, the
  // size is 80 / 400 = 0.2 instead of 0.25.
  const float visible = On(_viewBounds.size, axis) - std::fabs(On(offset, axis));
  bar->SetSize(content_length > 0 ? math::Clamp01(visible / content_length) : 1.0f);
  bar->SetValue(On(normalizedPosition(), axis));
}

void CarouselScroller::OnScroll(ui::PointerEvent& data) {
  if (_locked || !IsActive()) return;
  _snapBlocked = false;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  const math::Vector2 delta = GetScrollDelta(data);
  const math::Vector2 current = _content->AnchoredPosition();
  // The y delta is negated: a positive one lowers the content, so the view travels up the list.
  math::Vector2 position = current + math::Vector2{delta.x, -delta.y} * _scrollSensitivity;
  // Under Elastic the wheel may carry the content past its bounds, and the spring in OnAfterFrame
  // brings it back.
  if (_movement == MovementType::Clamped) position += CalculateOffset(position - current);
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void CarouselScroller::SetContentAnchoredPosition(math::Vector2 position) {
  engine::RectTransform* content = _content.Get();
  if (!content) return;
  position = CorrectAnchoredPosition(position);
  if ((position - content->AnchoredPosition()).Magnitude() <= 0.00001f) return;
  content->SetAnchoredPosition(position);
  // The cached bounds follow the move at once, so CalculateOffset can be called again straight
  // afterwards.
  UpdateBounds();
}

// ---------------------------------------------------------------- the frame step

float CarouselScroller::SnapOffset() {
  // Used without a null check: OnAfterFrame has already returned if there is no content, and has
  // refreshed the bounds read below.
  engine::RectTransform* content = _content.Get();
  const int axis = ScrollAxis();
  const math::Vector3 origin = ui::AnchoredLocalPosition(*content);
  const float content_origin = axis == 0 ? origin.x : origin.y;
  const float target = On(_viewBounds.center, axis);
  float best = 0;
  bool found = false;
  for (engine::SceneObject* child : content->Owner().Children()) {
    if (!child->ActiveSelf()) continue;
    engine::RectTransform* item = ui::AsRect(child->GetTransform());
    if (!item) continue;
    const math::Vector3 pivot = ui::AnchoredLocalPosition(*item);
    const float centre =
        content_origin + (axis == 0 ? pivot.x : pivot.y) + On(ui::GetRect(*item).Center(), axis);
    const float move = target - centre;
    // The strict comparison keeps the earlier child when two are equally near.
    if (!found || std::fabs(move) < std::fabs(best)) best = move;
    found = true;
  }
  if (!found) return 0;
  // Past the content's edge recycling brings more items, unless this is a real end of the
  // list: once the bounds have pushed back, stop at them instead.
  if (HasSwapHandlers() && !_snapBlocked) return best;
  math::Vector2 delta;
  On(delta, axis) = best;
  // Cuts the move short at the bounds: if centring needs 80 but only 50 remains, CalculateOffset
  // gives -30 and the result is 50.
  return best + On(CalculateOffset(delta), axis);
}

void CarouselScroller::OnAfterFrame() {
  if (firstTime) {
    firstTime = false;
    return;
  }
  engine::RectTransform* content = _content.Get();
  if (!content || content->Owner().ChildCount() == 0) return;
  EnsureLayoutHasRebuilt();
  UpdateBounds();
  // Unscaled time keeps the list moving when game time is slowed or paused.
  const float dt = static_cast<float>(Owner().GetEngine().UnscaledDeltaTime());
  math::Vector2 offset = CalculateOffset({0, 0});
  const int axis = ScrollAxis();
  // _snapping still holds last frame's answer, so this test must come before it is reassigned. An
  // overshoot right after a snap means the item cannot be centred; without the block, the snap and
  // the bounds would pull in turn.
  if (_snapping && On(offset, axis) != 0) _snapBlocked = true;
  const bool snap_candidate = _snapToCenter && !_dragging && On(offset, axis) == 0 &&
                              std::fabs(On(_velocity, axis)) < _snapSpeed;
  const float snap = snap_candidate ? SnapOffset() : 0.0f;
  _snapping = snap_candidate && snap != 0;

  if (!_dragging && (offset != math::Vector2{} || _velocity != math::Vector2{} || snap != 0)) {
    math::Vector2 position = content->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
      float& speed = On(_velocity, a);
      float& p = On(position, a);
      if (_movement == MovementType::Elastic && On(offset, a) != 0) {
        // `speed` is passed by reference as the spring's state, so the return starts from the
        // velocity the content already has.
        p = math::SmoothDamp(p, p + On(offset, a), speed, _elasticity, dt);
      } else if (snap_candidate && a == axis) {
        // Close and slow enough, the content lands exactly on the centre, which ends the spring's
        // long approach.
        if (std::fabs(snap) <= 0.01f && std::fabs(speed) < 1) {
          p += snap;
          speed = 0;
        } else {
          p = math::SmoothDamp(p, p + snap, speed, _elasticity, dt);
        }
      } else if (_inertia.Condition) {
        // Raising to dt makes the decay independent of the frame rate: at the default 0.135, a
        // speed of 1000 falls to about 135 after one second, however many frames that took. The
        // cut below 1 then ends the coasting.
        speed *= std::pow(_inertia.Value, dt);
        if (std::fabs(speed) < 1) speed = 0;
        p += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (_movement == MovementType::Clamped) {
      // The offset is replaced, not just applied, because UpdateScrollbars below uses it as well.
      offset = CalculateOffset(position - content->AnchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }

  if (_dragging && _inertia.Condition && dt > 0) {
    const math::Vector2 new_velocity = (content->AnchoredPosition() - _prevPosition) / dt;
    // Blending evens out jerky input before release. With dt 0.02, a move of 6 units is a speed of
    // 300, and a fifth of the difference is taken, so the velocity goes from 0 to 60.
    _velocity = math::Vector2::Lerp(_velocity, new_velocity, dt * 10);
  }

  // The squared limit of 0.1 is a distance of about 0.32. Smaller moves leave the baseline alone,
  // so a slow drift adds up until it is reported.
  if (_viewBounds != _prevViewBounds || _contentBounds.size != _prevContentBounds.size ||
      (content->AnchoredPosition() - _prevPosition).SqrMagnitude() > 0.1f) {
    UpdateScrollbars(offset);
    // Reported before recycling, so listeners get the position that was scrolled to, not the one
    // after a swap's shift.
    _valueChangedEvent.OnNext(normalizedPosition());
    SwapWhilePossible();
    // Needed even after SwapWhilePossible, which moves the baseline only when a swap takes place.
    UpdatePrevData();
  }
}

}  // namespace Tidewell::Gui::Carousel
