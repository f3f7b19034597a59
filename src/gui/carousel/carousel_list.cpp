/*
 * Keeps the entries in a reactive collection and shows them through a carousel built on the first
 * frame. Edits go to the collection alone, so they work before the carousel exists, and binding
 * then shows what has gathered. A click passes from an entry's view to the list, which finds the
 * entry's index, runs its action and publishes the index; Invoke takes the same path. Entries are
 * immutable shared objects compared by pointer, so two with the same label stay distinct.
 */
#include "gui/carousel/carousel_list.h"

#include <algorithm>

#include "assets/database.h"
#include "assets/load_error.h"
#include "frame/tidewell_log.h"
#include "gui/carousel/carousel_item.h"
#include "gui/gui_templates.h"
#include "rx/disposable.h"
#include "ui/button.h"
#include "ui/pointer_input.h"
#include "ui/rect_layout.h"
#include "ui/text.h"

namespace Tidewell::Gui::Carousel {

// One entry's button: its label shows the entry, its click goes to the list.
class CarouselListEntryView : public CarouselItem<CarouselList::EntryRef> {
 public:
  CarouselListEntryView(engine::SceneObject& view, CarouselList& list)
      : CarouselItem(view), _list(&list) {
    if (engine::SceneObject* label = view.FindChild("Label"))
      _label = label->GetComponent<ui::Text>();
    if (auto* button = view.GetComponent<ui::Button>())
      _click = button->Clicks().Subscribe([this] { Clicked(); });
  }
  // A view can outlive its item (back in its pool): its button must not call a freed one.
  ~CarouselListEntryView() override { _click.Dispose(); }

 protected:
  void Show(const CarouselList::EntryRef& entry) override {
    if (ui::Text* label = _label.Get()) label->SetText(entry ? entry->Label : std::string());
  }
  void Hide() override {
    if (ui::Text* label = _label.Get()) label->SetText({});
  }
  // Dispose calls this before ReleaseView, so the button is already disconnected when the view
  // reaches its pool.
  void OnDispose() override { _click.Dispose(); }

 private:
  void Clicked() {
    CarouselList* list = _list.Get();
    // The data is a null pointer until an entry is set, and the list is held only through a ref,
    // so either may be missing.
    if (!list || !Data()) return;
    // Views past the mask's edge are not seen, so they take no clicks.
    CarouselVerticalScroller* scroller = list->Scroller();
    if (scroller &&
        !ui::RectContainsScreenPoint(*scroller->ViewRect(), ui::PointerInput::Position()))
      return;
    list->OnEntryClicked(Data());
  }

