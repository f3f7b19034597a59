// The GUI set up as for the other GUI tests, plus a canvas of one unit per pixel on top, on
// which each test builds its scroller: a view at the screen's centre with a content of test
// cards. Cards come from a code-made template through the GUI item pools; their view shows
// "Item <element>" and, for the marked element only, a badge. Input goes in as injected
// pointer events, one move per frame. The test templates (tests/src/gui/carousel/data) are the
// folder "carouseltest".
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../gui_fixture.h"
#include "gui/carousel/carousel.h"
#include "gui/carousel/carousel_horizontal_scroller.h"
#include "gui/carousel/carousel_item.h"
#include "gui/carousel/carousel_vertical_scroller.h"
#include "ui/canvas_raycaster.h"
#include "ui/canvas_scaler.h"
#include "ui/image.h"
#include "ui/layout_group.h"
#include "ui/rect_mask.h"
#include "ui/text.h"

namespace carouseltest {

using Tidewell::Gui::Carousel::Carousel;
using Tidewell::Gui::Carousel::CarouselHorizontalScroller;
using Tidewell::Gui::Carousel::CarouselItem;
using Tidewell::Gui::Carousel::CarouselScroller;
using Tidewell::Gui::Carousel::CarouselVerticalScroller;
using Tidewell::Gui::Carousel::ICarouselItem;
using Tidewell::Gui::Carousel::TemplateCarouselFactory;
using MovementType = CarouselScroller::MovementType;

inline engine::RectTransform& RectOf(engine::SceneObject& o) {
  return static_cast<engine::RectTransform&>(o.GetTransform());
}

// A test card: "Item <n>", a badge only on the marked element; counts what it was asked.
class Card : public CarouselItem<int> {
 public:
  Card(engine::SceneObject& view, const int* marked) : CarouselItem(view), _marked(marked) {}
  int shows = 0, hides = 0;

  std::string Label() const {
    auto* text = View() ? View()->FindChild("Label")->GetComponent<ui::Text>() : nullptr;
    return text ? text->GetText() : "";
  }
  bool Badge() const { return View() && View()->FindChild("Badge")->ActiveSelf(); }

 protected:
  void Show(const int& n) override {
    ++shows;
    View()->FindChild("Label")->GetComponent<ui::Text>()->SetText("Item " + std::to_string(n));
    if (_marked && n == *_marked) View()->FindChild("Badge")->SetActive(true);
  }
  void Hide() override {
    ++hides;
    View()->FindChild("Label")->GetComponent<ui::Text>()->SetText("");
    View()->FindChild("Badge")->SetActive(false);
  }

