/*
 * Drives a paged scroll view and a scrollbar with injected drags and checks where they come to
 * rest and what their streams report. PageScroll builds three pages and collects the reported page
 * numbers in pages_, which also shows when nothing was reported. DragBy ends with the release, at
 * which the view picks its page and starts to slide; Settle then runs frames until the slide is
 * over, so content positions are checked after it.
 */
#include <vector>

#include "rx/disposable.h"
#include "ui/button.h"
#include "ui/page_scroll_view.h"
#include "ui/rect_layout.h"
#include "ui/scrollbar.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using math::Vector2;

class PageScroll : public UiTest {
 protected:
  // A 100 x 100 viewport at the screen centre with three pages.
  void SetUp() override {
    UiTest::SetUp();
    auto& canvas = AddCanvas("canvas");
    auto& viewport = AddRect(canvas.Owner(), "viewport", {0, 0}, {100, 100});
    // Fills the viewport with an image, so the pointer has something to hit there.
    AddImage(viewport, "backdrop", {0, 0}, {100, 100});
    auto& content = AddRect(viewport, "content", {0, 0}, {0, 0});
    // The size of 1 x 1 is a placeholder: the view gives the pages the viewport's size, and the
    // first test checks this.
    for (int i = 0; i < 3; ++i) AddImage(content, "page " + std::to_string(i), {0, 0}, {1, 1});
    view_ = &viewport.AddComponent<ui::PageScrollView>();
    view_->SetContent(&RectOf(content));
    subscription_ = view_->PageChanges().Subscribe([this](int p) { pages_.push_back(p); });
    Frame();
  }
  void TearDown() override {
    // The callback writes to this fixture's pages_, so it is detached before the rest is torn
    // down.
    subscription_.Dispose();
    UiTest::TearDown();
  }

  void DragBy(float dx, int steps = 5) {
    const Vector2 from = Centre();
    ui::PointerInput::InjectDown(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      ui::PointerInput::InjectMove(from + Vector2{dx * i / steps, 0});
      Frame();
    }
    ui::PointerInput::InjectUp(from + Vector2{dx, 0});
    Frame();
  }
  void Settle() {
    // The cap ends the loop if the slide never finishes, so a faulty view makes a check fail
    // instead of hanging the run.
    for (int i = 0; i < 120 && view_->IsSnapping(); ++i) Frame();
  }
  float ContentX() const { return view_->Content()->AnchoredPosition().x; }

  ui::PageScrollView* view_ = nullptr;
  rx::Disposable subscription_;
  std::vector<int> pages_;
};

TEST_F(PageScroll, PagesSitSideBySideAtTheViewportsSize) {
  EXPECT_EQ(view_->PageCount(), 3);
  EXPECT_EQ(view_->CurrentPage(), 0);
  auto* page2 = view_->Content()->Owner().Child(2);
  const auto c = ui::GetWorldCorners(RectOf(*page2));
  // The viewport spans 50..150 on the screen, and page 2 lies two widths of 100 to the right, at
  // 250..350.
  EXPECT_EQ(c[0], (math::Vector3{250, 50, 0}));
  EXPECT_EQ(c[2], (math::Vector3{350, 150, 0}));
}

TEST_F(PageScroll, DragPastHalfAPageSnapsToTheNextAndReportsIt) {
  DragBy(-70);
  // Page and report change on release, before the content has slid there. 70 is more than half of
  // the 100 wide page.
  EXPECT_EQ(view_->CurrentPage(), 1);
  EXPECT_EQ(pages_, std::vector<int>{1});
  Settle();
  EXPECT_FALSE(view_->IsSnapping());
  EXPECT_FLOAT_EQ(ContentX(), -100);
}

TEST_F(PageScroll, SlowShortDragSnapsBackWithoutAReport) {
  // 30 is less than half a page, and 30 steps of a frame each make the drag too slow for a flick.
  DragBy(-30, 30);
  Settle();
  EXPECT_EQ(view_->CurrentPage(), 0);
  EXPECT_TRUE(pages_.empty());
  EXPECT_FLOAT_EQ(ContentX(), 0);
}

TEST_F(PageScroll, QuickFlickTurnsThePageEvenWhenShort) {
  DragBy(-25, 2);  // released within a few frames
  EXPECT_EQ(pages_, std::vector<int>{1});
  Settle();
  DragBy(25, 2);
  EXPECT_EQ(pages_, (std::vector<int>{1, 0}));
  Settle();
  // A flick time of 0 rules flicks out, so the same movement that turned the page above is now
  // judged by distance: 25 is less than 50.
  view_->SetFlickTime(0);
  DragBy(-25, 2);
  Settle();
  EXPECT_EQ(view_->CurrentPage(), 0) << "without flicks a short drag snaps back";
}

