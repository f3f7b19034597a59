// Decor: turned and moulded objects, mostly lathe profiles, smooth where they are round.
#include <cmath>

#include "mesh_gen/models.h"

namespace meshgen {
namespace {

using Pts = std::vector<std::pair<double, double>>;

// A vessel: a flat foot, a smooth outside up to a rounded lip, an inner wall down to a floor.
Part Vessel(const Pts& outside, double wall, double depth, int segments, int per_span,
            double exponent = 2.0) {
  // outside runs from foot to lip. The profile goes out along the foot, up the outside, over the
  // lip, down the inner wall and in to the axis, and each run starts on the ring where the last
  // one ended so that Rings can merge them.
  Profile p;
  // The foot is flat only if outside starts at y = 0.
  p.Add({{0, 0}, outside.front()});
  p.Smooth(outside, per_span);
  const auto [lip_r, lip_y] = outside.back();
  // A half circle from the outer edge over the top to the inner edge, without a crease so the lip
  // shades smoothly. It adds wall / 2 to the height: a lip at 0.33 with a 0.014 wall tops out at
  // 0.337.
  p.Add(Arc(lip_r - wall * 0.5, lip_y, wall * 0.5, 0, 180, 4), false);
  const double inner_r = lip_r - wall;
  Pts inner{{inner_r, lip_y}};
  // The inner wall follows the outside, a wall's thickness in, down to the inner floor.
  for (int i = static_cast<int>(outside.size()) - 2; i >= 0; --i) {
    const auto [r, y] = outside[static_cast<std::size_t>(i)];
    // Points below the inner floor are dropped. For the tall vase the floor is at 0.55 - 0.08 =
    // 0.47, so the point at 0.5 is kept, as radius 0.05 - 0.014 = 0.036, and the one at 0.44 ends
    // the loop.
    if (y < lip_y - depth) break;
    // The minimum of 0.01 keeps the wall off the axis where the outside is narrower than the wall
    // is thick.
    inner.push_back({std::max(0.01, r - wall), y});
  }
  // Ends the curve exactly at floor height and draws it in by a fifth, 0.036 to 0.0288 in the tall
  // vase. It also guarantees a second point when the loop adds none.
  inner.push_back({std::max(0.01, inner.back().first * 0.8), lip_y - depth});
  // The inside gets one ring fewer per span than the outside, but at least one.
  p.Smooth(inner, std::max(1, per_span - 1), false);
  p.Add({{inner.back().first, lip_y - depth}, {0, lip_y - depth}});
  // Not solid, because the profile comes back down and the hollow is open: as a solid it could
  // hide what stands inside, such as the plant's soil.
  return p.Make(segments, exponent, false);
}

Model Vase(const char* name, const char* description, const Pts& outside, double exponent,
           double depth) {
  Model m{name, description};
  // Exponents above 2 square off the outline, and its tighter corners get 40 segments instead of
  // 32.
  m.parts.push_back(Vessel(outside, 0.014, depth, exponent > 2.0 ? 40 : 32, 3, exponent));
  return m;
}

Model Lamp() {
  Model m{"lamp", "a floor lamp with a round base and a drum shade"};
  m.parts.push_back(Puck(0.17, 0.045, 0.02, 32));
  // Starts at 0.03, inside the base that is 0.045 high, so the two overlap without a gap.
  m.parts.push_back(Puck(0.05, 0.08, 0.02, 24).Place(At({0, 0.03, 0})));
  // Both open ends are buried, the lower in the collar and the upper at the centre of the
  // ellipsoid.
  m.parts.push_back(Tube({{0, 0.08, 0}, {0, 1.36, 0}}, {0.016, 0.016}, 12));
  m.parts.push_back(Ellipsoid({0.06, 0.075, 0.06}).Place(At({0, 1.36, 0})));
  // The shade is a thin hollow drum: outside up, over the top rim, down the inside.
  Profile shade;
  // The shade's profile is a closed loop: it starts and ends at (0.25, 1.22), with a wall about 1
  // cm thick. The order matters, since the outside lies on the left of travel; the inner run must
  // go downwards to face the pole.
  shade.Add({{0.25, 1.22}, {0.26, 1.225}, {0.26, 1.235}});
  shade.Smooth({{0.26, 1.235}, {0.225, 1.4}, {0.18, 1.55}}, 3);
  shade.Add({{0.18, 1.55}, {0.18, 1.56}, {0.17, 1.56}});
  shade.Smooth({{0.17, 1.56}, {0.215, 1.4}, {0.25, 1.235}}, 3);
  shade.Add({{0.25, 1.235}, {0.25, 1.22}});
  // Not solid, so the pole and ellipsoid inside the open drum stay visible.
  m.parts.push_back(shade.Make(36, 2.0, false));
  return m;
}

Model Statue() {
  Model m{"statue", "a stylised bust on a square plinth"};
  m.parts.push_back(RoundBox({0.36, 0.06, 0.36}, {0.015, 0.015, 0.015}).Place(At({0, 0.03, 0})));
  m.parts.push_back(RoundBox({0.3, 0.5, 0.3}, {0.01, 0.01, 0.01}).Place(At({0, 0.31, 0})));
  m.parts.push_back(RoundBox({0.36, 0.05, 0.36}, {0.015, 0.015, 0.015}).Place(At({0, 0.585, 0})));
  // base is the top of the plinth: the slabs span 0 to 0.06, 0.06 to 0.56 and 0.56 to 0.61.
  // Changing a slab means moving those above it and base too.
  const double base = 0.61, k = 1.45;  // the bust is drawn at k times these sizes
  // Scales about the plinth's top: at(0, 0.46, 0.015) gives y = 0.61 + 0.46 * 1.45 = 1.277.
  auto at = [&](double x, double y, double z) { return V3{x * k, base + y * k, z * k}; };
  Profile foot;
  foot.Add({{0, base}, {0.09 * k, base}});
  foot.Smooth({{0.09 * k, base}, {0.075 * k, base + 0.04 * k}, {0.06 * k, base + 0.07 * k}}, 3);
  foot.Add({{0.06 * k, base + 0.07 * k}, {0, base + 0.07 * k}});
  m.parts.push_back(foot.Make(32));
  // Chest and shoulders: wide along x, shallow along z.
  std::vector<V3> chest_points;
  // SmoothOval takes (rx, rz, y), so base goes on the third component and at() does not fit. The
  // chest starts at 0.06 units, below the foot's top at 0.07, which makes them overlap.
  for (const V3& p : std::vector<V3>{{0.0, 0.0, 0.06},
                                     {0.13, 0.08, 0.065},
                                     {0.17, 0.1, 0.16},
                                     {0.2, 0.11, 0.26},
                                     {0.15, 0.095, 0.31},
                                     {0.0, 0.0, 0.325}})
    chest_points.push_back({p.x * k, p.y * k, base + p.z * k});
  LoftOptions chest_options;
  chest_options.segments = 32;
  m.parts.push_back(Loft(SmoothOval(chest_points, 3), chest_options));
  // Runs from inside the chest, whose top is at 0.325, into the head, whose underside is at 0.355,
  // so neither open end shows.
  m.parts.push_back(Tube({at(0, 0.28, 0), at(0, 0.4, 0.01)}, {0.048 * k, 0.045 * k}, 20));
  // Already in final coordinates; offsets from it are therefore scaled by k alone, without adding
  // base again.
  const V3 head = at(0, 0.46, 0.015);
  m.parts.push_back(Ellipsoid(V3{0.085, 0.105, 0.095} * k).Place(At(head)));
  m.parts.push_back(
      Ellipsoid(V3{0.045, 0.045, 0.045} * k).Place(At(head + V3{0, 0.07, -0.075} * k)));
  m.parts.push_back(Ellipsoid(V3{0.09, 0.06, 0.088} * k).Place(At(head + V3{0, 0.06, -0.028} * k)));
  m.parts.push_back(Ellipsoid(V3{0.016, 0.034, 0.026} * k, 2)
                        .Place(At(head + V3{0, -0.005, 0.092} * k, RotX(-18))));
  // The offset 0.085 equals the head's half-width, so each ellipsoid is centred on its surface and
  // about half of it stands out.
  for (double x : {-1.0, 1.0})
    m.parts.push_back(
        Ellipsoid(V3{0.012, 0.026, 0.018} * k, 2).Place(At(head + V3{x * 0.085, 0, -0.005} * k)));
  return m;
}

Model Teapot() {
  Model m{"teapot", "a round teapot with a spout, a handle and a lid"};
  Profile body;
  body.Add({{0, 0}, {0.075, 0}});
  body.Smooth({{0.075, 0}, {0.115, 0.025}, {0.135, 0.08}, {0.12, 0.14}, {0.075, 0.175}}, 3);
  body.Add({{0.075, 0.175}, {0, 0.175}});
  m.parts.push_back(body.Make(32));
  // The lid starts 5 mm below the body's top and is 1 cm wider in radius than the opening, so it
  // covers the edge.
  Profile lid;
  lid.Add({{0, 0.17}, {0.085, 0.17}});
  lid.Smooth({{0.085, 0.17}, {0.08, 0.18}, {0.05, 0.2}, {0.015, 0.205}, {0, 0.205}}, 3);
  m.parts.push_back(lid.Make(32));
  m.parts.push_back(Ellipsoid({0.022, 0.02, 0.022}).Place(At({0, 0.218, 0})));
  Append(m.parts,
         CappedTube(
             SmoothPath({{0.09, 0.06, 0}, {0.16, 0.09, 0}, {0.2, 0.16, 0}, {0.215, 0.185, 0}}, 4),
             [] {
               // 13 radii, from 0.028 down to 0.0135, match the path's 3 spans * 4 + 1 points.
               std::vector<double> r;
               for (int i = 0; i <= 12; ++i) r.push_back(0.028 - 0.0145 * i / 12.0);
               return r;
             }(),
             16));
  // Both ends lie inside the body, which is about 0.12 in radius at those heights. Sizing the
  // radii from handle.size() lets per_span change freely.
  auto handle =
      SmoothPath({{-0.11, 0.14, 0}, {-0.19, 0.145, 0}, {-0.2, 0.07, 0}, {-0.115, 0.04, 0}}, 5);
  Append(m.parts, CappedTube(handle, std::vector<double>(handle.size(), 0.014), 12));
  return m;
}

Model Plant() {
  Model m{"plant", "a potted round shrub"};
  m.parts.push_back(Vessel({{0.11, 0}, {0.125, 0.12}, {0.145, 0.23}, {0.16, 0.25}, {0.16, 0.28}},
                           0.018, 0.04, 32, 3));
  // The pot's inner floor is at 0.28 - 0.04 = 0.24, so this disc, spanning 0.235 to 0.245, covers
  // it, and its edge runs into the pot's wall.
  m.parts.push_back(Puck(0.135, 0.01, 0.004, 32).Place(At({0, 0.235, 0})));
  m.parts.push_back(Tube({{0, 0.24, 0}, {0.0, 0.4, 0}}, {0.025, 0.02}, 10));
  // Centre and radius of each ball. The others are centred within 0.14 of the first, whose radius
  // is 0.15, so the crown holds together; the trunk's open top ends inside that first ball.
  const struct {
    V3 c;
    double r;
  } blobs[] = {{{0, 0.5, 0}, 0.15},       {{0.11, 0.44, 0.04}, 0.1}, {{-0.1, 0.45, 0.05}, 0.105},
               {{0.02, 0.44, -0.1}, 0.1}, {{0.06, 0.62, 0.03}, 0.1}, {{-0.06, 0.6, -0.04}, 0.1},
               {{0.0, 0.44, 0.11}, 0.09}};
  for (const auto& b : blobs)
    m.parts.push_back(Ellipsoid({b.r, b.r * 0.95, b.r}, 3).Place(At(b.c)));
  return m;
}

Model Bathtub() {
  Model m{"bathtub", "a freestanding bathtub on four round feet, with a tap"};
  // Height of the tub's underside; every ring is measured from it, so raising it lifts the tub and
  // stretches the feet, but not the tap, whose points are fixed.
  const double foot = 0.08;
  auto ring = [](double y, double rx, double rz) { return Ring{y, rx, rz}; };
  Profile tub;
  tub.Rings({ring(foot, 0, 0), ring(foot, 0.6, 0.22)});
  tub.Rings({ring(foot, 0.6, 0.22), ring(foot + 0.04, 0.7, 0.3), ring(foot + 0.14, 0.76, 0.35),
             ring(foot + 0.3, 0.79, 0.37), ring(foot + 0.44, 0.8, 0.375)});
  // The rim is a run of its own with a crease where it leaves the outer wall and another by
  // default at its start; the inner wall and floor join without one, so the basin shades as one
  // surface.
  tub.Rings({ring(foot + 0.44, 0.8, 0.375), ring(foot + 0.465, 0.79, 0.365),
             ring(foot + 0.47, 0.765, 0.34), ring(foot + 0.455, 0.745, 0.32)});
  tub.Rings({ring(foot + 0.455, 0.745, 0.32), ring(foot + 0.3, 0.73, 0.305),
             ring(foot + 0.16, 0.69, 0.27), ring(foot + 0.08, 0.6, 0.21)},
            false);
  tub.Rings({ring(foot + 0.08, 0.6, 0.21), ring(foot + 0.07, 0.5, 0.15), ring(foot + 0.07, 0, 0)},
            false);
  // Exponent 3 gives a rounded rectangle. The basin is open, so it is not solid and hides nothing.
  m.parts.push_back(tub.Make(48, 3.0, false));
  for (double x : {-0.56, 0.56}) {
    for (double z : {-0.19, 0.19}) {
      // Centre height and half-height are both 0.06, so a foot spans 0 to 0.12: it enters the
      // underside at 0.08 yet stays below the basin floor at 0.15.
      m.parts.push_back(Ellipsoid({0.05, foot * 0.75, 0.05}).Place(At({x, foot * 0.75, z})));
    }
  }
  // The tap starts within the thickness of the tub's end wall. Its 13 radii must match 3 spans * 4
  // + 1 path points.
  Append(m.parts,
         CappedTube(
             SmoothPath({{-0.77, 0.5, 0}, {-0.77, 0.66, 0}, {-0.7, 0.72, 0}, {-0.62, 0.68, 0}}, 4),
             std::vector<double>(13, 0.018), 12));
  return m;
}

Model Column() {
  Model m{"column", "a classical column with a moulded base and capital"};
  m.parts.push_back(RoundBox({0.5, 0.1, 0.5}, {0.012, 0.012, 0.012}).Place(At({0, 0.05, 0})));
  Profile p;
  p.Add({{0, 0.1}, {0.21, 0.1}});
  p.Smooth({{0.21, 0.1}, {0.225, 0.13}, {0.2, 0.16}, {0.18, 0.175}, {0.19, 0.2}, {0.175, 0.22}}, 3);
  // The shaft is a separate curve, so the tight mouldings at either end do not bend it, and
  // creases mark both joints.
  p.Smooth({{0.175, 0.22}, {0.17, 0.8}, {0.16, 1.3}, {0.145, 1.72}}, 3);
  p.Smooth({{0.145, 1.72}, {0.16, 1.74}, {0.15, 1.76}, {0.17, 1.8}, {0.23, 1.83}}, 3);
  p.Add({{0.23, 1.83}, {0, 1.83}});
  m.parts.push_back(p.Make(32));
  // Spans 1.82 to 1.90, overlapping the profile's top at 1.83 by 1 cm.
  m.parts.push_back(RoundBox({0.5, 0.08, 0.5}, {0.012, 0.012, 0.012}).Place(At({0, 1.86, 0})));
  return m;
}

Model Barrel() {
  Model m{"barrel", "a wooden barrel with raised hoops"};
  Profile p;
  p.Add({{0, 0}, {0.2, 0}});
  // Lower edges of the hoops, in rising order; each hoop is 0.035 high, so gaps must be larger and
  // the last must end below 0.62.
  const double hoops[] = {0.07, 0.2, 0.42, 0.55};
  // Gives 0.2 at both ends and 0.255 at mid-height, y = 0.31.
  auto radius = [](double y) { return 0.2 + 0.055 * std::sin(kPi * y / 0.62); };
  // Where the next stretch of staves begins; it moves to the top of each hoop once that is drawn.
  double y = 0;
  for (double h : hoops) {
    Pts staves;
    for (int i = 0; i <= 4; ++i) {
      const double yy = y + (h - y) * i / 4;
      staves.push_back({radius(yy), yy});
    }
    p.Add(staves);
    // The hoop stands 1 cm proud of the curve and returns to it at h + 0.035, the ring the next
    // staves start from.
    p.Add({{radius(h), h},
           {radius(h) + 0.01, h + 0.005},
           {radius(h + 0.035) + 0.01, h + 0.03},
           {radius(h + 0.035), h + 0.035}});
    y = h + 0.035;
  }
  Pts top;
  for (int i = 0; i <= 2; ++i)
    top.push_back({radius(y + (0.62 - y) * i / 2), y + (0.62 - y) * i / 2});
  p.Add(top);
  const double rim = radius(0.62);
  // A flat rim 2 cm wide, then a drop of 2 cm to the recessed lid at 0.6. That descent is why the
  // barrel is not made solid.
  p.Add({{rim, 0.62}, {rim - 0.02, 0.62}});
  p.Add({{rim - 0.02, 0.62}, {rim - 0.025, 0.6}});
  p.Add({{rim - 0.025, 0.6}, {0, 0.6}});
  m.parts.push_back(p.Make(32, 2.0, false));
  return m;
}

Model Trophy() {
  Model m{"trophy", "a trophy cup with two handles on a stepped base"};
  m.parts.push_back(RoundBox({0.22, 0.07, 0.22}, {0.012, 0.012, 0.012}).Place(At({0, 0.035, 0})));
  Profile p;
  p.Add({{0, 0.07}, {0.075, 0.07}});
  p.Smooth({{0.075, 0.07}, {0.06, 0.1}, {0.025, 0.13}, {0.02, 0.17}, {0.035, 0.19}, {0.02, 0.21}},
           2);
  // Closes the stem at 0.21; the cup starts at 0.2 and so overlaps it.
  m.parts.push_back(p.Add({{0.02, 0.21}, {0, 0.21}}).Make(24));
  m.parts.push_back(Vessel({{0.02, 0.2}, {0.08, 0.23}, {0.11, 0.3}, {0.12, 0.38}, {0.125, 0.42}},
                           0.012, 0.16, 32, 3));
  for (double x : {-1.0, 1.0}) {
    // Both ends stop inside the cup's wall, where their open rings cannot be seen.
    auto handle = SmoothPath(
        {{x * 0.114, 0.375, 0}, {x * 0.185, 0.375, 0}, {x * 0.17, 0.29, 0}, {x * 0.089, 0.265, 0}},
        5);
    // A plain Tube rather than CappedTube: an end sphere of radius 0.011 would poke through the
    // 0.012 wall into the cup.
    m.parts.push_back(Tube(handle, std::vector<double>(handle.size(), 0.011), 12));
  }
  return m;
}

Model Duck() {
  Model m{"duck", "a rubber duck toy, big enough to paint"};
  // The radii nearly reach the half-sizes, leaving flats only 2 to 4 cm wide, so the body is
  // almost an ellipsoid but still rests flat on y = 0.
  m.parts.push_back(
      RoundBox({0.32, 0.25, 0.42}, {0.15, 0.105, 0.19}, 4).Place(At({0, 0.125, -0.01})));
  m.parts.push_back(Ellipsoid({0.07, 0.05, 0.09}).Place(At({0, 0.21, -0.17}, RotX(-35))));
  const V3 head{0, 0.34, 0.09};
  m.parts.push_back(Ellipsoid({0.115, 0.11, 0.11}).Place(At(head)));
  m.parts.push_back(Ellipsoid({0.06, 0.024, 0.065}, 2).Place(At(head + V3{0, -0.03, 0.11})));
  for (double x : {-1.0, 1.0}) {
    m.parts.push_back(Ellipsoid({0.03, 0.07, 0.11}, 2)
                          .Place(At({x * 0.14, 0.15, -0.03}, RotZ(x * -6) * RotX(15))));
    m.parts.push_back(
        Ellipsoid({0.018, 0.022, 0.014}, 1).Place(At(head + V3{x * 0.052, 0.03, 0.093})));
  }
  return m;
}

Model Car() {
  Model m{"car", "a chunky toy car with round wheels"};
  // Radius and centre height at once, so the wheels touch y = 0.
  const double wheel = 0.068;
  m.parts.push_back(RoundBox({0.26, 0.12, 0.46}, {0.045, 0.045, 0.045}).Place(At({0, 0.11, 0})));
  // The cabin starts at 0.16, 1 cm below the body's top at 0.17.
  m.parts.push_back(RoundBox({0.22, 0.12, 0.24}, {0.05, 0.05, 0.06}).Place(At({0, 0.22, -0.03})));
  for (double x : {-1.0, 1.0}) {
    for (double z : {-0.15, 0.15}) {
      m.parts.push_back(
          Puck(wheel, 0.05, 0.016, 24).Place(At({x * 0.165, wheel, z}, RotZ(x * -90))));
      m.parts.push_back(
          Puck(0.028, 0.012, 0.005, 12).Place(At({x * 0.17, wheel, z}, RotZ(x * -90))));
    }
    m.parts.push_back(Ellipsoid({0.03, 0.024, 0.012}, 2).Place(At({x * 0.08, 0.13, 0.228})));
  }
  // Each bumper spans 0.2175 to 0.2525 from the middle, so it is anchored in the body, which ends
  // at 0.23.
  for (double z : {-0.235, 0.235})
    m.parts.push_back(
        RoundBox({0.27, 0.04, 0.035}, {0.014, 0.014, 0.014}).Place(At({0, 0.075, z})));
  return m;
}

}  // namespace

std::vector<Model> DecorModels() {
  return {Lamp(),
          Vase("vase_round", "a round-bellied vase with a short neck",
               {{0.075, 0},
                {0.12, 0.05},
                {0.145, 0.13},
                {0.12, 0.22},
                {0.065, 0.27},
                {0.055, 0.3},
                {0.07, 0.33}},
               2.0, 0.06),
          Vase("vase_tall", "a tall slender vase with a flared mouth",
               {{0.06, 0},
                {0.085, 0.06},
                {0.095, 0.18},
                {0.075, 0.34},
                {0.045, 0.44},
                {0.05, 0.5},
                {0.075, 0.55}},
               2.0, 0.08),
          Vase("vase_bowl", "a wide, low bowl-shaped vase",
               {{0.08, 0}, {0.15, 0.03}, {0.19, 0.09}, {0.18, 0.15}, {0.16, 0.18}}, 2.0, 0.12),
          Vase("vase_square", "a square-sided vase with softly rounded corners",
               {{0.07, 0}, {0.095, 0.05}, {0.105, 0.2}, {0.09, 0.3}, {0.07, 0.34}, {0.075, 0.37}},
               5.0, 0.07),
          Statue(),
          Teapot(),
          Plant(),
          Bathtub(),
          Column(),
          Barrel(),
          Trophy(),
          Duck(),
          Car()};
}

}  // namespace meshgen
