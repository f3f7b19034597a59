// modules/input/input_surface.h: the pointer events of the full-screen input surface as
// streams. The event system delivers down, up, begin-drag, drag and end-drag events of the
// first touch (or the mouse's left button) to the object under the pointer; this component on
// the surface's image publishes them. MInput adds it to its input image and reads only these,
// so a touch that a button in front of the surface takes makes no gesture.
#pragma once

#include "engine/behaviour.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "ui/pointer_events.h"

namespace Quenby::Common::Modules::Input {

class InputSurface : public engine::Behaviour,
                     public ui::PointerDownHandler,
                     public ui::PointerUpHandler,
                     public ui::BeginDragHandler,
                     public ui::DragHandler,
                     public ui::EndDragHandler {
 public:
  rx::Observable<ui::PointerEvent> OnDown() const { return down_.AsObservable(); }
  rx::Observable<ui::PointerEvent> OnUp() const { return up_.AsObservable(); }
  rx::Observable<ui::PointerEvent> OnBeginDrag() const { return begin_drag_.AsObservable(); }
  rx::Observable<ui::PointerEvent> OnDrag() const { return drag_.AsObservable(); }
  rx::Observable<ui::PointerEvent> OnEndDrag() const { return end_drag_.AsObservable(); }

  void OnPointerDown(ui::PointerEvent& data) override { down_.OnNext(data); }
  void OnPointerUp(ui::PointerEvent& data) override { up_.OnNext(data); }
  void OnBeginDrag(ui::PointerEvent& data) override { begin_drag_.OnNext(data); }
  void OnDrag(ui::PointerEvent& data) override { drag_.OnNext(data); }
  void OnEndDrag(ui::PointerEvent& data) override { end_drag_.OnNext(data); }

 private:
  rx::Subject<ui::PointerEvent> down_, up_, begin_drag_, drag_, end_drag_;
};

}  // namespace Quenby::Common::Modules::Input
