/*
 * Checks that a camera's coordinate conversions, depth order, culling and callbacks agree with the
 * pixels read back after a frame. The tests place objects and cameras through the fixture, call
 * Frame, and compare probed pixels with expected colours within a small tolerance. Hits works out
 * ray and box intersections by itself, so picking is checked against geometry as well as against
 * the picture. A changed camera setting reaches the pixels only with the next Frame, so each
 * change is followed by one before probing.
 */
#include <algorithm>
#include <cmath>

#include "render_fixture.h"

namespace rendertest {
namespace {

using math::Vector3;

// Slab test of a ray against an axis-aligned box.
bool Hits(const render::Ray& ray, Vector3 centre, float half) {
  // The range t0 to t1 is the part of the ray inside all slabs handled so far. Starting at 0 rules
  // out boxes behind the origin.
  float t0 = 0, t1 = 1e9f;
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float c[3] = {centre.x, centre.y, centre.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, and dividing by its near-zero
    // component would be meaningless. Its origin alone decides whether it lies between them.
    if (std::fabs(d[i]) < 1e-9f) {
      if (o[i] < c[i] - half || o[i] > c[i] + half) return false;
      continue;
    }
    // Distances to the two faces: from z = -4 along +z, a box centred at 0.5 with half size 0.25
    // gives 4.25 and 4.75. A negative direction yields them in reverse, hence the swap.
    float a = (c[i] - half - o[i]) / d[i], b = (c[i] + half - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t0 <= t1;
}

class CameraRender : public RenderTest {};

TEST_F(CameraRender, ScreenPointRaysAndViewportPointsAgreeWithWhatIsDrawn) {
  const math::Color green{0.1f, 0.9f, 0.2f, 1};
  const Vector3 centre{1.0f, 0.3f, 0.5f};
  constexpr float kHalf = 0.25f;
  AddRenderer(render::Primitives::Cube(), Unlit(green), centre, Vector3::kOne * (2 * kHalf));
  auto& camera = AddCamera({0.5f, 1, -4}, {0, 0, 0});
  for (bool orthographic : {false, true}) {
    camera.SetOrthographic(orthographic);
    camera.SetOrthographicSize(2.0f);
    Frame();
    const char* kind = orthographic ? "orthographic" : "perspective";

    const Vector3 viewport = camera.WorldToViewportPoint(centre);
    // Viewport z is the depth along the camera's forward axis, not the straight-line distance to
    // the point.
    EXPECT_NEAR(
        viewport.z,
        Vector3::Dot(centre - camera.GetTransform().Position(), camera.GetTransform().Forward()),
        1e-4f)
        << kind;
    const Vector3 screen = camera.WorldToScreenPoint(centre);
    EXPECT_NEAR(screen.x, viewport.x * kWidth, 1e-3f) << kind;
    const int px = static_cast<int>(screen.x), py = static_cast<int>(screen.y);
    EXPECT_PRED3(Near, Probe(px, py), C8(green), 2) << kind;
    // Adding 0.5 sends the ray through the middle of the probed pixel instead of its corner.
    EXPECT_TRUE(Hits(camera.ScreenPointToRay(math::Vector2{px + 0.5f, py + 0.5f}), centre, kHalf))
        << kind;

    // Well beside the cube: background on screen and a ray that misses.
    const int bx = std::clamp(px - 16, 0, kWidth - 1), by = py;
    EXPECT_PRED3(Near, Probe(bx, by), C8(kBackground), 1) << kind;
    EXPECT_FALSE(Hits(camera.ScreenPointToRay(math::Vector2{bx + 0.5f, by + 0.5f}), centre, kHalf))
        << kind;

    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-2, 1, 3}, Vector3{0.4f, -0.7f, 10}}) {
      const Vector3 back = camera.ViewportToWorldPoint(camera.WorldToViewportPoint(p));
      EXPECT_TRUE(math::ApproxEqual(back, p, 1e-3f)) << kind;
    }
  }
}

TEST_F(CameraRender, RayStartsOnTheNearPlaneAndPointsThroughThePixel) {
  auto& camera = AddCamera({0, 0, 0}, {0, 0, 1});
  camera.SetNearClipPlane(0.5f);
  const render::Ray centre = camera.ScreenPointToRay(math::Vector2{kWidth / 2.0f, kHeight / 2.0f});
  EXPECT_TRUE(math::ApproxEqual(centre.origin, {0, 0, 0.5f}, 1e-5f));
  EXPECT_TRUE(math::ApproxEqual(centre.direction, {0, 0, 1}, 1e-5f));
  // The top edge of a 60 degree view is 30 degrees up.
  const render::Ray top = camera.ScreenPointToRay(math::Vector2{kWidth / 2.0f, float(kHeight)});
  // The angle is measured up from the forward axis: a direction of (0, 0.5, 0.866) gives 30
  // degrees.
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * 180 / 3.14159265f, 30.0f, 1e-3f);
}

