// ui/page_scroll_view.h: a horizontal scroll view of pages that snaps to whole pages. It
// sits on the viewport object (add a RectMask there to clip); the pages are the active
// children of its content, each sized to the viewport and laid side by side in order. A drag
// moves the content; on release it snaps to the page nearest to where the content stands, or,
// after a quick flick (released within FlickTime of unscaled time, moved at least
// FlickDistance of a page), to the next page in the flick's direction.
// The page-changed stream reports the new current page whenever it changes (on release or
// GoToPage). Dragging can be switched off; RefreshLayout re-reads the pages after changes.
#pragma once

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "ui/pointer_events.h"
#include "ui/rebuild_registry.h"

namespace ui {

class PageScrollView : public engine::Behaviour,
                       public Rebuildable,
                       public PressForDragHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler {
 public:
  engine::RectTransform* Content() const { return content_.Get(); }
  void SetContent(engine::RectTransform* content);

  int CurrentPage() const { return current_page_; }
  int PageCount() const;
  rx::Observable<int> PageChanges() const { return page_changed_.AsObservable(); }
  // Goes to a page (clamped), sliding there or at once; reports the change.
  void GoToPage(int page, bool animate = true);
  // Re-reads and places the pages now, keeping the current page (clamped) in view.
  void RefreshLayout();
  bool Horizontal() const { return horizontal_; }  // dragging switch
  void SetHorizontal(bool enabled) { horizontal_ = enabled; }
  // How fast a snap closes in: after t seconds, 1 - exp(-speed t) of the way is covered.
  float SnapSpeed() const { return snap_speed_; }
  void SetSnapSpeed(float speed) { snap_speed_ = speed > 0 ? speed : snap_speed_; }
  float FlickTime() const { return flick_time_; }  // seconds
  void SetFlickTime(float seconds) { flick_time_ = seconds; }
  float FlickDistance() const { return flick_distance_; }  // fraction of a page
  void SetFlickDistance(float fraction) { flick_distance_ = fraction; }
  bool IsSnapping() const { return snapping_; }
  bool IsDragging() const { return dragging_; }
  float PageWidth() const;  // canvas units: the viewport's width

  void OnPressForDrag(PointerEvent& data) override;
  void OnBeginDrag(PointerEvent& data) override;
  void OnDrag(PointerEvent& data) override;
  void OnEndDrag(PointerEvent& data) override;
  void Rebuild(RebuildStage stage) override;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  void PlacePages();
  void SetContentX(float x);
  float ContentX() const;
  void ChangePage(int page);

  engine::Ref<engine::RectTransform> content_;
  int current_page_ = 0;
  bool horizontal_ = true;
  bool dragging_ = false;
  bool snapping_ = false;
  float snap_speed_ = 12.0f;
  float flick_time_ = 0.25f;
  float flick_distance_ = 0.15f;
  double drag_start_time_ = 0;
  float drag_start_x_ = 0;
  rx::Subject<int> page_changed_;
};

}  // namespace ui