  engine::Ref<CarouselList> _list;
  engine::Ref<ui::Text> _label;
  rx::Disposable _click;
};

CarouselList::~CarouselList() = default;

CarouselList* CarouselList::Create(engine::SceneObject& parent) {
  try {
    auto source = assets::Database::Main().LoadTemplate(kTemplate);
    engine::SceneObject& root = GuiTemplates::Instantiate(*source, &parent);
    if (auto* rect = ui::AsRect(root.GetTransform())) {
      // Anchors on opposite corners with no size delta or offset make the root fill its parent.
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      rect->SetSizeDelta({0, 0});
      rect->SetAnchoredPosition({0, 0});
    }
    return root.GetComponent<CarouselList>();
  } catch (const assets::LoadError& e) {
    Tidewell::Utils::TidewellLog::LogError(std::string("CarouselList: ") + e.what());
    return nullptr;
  }
}

void CarouselList::OnFirstFrame() {
  EnsureCarousel();
}

void CarouselList::EnsureCarousel() {
  if (_carousel) return;
  CarouselVerticalScroller* scroller = _scroller.Get();
  if (!scroller || !_entryTemplate) {
    Tidewell::Utils::TidewellLog::LogError(
        "CarouselList: " + Owner().Name() + " needs a _scroller and an _entryTemplate", this);
    return;
  }
  auto factory = std::make_shared<TemplateCarouselFactory<EntryRef>>(
      GuiTemplates::ItemTemplateOf(_entryTemplate),
      [this](engine::SceneObject& view) -> std::unique_ptr<ICarouselItem<EntryRef>> {
        return std::make_unique<CarouselListEntryView>(view, *this);
      });
  _carousel =
      std::make_unique<Carousel<EntryRef>>(*scroller, factory, nullptr, std::nullopt, _extraItems);
  _carousel->Bind(_entries);
  // The pending index is emptied as it is taken, and ScrollTo now goes straight to the carousel.
  // It checks the range again, so an index that removals have left past the end is dropped.
  if (_pendingScroll) ScrollTo(*std::exchange(_pendingScroll, std::nullopt));
}

std::size_t CarouselList::Add(std::string label, std::function<void()> action) {
  _entries.Add(std::make_shared<const CarouselListEntry>(
      CarouselListEntry{std::move(label), std::move(action)}));
  return _entries.Count() - 1;
}

void CarouselList::SetEntries(std::vector<CarouselListEntry> entries) {
  _entries.Clear();
  for (auto& entry : entries) Add(std::move(entry.Label), std::move(entry.Action));
}

void CarouselList::Insert(std::size_t index, std::string label, std::function<void()> action) {
  // Clamping turns an index past the end into an append: with 3 entries, index 10 inserts at 3.
  _entries.Insert(std::min(index, _entries.Count()),
                  std::make_shared<const CarouselListEntry>(
                      CarouselListEntry{std::move(label), std::move(action)}));
}

bool CarouselList::RemoveAt(std::size_t index) {
  if (index >= _entries.Count()) return false;
  _entries.RemoveAt(index);
  return true;
}

bool CarouselList::SetLabel(std::size_t index, std::string label) {
  if (index >= _entries.Count()) return false;
  // Entries are const, so a new one with a copy of the action takes the slot. The old pointer then
  // matches nothing in the list, and a click still carrying it is ignored.
  _entries.Set(index, std::make_shared<const CarouselListEntry>(
                          CarouselListEntry{std::move(label), _entries[index]->Action}));
  return true;
}

void CarouselList::Clear() {
  _entries.Clear();
}

bool CarouselList::Invoke(std::size_t index) {
  if (index >= _entries.Count()) return false;
  OnEntryClicked(_entries[index]);
  return true;
}

void CarouselList::OnEntryClicked(const EntryRef& entry) {
  // The action may change the list: find the index first and hold the entry.
  const auto& items = _entries.Items();
  const auto it = std::find(items.begin(), items.end(), entry);
  if (it == items.end()) return;
  const auto index = static_cast<std::size_t>(it - items.begin());
  // The parameter may refer to a collection slot or a view's data, both of which the action can
  // change; this copy keeps the running function alive.
  const EntryRef held = entry;
  if (held->Action) held->Action();
  // This is the index from before the action: if clicking entry 2 removes entry 0, 2 is still
  // reported.
  _clicked.OnNext(index);
}

void CarouselList::ScrollTo(std::size_t index) {
  // The range is checked before anything is stored, so a scroll asked for ahead of its entry is
  // dropped. Until the carousel exists, a later request replaces an earlier one.
  if (index >= _entries.Count()) return;
  if (!_carousel) {
    _pendingScroll = index;
    return;
  }
  _carousel->ScrollTo(_entries[index], nullptr);
}

std::size_t CarouselList::ViewCount() const {
  return _carousel ? _carousel->LiveItemCount() + _carousel->ExtraItemCount() : 0;
}

std::vector<std::pair<engine::SceneObject*, int>> CarouselList::Views() const {
  std::vector<std::pair<engine::SceneObject*, int>> out;
  if (_carousel)
    _carousel->ForEachLiveItem([&](const ICarouselItem<EntryRef>& view, int index) {
      // A view without a rectangle is listed with a null object, so its index is not lost.
      out.emplace_back(view.Rect() ? &view.Rect()->Owner() : nullptr, index);
    });
  return out;
}

}  // namespace Tidewell::Gui::Carousel
