/*
 * Builds the solid shapes that models are assembled from: boxes, ellipsoids, lofts through rings
 * and tubes along paths. Each shape is a Part made of charts, whose vertices carry u and v in
 * metres, mostly with an `inside` function that is negative within the solid. Lathe, SmoothLathe
 * and SmoothOval turn profiles into rings for Loft, and SmoothPath rounds off a list of points.
 * Place then moves a finished part, surface and `inside` together. Build later uses `inside` to
 * drop buried triangles and packs the charts, so these functions should not claim more depth than
 * a point has.
 */
#include "mesh_gen/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

namespace meshgen {
namespace {

// ---- shared helpers

std::string Key(const V3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.6f %.6f %.6f", p.x + 0.0, p.y + 0.0, p.z + 0.0);
  return buf;
}

// Vertex normals as the area-weighted mean of the faces around each position of the chart, so
// seams inside a smooth chart (a loft's start and end column) shade as one surface.
void SmoothNormals(Chart& chart) {
  std::map<std::string, V3> sum;
  for (std::size_t t = 0; t + 2 < chart.tris.size(); t += 3) {
    const V3& a = chart.verts[chart.tris[t]].p;
    const V3& b = chart.verts[chart.tris[t + 1]].p;
    const V3& c = chart.verts[chart.tris[t + 2]].p;
    // Left unnormalised on purpose: its length is twice the triangle's area, which gives the
    // weighting, and a collapsed triangle adds nothing.
    const V3 n = Cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) sum[Key(chart.verts[chart.tris[t + k]].p)] += n;
  }
  for (Vertex& v : chart.verts) {
    // A vertex whose position no triangle touches keeps the normal it had.
    auto it = sum.find(Key(v.p));
    if (it != sum.end()) v.n = Normalize(it->second);
  }
}

// Appends one ring of a loft or tube to its chart. u runs along the ring, centred, so each
// ring is as wide in the chart as it is round; v advances by the mean distance from the
// previous ring (none for the first). Normals are left to the caller.
void AppendRing(Chart& chart, const std::vector<V3>& ring, const std::vector<V3>& normals,
                bool first, double& v) {
  // Each ring of a chart must have the same number of points, because the previous ring is read
  // back as the chart's last n vertices. Its first and last points are meant to coincide, so that
  // `along` ends at the full way round.
  const std::size_t n = ring.size();
  if (!first) {
    double sum = 0;
    for (std::size_t j = 0; j < n; ++j)
      sum += Length(ring[j] - chart.verts[chart.verts.size() - n + j].p);
    v += sum / static_cast<double>(n);
  }
  std::vector<double> along(n, 0.0);
  // A ring 0.4 round gets u from -0.2 to 0.2. A ring shrunk to a point gets u = 0 throughout,
  // which makes its row a fan in the chart.
  for (std::size_t j = 1; j < n; ++j) along[j] = along[j - 1] + Length(ring[j] - ring[j - 1]);
  for (std::size_t j = 0; j < n; ++j)
    chart.verts.push_back(
        {ring[j], normals.empty() ? V3{} : normals[j], along[j] - along[n - 1] * 0.5, v});
}

// Gives 1 on the outline, less within and more beyond, growing in proportion along a ray from the
// centre: with rx = 0.2, the point x = 0.3, z = 0 gives 1.5. An exponent of 2 is an ellipse and
// larger ones are squarer. Both radii must be above zero.
double Superellipse(double x, double z, double rx, double rz, double e) {
  return std::pow(std::pow(std::fabs(x) / rx, e) + std::pow(std::fabs(z) / rz, e), 1.0 / e);
}

// ---- rounded box

struct AxisSample {
  double s;      // unrolled position along the face (metres)
  double c;      // coordinate of the flat core
  double theta;  // rounding angle
};

// Samples one axis of a box face: the rounding before the flat core, then the core, then the
// rounding after it. Angles stop at 45 degrees because the neighbouring face covers the other half
// of each edge. With half 0.5, radius 0.1 and one arc, s runs -0.479, -0.4, 0.4, 0.479.
std::vector<AxisSample> AxisSamples(double half, double radius, int arcs) {
  if (radius <= 1e-9 || arcs <= 0) return {{-half, -half, 0}, {half, half, 0}};
  const double flat = half - radius;
  const double quarter = kPi / 4;
  std::vector<AxisSample> out;
  for (int i = 0; i <= arcs; ++i) {
    const double th = -quarter + quarter * i / arcs;
    out.push_back({-flat + radius * th, -flat, th});
  }
  // When the radius equals the half size there is no flat core, and this sample would repeat the
  // last one of the loop above.
  if (flat > 1e-9) out.push_back({flat, flat, 0});
  for (int i = 1; i <= arcs; ++i) {
    const double th = quarter * i / arcs;
    out.push_back({flat + radius * th, flat, th});
  }
  return out;
}

double Comp(const V3& v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
// Only meant for unit vectors along an axis, of either sign.
int AxisOf(const V3& v) {
  return std::fabs(v.x) > 0.5 ? 0 : (std::fabs(v.y) > 0.5 ? 1 : 2);
}

}  // namespace

// Moves the part in place and returns a reference to that same object, so a chain of calls must
// end in something that takes the Part over. Chart coordinates stay as they are, since a rigid
// move changes no lengths.
Part&& Part::Place(const Xform& where) && {
  for (Chart& c : charts) {
    for (Vertex& v : c.verts) {
      v.p = where.Point(v.p);
      v.n = where.Dir(v.n);
    }
  }
  if (inside) {
    // The query point is taken back into the part's own space instead of moving the solid, so
    // repeated placements simply nest.
    inside = [inner = std::move(inside), where](const V3& p) {
      return inner(where.InversePoint(p));
    };
  }
  return std::move(*this);
}

Part&& Part::Mat(std::string name) && {
  material = std::move(name);
  return std::move(*this);
}

// One segment for each started 45 mm of radius: 0.1 gives 2.2, rounded up to 3. Even a zero radius
// gets one segment.
int ArcSegmentsFor(double radius, int most) {
  return std::clamp(static_cast<int>(std::ceil(radius / 0.045)), 1, most);
}

Part RoundBox(V3 size, V3 radius, int arc_segments, unsigned faces) {
  // A negative count means choosing it from the largest radius. Zero gives flat, sharp-edged faces
  // even where a radius is set.
  if (arc_segments < 0) arc_segments = ArcSegmentsFor(std::max({radius.x, radius.y, radius.z}));
  const V3 half = size * 0.5;
  // Either all radii are positive or none is, because the normals below divide by each of them.
  const bool round = radius.x > 0 || radius.y > 0 || radius.z > 0;
  if (round && (radius.x <= 0 || radius.y <= 0 || radius.z <= 0))
    throw std::invalid_argument("RoundBox: round every axis or none");
  if (radius.x > half.x + 1e-9 || radius.y > half.y + 1e-9 || radius.z > half.z + 1e-9)
    throw std::invalid_argument("RoundBox: radius larger than half the size");
  struct FaceFrame {
    unsigned bit;
    V3 n, u, v;
  };
  // In each frame u cross v equals n, which makes the triangles below wind counter-clockwise seen
  // from outside. A changed row must keep this.
  const FaceFrame frames[6] = {
      {kPosX, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {kNegX, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {kPosY, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {kNegY, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {kPosZ, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {kNegZ, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  Part part;
  for (const FaceFrame& f : frames) {
    // A face left out of the mask gets no chart, yet `inside` still treats the box as closed
    // there.
    if (!(faces & f.bit)) continue;
    const int an = AxisOf(f.n), au = AxisOf(f.u), av = AxisOf(f.v);
    const auto su = AxisSamples(Comp(half, au), Comp(radius, au), arc_segments);
    const auto sv = AxisSamples(Comp(half, av), Comp(radius, av), arc_segments);
    const double core_n = Comp(half, an) - Comp(radius, an);
    Chart chart;
    for (const AxisSample& b : sv) {
      for (const AxisSample& a : su) {
        const V3 core = f.n * core_n + f.u * a.c + f.v * b.c;
        // The tangent makes neighbouring faces meet: at 45 degrees it is 1, so both faces sharing
        // an edge compute the same direction, n + u. This also relies on every axis using the same
        // number of arcs.
        const V3 dir = Normalize(f.n + f.u * std::tan(a.theta) + f.v * std::tan(b.theta));
        Vertex vx;
        vx.p = core + Mul(radius, dir);
        // With unequal radii the corner is part of an ellipsoid, whose normal is not `dir` but
        // `dir` divided by the radii.
        vx.n = round ? Normalize(V3{dir.x / radius.x, dir.y / radius.y, dir.z / radius.z}) : f.n;
        vx.u = a.s;
        vx.v = b.s;
        chart.verts.push_back(vx);
      }
    }
    const auto nu = static_cast<std::uint32_t>(su.size());
    for (std::uint32_t j = 0; j + 1 < sv.size(); ++j) {
      for (std::uint32_t i = 0; i + 1 < nu; ++i) {
        const std::uint32_t a = j * nu + i, b = a + 1, c = a + nu + 1, d = a + nu;
        chart.tris.insert(chart.tris.end(), {a, b, c, a, c, d});
      }
    }
    part.charts.push_back(std::move(chart));
  }
  // Conservative: the most rounded box of these sizes lies within the real one.
  const double r = std::min({std::max({radius.x, radius.y, radius.z}), half.x, half.y, half.z});
  part.inside = [half, r](const V3& p) {
    // q is measured from the core left after taking r off each side. For half sizes of 0.5 and r =
    // 0.1, the centre gives -0.4 - 0.1 = -0.5, its depth below the nearest face, and x = 0.6 gives
    // 0.2 - 0.1 = 0.1.
    const V3 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r,
               std::fabs(p.z) - half.z + r};
    const V3 out{std::max(q.x, 0.0), std::max(q.y, 0.0), std::max(q.z, 0.0)};
    return Length(out) + std::min(std::max({q.x, q.y, q.z}), 0.0) - r;
  };
  return part;
}

// A RoundBox whose radii are half its size, so the flat cores vanish and six curved faces remain.
// The default arc count grows with the largest radius: 0.08 gives 2 + 1 = 3.
Part Ellipsoid(V3 radii, int arc_segments) {
  if (arc_segments < 0)
    arc_segments = std::clamp(
        static_cast<int>(std::ceil(std::max({radii.x, radii.y, radii.z}) / 0.05)) + 1, 2, 4);
  Part part = RoundBox(radii * 2.0, radii, arc_segments);
  // Replaces the box's own test. k is 1 on the surface, and scaling by the smallest radius never
  // overstates the depth: the centre of radii 0.2, 0.1, 0.2 gives -0.1.
  part.inside = [radii](const V3& p) {
    const double k = Length(V3{p.x / radii.x, p.y / radii.y, p.z / radii.z});
    return (k - 1.0) * std::min({radii.x, radii.y, radii.z});
  };
  return part;
}

// Skins a surface through the rings, given from low to high y; the opposite order would turn the
// faces inward. An end is closed only if its ring has shrunk to a point.
Part Loft(const std::vector<Ring>& rings, const LoftOptions& options) {
  if (rings.size() < 2) throw std::invalid_argument("Loft: fewer than two rings");
  const int n = options.segments;
  const double e = options.exponent;
  auto point = [&](const Ring& r, int j) {
    const double phi = 2 * kPi * j / n;
    // Starts at the back (-z) so the seam faces away from a model's front.
    const double sx = std::sin(phi), sz = -std::cos(phi);
    // The sign is handled apart because a negative base with a fractional power has no real
    // result. The power 2/e puts the points on the same outline that Superellipse measures.
    const double x = (sx < 0 ? -1 : 1) * std::pow(std::fabs(sx), 2.0 / e);
    const double z = (sz < 0 ? -1 : 1) * std::pow(std::fabs(sz), 2.0 / e);
    return V3{r.cx + r.rx * x, r.y, r.cz + r.rz * z};
  };
  auto is_point = [](const Ring& r) { return r.rx < 1e-9 && r.rz < 1e-9; };

  std::vector<int> bounds{0};
  // Creases must ascend; repeated, backward or end indices are ignored. Six rings with creases 2,
  // 2, 5 give the bounds 0, 2, 5.
  for (int c : options.creases)
    if (c > bounds.back() && c < static_cast<int>(rings.size()) - 1) bounds.push_back(c);
  bounds.push_back(static_cast<int>(rings.size()) - 1);

  Part part;
  // The ring at a crease is added to both neighbouring charts, so its normals are not averaged
  // across and the edge stays hard.
  for (std::size_t g = 0; g + 1 < bounds.size(); ++g) {
    Chart chart;
    const int first = bounds[g], last = bounds[g + 1];
    double v = 0;
    for (int i = first; i <= last; ++i) {
      std::vector<V3> ring;
      for (int j = 0; j <= n; ++j) ring.push_back(point(rings[i], j));
      AppendRing(chart, ring, {}, i == first, v);
    }
    const auto stride = static_cast<std::uint32_t>(n + 1);
    for (int i = first; i < last; ++i) {
      const auto row = static_cast<std::uint32_t>(i - first) * stride;
      const bool low_point = is_point(rings[i]), high_point = is_point(rings[i + 1]);
      if (low_point && high_point) continue;
      for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
        const std::uint32_t a = row + j, b = a + stride, c = b + 1, d = a + 1;
        // Next to a point ring, two corners of each quad coincide, so only the triangle that keeps
        // some area is added.
        if (!low_point) chart.tris.insert(chart.tris.end(), {a, b, d});
        if (!high_point) chart.tris.insert(chart.tris.end(), {b, c, d});
      }
    }
    SmoothNormals(chart);
    part.charts.push_back(std::move(chart));
  }

  // Only a solid loft closed at both ends, with heights that never fall, gets an `inside`. Any
  // other is left without one and hides nothing.
  bool rising = options.solid && is_point(rings.front()) && is_point(rings.back());
  for (std::size_t i = 1; i < rings.size(); ++i) rising = rising && rings[i].y >= rings[i - 1].y;
  if (rising) {
    part.inside = [rings, e](const V3& p) {
      const double y0 = rings.front().y, y1 = rings.back().y;
      if (p.y <= y0 || p.y >= y1) return std::max(y0 - p.y, p.y - y1);
      for (std::size_t i = 1; i < rings.size(); ++i) {
        const Ring &a = rings[i - 1], &b = rings[i];
        // Finds the span holding this height, passing over flat steps, which would divide by zero
        // below.
        if (p.y > b.y || b.y - a.y < 1e-9) continue;
        const double t = (p.y - a.y) / (b.y - a.y);
        const double rx = a.rx + (b.rx - a.rx) * t, rz = a.rz + (b.rz - a.rz) * t;
        if (rx < 1e-6 || rz < 1e-6) return 1.0;
        const double cx = a.cx + (b.cx - a.cx) * t, cz = a.cz + (b.cz - a.cz) * t;
        // With both radii 0.2 and exponent 2, a point 0.1 from the axis gives (0.5 - 1) * 0.2 =
        // -0.1, which the halving below makes -0.05.
        const double side = (Superellipse(p.x - cx, p.z - cz, rx, rz, e) - 1.0) * std::min(rx, rz);
        // The wall may lean: a horizontal distance overstates the true one, so halve it.
        return std::max(side * 0.5, std::max(y0 - p.y, p.y - y1));
      }
      return 1.0;
    };
  }
  return part;
}

std::vector<Ring> Lathe(const std::vector<std::pair<double, double>>& radius_y) {
  std::vector<Ring> out;
  for (const auto& [r, y] : radius_y) out.push_back({y, r, r});
  return out;
}

namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slopes at the two ends.
V3 CatmullRom(const V3& p0, const V3& p1, const V3& p2, const V3& p3, double t) {
  const double t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0 + (p2 - p0) * t + (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) * t2 +
          (p1 * 3.0 - p0 - p2 * 3.0 + p3) * t3) *
         0.5;
}

}  // namespace

// Keeps every given point: point i lands at index i * per_span, useful when choosing creases for
// Loft. Four points with three steps give 3 * 3 + 1 = 10. The list must not be empty.
std::vector<V3> SmoothPath(const std::vector<V3>& points, int per_span) {
  std::vector<V3> out;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The ends lack an outer neighbour, so one is made by mirroring the next point through the
    // end.
    const V3 p0 = i == 0 ? points[0] * 2.0 - points[1] : points[i - 1];
    const V3 p3 = i + 2 < n ? points[i + 2] : points[n - 1] * 2.0 - points[n - 2];
    // Stops short of t = 1, since the next span starts with that point; the very last one is added
    // after the loop.
    for (int k = 0; k < per_span; ++k)
      out.push_back(
          CatmullRom(p0, points[i], points[i + 1], p3, static_cast<double>(k) / per_span));
  }
  out.push_back(points.back());
  return out;
}

std::vector<Ring> SmoothLathe(const std::vector<std::pair<double, double>>& radius_y,
                              int per_span) {
  std::vector<V3> pts;
  for (const auto& [r, y] : radius_y) pts.push_back({r, r, y});
  return SmoothOval(pts, per_span);
}

// Each V3 here is a triple of rx, rz and height, not a position. Radii are clamped at zero because
// the curve can swing past the axis between points. Zero radii at both ends let Loft close the
// shape.
std::vector<Ring> SmoothOval(const std::vector<V3>& rx_rz_y, int per_span) {
  std::vector<Ring> out;
  for (const V3& p : SmoothPath(rx_rz_y, per_span))
    out.push_back({p.z, std::max(0.0, p.x), std::max(0.0, p.y)});
  // Curves overshoot slightly at a closed end; keep the ends on the axis.
  for (std::size_t i : {std::size_t{0}, out.size() - 1}) {
    const V3& src = i == 0 ? rx_rz_y.front() : rx_rz_y.back();
    out[i].rx = src.x, out[i].rz = src.y, out[i].y = src.z;
  }
  return out;
}

Part Tube(const std::vector<V3>& path_in, const std::vector<double>& radii_in, int segments,
          bool loop) {
  if (path_in.size() < 2 || radii_in.size() != path_in.size())
    throw std::invalid_argument("Tube: needs two points and one radius per point");
  std::vector<V3> path = path_in;
  std::vector<double> radii = radii_in;
  // The start is repeated so the closing ring has vertices of its own, with a v that continues
  // from the ring before.
  if (loop) path.push_back(path.front()), radii.push_back(radii.front());
  const std::size_t m = path.size();
  std::vector<V3> tangents(m);
  for (std::size_t i = 0; i < m; ++i) {
    // In a loop the last entry copies the first, so the neighbour before the start is m - 2 and
    // the one after the end is 1. Both copies thus get the same tangent.
    V3 prev = i > 0 ? path[i - 1] : (loop ? path[m - 2] : path[i]);
    V3 next = i + 1 < m ? path[i + 1] : (loop ? path[1] : path[i]);
    tangents[i] = Normalize(next - prev);
  }
  // Frames carried along the path so the rings do not twist.
  std::vector<V3> normals(m), binormals(m);
  V3 seed = Cross(tangents[0], V3{0, 1, 0});
  // A path that starts vertically has no usable cross product with +y, so x takes its place.
  if (Length(seed) < 1e-3) seed = Cross(tangents[0], V3{1, 0, 0});
  normals[0] = Normalize(Cross(seed, tangents[0]));
  for (std::size_t i = 1; i < m; ++i) {
    // Removes the part of the previous normal that lies along the new tangent, which turns the
    // frame no more than the path itself does.
    const V3 n = normals[i - 1] - tangents[i] * Dot(normals[i - 1], tangents[i]);
    normals[i] = Normalize(n);
  }
  if (loop) {
    // Spread the mismatch between the carried end frame and the start over the loop.
    const V3 end = normals[m - 1];
    const double angle = std::atan2(Dot(Cross(end, normals[0]), tangents[0]), Dot(end, normals[0]));
    for (std::size_t i = 0; i < m; ++i) {
      // The first ring stays put and the last takes the full angle: a mismatch of 30 degrees over
      // seven rings adds 5 degrees per ring.
      const double a = angle * static_cast<double>(i) / static_cast<double>(m - 1);
      const V3 b = Cross(tangents[i], normals[i]);
      normals[i] = Normalize(normals[i] * std::cos(a) + b * std::sin(a));
    }
  }
  // Must follow the loop correction, which changes the normals.
  for (std::size_t i = 0; i < m; ++i) binormals[i] = Cross(tangents[i], normals[i]);

  Chart chart;
  double v = 0;
  for (std::size_t i = 0; i < m; ++i) {
    std::vector<V3> ring, dirs;
    for (int j = 0; j <= segments; ++j) {
      const double phi = 2 * kPi * j / segments;
      const V3 d = normals[i] * std::cos(phi) + binormals[i] * std::sin(phi);
      dirs.push_back(d);
      ring.push_back(path[i] + d * radii[i]);
    }
    AppendRing(chart, ring, dirs, i == 0, v);
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t i = 0; i + 1 < m; ++i) {
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
      const std::uint32_t a = i * stride + j, b = a + stride, c = b + 1, d = a + 1;
      // The ring runs the other way round than in Loft, so the corner order is reversed to keep
      // the faces outward. No end caps are made for an open tube.
      chart.tris.insert(chart.tris.end(), {a, d, b, b, d, c});
    }
  }
  Part part;
  part.charts.push_back(std::move(chart));
  // Takes the nearest of the tapered segments. Clamping t rounds off the ends, so the solid
  // reaches one radius past an open end. The factor 0.9 understates depth: the axis of a 0.05 tube
  // gives -0.045.
  part.inside = [path, radii](const V3& p) {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const V3 ab = path[i + 1] - path[i];
      const double t = std::clamp(Dot(p - path[i], ab) / std::max(1e-12, Dot(ab, ab)), 0.0, 1.0);
      const double r = radii[i] + (radii[i + 1] - radii[i]) * t;
      best = std::min(best, (Length(p - (path[i] + ab * t)) - r) * 0.9);
    }
    return best;
  };
  return part;
}

}  // namespace meshgen
