/*
 * Reads from a scroller and its content's layout group the numbers a carousel needs to place its
 * items, and wraps a few view operations so that they accept a null rectangle. The scroll
 * direction is settled first, because it decides which side of the view, the spacing and the grid
 * cell counts as along or across.
 */
#include "gui/carousel/carousel_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"
#include "frame/tidewell_log.h"
#include "gui/carousel/carousel_horizontal_scroller.h"
#include "ui/rect_layout.h"

namespace Tidewell::Gui::Carousel {

int CarouselLayout::RowMultiplier(const ui::GridLayoutGroup& grid, bool horizontal, float across) {
  using Constraint = ui::GridLayoutGroup::Constraint;
  if (grid.GetConstraint() != Constraint::Flexible) return std::max(1, grid.ConstraintCount());
  // The count the grid itself lays out, so that a swap moves exactly one row.
  const float cell = horizontal ? grid.CellSize().y : grid.CellSize().x;
  // These are the sizes across the scroll axis: a horizontal scroller stacks the cells of one row
  // vertically, hence y.
  const float spacing = horizontal ? grid.Spacing().y : grid.Spacing().x;
  const float padding = horizontal ? grid.Padding().Vertical() : grid.Padding().Horizontal();
  const float step = cell + spacing;
  if (step <= 0) return 1;
  // A row of n cells has n - 1 gaps, so one spacing is added before dividing. With across 310,
  // padding 20, cell 90 and spacing 10, 300.001 / 100 floors to 3; the 0.001 keeps a rounding
  // error from turning an exact fit into 2. A view narrower than one cell still gives 1.
  return std::max(1, static_cast<int>(std::floor((across - padding + spacing + 0.001f) / step)));
}

CarouselMeasures CarouselLayout::Measure(CarouselScroller& scroller) {
  CarouselMeasures m;
  m.horizontal = dynamic_cast<CarouselHorizontalScroller*>(&scroller) != nullptr;
  const math::Rect view = ui::GetRect(*scroller.ViewRect());
  m.containerSize = m.horizontal ? view.width : view.height;
  engine::RectTransform* content = scroller.Content();
  // Without content the spacing stays 0 and the row count 1.
  if (!content) return m;
  engine::SceneObject& owner = content->Owner();
  if (auto* linear = owner.GetComponent<ui::LinearLayoutGroup>()) {
    m.spacing = linear->Spacing();
    return m;
  }
  if (auto* grid = owner.GetComponent<ui::GridLayoutGroup>()) {
    m.spacing = m.horizontal ? grid->Spacing().x : grid->Spacing().y;
    m.rowMultiplier = RowMultiplier(*grid, m.horizontal, m.horizontal ? view.height : view.width);
    return m;
  }
  Tidewell::Utils::TidewellLog::LogError("Carousel: the content " + owner.Name() +
                                         " has no horizontal, vertical or grid layout group");
  return m;
}

float CarouselLayout::GetSize(const engine::RectTransform* rect, bool horizontal) {
  if (!rect) return 0;
  const math::Rect r = ui::GetRect(*rect);
  return horizontal ? r.width : r.height;
}

void CarouselLayout::PlaceFirst(engine::RectTransform* rect) {
  if (rect) rect->Owner().SetAsFirstSibling();
}

void CarouselLayout::PlaceLast(engine::RectTransform* rect) {
  if (rect) rect->Owner().SetAsLastSibling();
}

void CarouselLayout::SetActive(engine::RectTransform* rect, bool active) {
  if (rect && rect->Owner().ActiveSelf() != active) rect->Owner().SetActive(active);
}

}  // namespace Tidewell::Gui::Carousel
