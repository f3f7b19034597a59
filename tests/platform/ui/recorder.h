// A component that records the pointer events it receives, by name.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "ui/pointer_events.h"

namespace uitest {

// Put on an object, it takes part in event delivery through the handler interfaces it implements.
// Each handler passes a name to Add, which appends to both lists, so events[i] and data[i]
// describe the same event; changing one list alone would break tests that index both. Pointer
// enter is not handled, so a plain click starts with "down".
class Recorder : public engine::Behaviour,
                 public ui::PointerDownHandler,
                 public ui::PointerUpHandler,
                 public ui::PointerClickHandler,
                 public ui::PointerExitHandler,
                 public ui::BeginDragHandler,
                 public ui::DragHandler,
                 public ui::EndDragHandler,
                 public ui::ScrollHandler {
 public:
  void OnPointerDown(ui::PointerEvent& d) override { Add("down", d); }
  void OnPointerUp(ui::PointerEvent& d) override { Add("up", d); }
  void OnPointerClick(ui::PointerEvent& d) override { Add("click", d); }
  void OnPointerExit(ui::PointerEvent& d) override { Add("exit", d); }
  void OnBeginDrag(ui::PointerEvent& d) override { Add("begin-drag", d); }
  void OnDrag(ui::PointerEvent& d) override { Add("drag", d); }
  void OnEndDrag(ui::PointerEvent& d) override { Add("end-drag", d); }
  void OnScroll(ui::PointerEvent& d) override { Add("scroll", d); }

  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events)
      if (e == name) ++n;
    return n;
  }

  std::vector<std::string> events;
  std::vector<ui::PointerEvent> data;

 private:
  void Add(const char* name, ui::PointerEvent& d) {
    events.emplace_back(name);
    // Stores a copy, so an entry keeps the values its event had on arrival, whatever later happens
    // to the object passed in.
    data.push_back(d);
  }
};

}  // namespace uitest
