// gui/carousel/carousel_list.h: a ready recycling list of entries, each a label and an action,
// for screens that list commands (the developer panel lists its cheats in it). It is a
// vertical carousel (gui/carousel/carousel.h) over the entries, with its own templates:
// assets/gui/carousel/CarouselList.json (a masked view with its scroller and content) and
// CarouselListEntry.json (a rounded button with a label). A click on an entry runs its action,
// then reports the entry's index.
//
//   CarouselList* list = CarouselList::Create(panel.Owner());  // or a "CarouselList" in a template
//   list->SetEntries({{"Next level", [this] { NextLevel(); }},
//                     {"Add 500 coins", [this] { AddMoney(); }}});
//   list->Add("Reset progress", [this] { Reset(); });
//   list->SetLabel(2, "Reset progress (sure?)");
//
// Entries can be given at any time, before the list first shows too; the views follow every
// change and only a screenful of them (plus two) is ever made.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/fields.h"
#include "assets/template.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "gui/carousel/carousel.h"
#include "gui/carousel/carousel_vertical_scroller.h"
#include "rx/observable.h"
#include "rx/reactive_collection.h"
#include "rx/subject.h"

namespace Tidewell::Gui::Carousel {

struct CarouselListEntry {
  std::string Label;             // the text of its button
  std::function<void()> Action;  // run on a click; may be empty
};

class CarouselList : public engine::Behaviour {
 public:
  using EntryRef = std::shared_ptr<const CarouselListEntry>;
  static constexpr const char* kTemplate = "gui/carousel/CarouselList.json";

  ~CarouselList() override;

  // An instance of the list's template stretched over `parent`; null, with the error logged,
  // when the template cannot be loaded.
  static CarouselList* Create(engine::SceneObject& parent);

  // ---- the entries
  // Appends an entry; gives its index.
  std::size_t Add(std::string label, std::function<void()> action);
  // Replaces every entry.
  void SetEntries(std::vector<CarouselListEntry> entries);
  // Inserts an entry before `index` (at the end when past it).
  void Insert(std::size_t index, std::string label, std::function<void()> action);
  // Removes an entry; false when there is none at `index`.
  bool RemoveAt(std::size_t index);
  // Shows another label on an entry (a state such as "Sound: ON"); false when out of range.
  bool SetLabel(std::size_t index, std::string label);
  void Clear();  // removes every entry
  std::size_t Count() const { return _entries.Count(); }
  // The entry at `index`; std::out_of_range past the end.
  const CarouselListEntry& At(std::size_t index) const { return *_entries[index]; }

  // ---- use
  // Runs an entry's action as a click does and reports it; false when out of range.
  bool Invoke(std::size_t index);
  // The index of each clicked entry, after its action ran.
  rx::Observable<std::size_t> Clicked() const { return _clicked.AsObservable(); }
  // Brings an entry to the top of the view, at the end of this frame.
  void ScrollTo(std::size_t index);

  CarouselVerticalScroller* Scroller() const { return _scroller.Get(); }
  // The entry views made so far (a screenful and the extras, whatever the count).
  std::size_t ViewCount() const;
  // The entry views, in display order, with the index each shows.
  std::vector<std::pair<engine::SceneObject*, int>> Views() const;

  static void Describe(assets::Fields<CarouselList>& f) {
    f.Add("_scroller", &CarouselList::_scroller)
        .Add("_entryTemplate", &CarouselList::_entryTemplate)
        .Add("_extraItems", &CarouselList::_extraItems);
  }

 protected:
  void OnFirstFrame() override;

 private:
  friend class CarouselListEntryView;
  // Builds the carousel once the view has its size; the entries given so far show then.
  void EnsureCarousel();
  void OnEntryClicked(const EntryRef& entry);

  engine::Ref<CarouselVerticalScroller> _scroller;
  std::shared_ptr<const assets::Template> _entryTemplate;
  int _extraItems = 2;
  rx::ReactiveCollection<EntryRef> _entries;
  std::unique_ptr<Carousel<EntryRef>> _carousel;
  std::optional<std::size_t> _pendingScroll;
  rx::Subject<std::size_t> _clicked;
};

}  // namespace Tidewell::Gui::Carousel
