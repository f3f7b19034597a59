/*
 * Turns SDL mouse, touch and key events into pointer input and delivers it to handlers in the
 * scene. The SDL listener feeds PointerInput as events arrive; in the input phase ProcessInput
 * takes the queued samples, brings the layout up to date and passes them in order to Handle, which
 * picks Down, Move, Up or Scroll. These raycast for the topmost object and look for handlers on it
 * and its ancestors. A press lives in pressed_ and data_ from Down to Up, while hover_chain_
 * carries the hovered objects from one sample to the next.
 */
#include "ui/event_system.h"

#include <SDL.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "render/surface.h"
#include "ui/canvas.h"
#include "ui/graphic.h"
#include "ui/ui_system.h"

namespace ui {

namespace {

// A component that is not a Behaviour has no enabled state to ask for, so it counts as live.
bool IsLive(engine::Component& c) {
  auto* b = dynamic_cast<engine::Behaviour*>(&c);
  return !b || b->IsActiveAndEnabled();
}

// Calls f on every live component of object implementing H; false when there is none.
template <class H, class F>
bool Execute(engine::SceneObject* object, F&& f) {
  if (!object) return false;
  // Targets are gathered before any is called, because a handler may add or remove components and
  // upset a loop over Components(). The Ref turns null if an earlier handler destroyed a later
  // target.
  std::vector<engine::Ref<engine::Component>> targets;
  for (const auto& c : object->Components())
    if (dynamic_cast<H*>(c.get()) && IsLive(*c) && !c->IsDestroyRequested())
      targets.emplace_back(c.get());
  for (auto& ref : targets)
    if (engine::Component* c = ref.Get()) f(*dynamic_cast<H*>(c));
  return !targets.empty();
}

// The nearest object from start upwards with a live component implementing H.
template <class H>
engine::SceneObject* HandlerOf(engine::SceneObject* start) {
  for (engine::SceneObject* o = start; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (dynamic_cast<H*>(c.get()) && IsLive(*c) && !c->IsDestroyRequested()) return o;
  return nullptr;
}

// Only the nearest object with a handler gets the event; it does not travel on to further
// ancestors. With no handler the target is null, which Execute accepts.
template <class H, class F>
engine::SceneObject* ExecuteHierarchy(engine::SceneObject* start, F&& f) {
  engine::SceneObject* target = HandlerOf<H>(start);
  Execute<H>(target, f);
  return target;
}

// SDL window coordinates (points, origin top-left) as screen pixels (origin bottom-left).
math::Vector2 FromWindow(Uint32 window_id, float x, float y) {
  // With a 400x300 point window on an 800x600 pixel screen both scales are 2, so window point
  // (100, 50) becomes (200, 500). An unknown window or an empty size leaves the scale at 1.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(window_id)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(engine::Screen::Width()) / ww;
      sy = static_cast<float>(engine::Screen::Height()) / wh;
    }
  }
  return {x * sx, engine::Screen::Height() - y * sy};
}

}  // namespace

EventSystem* EventSystem::Current() {
  UiSystem* system = UiSystem::Current();
  return system ? system->GetComponent<EventSystem>() : nullptr;
}

