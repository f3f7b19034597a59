/*
 * Renders small UI scenes and checks single pixels of the result. The tests build a canvas with
 * the fixture's helpers, call Frame to lay out and draw, then probe points whose colour follows
 * from the layout; a later change to a component is checked after another Frame. Elements are
 * placed relative to the surface's centre at (100, 100), and the probe coordinates are worked out
 * from there. Several tests also ask the event system what lies under a point, so that pointer
 * input agrees with what is drawn.
 */
#include "recorder.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "ui/canvas_group.h"
#include "ui/event_system.h"
#include "ui/rect_mask.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using math::Color;
using math::Vector2;

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kGreen{0.1f, 0.8f, 0.2f, 1};

class Draw : public UiRenderTest {};

TEST_F(Draw, HorizontalFillOfHalfCoversTheLeftHalfOfItsRectOnly) {
  auto& canvas = AddCanvas("canvas");
  // 100 x 40 centred: x 50..150, y 80..120.
  auto& image = AddImage(canvas.Owner(), "bar", {0, 0}, {100, 40}, kRed);
  image.SetType(ui::ImageType::Filled);
  image.SetFillAmount(0.5f);
  Frame();

  // The fill ends at x 100. The nearest probes, 98 and 102, stay two pixels away from that edge,
  // so its rounding does not matter.
  for (int x : {52, 75, 98}) EXPECT_PRED3(Near, Probe(x, 100), C8(kRed), 2) << x;
  for (int x : {102, 125, 148}) EXPECT_PRED3(Near, Probe(x, 100), C8(kBackground), 2) << x;
  EXPECT_PRED3(Near, Probe(75, 124), C8(kBackground), 2) << "above the rect";
  EXPECT_PRED3(Near, Probe(48, 100), C8(kBackground), 2) << "left of the rect";

  // With the origin on the right, the same half amount covers x 100..150 instead.
  image.SetFillOrigin(ui::FillOrigin::Right);
  Frame();
  EXPECT_PRED3(Near, Probe(75, 100), C8(kBackground), 2);
  EXPECT_PRED3(Near, Probe(125, 100), C8(kRed), 2);
}

TEST_F(Draw, SpriteColourIsMultipliedByTheImageColour) {
  auto texture = std::make_shared<render::Texture2D>(4, 4, math::Color32{255, 255, 0, 255});
  auto& canvas = AddCanvas("canvas");
  // The channels multiply: 255 * 1 = 255, 255 * 0.5 = 128 after rounding, and 0 * 1 = 0.
  auto& image = AddImage(canvas.Owner(), "icon", {0, 0}, {40, 40}, {1, 0.5f, 1, 1});
  image.SetSprite(render::Sprite::Create(texture));
  Frame();
  EXPECT_PRED3(Near, Probe(100, 100), (math::Color32{255, 128, 0, 255}), 3);
}

TEST_F(Draw, SlicedSpriteKeepsItsBorderWidthWhenStretched) {
  // An 8 x 8 sprite: a red frame 2 pixels wide around a white middle.
  auto texture = std::make_shared<render::Texture2D>(8, 8, math::Color32{255, 255, 255, 255});
  // Point filtering keeps the step from red to white hard; blended texels would spoil the probes
  // next to the border.
  texture->SetFilterMode(render::FilterMode::Point);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (x < 2 || x >= 6 || y < 2 || y >= 6) texture->SetPixel(x, y, {230, 25, 25, 255});
  texture->Apply();
  auto& canvas = AddCanvas("canvas");
  auto& image = AddImage(canvas.Owner(), "panel", {0, 0}, {120, 60});
  // The last argument sets a border of 2 on each side, the same width as the painted red frame.
  image.SetSprite(render::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 100, {2, 2, 2, 2}));
  image.SetType(ui::ImageType::Sliced);
  Frame();
  // The rect spans x 40..160, y 70..130; the frame stays 2 pixels wide.
  const math::Color32 red{230, 25, 25, 255}, white{255, 255, 255, 255};
  // Columns 40 and 41 are the left frame and 43 is already middle. Row 129 lies in the top frame
  // and 126 below it. The point (158, 72) is above the bottom frame, so it is red only because of
  // the right one.
  EXPECT_PRED3(Near, Probe(40, 100), red, 3);
  EXPECT_PRED3(Near, Probe(41, 100), red, 3);
  EXPECT_PRED3(Near, Probe(43, 100), white, 3);
  EXPECT_PRED3(Near, Probe(100, 129), red, 3);
  EXPECT_PRED3(Near, Probe(100, 126), white, 3);
  EXPECT_PRED3(Near, Probe(158, 72), red, 3);

  // Without slicing, the 8 texels stretch over 120 pixels, 15 each, so the two red ones reach from
  // x 40 to 70.
  image.SetType(ui::ImageType::Simple);
  Frame();
  EXPECT_PRED3(Near, Probe(43, 100), red, 3) << "stretched whole, the frame is 30 wide";
}

