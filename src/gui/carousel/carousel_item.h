// gui/carousel/carousel_item.h: item views of a carousel made from a GUI template. A view is
// taken from the GUI item pools (gui/gui_pool/pool_manager.h), placed under the content, and
// given back to its pool when the item is disposed (unless the scroller's Clear took it back
// already). Derive from CarouselItem<T>, find your widgets in the constructor and show an
// element in Show():
//   class LevelCard : public CarouselItem<int> {
//    public:
//     explicit LevelCard(engine::SceneObject& view) : CarouselItem(view) { ... }
//    protected:
//     void Show(const int& level) override { _title->SetText(...); }
//   };
//   auto factory = std::make_shared<TemplateCarouselFactory<int>>(
//       cardTemplate, [](engine::SceneObject& v) { return std::make_unique<LevelCard>(v); });
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "gui/carousel/i_carousel_factory.h"
#include "gui/carousel/i_carousel_item.h"
#include "pool/object_pool.h"

namespace Tidewell::Gui::Carousel {

// The scene object of a pooled item view, apart from the element type.
class CarouselItemView {
 public:
  explicit CarouselItemView(engine::SceneObject& view);

  engine::SceneObject* View() const { return _view.Get(); }
  engine::RectTransform* ViewRect() const;
  // Gives the view back to its pool (destroys one from no pool), unless it has already left
  // the parent it was made under.
  void ReleaseView();

  // A view of `source` from the GUI item pools, under `parent`.
  static engine::SceneObject& Spawn(const pool::PoolTemplate& source,
                                    engine::RectTransform& parent);

 private:
  engine::Ref<engine::SceneObject> _view;
  engine::Ref<engine::SceneObject> _parent;
};

template <class T>
class CarouselItem : public ICarouselItem<T>, public CarouselItemView {
 public:
  explicit CarouselItem(engine::SceneObject& view) : CarouselItemView(view) {}

  const T& Data() const override { return _data; }
  void SetData(T data) override { _data = std::move(data); }
  engine::RectTransform* Rect() const override { return ViewRect(); }
  void Init(T data) override {
    _data = std::move(data);
    Show(_data);
  }
  void Clear() override { Hide(); }
  void Dispose() override {
    OnDispose();
    ReleaseView();
  }

 protected:
  virtual void Show(const T& data) = 0;  // puts the element on the view
  virtual void Hide() {}                 // takes off what Show put on
  virtual void OnDispose() {}            // ends what the item subscribed to

 private:
  T _data{};
};

// Makes carousel items from a GUI template (GuiTemplates::ItemTemplateOf) through `make`.
template <class T>
class TemplateCarouselFactory : public ICarouselFactory<T> {
 public:
  using Make = std::function<std::unique_ptr<ICarouselItem<T>>(engine::SceneObject& view)>;

  TemplateCarouselFactory(pool::PoolTemplate source, Make make)
      : _source(std::move(source)), _make(std::move(make)) {}

  std::unique_ptr<ICarouselItem<T>> Create(engine::RectTransform& parent) override {
    ++_created;
    return _make(CarouselItemView::Spawn(_source, parent));
  }
  int CreatedCount() const { return _created; }  // views asked for so far

 private:
  pool::PoolTemplate _source;
  Make _make;
  int _created = 0;
};

}  // namespace Tidewell::Gui::Carousel
