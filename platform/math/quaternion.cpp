/*
 * Builds, combines, interpolates and reads back rotations held as float quaternions. The geometry
 * runs in double through D3 and DQ and is narrowed to float on return, while the two operator*
 * overloads and ApproxEqual stay in float. Degenerate input such as a zero axis falls back to the
 * identity instead of dividing by zero. LookRotation hands over to FromToRotation when it cannot
 * form a basis, and Slerp and RotateTowards rely on SlerpUnclamped. No state is shared between
 * calls.
 */
#include "math/quaternion.h"

#include <cmath>

namespace math {
namespace {

// Intermediate results are kept in double: nearly parallel directions and angles close to
// the poles lose most of their float precision in cross products and inverse trigonometry.
struct D3 {
  double x, y, z;
};
struct DQ {
  double x, y, z, w;
};

D3 ToD3(Vector3 v) {
  return {v.x, v.y, v.z};
}
double Dot3(D3 a, D3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(D3 a, D3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(D3 v) {
  return std::sqrt(Dot3(v, v));
}
D3 Scaled(D3 v, double s) {
  return {v.x * s, v.y * s, v.z * s};
}

// Unit vector of v, or false when v is zero.
bool Normalize(D3& v) {
  const double length = Length(v);
  // NaN or infinite components fail here too, and v is then left unscaled.
  if (length == 0.0 || !std::isfinite(length)) return false;
  v = Scaled(v, 1.0 / length);
  return true;
}

DQ ToDQ(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion ToQuaternion(DQ q) {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
          static_cast<float>(q.w)};
}
// Hamilton product in double, with the same term order as the public operator*: b acts first, then
// a.
DQ Multiply(DQ a, DQ b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
double Dot4(DQ a, DQ b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Unit quaternion of q; the identity when q is zero.
DQ NormalizedOrIdentity(DQ q) {
  const double length = std::sqrt(Dot4(q, q));
  if (length == 0.0 || !std::isfinite(length)) return {0.0, 0.0, 0.0, 1.0};
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Rotation whose columns are the orthonormal basis right, up, forward.
DQ FromBasis(D3 r, D3 u, D3 f) {
  const double trace = r.x + u.y + f.z;
  DQ q;
  // Each branch divides by four times a component that is well away from zero; here s = 4w. The
  // identity has trace 3, so s = 4 and w = 1. A half turn about y has trace -1 and lands in the
  // u.y branch with y = 1.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25 * s};
  } else if (r.x > u.y && r.x > f.z) {
    const double s = std::sqrt(1.0 + r.x - u.y - f.z) * 2.0;
    q = {0.25 * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const double s = std::sqrt(1.0 + u.y - r.x - f.z) * 2.0;
    q = {(u.x + r.y) / s, 0.25 * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const double s = std::sqrt(1.0 + f.z - r.x - u.y) * 2.0;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25 * s, (r.y - u.x) / s};
  }
  return NormalizedOrIdentity(q);
}

// Degrees wrapped into [0, 360) after rounding to float.
float WrapDegrees(double radians) {
  double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
  // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
  if (degrees < 0.0) degrees += 360.0;
  float result = static_cast<float>(degrees);
  // A tiny negative angle such as -1e-9 becomes 359.999999999 and rounds up to 360.0f, which would
  // break the half-open range. The zero test turns -0.0f into plain 0.0f.
  if (result >= 360.0f || result == 0.0f) result = 0.0f;
  return result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  constexpr double kHalfDegToRad = 3.14159265358979323846 / 360.0;
  const double hx = x * kHalfDegToRad, hy = y * kHalfDegToRad, hz = z * kHalfDegToRad;
  const DQ qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
  const DQ qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
  const DQ qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
  // EulerAngles unpacks exactly this factor order, so the two must change together.
  return ToQuaternion(Multiply(Multiply(qy, qx), qz));
}

Quaternion Quaternion::Euler(Vector3 angles) {
  return Euler(angles.x, angles.y, angles.z);
}

Vector3 Quaternion::EulerAngles() const {
  const DQ q = NormalizedOrIdentity(ToDQ(*this));
  // Entries of the rotation matrix R = Ry * Rx * Rz that pin down the three angles.
  const double r00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
  const double r02 = 2.0 * (q.x * q.z + q.w * q.y);
  const double r10 = 2.0 * (q.x * q.y + q.w * q.z);
  const double r11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  const double r12 = 2.0 * (q.y * q.z - q.w * q.x);
  const double r20 = 2.0 * (q.x * q.z - q.w * q.y);
  const double r22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  // r10 and r11 are cos x times sin z and cos z, so their hypot is |cos x|. It is never negative,
  // which keeps angle_x within [-90, 90] before wrapping.
  const double cos_x = std::hypot(r10, r11);
  const double angle_x = std::atan2(-r12, cos_x);
  double angle_y, angle_z;
  // r02, r22, r10 and r11 all carry the factor cos x, so near a pole they hold only rounding
  // noise. With z fixed at 0, r00 is cos y and r20 is -sin y, which still give a usable angle.
  if (cos_x > 1e-6) {
    angle_y = std::atan2(r02, r22);
    angle_z = std::atan2(r10, r11);
  } else {
    // Looking straight up or down only y + z (or y - z) is defined; put it all in y.
    angle_y = std::atan2(-r20, r00);
    angle_z = 0.0;
  }
  return {WrapDegrees(angle_x), WrapDegrees(angle_y), WrapDegrees(angle_z)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  D3 a = ToD3(axis);
  if (!Normalize(a)) return Identity();
  // The quaternion stores the half angle: 90 degrees about (0, 2, 0) gives half = 45 degrees and
  // (0, 0.7071, 0, 0.7071).
  const double half = degrees * (3.14159265358979323846 / 360.0);
  const double s = std::sin(half);
  return ToQuaternion({a.x * s, a.y * s, a.z * s, std::cos(half)});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  D3 f = ToD3(forward);
  if (!Normalize(f)) return Identity();
  D3 u = ToD3(up);
  D3 r{0.0, 0.0, 0.0};
  if (Normalize(u)) r = Cross(u, f);
  // Both inputs are unit length, so this length is the sine of the angle between them. A zero up
  // leaves r at zero and takes the same exit.
  if (Length(r) < 1e-9) return FromToRotation(Vector3::kForward, forward);
  Normalize(r);
  // Forward is kept as given and up is rebuilt perpendicular to it, so a slanted up only sets the
  // roll.
  return ToQuaternion(FromBasis(r, Cross(f, r), f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  D3 a = ToD3(from);
  D3 b = ToD3(to);
  if (!Normalize(a) || !Normalize(b)) return Identity();
  const double cos_angle = Dot3(a, b);
  // Near 180 degrees the cross product and 1 + cos_angle both vanish, so the general formula below
  // would have no axis left to normalise.
  if (cos_angle < -1.0 + 1e-12) {
    // Opposite directions: any perpendicular axis works; prefer turning about up.
    D3 axis{-a.x * a.y, 1.0 - a.y * a.y, -a.z * a.y};
    // The first axis is y with its part along a removed, which shrinks to nothing when a is close
    // to +y or -y; x is used in its place.
    if (Dot3(axis, axis) < 1e-6) axis = {1.0 - a.x * a.x, -a.y * a.x, -a.z * a.x};
    Normalize(axis);
    return ToQuaternion({axis.x, axis.y, axis.z, 0.0});
  }
  const D3 c = Cross(a, b);
  // The cross product has length sin and w is 1 + cos, so normalising yields the half angle
  // without trigonometry. From x to y this is (0, 0, 1, 1), giving (0, 0, 0.7071, 0.7071).
  return ToQuaternion(NormalizedOrIdentity({c.x, c.y, c.z, 1.0 + cos_angle}));
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const double sqr_length = Dot4(ToDQ(q), ToDQ(q));
  if (sqr_length == 0.0) return Identity();
  // Conjugate over squared length: (0, 0, 0, 2) gives w = 2 / 4 = 0.5, whose product with q is the
  // identity.
  return ToQuaternion({-q.x / sqr_length, -q.y / sqr_length, -q.z / sqr_length, q.w / sqr_length});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const DQ qa = NormalizedOrIdentity(ToDQ(a));
  const DQ qb = NormalizedOrIdentity(ToDQ(b));
  // The rotation between them, read back as 2 * atan2 to stay exact for small angles.
  const DQ delta = Multiply({-qa.x, -qa.y, -qa.z, qa.w}, qb);
  const double sin_half = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // fabs folds q and -q together: with sin_half 0.866 and w -0.5 the result is 120 degrees, not
  // 240.
  const double degrees =
      2.0 * std::atan2(sin_half, std::fabs(delta.w)) * (180.0 / 3.14159265358979323846);
  return static_cast<float>(degrees);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  const DQ qa = NormalizedOrIdentity(ToDQ(a));
  DQ qb = NormalizedOrIdentity(ToDQ(b));
  // Negating b keeps its rotation but picks the shorter arc.
  if (Dot4(qa, qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
  const DQ diff{qa.x - qb.x, qa.y - qb.y, qa.z - qb.z, qa.w - qb.w};
  const DQ sum{qa.x + qb.x, qa.y + qb.y, qa.z + qb.z, qa.w + qb.w};
  // For unit quaternions the two lengths are 2 sin(theta / 2) and 2 cos(theta / 2), so theta stays
  // accurate when a and b nearly coincide.
  const double theta = 2.0 * std::atan2(std::sqrt(Dot4(diff, diff)), std::sqrt(Dot4(sum, sum)));
  const double sin_theta = std::sin(theta);
  double wa = 1.0 - t;
  double wb = t;
  // Nearly equal inputs keep the linear weights, as the sine ratio would approach 0 / 0.
  if (sin_theta > 1e-12) {
    wa = std::sin((1.0 - t) * theta) / sin_theta;
    wb = std::sin(t * theta) / sin_theta;
  }
  return ToQuaternion(NormalizedOrIdentity({wa * qa.x + wb * qb.x, wa * qa.y + wb * qb.y,
                                            wa * qa.z + wb * qb.z, wa * qa.w + wb * qb.w}));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  DQ qb = ToDQ(b);
  // Inputs are not normalised first, so a longer quaternion pulls the blend towards itself.
  if (Dot4(ToDQ(a), qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
  const double s = 1.0 - t;
  return ToQuaternion(NormalizedOrIdentity(
      {s * a.x + t * qb.x, s * a.y + t * qb.y, s * a.z + t * qb.z, s * a.w + t * qb.w}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float max_degrees) {
  if (!(max_degrees > 0.0f)) return from;
  const float angle = Angle(from, to);
  // Past this test angle exceeds a positive max_degrees, so the division below cannot be by zero.
  // A 90 degree gap with a limit of 30 gives t = 1/3.
  if (angle <= max_degrees) return to;
  return SlerpUnclamped(from, to, max_degrees / angle);
}

Quaternion Quaternion::Normalized() const {
  return ToQuaternion(NormalizedOrIdentity(ToDQ(*this)));
}

// The product is not renormalised, so rounding drift can build up over long chains; Normalized()
// removes it.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // v + 2w(u x v) + 2u x (u x v), written with one shared cross product.
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

bool ApproxEqual(Quaternion a, Quaternion b, float eps) {
  const auto close = [eps](Quaternion p, Quaternion q) {
    return std::fabs(p.x - q.x) <= eps && std::fabs(p.y - q.y) <= eps &&
           std::fabs(p.z - q.z) <= eps && std::fabs(p.w - q.w) <= eps;
  };
  return close(a, b) || close(a, {-b.x, -b.y, -b.z, -b.w});
}

}  // namespace math