TEST_F(Draw, TextDrawsInsideItsRectAndNowhereElse) {
  auto& canvas = AddCanvas("canvas");
  auto& object = AddRect(canvas.Owner(), "label", {0, 0}, {160, 40});
  auto& text = object.AddComponent<ui::Text>();
  text.SetText("LEVEL 12");
  text.SetFontSize(28);
  text.SetColor(math::Color::kWhite);
  text.SetAlignment(ui::TextAnchor::MiddleCenter);
  Frame();

  // The rect spans x 20..180, y 80..120.
  int inside = 0, outside = 0;
  const render::Image pixels = render::Graphics::ReadPixels(0, 0, kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Pixels within 6 of the background count as empty, so very faint glyph edges are left out
      // of both totals.
      if (Near(pixels.At(x, y), C8(kBackground), 6)) continue;
      const bool in = x >= 20 && x < 180 && y >= 80 && y < 120;
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 150) << "the glyphs of LEVEL 12 cover a good part of the label";
  EXPECT_EQ(outside, 0);
}

TEST_F(Draw, TextAlignmentMovesTheGlyphsToThatSide) {
  auto& canvas = AddCanvas("canvas");
  auto& text = AddRect(canvas.Owner(), "label", {0, 0}, {180, 60}).AddComponent<ui::Text>();
  text.SetText("12");
  text.SetFontSize(20);
  // Counts pixels, not columns, that differ from the background between x0 and x1 over the label's
  // height. It reads the surface as last drawn, so Frame has to come first.
  auto lit_columns = [&](int x0, int x1) {
    const render::Image pixels = render::Graphics::ReadPixels(0, 0, kWidth, kHeight);
    int n = 0;
    for (int y = 70; y < 130; ++y)
      for (int x = x0; x < x1; ++x) n += !Near(pixels.At(x, y), C8(kBackground), 6);
    return n;
  };
  text.SetAlignment(ui::TextAnchor::MiddleLeft);
  Frame();
  // The label spans x 10..190. The two ranges are the 40 pixels at either end, so text on one side
  // must leave the other range empty.
  EXPECT_GT(lit_columns(10, 50), 20);
  EXPECT_EQ(lit_columns(150, 190), 0);
  text.SetAlignment(ui::TextAnchor::MiddleRight);
  Frame();
  EXPECT_EQ(lit_columns(10, 50), 0);
  EXPECT_GT(lit_columns(150, 190), 20);
}

TEST_F(Draw, HigherSortingOrderDrawsOnTopAndTakesTheClick) {
  // The higher order is created first, so hierarchy order alone would put it beneath.
  auto& front = AddCanvas("front", 5);
  auto& back = AddCanvas("back", 1);
  // Green covers x 70..150 and red x 50..130. They overlap at 100, and at 55 only red is present.
  auto& top = AddImage(front.Owner(), "top", {10, 0}, {80, 80}, kGreen);
  auto& under = AddImage(back.Owner(), "under", {-10, 0}, {80, 80}, kRed);
  Frame();

  EXPECT_PRED3(Near, Probe(100, 100), C8(kGreen), 2) << "the overlap shows the higher order";
  EXPECT_PRED3(Near, Probe(55, 100), C8(kRed), 2) << "the lower one shows where it is alone";
  EXPECT_EQ(ui::EventSystem::Current()->RaycastTop(Centre()), &top.Owner());
  EXPECT_EQ(ui::EventSystem::Current()->RaycastTop({55, 100}), &under.Owner());
  // The recorders are added only now; the raycasts above have to find the images without them.
  auto& top_clicks = top.Owner().AddComponent<Recorder>();
  auto& under_clicks = under.Owner().AddComponent<Recorder>();
  // An injected click is delivered during the next Frame, so the counts are read after it.
  ui::PointerInput::InjectClick(Centre());
  Frame();
  EXPECT_EQ(top_clicks.Count("click"), 1);
  EXPECT_EQ(under_clicks.Count("click"), 0);

  // Order 0 falls below the other canvas's 1, and both the drawing and the raycast have to follow
  // the change.
  front.SetSortingOrder(0);
  Frame();
  EXPECT_PRED3(Near, Probe(100, 100), C8(kRed), 2);
  EXPECT_EQ(ui::EventSystem::Current()->RaycastTop(Centre()), &under.Owner());
}

TEST_F(Draw, SiblingsDrawInHierarchyOrderWithinACanvas) {
  auto& canvas = AddCanvas("canvas");
  auto& first = AddImage(canvas.Owner(), "first", {0, 0}, {60, 60}, kRed);
  AddImage(canvas.Owner(), "second", {0, 0}, {60, 60}, kGreen);
  Frame();
  EXPECT_PRED3(Near, Probe(100, 100), C8(kGreen), 2);
  // Later siblings are drawn over earlier ones, so moving the red image to the end brings it to
  // the front.
  first.Owner().SetAsLastSibling();
  Frame();
  EXPECT_PRED3(Near, Probe(100, 100), C8(kRed), 2);
}