void EventSystem::OnActivate() {
  input_hook_ =
      Owner().GetEngine().AddPhaseHook(engine::Phase::Input, *this, [this] { ProcessInput(); });
  if (render::Surface* surface = render::Surface::Current()) {
    sdl_listener_ = surface->AddEventListener([this](const SDL_Event& e) {
      switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // SDL can also report touches as mouse events under this id. The finger cases below
          // handle touches already, so taking both would press twice.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          if (e.type == SDL_MOUSEBUTTONDOWN)
            PointerInput::InjectDown(FromWindow(e.button.windowID, e.button.x, e.button.y));
          else
            PointerInput::InjectUp(FromWindow(e.button.windowID, e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          PointerInput::InjectMove(FromWindow(e.motion.windowID, e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEWHEEL:
          if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
          PointerInput::InjectScroll(PointerInput::Position(), {static_cast<float>(e.wheel.x),
                                                                static_cast<float>(e.wheel.y)});
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Finger coordinates are fractions of the window from its top left: (0.25, 0.25) on an
          // 800x600 screen becomes (200, 450).
          const math::Vector2 p{e.tfinger.x * engine::Screen::Width(),
                                (1 - e.tfinger.y) * engine::Screen::Height()};
          // While one finger is tracked, others match neither branch and are ignored. A second
          // finger still down when the first lifts stays ignored too, since a new down event is
          // needed to start tracking.
          if (e.type == SDL_FINGERDOWN && tracked_finger_ < 0) {
            tracked_finger_ = e.tfinger.fingerId;
            PointerInput::InjectDown(p);
          } else if (e.tfinger.fingerId == tracked_finger_) {
            if (e.type == SDL_FINGERUP) {
              tracked_finger_ = -1;
              PointerInput::InjectUp(p);
            } else {
              PointerInput::InjectMove(p);
            }
          }
          break;
        }
        case SDL_KEYDOWN:
          // Key repeats are skipped so that holding the key counts as one back press.
          if (!e.key.repeat &&
              (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
            PointerInput::InjectBackButton();
          break;
        default:
          break;
      }
    });
  }
}

EventSystem::~EventSystem() {
  // The surface may outlive this component: its listener must not call into freed memory.
  input_hook_.Dispose();
  sdl_listener_.Dispose();
}

void EventSystem::OnDeactivate() {
  input_hook_.Dispose();
  sdl_listener_.Dispose();
}

std::vector<RaycastHit> EventSystem::RaycastAll(math::Vector2 screen) {
  std::vector<RaycastHit> hits;
  UiSystem* system = UiSystem::Current();
  if (!system) return hits;
  const std::vector<Canvas*> order = system->DrawOrder();  // once per sample, for every raycaster
  for (std::size_t rank = 0; rank < order.size(); ++rank)
    for (CanvasRaycaster* r : order[rank]->GetComponents<CanvasRaycaster>())
      if (r->IsActiveAndEnabled()) r->Raycast(screen, hits, static_cast<int>(rank));
  // A hit with sorting order 5 comes before any with order 0; among those, rank 1 with depth 2
  // comes before rank 0 with depth 9, as depths compare only within one canvas.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.sorting_order != b.sorting_order) return a.sorting_order > b.sorting_order;
    if (a.canvas_rank != b.canvas_rank) return a.canvas_rank > b.canvas_rank;
    return a.depth > b.depth;
  });
  return hits;
}

engine::SceneObject* EventSystem::RaycastTop(math::Vector2 screen) {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : &hits.front().graphic->Owner();
}

void EventSystem::ProcessInput() {
  PointerInput::BeginFrame();
  std::vector<PointerSample> samples = PointerInput::TakeQueued();
  if (samples.empty()) return;
  // Hits are tested against this frame's screen and rectangles.
  if (UiSystem* system = UiSystem::Current()) system->RunLayout();
  for (const PointerSample& s : samples) {
    PointerInput::Apply(s);
    Handle(s);
  }
}

// Samples that do not fit the press state are dropped. Moves without a press never reach Move, so
// hovering changes only during a press, while scrolling works in either state.
void EventSystem::Handle(const PointerSample& sample) {
  switch (sample.action) {
    case PointerAction::Down:
      if (!pressed_) Down(sample.position);
      break;
    case PointerAction::Move:
      if (pressed_) Move(sample.position);
      break;
    case PointerAction::Up:
      if (pressed_) Up(sample.position);
      break;
    case PointerAction::Scroll:
      Scroll(sample.position, sample.scroll);
      break;
  }
}

// Compares the old and new ancestor chains so that shared ancestors get no event. Going from a
// label in a button in a panel to an icon in the same panel, the label and then the button exit,
// the icon enters, and the panel hears nothing. Exits run from child to parent, enters from parent
// to child.
void EventSystem::UpdateHover(engine::SceneObject* hit) {
  std::vector<engine::Ref<engine::SceneObject>> chain;
  for (engine::SceneObject* o = hit; o; o = o->Parent()) chain.emplace_back(o);
  auto contains = [](const std::vector<engine::Ref<engine::SceneObject>>& list,
                     engine::SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [&](auto& r) { return r.Get() == o; });
  };
  // The new state is stored before any handler runs, so exit handlers already see the new hovered
  // object. The loops use local copies, which a nested call cannot change under them.
  const auto old_chain = hover_chain_;
  hover_chain_ = chain;
  data_.hovered = hit;
  for (auto& ref : old_chain)
    if (ref && !contains(chain, ref.Get()))
      Execute<PointerExitHandler>(ref.Get(),
                                  [&](PointerExitHandler& h) { h.OnPointerExit(data_); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (*it && !contains(old_chain, it->Get()))
      Execute<PointerEnterHandler>(it->Get(),
                                   [&](PointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

void EventSystem::Down(math::Vector2 position) {
  pressed_ = true;
  data_ = PointerEvent{};
  data_.position = data_.press_position = position;
  data_.eligible_for_click = true;
  engine::SceneObject* hit = RaycastTop(position);
  UpdateHover(hit);
  engine::SceneObject* pressed = ExecuteHierarchy<PointerDownHandler>(
      hit, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
  // An object that handles clicks but not presses must still be remembered here, because Up sends
  // a click only to the pressed object.
  if (!pressed) pressed = HandlerOf<PointerClickHandler>(hit);
  data_.pressed = pressed;
  // Chosen separately from the pressed object: a press on a button inside a draggable list can
  // have the button pressed and the list waiting to be dragged.
  data_.dragged = HandlerOf<DragHandler>(hit);
  Execute<PressForDragHandler>(data_.dragged.Get(),
                               [&](PressForDragHandler& h) { h.OnPressForDrag(data_); });
}

void EventSystem::Move(math::Vector2 position) {
  data_.delta = position - data_.position;
  data_.position = position;
  UpdateHover(RaycastTop(position));
  // The distance is taken from the press position, not the last sample, so slow movement adds up.
  // With a threshold of 10 and a press at (100, 100), a move to (106, 100) is 6 away and does
  // nothing; (106, 108) is exactly 10 away and starts the drag.
  if (!data_.dragging && data_.dragged &&
      math::Vector2::Distance(position, data_.press_position) >= drag_threshold_) {
    data_.dragging = true;
    data_.eligible_for_click = false;
    Execute<BeginDragHandler>(data_.dragged.Get(),
                              [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
    if (data_.pressed && data_.pressed.Get() != data_.dragged.Get()) {
      Execute<PointerUpHandler>(data_.pressed.Get(),
                                [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
      // Cleared so that Up does not send this object a second up event. When the pressed object is
      // the dragged one, it stays set and gets its up event on release.
      data_.pressed = nullptr;
    }
  }
  // Also runs for the move that started the drag, so the first drag event follows begin-drag at
  // once.
  if (data_.dragging)
    Execute<DragHandler>(data_.dragged.Get(), [&](DragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Up(math::Vector2 position) {
  data_.delta = position - data_.position;
  data_.position = position;
  engine::SceneObject* hit = RaycastTop(position);
  Execute<PointerUpHandler>(data_.pressed.Get(),
                            [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
  // Tested after the up handlers, so a pressed object destroyed by them gets no click. The release
  // must also resolve to the same click handler: sliding off a button before letting go cancels
  // the click.
  if (data_.pressed && data_.eligible_for_click &&
      HandlerOf<PointerClickHandler>(hit) == data_.pressed.Get()) {
    data_.click_count = 1;
    Execute<PointerClickHandler>(data_.pressed.Get(),
                                 [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  if (data_.dragging)
    Execute<EndDragHandler>(data_.dragged.Get(), [&](EndDragHandler& h) { h.OnEndDrag(data_); });
  // The press is cleared only after the up, click and end-drag handlers have read it, and before
  // the exit events go out.
  pressed_ = false;
  data_.dragging = false;
  data_.pressed = nullptr;
  data_.dragged = nullptr;
  UpdateHover(nullptr);  // a lifted finger leaves
}

void EventSystem::Scroll(math::Vector2 position, math::Vector2 delta) {
  // Works on a copy, so that a wheel turn during a press does not shift data_.position, from which
  // the next Move takes its delta.
  PointerEvent scroll = data_;
  scroll.position = position;
  scroll.scroll_delta = delta;
  engine::SceneObject* hit = RaycastTop(position);
  ExecuteHierarchy<ScrollHandler>(hit, [&](ScrollHandler& h) { h.OnScroll(scroll); });
}

}  // namespace ui
