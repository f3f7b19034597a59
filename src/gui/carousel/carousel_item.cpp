/*
 * Ties an item view to the GUI pools: spawning places it under a parent, and releasing hands it
 * back only while it still sits there.
 */
#include "gui/carousel/carousel_item.h"

#include "gui/gui_pool/pool_manager.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

CarouselItemView::CarouselItemView(engine::SceneObject& view)
    : _view(&view), _parent(view.Parent()) {}

engine::RectTransform* CarouselItemView::ViewRect() const {
  engine::SceneObject* view = _view.Get();
  return view ? ui::AsRect(view->GetTransform()) : nullptr;
}

void CarouselItemView::ReleaseView() {
  engine::SceneObject* view = _view.Get();
  // Another parent means the view has already been taken back, so a second unspawn could pull it
  // from a new user.
  if (!view || view->Parent() != _parent.Get()) return;
  GuiPool::PoolManager::Unspawn(*view);
}

engine::SceneObject& CarouselItemView::Spawn(const pool::PoolTemplate& source,
                                             engine::RectTransform& parent) {
  engine::SceneObject& view = GuiPool::PoolManager::GetPool(source)->SpawnInParent(&parent, false);
  view.UseRectTransform(true);
  return view;
}

}  // namespace Tidewell::Gui::Carousel
