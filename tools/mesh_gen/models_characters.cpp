// The player's character, the paint gun and the paint ball, plus plain room pieces.
#include <cmath>

#include "mesh_gen/models.h"

namespace meshgen {
namespace {

// Where the gun's grip sits in the player's hands, and where the muzzle ends, in the
// coordinates of their own files.
const V3 kGunSocket{0.0, 0.78, 0.34};
// The barrel's profile reads y and z from here, so the exported muzzle point stays on its mouth.
// Keep z above 0.335, where the flare ends, or the rim would fold back on itself.
const V3 kMuzzle{0.0, 0.075, 0.35};

// Parts overlap instead of being joined: limbs end inside other parts and Build drops the
// triangles buried in a solid. Sizes are in metres, y is up and the face looks along +z.
Model Player() {
  Model m{"player", "the player: a friendly round character holding its hands out"};
  m.paintable = false;
  m.materials = {{"body", "#ffffff"},
                 {"eyes", "#2b2d42"},
                 {"cheeks", "#ff9eb5"},
                 {"accent", "#ffffff"},
                 {"paint", "#ff4d8d"}};
  // A bean: one smooth loft from the hips to the top of the head.
  auto bean = SmoothOval({{0.0, 0.0, 0.16},
                          {0.2, 0.18, 0.2},
                          {0.27, 0.24, 0.4},
                          {0.27, 0.25, 0.75},
                          {0.24, 0.23, 1.05},
                          {0.15, 0.15, 1.25},
                          {0.0, 0.0, 1.31}},
                         4);
  // solid keeps its default of true, which this loft allows: it rises from y = 0.16 to 1.31 and
  // closes at the axis at both ends.
  LoftOptions bean_options;
  bean_options.segments = 32;
  m.parts.push_back(Loft(bean, bean_options).Mat("body"));
  // x is a sign that mirrors positions and RotY angles, so each pass makes one side.
  for (double x : {-1.0, 1.0}) {
    // A height of 0.11 centred at 0.055 rests the sole on y = 0.
    m.parts.push_back(RoundBox({0.15, 0.11, 0.24}, {0.07, 0.05, 0.1})
                          .Place(At({x * 0.12, 0.055, 0.04}))
                          .Mat("body"));
    // A tube's ends are open, so the lower ring sits inside the foot, which reaches up to 0.11,
    // and the upper one inside the bean.
    m.parts.push_back(
        Tube({{x * 0.12, 0.08, 0.0}, {x * 0.12, 0.2, 0.0}}, {0.06, 0.07}, 12).Mat("body"));
    // Arms reach forward to hold the gun with both hands.
    const V3 shoulder{x * 0.23, 0.86, 0.02};
    // Derived from the socket so the hands follow it; the two middle points of the arm are fixed
    // and need adjusting after a large move.
    const V3 hand{x * 0.07, kGunSocket.y + 0.005, kGunSocket.z - 0.03};
    auto arm = SmoothPath({shoulder, {x * 0.24, 0.78, 0.16}, {x * 0.15, 0.77, 0.28}, hand}, 4);
    // One radius per path point, tapering from 0.062 at the shoulder to 0.048 at the hand.
    std::vector<double> radii;
    for (std::size_t i = 0; i < arm.size(); ++i)
      radii.push_back(0.062 - 0.014 * static_cast<double>(i) / (arm.size() - 1));
    m.parts.push_back(Tube(arm, radii, 12).Mat("body"));
    m.parts.push_back(Ellipsoid({0.055, 0.055, 0.055}, 2).Place(At(shoulder)).Mat("body"));
    // Every half-axis exceeds the arm's last radius of 0.048, so the hand swallows the open end.
    m.parts.push_back(Ellipsoid({0.06, 0.055, 0.065}).Place(At(hand)).Mat("body"));
    // At this height and x the bean's surface lies near z = 0.215, so an eye centred at 0.222 is
    // about half sunk and cannot float.
    m.parts.push_back(Ellipsoid({0.03, 0.045, 0.018}, 2)
                          .Place(At({x * 0.085, 1.05, 0.222}, RotY(x * 20) * RotX(-8)))
                          .Mat("eyes"));
    m.parts.push_back(Ellipsoid({0.035, 0.018, 0.012}, 1)
                          .Place(At({x * 0.14, 0.965, 0.213}, RotY(x * 32)))
                          .Mat("cheeks"));
  }
  // A paint tank on the back, what the camera behind the player sees most, and a tuft on top.
  m.parts.push_back(
      RoundBox({0.34, 0.4, 0.16}, {0.07, 0.07, 0.06}).Place(At({0, 0.78, -0.25})).Mat("accent"));
  // The panel reaches z = -0.35 while the tank's back is at -0.33, leaving it 2 cm proud.
  m.parts.push_back(
      RoundBox({0.22, 0.27, 0.05}, {0.024, 0.024, 0.02}).Place(At({0, 0.8, -0.325})).Mat("paint"));
  // Three points at 4 per span give 2 * 4 + 1 = 9 path points, hence the 9 radii; change them
  // together.
  m.parts.push_back(Tube(SmoothPath({{0, 1.27, 0}, {0.01, 1.36, 0.0}, {0.05, 1.42, 0.02}}, 4),
                         std::vector<double>(9, 0.016), 8)
                        .Mat("body"));
  m.parts.push_back(
      Ellipsoid({0.045, 0.045, 0.045}, 2).Place(At({0.055, 1.44, 0.02})).Mat("paint"));
  m.points = {{"gun_socket", kGunSocket}, {"eye_level", {0, 1.05, 0.0}}};
  return m;
}

Model PaintGun() {
  Model m{"paint_gun", "the paint blaster: a chunky body, a paint tank and a flared muzzle"};
  m.paintable = false;
  m.materials = {{"body", "#4cc9f0"}, {"accent", "#ffffff"}, {"paint", "#ff4d8d"}};
  // Origin at the grip, where the hands hold it; the muzzle points along +z.
  m.parts.push_back(
      RoundBox({0.11, 0.115, 0.26}, {0.045, 0.045, 0.05}).Place(At({0, 0.07, 0.0})).Mat("body"));
  m.parts.push_back(RoundBox({0.065, 0.14, 0.075}, {0.03, 0.03, 0.032})
                        .Place(At({0, -0.035, -0.07}, RotX(-16)))
                        .Mat("accent"));
  // Drawn upright as (radius, y); RotX(90) then lays y along +z, so heights here are distances
  // along the gun.
  Profile barrel;
  barrel.Add({{0, 0.12}, {0.033, 0.12}});
  barrel.Smooth({{0.033, 0.12}, {0.031, 0.24}, {0.034, 0.29}, {0.048, 0.315}, {0.05, 0.335}}, 3);
  barrel.Add({{0.05, 0.335}, {0.046, kMuzzle.z}, {0.032, kMuzzle.z}});
  // The bore is a blind hole 3 cm deep. Because the profile turns back down here, Make gets solid
  // = false.
  barrel.Add({{0.032, kMuzzle.z}, {0.03, kMuzzle.z - 0.03}, {0, kMuzzle.z - 0.03}});
  m.parts.push_back(
      barrel.Make(24, 2.0, false).Place(At({0, kMuzzle.y, 0}, RotX(90))).Mat("accent"));
  // The collar covers z = 0.12 to 0.15 and so hides the seam where the barrel leaves the body at
  // 0.13.
  m.parts.push_back(
      Puck(0.047, 0.03, 0.01, 20).Place(At({0, kMuzzle.y, 0.12}, RotX(90))).Mat("body"));
  // The tank, a capsule lying along the gun, shows the paint colour between two bands.
  const V3 tank{0, 0.172, -0.03};
  m.parts.push_back(Puck(0.03, 0.04, 0.008, 16).Place(At({0, 0.1, tank.z})).Mat("accent"));
  Profile capsule;
  capsule.Smooth({{0, -0.085},
                  {0.028, -0.08},
                  {0.042, -0.06},
                  {0.044, 0.0},
                  {0.042, 0.06},
                  {0.028, 0.08},
                  {0, 0.085}},
                 2);
  m.parts.push_back(capsule.Make(20).Place(At(tank, RotX(90))).Mat("paint"));
  // A Puck stands on its base, so half its 0.018 height is taken off to centre each band on z.
  for (double z : {-0.055, 0.055})
    m.parts.push_back(Puck(0.048, 0.018, 0.006, 20)
                          .Place(At(tank + V3{0, 0, z - 0.009}, RotX(90)))
                          .Mat("accent"));
  m.parts.push_back(RoundBox({0.02, 0.045, 0.028}, {0.009, 0.009, 0.009})
                        .Place(At({0, 0.0, 0.03}, RotX(14)))
                        .Mat("accent"));
  m.points = {{"muzzle", kMuzzle}, {"grip", {0, 0, 0}}};
  return m;
}

Model PaintBall() {
  Model m{"paint_ball", "a paint ball, 12 cm across, origin at its centre"};
  m.paintable = false;
  m.parts.push_back(Ellipsoid({0.06, 0.06, 0.06}, 2));
  return m;
}

Model RoomFloor() {
  Model m{"room_floor", "a 6 x 6 m floor slab whose top is at y = 0"};
  m.paintable = false;
  // The underside is left out; a slab 0.1 thick centred at -0.05 has its top at 0.
  m.parts.push_back(Box({6.0, 0.1, 6.0}, kAllFaces & ~unsigned{kNegY}).Place(At({0, -0.05, 0})));
  return m;
}

Model RoomWall(bool door) {
  Model m{door ? "room_wall_door" : "room_wall",
          door ? "a 6 m wall, 3 m high and 15 cm thick, with a doorway 1.4 m wide"
               : "a 6 m wall, 3 m high and 15 cm thick"};
  m.paintable = false;
  const double w = 6.0, h = 3.0, t = 0.15, dw = 1.4, dh = 2.3;
  if (!door) {
    m.parts.push_back(Box({w, h, t}).Place(At({0, h * 0.5, 0})));
    return m;
  }
  // (6 - 1.4) / 2 = 2.3 m for each side piece, centred at x = 1.85 and so spanning 0.7 to 3.0.
  const double side = (w - dw) * 0.5;
  for (double x : {-1.0, 1.0})
    m.parts.push_back(Box({side, h, t}).Place(At({x * (dw + side) * 0.5, h * 0.5, 0})));
  // The extra 0.02 pushes the lintel 1 cm into each side piece, so no gap opens at the joints.
  m.parts.push_back(Box({dw + 0.02, h - dh, t}).Place(At({0, dh + (h - dh) * 0.5, 0})));
  return m;
}

}  // namespace

std::vector<Model> CharacterModels() {
  return {Player(), PaintGun(), PaintBall(), RoomFloor(), RoomWall(false), RoomWall(true)};
}

}  // namespace meshgen