 private:
  const int* _marked;
};

struct Layout {
  math::Vector2 view{400, 400};  // the view, at the screen's centre
  math::Vector2 card{300, 100};  // one card
  float spacing = 0;
  ui::Insets padding;
  int grid_columns = 0;  // > 0: a grid of fixed columns instead of a row or column
  bool looped = false;
  MovementType movement = MovementType::Elastic;
};

class CarouselTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    std::filesystem::create_directory_symlink(PLAYKIT_CAROUSEL_TEST_DATA, root_ / "carouseltest");
    canvas_ = &Engine().CreateRectObject("carousel canvas");
    auto& canvas = canvas_->AddComponent<ui::Canvas>();
    canvas.SetSortingOrder(500);
    canvas_->AddComponent<ui::CanvasScaler>();
    canvas_->AddComponent<ui::CanvasRaycaster>();
    Frame();
  }

  // A scroller of type S on a view built as `layout` says, not yet given a carousel;
  // `configure` sees it before its first activation.
  template <class S>
  S& MakeScroller(const Layout& layout, std::function<void(S&)> configure = nullptr) {
    layout_ = layout;
    auto& view = Engine().CreateRectObject("view", canvas_);
    view.SetActive(false);
    RectOf(view).SetSizeDelta(layout.view);
    view.AddComponent<ui::Image>().SetColor({1, 1, 1, 0.1f});
    view.AddComponent<ui::RectMask>();
    auto& content = Engine().CreateRectObject("content", &view);
    const bool horizontal = std::is_base_of_v<CarouselHorizontalScroller, S>;
    RectOf(content).SetSizeDelta(horizontal ? math::Vector2{0, layout.view.y}
                                            : math::Vector2{layout.view.x, 0});
    if (layout.grid_columns > 0) {
      auto& grid = content.AddComponent<ui::GridLayoutGroup>();
      grid.SetCellSize(layout.card);
      grid.SetSpacing({layout.spacing, layout.spacing});
      grid.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
      grid.SetConstraintCount(layout.grid_columns);
      grid.SetPadding(layout.padding);
    } else {
      ui::LinearLayoutGroup* group = nullptr;
      if (horizontal) {
        group = &content.AddComponent<ui::HorizontalLayoutGroup>();
      } else {
        group = &content.AddComponent<ui::VerticalLayoutGroup>();
      }
      group->SetSpacing(layout.spacing);
      group->SetPadding(layout.padding);
      group->SetChildAlignment(horizontal ? ui::TextAnchor::MiddleLeft
                                          : ui::TextAnchor::UpperCenter);
      group->SetChildForceExpandWidth(false);
      group->SetChildForceExpandHeight(false);
    }
    S& scroller = view.AddComponent<S>();
    scroller.SetContent(&RectOf(content));
    scroller.SetLooped(layout.looped);
    scroller.SetMovement(layout.movement);
    if (configure) configure(scroller);
    view.SetActive(true);
    scroller_ = &scroller;
    return scroller;
  }

  // A carousel over `data` on the scroller made last.
  std::unique_ptr<Carousel<int>> MakeCarousel(int extras,
                                              std::optional<math::Vector2> swap_size = {}) {
    const math::Vector2 size = layout_.card;
    const std::string name = "Card" + std::to_string(static_cast<int>(size.x)) + "x" +
                             std::to_string(static_cast<int>(size.y));
    pool::PoolTemplate source{
        name, [this, size, name](engine::SceneObject* parent) -> engine::SceneObject& {
          auto& card = Engine().CreateRectObject(name, parent);
          RectOf(card).SetSizeDelta(size);
          card.AddComponent<ui::Image>();
          auto& label = Engine().CreateRectObject("Label", &card);
          label.AddComponent<ui::Text>();
          auto& badge = Engine().CreateRectObject("Badge", &card);
          badge.AddComponent<ui::Image>();
          badge.SetActive(false);
          return card;
        }};
    factory_ = std::make_shared<TemplateCarouselFactory<int>>(
        source, [this](engine::SceneObject& view) -> std::unique_ptr<ICarouselItem<int>> {
          return std::make_unique<Card>(view, &marked_);
        });
    return std::make_unique<Carousel<int>>(*scroller_, factory_, nullptr, swap_size, extras);
  }

  static std::vector<int> Range(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(i);
    return out;
  }

  math::Vector2 ViewCentre() const { return {kWidth / 2.0f, kHeight / 2.0f}; }
  math::Vector2 ContentPosition() const { return scroller_->Content()->AnchoredPosition(); }

  // Press at `from`, move by `by` in `steps` moves (one a frame), release there.
  void Drag(math::Vector2 from, math::Vector2 by, int steps) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + by * (static_cast<float>(i) / steps));
    Release(from + by);
  }
  void Press(math::Vector2 at) {
    pointer_ = at;
    ui::PointerInput::InjectDown(at);
    Frame();
  }
  void MoveTo(math::Vector2 at) {
    pointer_ = at;
    ui::PointerInput::InjectMove(at);
    Frame();
  }
  void MoveBy(math::Vector2 by) { MoveTo(pointer_ + by); }
  void Release(math::Vector2 at) {
    ui::PointerInput::InjectUp(at);
    Frame();
  }
  void Release() { Release(pointer_); }

  // The live views of a carousel, in display order.
  static std::vector<const Card*> Cards(const Carousel<int>& carousel) {
    std::vector<const Card*> out;
    carousel.ForEachLiveItem([&](const ICarouselItem<int>& item, int) {
      out.push_back(static_cast<const Card*>(&item));
    });
    return out;
  }
  static std::set<const engine::SceneObject*> ViewObjects(const Carousel<int>& carousel) {
    std::set<const engine::SceneObject*> out;
    carousel.ForEachLiveItem([&](const ICarouselItem<int>& item, int) {
      out.insert(item.Rect() ? &item.Rect()->Owner() : nullptr);
    });
    return out;
  }
  // Where the view of element `index` is on screen (its centre), if a live view shows it.
  std::optional<math::Vector2> ScreenCentreOf(const Carousel<int>& carousel, int index) {
    std::optional<math::Vector2> out;
    ui::Canvas::UpdateAll();
    carousel.ForEachLiveItem([&](const ICarouselItem<int>& item, int i) {
      if (i != index || out || !item.Rect()) return;
      const auto c = ui::GetWorldCorners(*item.Rect());
      out = math::Vector2{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    });
    return out;
  }

  engine::SceneObject* canvas_ = nullptr;
  CarouselScroller* scroller_ = nullptr;
  Layout layout_;
  std::shared_ptr<TemplateCarouselFactory<int>> factory_;
  int marked_ = -1;
  math::Vector2 pointer_;
};

}  // namespace carouseltest
