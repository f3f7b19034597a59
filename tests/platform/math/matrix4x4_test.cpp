/*
 * Checks 4x4 matrices from storage layout up to camera and projection matrices. A shared table of
 * position, rotation and scale triples drives the comparison of TRS with its separate factors,
 * with direct vector maths and with its own inverse. The projection and view tests push known
 * points through MultiplyPoint and check where they land, which fixes the conventions: column
 * vectors, a camera looking along +z, and clip depth running from -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math_expect.h"

namespace {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;
using math::Vector4;

struct TrsCase {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The table is built on the first call and then handed out by reference. It mixes identity parts,
// uneven scales and one mirrored scale, whose determinant is -1 * 0.5 * 2 = -1.
const std::vector<TrsCase>& TrsCases() {
  static const std::vector<TrsCase> cases = {
      {Vector3::kZero, Quaternion::Identity(), Vector3::kOne},
      {{1.0f, 2.0f, 3.0f}, Quaternion::Identity(), Vector3::kOne},
      {{-4.0f, 0.5f, 9.0f}, Quaternion::Euler(30.0f, 45.0f, 60.0f), Vector3::kOne},
      {{10.0f, -20.0f, 5.0f}, Quaternion::AngleAxis(90.0f, Vector3::kUp), {2.0f, 3.0f, 4.0f}},
      {{0.0f, 1.0f, 0.0f}, Quaternion::Euler(-80.0f, 200.0f, 15.0f), {-1.0f, 0.5f, 2.0f}},
      {{100.0f, 0.0f, -50.0f},
       Quaternion::AngleAxis(33.0f, {1.0f, 1.0f, 0.0f}),
       {0.1f, 0.1f, 10.0f}},
  };
  return cases;
}

TEST(Matrix4x4, StorageIsColumnMajor) {
  const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
  // Element (row, column) lives at m[column * 4 + row], so the translation in column 3 fills
  // indices 12 to 14, and t(0, 3) reads m[12].
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t.m[13], 2.0f);
  EXPECT_EQ(t.m[14], 3.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t.GetColumn(3), (Vector4{1.0f, 2.0f, 3.0f, 1.0f}));
  EXPECT_EQ(t.GetRow(0), (Vector4{1.0f, 0.0f, 0.0f, 1.0f}));
  Matrix4x4 m;
  m.SetColumn(1, {5.0f, 6.0f, 7.0f, 8.0f});
  EXPECT_EQ(m.m[4], 5.0f);
  EXPECT_EQ(m.m[7], 8.0f);
  // A default-constructed matrix is not the identity; code that needs a neutral start has to ask
  // for Identity().
  EXPECT_EQ(Matrix4x4{}.Determinant(), 0.0f);
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
  const Matrix4x4 translate = Matrix4x4::Translate({10.0f, 0.0f, 0.0f});
  const Matrix4x4 scale = Matrix4x4::Scale({2.0f, 2.0f, 2.0f});
  const Vector3 p{1.0f, 1.0f, 1.0f};
  // Scaling first gives 1 * 2 + 10 = 12 for x; translating first gives (1 + 10) * 2 = 22. The
  // other axes have no offset and give 2 either way.
  EXPECT_EQ((translate * scale).MultiplyPoint(p), (Vector3{12.0f, 2.0f, 2.0f}));
  EXPECT_EQ((scale * translate).MultiplyPoint(p), (Vector3{22.0f, 2.0f, 2.0f}));
  EXPECT_EQ(Matrix4x4::Identity() * translate, translate);
}

TEST(Matrix4x4, TrsMatchesRotateScaleTranslateAndInvertsToIdentity) {
  const std::vector<Vector3> points = {Vector3::kZero, {1.0f, 2.0f, 3.0f}, {-5.0f, 0.25f, 8.0f}};
  for (const auto& c : TrsCases()) {
    SCOPED_TRACE(testing::PrintToString(c.position) + " " + testing::PrintToString(c.rotation) +
                 " " + testing::PrintToString(c.scale));
    const Matrix4x4 trs = Matrix4x4::TRS(c.position, c.rotation, c.scale);
    EXPECT_TRUE(Near(trs, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(c.rotation) *
                              Matrix4x4::Scale(c.scale)));
    for (const Vector3& p : points) {
      // Recomputes the result without matrices: scale per component, rotate, then translate. The
      // tolerance is wider than Near's default because coordinates exceed 100, where neighbouring
      // floats are already about 7.6e-6 apart.
      const Vector3 expected = c.rotation * Vector3::Scale(c.scale, p) + c.position;
      EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-4f));
      // The shortcut that ignores the bottom row must agree here, because a TRS matrix has 0, 0,
      // 0, 1 in that row.
      EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-4f));
      // Directions take rotation and scale but no translation, so the position is left out of the
      // expected value.
      EXPECT_TRUE(Near(trs.MultiplyVector(p), c.rotation * Vector3::Scale(c.scale, p), 1e-4f));
    }
    const Matrix4x4 inverse = trs.Inverse();
    EXPECT_TRUE(Near(trs * inverse, Matrix4x4::Identity(), 1e-4f));
    EXPECT_TRUE(Near(inverse * trs, Matrix4x4::Identity(), 1e-4f));
    // A rotation has determinant 1, so only the scale counts: 2 * 3 * 4 = 24 for the fourth case.
    EXPECT_NEAR(trs.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
  }
}

TEST(Matrix4x4, InverseOfAGeneralMatrix) {
  Matrix4x4 m;
  // Values are in storage order, so the first four form column 0. The bottom row becomes 3, 0, 1,
  // 5 rather than 0, 0, 0, 1, so an inverse that assumes an affine matrix fails here.
  const float values[16] = {2.0f, -1.0f, 0.5f, 3.0f, 1.0f,  4.0f, -2.0f, 0.0f,
                            0.0f, 1.5f,  3.0f, 1.0f, -1.0f, 2.0f, 1.0f,  5.0f};
  for (int i = 0; i < 16; ++i) m.m[i] = values[i];
  EXPECT_TRUE(Near(m * m.Inverse(), Matrix4x4::Identity(), 1e-5f));
  EXPECT_TRUE(Near(m.Inverse().Inverse(), m, 1e-4f));
  const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 1.5f, 0.1f, 500.0f);
  EXPECT_TRUE(Near(projection.Inverse() * projection, Matrix4x4::Identity(), 1e-4f));
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
  // A zero y scale makes column 1 entirely zero, so the determinant is exactly 0 and can be
  // compared without a tolerance. The inverse then has to be the zero matrix, not infinities or
  // NaN.
  const Matrix4x4 flat = Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(10.0f, 20.0f, 30.0f),
                                        {1.0f, 0.0f, 1.0f});
  EXPECT_EQ(flat.Determinant(), 0.0f);
  EXPECT_EQ(flat.Inverse(), Matrix4x4{});
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns) {
  const Matrix4x4 m = Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(10.0f, 20.0f, 30.0f),
                                     {1.0f, 2.0f, 3.0f});
  const Matrix4x4 t = m.Transpose();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) EXPECT_EQ(t(row, column), m(column, row));
  }
  EXPECT_EQ(t.Transpose(), m);
}

TEST(Matrix4x4, PerspectiveMapsNearToMinusOneAndFarToPlusOne) {
  struct Case {
    float fov, aspect, near, far;
  };
  const std::vector<Case> cases = {{60.0f, 16.0f / 9.0f, 0.3f, 1000.0f},
                                   {90.0f, 1.0f, 1.0f, 10.0f},
                                   {30.0f, 0.5f, 0.01f, 50.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fov << " " << c.aspect << " " << c.near << " " << c.far);
    const Matrix4x4 p = Matrix4x4::Perspective(c.fov, c.aspect, c.near, c.far);
    // Half the visible height at distance 1, since the field of view is vertical and in degrees:
    // 90 gives tan(45 degrees) = 1.
    const float half_height = std::tan(c.fov * 0.5f * math::kDeg2Rad);
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, c.near}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0.0f, 0.0f, c.far}).z, 1.0f, 1e-4f);
    // Looks at w before the divide: it must be positive for points in front of the camera, or x
    // and y would flip sign.
    EXPECT_GT((p * Vector4{0.0f, 0.0f, c.near, 1.0f}).w, 0.0f);
    const float mid = (c.near + c.far) * 0.5f;
    // A point on the upper right edge of the view at middle depth must land on x = y = 1. With fov
    // 90, aspect 1, near 1 and far 10, that point is (5.5, 5.5, 5.5). Its depth comes out near
    // 0.82, not 0, because depth is not linear after the divide, so only the bounds are checked.
    const Vector3 corner = p.MultiplyPoint({mid * half_height * c.aspect, mid * half_height, mid});
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    EXPECT_GT(corner.z, -1.0f);
    EXPECT_LT(corner.z, 1.0f);
  }
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
  // The arguments are left, right, bottom, top, near and far. Depth is linear here, so the centre
  // of the box, z = (0.5 + 20) / 2 = 10.25, maps to 0.
  const Matrix4x4 o = Matrix4x4::Ortho(-4.0f, 6.0f, -1.0f, 3.0f, 0.5f, 20.0f);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4.0f, -1.0f, 0.5f}), Vector3{-1.0f, -1.0f, -1.0f}));
  EXPECT_TRUE(Near(o.MultiplyPoint({6.0f, 3.0f, 20.0f}), Vector3{1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(Near(o.MultiplyPoint({1.0f, 1.0f, 10.25f}), Vector3{0.0f, 0.0f, 0.0f}));
}

TEST(Matrix4x4, WorldToCameraPutsTheTargetOnPlusZ) {
  const Vector3 eye{1.0f, 2.0f, 3.0f};
  const Matrix4x4 view = Matrix4x4::WorldToCamera(eye, {1.0f, 2.0f, 10.0f});
  EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vector3::kZero));
  // The target lies 10 - 3 = 7 units ahead and keeps a positive z, so view space does not flip the
  // z axis.
  EXPECT_TRUE(Near(view.MultiplyPoint({1.0f, 2.0f, 10.0f}), Vector3{0.0f, 0.0f, 7.0f}));
  EXPECT_TRUE(Near(view.MultiplyPoint({2.0f, 2.0f, 3.0f}), Vector3::kRight));

  const Vector3 target{-3.0f, 5.0f, 8.0f};
  const Matrix4x4 angled = Matrix4x4::WorldToCamera(eye, target);
  EXPECT_TRUE(Near(angled.MultiplyPoint(target),
                   Vector3{0.0f, 0.0f, Vector3::Distance(eye, target)}, 1e-4f));
  // The camera's own placement in the world; a product of identity shows that the view matrix is
  // its inverse and uses the same LookRotation frame.
  const Matrix4x4 camera_to_world =
      Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::kOne);
  EXPECT_TRUE(Near(angled * camera_to_world, Matrix4x4::Identity(), 1e-5f));
}

TEST(Matrix4x4, MultiplyPointDividesByWAndSkipsTheDivideAtZero) {
  Matrix4x4 m = Matrix4x4::Identity();
  m(3, 3) = 2.0f;
  // The transformed w is 2, so (2, 4, 6) is halved; the 3x4 variant skips the bottom row and
  // returns the point unchanged.
  EXPECT_EQ(m.MultiplyPoint({2.0f, 4.0f, 6.0f}), (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(m.MultiplyPoint3x4({2.0f, 4.0f, 6.0f}), (Vector3{2.0f, 4.0f, 6.0f}));
  // With w = 0 the undivided coordinates come back instead of infinities.
  m(3, 3) = 0.0f;
  EXPECT_EQ(m.MultiplyPoint({2.0f, 4.0f, 6.0f}), (Vector3{2.0f, 4.0f, 6.0f}));
}

}  // namespace