TEST_F(CameraRender, CamerasDrawByDepthIntoTheirViewportRectangles) {
  const math::Color blue{0, 0, 1, 1}, green{0, 1, 0, 1};
  auto& full = AddCamera({0, 0, -3}, {0, 0, 0}, blue);
  auto& right = AddCamera({0, 0, -3}, {0, 0, 0}, green, false);
  // The rectangle is given in fractions of the screen: it starts halfway across and is half as
  // wide, so x = 54 falls inside it and x = 10 does not.
  right.SetViewportRect({0.5f, 0, 0.5f, 1});
  // The higher depth draws later, so the green clear lands on top of the blue one.
  right.SetDepth(1);
  Frame();
  EXPECT_PRED3(Near, Probe(10, 32), C8(blue), 1);
  EXPECT_PRED3(Near, Probe(54, 32), C8(green), 1);
  EXPECT_EQ(right.PixelWidth(), kWidth / 2);

  right.SetDepth(full.Depth() - 1);  // now the full one clears over it
  Frame();
  EXPECT_PRED3(Near, Probe(54, 32), C8(blue), 1);
}

TEST_F(CameraRender, CullingMaskLeavesOutUnseenLayers) {
  const math::Color red{1, 0, 0, 1};
  auto& cube = AddRenderer(render::Primitives::Cube(), Unlit(red), {0, 0, 0}, {2, 2, 2});
  cube.Owner().SetLayer(5);
  auto& camera = AddCamera({0, 0, -3}, {0, 0, 0});
  Frame();
  EXPECT_PRED3(Near, Probe(32, 32), C8(red), 1);
  EXPECT_TRUE(cube.IsVisible());
  // Clears bit 5 alone and leaves the other layers visible.
  camera.SetCullingMask(~(1u << 5));
  Frame();
  EXPECT_PRED3(Near, Probe(32, 32), C8(kBackground), 1);
  EXPECT_FALSE(cube.IsVisible());
}

TEST_F(CameraRender, BeforeRenderCallbacksRunEachFrameUntilDisposed) {
  auto& camera = AddCamera({0, 0, -3}, {0, 0, 0});
  int calls = 0;
  auto handle = camera.AddBeforeRender([&](render::Camera& c) {
    ++calls;
    c.SetBackgroundColor({1, 0, 0, 1});
  });
  Frame();
  Frame();
  EXPECT_EQ(calls, 2);
  EXPECT_PRED3(Near, Probe(32, 32), (math::Color32{255, 0, 0, 255}), 1)
      << "the change made just before rendering shows in the same frame";
  handle.Dispose();
  // Green tells the two outcomes apart: a callback that still ran would turn the background red
  // again.
  camera.SetBackgroundColor({0, 1, 0, 1});
  Frame();
  EXPECT_EQ(calls, 2);
  EXPECT_PRED3(Near, Probe(32, 32), (math::Color32{0, 255, 0, 255}), 1);
}

TEST_F(CameraRender, MainCameraIsTheFirstActiveOneTaggedSo) {
  auto& other = AddCamera({0, 0, -3}, {0, 0, 0}, kBackground, false);
  auto& main = AddCamera({0, 0, -3}, {0, 0, 0});
  EXPECT_EQ(render::Camera::Main(), &main);
  main.Owner().SetActive(false);
  // The other camera is still active but lacks the tag, and it is not taken as a substitute.
  EXPECT_EQ(render::Camera::Main(), nullptr);
  EXPECT_EQ(render::Camera::AllCameras().size(), 1u);
  EXPECT_EQ(render::Camera::AllCameras()[0], &other);
}

TEST_F(CameraRender, NoCameraOnTheScreenShowsBlack) {
  auto& camera = AddCamera({0, 0, -3}, {0, 0, 0}, {1, 1, 1, 1});
  Frame();
  // The frame before this was white, so an image left on the screen would fail the exact
  // comparison with black.
  camera.SetEnabled(false);
  Frame();
  EXPECT_PRED3(Near, Probe(32, 32), (math::Color32{0, 0, 0, 255}), 0);
}

}  // namespace
}  // namespace rendertest