TEST_F(PageScroll, DraggingPastTheLastPageStaysOnIt) {
  view_->GoToPage(2, false);
  DragBy(-90);
  Settle();
  EXPECT_EQ(view_->CurrentPage(), 2);
  EXPECT_FLOAT_EQ(ContentX(), -200);
}

TEST_F(PageScroll, GoToPageSlidesThereAndReportsOnce) {
  view_->GoToPage(2);
  EXPECT_EQ(view_->CurrentPage(), 2);
  Frame();
  EXPECT_GT(ContentX(), -200) << "it slides";
  Settle();
  EXPECT_FLOAT_EQ(ContentX(), -200);
  // Page 7 is clamped to 2, the current page, and going to the current page reports nothing.
  view_->GoToPage(7);
  EXPECT_EQ(pages_, std::vector<int>{2}) << "clamped to the last page, which it is on";
}

TEST_F(PageScroll, SwitchedOffDraggingLeavesThePageAlone) {
  view_->SetHorizontal(false);
  DragBy(-80);
  Settle();
  EXPECT_EQ(view_->CurrentPage(), 0);
  EXPECT_FLOAT_EQ(ContentX(), 0);
}

TEST_F(PageScroll, ButtonOnAPageStillTakesAClickButNotADrag) {
  auto& button = view_->Content()->Owner().Child(0)->AddComponent<ui::Button>();
  int clicks = 0;
  rx::Disposable d = button.Clicks().Subscribe([&] { ++clicks; });
  ui::PointerInput::InjectClick(Centre());
  Frame();
  EXPECT_EQ(clicks, 1);
  // The drag starts on the button but is taken by the scroll view above it in the hierarchy, so
  // the release there is no click.
  DragBy(-70);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(view_->CurrentPage(), 1);
  d.Dispose();
}

TEST_F(PageScroll, RefreshLayoutTakesInAddedPages) {
  view_->GoToPage(2, false);
  AddImage(view_->Content()->Owner(), "page 3", {0, 0}, {1, 1});
  view_->RefreshLayout();
  EXPECT_EQ(view_->PageCount(), 4);
  view_->GoToPage(3, false);
  EXPECT_EQ(view_->CurrentPage(), 3);
  EXPECT_FLOAT_EQ(ContentX(), -300);
}

class ScrollbarTest : public UiTest {};

TEST_F(ScrollbarTest, DraggingTheHandleSetsTheValueAndStreamsIt) {
  auto& canvas = AddCanvas("canvas");
  auto& track = AddImage(canvas.Owner(), "track", {0, 0}, {100, 20}).Owner();
  auto& handle = AddImage(track, "handle", {0, 0}, {0, 0}).Owner();
  auto& bar = track.AddComponent<ui::Scrollbar>();
  bar.SetHandleRect(&RectOf(handle));
  bar.SetSize(0.2f);
  std::vector<float> values;
  rx::Disposable d = bar.ValueChanges().Subscribe([&](float v) { values.push_back(v); });
  Frame();
  // The handle is 20 wide at the left end: screen x 50..70. Drag its centre 40 to the right.
  ui::PointerInput::InjectDown({60, 100});
  Frame();
  ui::PointerInput::InjectMove({80, 100});
  Frame();
  ui::PointerInput::InjectMove({100, 100});
  Frame();
  ui::PointerInput::InjectUp({100, 100});
  Frame();
  // The handle takes 0.2 of the 100 wide track, which leaves 80 to travel. Moving 40 gives 0.5 and
  // puts the handle at 90..110.
  EXPECT_NEAR(bar.Value(), 0.5f, 1e-4);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back(), 0.5f, 1e-4);
  const auto c = ui::GetWorldCorners(RectOf(handle));
  EXPECT_NEAR(c[0].x, 90, 1e-3);
  EXPECT_NEAR(c[2].x, 110, 1e-3);

  bar.SetNumberOfSteps(3);
  bar.SetValue(0.7f);
  // Three steps allow 0, 0.5 and 1, and 0.7 is nearest to 0.5. Below, -3 is clamped to 0.
  EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
  bar.SetValue(-3);
  EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
  d.Dispose();
}

}  // namespace
}  // namespace uitest
