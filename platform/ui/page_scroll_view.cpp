/*
 * Shows one page of a horizontal strip at a time: the content's active children lie side by side,
 * each as large as the view, and the content sits one page width further left for each page. A
 * drag moves the content directly; on release the nearest page, or the neighbour after a quick
 * flick, becomes current and OnFrame eases the content towards it. While dragging_ or snapping_ is
 * set, RefreshLayout leaves the content's x alone; otherwise it puts the content on the current
 * page.
 */
#include "ui/page_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "ui/rect_layout.h"

namespace ui {

namespace {
engine::RectTransform& RectOf(engine::SceneObject& o) {
  o.UseRectTransform(true);
  return static_cast<engine::RectTransform&>(o.GetTransform());
}
}  // namespace

void PageScrollView::SetContent(engine::RectTransform* content) {
  content_ = content;
  RefreshLayout();
}

int PageScrollView::PageCount() const {
  engine::RectTransform* content = content_.Get();
  if (!content) return 0;
  int n = 0;
  for (engine::SceneObject* child : content->Owner().Children())
    if (child->ActiveSelf()) ++n;
  return n;
}

float PageScrollView::PageWidth() const {
  return GetRect(RectOf(Owner())).width;
}

float PageScrollView::ContentX() const {
  return content_ ? content_->AnchoredPosition().x : 0;
}

void PageScrollView::SetContentX(float x) {
  if (engine::RectTransform* content = content_.Get())
    content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

void PageScrollView::PlacePages() {
  engine::RectTransform* content = content_.Get();
  if (!content) return;
  const math::Rect view = GetRect(RectOf(Owner()));
  const int n = PageCount();
  // With a left anchor and a left pivot, page p shows at x = -p * width, which the rest of the
  // class relies on: page 2 at width 300 is -600.
  content->SetAnchorMin({0, 0.5f});
  content->SetAnchorMax({0, 0.5f});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({view.width * n, view.height});
  int i = 0;
  for (engine::SceneObject* child : content->Owner().Children()) {
    if (!child->ActiveSelf()) continue;
    engine::RectTransform& page = RectOf(*child);
    page.SetAnchorMin({0, 0.5f});
    page.SetAnchorMax({0, 0.5f});
    page.SetPivot({0.5f, 0.5f});
    page.SetSizeDelta({view.width, view.height});
    // Pages are placed by their centres: at width 300, pages 0 and 1 sit at 150 and 450.
    page.SetAnchoredPosition({view.width * (i + 0.5f), 0});
    ++i;
  }
  // The content's left edge sits on the viewport's left edge when page 0 shows.
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
}

void PageScrollView::RefreshLayout() {
  PlacePages();
  const int n = PageCount();
  // When pages have gone, the index falls back to the last one, or to 0 with none left. This does
  // not go through ChangePage, so page_changed_ is not raised.
  current_page_ = std::clamp(current_page_, 0, std::max(0, n - 1));
  if (!dragging_ && !snapping_) SetContentX(-current_page_ * PageWidth());
  if (content_) SyncSubtree(*content_);
}

void PageScrollView::ChangePage(int page) {
  if (page == current_page_) return;
  // Stored before the notification, so a handler that asks for the current page gets the new one.
  current_page_ = page;
  page_changed_.OnNext(page);
}

void PageScrollView::GoToPage(int page, bool animate) {
  const int n = PageCount();
  if (n == 0) return;
  page = std::clamp(page, 0, n - 1);
  // Ends a drag in progress; the drag events that still follow from it are then ignored.
  dragging_ = false;
  ChangePage(page);
  if (animate) {
    snapping_ = true;
  } else {
    snapping_ = false;
    SetContentX(-page * PageWidth());
  }
}

void PageScrollView::OnPressForDrag(PointerEvent&) {
  if (horizontal_) snapping_ = false;  // a touch stops the slide where it is
}

void PageScrollView::OnBeginDrag(PointerEvent&) {
  if (!horizontal_ || !content_) return;
  dragging_ = true;
  snapping_ = false;
  drag_start_time_ = Owner().GetEngine().UnscaledTime();
  drag_start_x_ = ContentX();
}

void PageScrollView::OnDrag(PointerEvent& data) {
  if (!dragging_) return;
  // Turns the pointer's movement into the view's own units: a delta of 30 at scale 2 moves the
  // content by 15.
  const float scale = RectOf(Owner()).LossyScale().x;
  if (scale == 0) return;
  // The limits below allow half a page of overshoot: three pages of 300 let x range from -750 to
  // 150.
  const float width = PageWidth();
  const int n = PageCount();
  // A little room past the first and last page, then it stops.
  const float x =
      std::clamp(ContentX() + data.delta.x / scale, -(n - 1) * width - width * 0.5f, width * 0.5f);
  SetContentX(x);
}

void PageScrollView::OnEndDrag(PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  const float width = PageWidth();
  const int n = PageCount();
  if (width <= 0 || n == 0) return;
  // Picks the page nearest to the content's position: x = -460 at width 300 is 1.53 pages along
  // and rounds to page 2.
  int page = static_cast<int>(std::lround(-ContentX() / width));
  const float moved = ContentX() - drag_start_x_;
  const bool quick = Owner().GetEngine().UnscaledTime() - drag_start_time_ <= flick_time_;
  // A quick flick turns the page even if it was too short for the rounding to do so. Requiring the
  // rounded page to be the current one keeps a longer drag from moving on twice. The step may
  // leave the range at either end, which the clamp below corrects.
  if (quick && std::fabs(moved) >= flick_distance_ * width && page == current_page_)
    page = current_page_ + (moved < 0 ? 1 : -1);
  // Set even when the page stays the same, so the content slides back into place.
  snapping_ = true;
  ChangePage(std::clamp(page, 0, n - 1));
}

void PageScrollView::Rebuild(RebuildStage stage) {
  // Leaves the content's x as it is, so a layout pass does not interrupt a drag or a slide.
  if (stage == RebuildStage::Layout) PlacePages();
}

void PageScrollView::OnActivate() {
  RebuildRegistry::RegisterCanvasElementForLayoutRebuild(*this);
  RefreshLayout();
}

void PageScrollView::OnDeactivate() {
  RebuildRegistry::UnRegisterCanvasElementForRebuild(*this);
  // With both flags cleared, RefreshLayout puts the content straight on the current page at the
  // next activation.
  dragging_ = snapping_ = false;
}

void PageScrollView::OnFrame() {
  if (!snapping_ || dragging_) return;
  // Worked out anew each frame, so the slide follows a change of page or of width.
  const float target = -current_page_ * PageWidth();
  const float dt = static_cast<float>(Owner().GetEngine().UnscaledDeltaTime());
  const float x = ContentX();
  // Covers a fraction of the remaining distance that depends on the elapsed time, so the speed of
  // the slide does not change with the frame rate. A product of 0.1 covers about 9.5 percent.
  const float next = x + (target - x) * (1 - std::exp(-snap_speed_ * dt));
  // The easing only closes in on its target, so the last half unit is jumped to end the slide.
  if (std::fabs(target - next) < 0.5f) {
    SetContentX(target);
    snapping_ = false;
  } else {
    SetContentX(next);
  }
}

}  // namespace ui