TEST_F(Draw, CanvasGroupAlphaFadesItsSubtreeAndDisabledCanvasHidesIt) {
  auto& canvas = AddCanvas("canvas");
  auto& panel = AddRect(canvas.Owner(), "panel", {0, 0}, {100, 100});
  auto& outer = panel.AddComponent<ui::CanvasGroup>();
  auto& inner_object = AddRect(panel, "inner", {0, 0}, {100, 100});
  auto& inner = inner_object.AddComponent<ui::CanvasGroup>();
  AddImage(inner_object, "white", {0, 0}, {60, 60}, math::Color::kWhite);
  outer.SetAlpha(0.5f);
  inner.SetAlpha(0.5f);
  Frame();
  // Nested group alphas multiply: 0.5 * 0.5 leaves a quarter of white over three quarters of
  // background.
  const Color expected = kBackground * 0.75f + math::Color::kWhite * 0.25f;
  EXPECT_PRED3(Near, Probe(100, 100), C8({expected.r, expected.g, expected.b, 1}), 3);

  // The inner group now drops the outer factor and keeps its own 0.5.
  inner.SetIgnoreParentGroups(true);
  Frame();
  const Color half = kBackground * 0.5f + math::Color::kWhite * 0.5f;
  EXPECT_PRED3(Near, Probe(100, 100), C8({half.r, half.g, half.b, 1}), 3);

  canvas.SetEnabled(false);
  Frame();
  EXPECT_PRED3(Near, Probe(100, 100), C8(kBackground), 2);
}

TEST_F(Draw, RectMaskClipsItsChildrenToItsRectangle) {
  auto& canvas = AddCanvas("canvas");
  auto& viewport = AddRect(canvas.Owner(), "viewport", {0, 0}, {60, 60});
  viewport.AddComponent<ui::RectMask>();
  // The image spans x 10..190 but the viewport only 70..130. The points 140 and 20 lie inside the
  // image, so only the mask can leave them empty.
  AddImage(viewport, "wide", {0, 0}, {180, 20}, kGreen);
  Frame();
  EXPECT_PRED3(Near, Probe(100, 100), C8(kGreen), 2);
  EXPECT_PRED3(Near, Probe(125, 100), C8(kGreen), 2);
  EXPECT_PRED3(Near, Probe(140, 100), C8(kBackground), 2);
  EXPECT_PRED3(Near, Probe(20, 100), C8(kBackground), 2);
  EXPECT_EQ(ui::EventSystem::Current()->RaycastTop({20, 100}), nullptr)
      << "what the mask hides takes no pointer input";
}

TEST_F(Draw, StretchedPanelFollowsTheScreenWhenItIsResized) {
  auto& canvas = AddCanvas("canvas");
  // Once the anchors below stretch to the parent's corners, the size is an offset from the
  // parent's size: -20 leaves a margin of 10 on each side.
  auto& panel = AddImage(canvas.Owner(), "panel", {0, 0}, {-20, -20}, kGreen);
  panel.Rect().SetAnchorMin({0, 0});
  panel.Rect().SetAnchorMax({1, 1});
  Frame();
  EXPECT_PRED3(Near, Probe(12, 12), C8(kGreen), 2);
  EXPECT_PRED3(Near, Probe(187, 187), C8(kGreen), 2);
  EXPECT_PRED3(Near, Probe(8, 100), C8(kBackground), 2);

  // With the same margin the panel now spans x 10..290 and y 10..140, so 287 and 137 lie just
  // inside while 292 and 142 lie just outside.
  surface_->Resize(300, 150);
  Frame();
  EXPECT_PRED3(Near, Probe(287, 137), C8(kGreen), 2) << "the far corner moved with the screen";
  EXPECT_PRED3(Near, Probe(292, 100), C8(kBackground), 2);
  EXPECT_PRED3(Near, Probe(150, 142), C8(kBackground), 2);
}

TEST_F(Draw, ScaledCanvasDrawsItsUnitsAtTheScaleFactor) {
  auto& canvas = AddCanvas("canvas");
  auto* scaler = canvas.GetComponent<ui::CanvasScaler>();
  scaler->SetUiScaleMode(ui::ScaleMode::ScaleWithScreenSize);
  // The surface is twice the reference in both directions, so the scale is 2 however width and
  // height are weighed against each other.
  scaler->SetReferenceResolution({100, 100});
  // 40 units at scale 2: 80 pixels, x 60..140.
  AddImage(canvas.Owner(), "box", {0, 0}, {40, 40}, kRed);
  Frame();
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
  EXPECT_PRED3(Near, Probe(62, 100), C8(kRed), 2);
  EXPECT_PRED3(Near, Probe(138, 100), C8(kRed), 2);
  // Three pixels left of the scaled box. Together with the probe at 62 it pins the left edge near
  // x 60; an unscaled box would start at 80.
  EXPECT_PRED3(Near, Probe(57, 100), C8(kBackground), 2);
}

}  // namespace
}  // namespace uitest
