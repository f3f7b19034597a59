/*
 * Collects rings into profiles, lofts them into parts and builds rounded discs and capped tubes on
 * top. Runs are appended in order along the surface, and the profile remembers at which rings the
 * shading breaks. Nothing becomes geometry until Make hands both lists to Loft.
 */
#include <cmath>

#include "mesh_gen/models.h"

namespace meshgen {

Profile& Profile::Rings(const std::vector<Ring>& run, bool crease) {
  std::size_t start = 0;
  if (!rings_.empty() && !run.empty()) {
    const Ring& last = rings_.back();
    const Ring& first = run.front();
    const bool same = std::fabs(last.y - first.y) < 1e-9 && std::fabs(last.rx - first.rx) < 1e-9 &&
                      std::fabs(last.rz - first.rz) < 1e-9;
    if (same) start = 1;
    // With 3 rings stored, a shared ring gives crease 2, that ring itself; otherwise 3, the new
    // run's first ring.
    if (crease) creases_.push_back(static_cast<int>(rings_.size()) - (same ? 1 : 0));
  }
  for (std::size_t i = start; i < run.size(); ++i) rings_.push_back(run[i]);
  return *this;
}

Part Profile::Make(int segments, double exponent, bool solid) const {
  LoftOptions options;
  options.segments = segments;
  options.exponent = exponent;
  options.creases = creases_;
  options.solid = solid;
  return Loft(rings_, options);
}

// Returns steps + 1 points, both ends included; steps must be at least 1, as the angle is divided
// by it.
std::vector<std::pair<double, double>> Arc(double cr, double cy, double radius, double a0,
                                           double a1, int steps) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i <= steps; ++i) {
    const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0;
    out.push_back({cr + radius * std::cos(a), cy + radius * std::sin(a)});
  }
  return out;
}

Part Puck(double radius, double height, double bevel, int segments) {
  // Limits the rounding to half the height: bevel 0.02 on height 0.03 becomes 0.015.
  const double b = std::min(bevel, std::min(radius, height * 0.5));
  Profile p;
  p.Add({{0, 0}, {radius - b, 0}});
  auto side = Arc(radius - b, b, b, -90, 0, 2);
  auto top = Arc(radius - b, height - b, b, 0, 90, 2);
  // One run for both arcs keeps the side smooth; only the caps get creases.
  side.insert(side.end(), top.begin(), top.end());
  p.Add(side);
  p.Add({{radius - b, height}, {0, height}});
  return p.Make(segments);
}

std::vector<Part> CappedTube(const std::vector<V3>& path, const std::vector<double>& radii,
                             int segments) {
  std::vector<Part> parts;
  parts.push_back(Tube(path, radii, segments));
  // A circle is eight 45-degree arcs, so 16 segments give 2.
  const int arcs = std::max(1, segments / 8);
  parts.push_back(
      Ellipsoid({radii.front(), radii.front(), radii.front()}, arcs).Place(At(path.front())));
  parts.push_back(
      Ellipsoid({radii.back(), radii.back(), radii.back()}, arcs).Place(At(path.back())));
  return parts;
}

void Append(std::vector<Part>& parts, std::vector<Part> more) {
  for (Part& p : more) parts.push_back(std::move(p));
}

}  // namespace meshgen
