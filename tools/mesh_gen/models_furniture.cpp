// Furniture: boxy pieces with softly rounded edges, the way toy-like room props look.
#include "art_common/rng.h"
#include "mesh_gen/models.h"

namespace meshgen {
namespace {

// A rounded box given by its lowest point's centre rather than its centre.
Part Block(V3 base, V3 size, double radius, int arcs = -1, unsigned faces = kAllFaces) {
  // RoundBox is centred on its origin, so the part is raised by half its height. Base {0, 0.44, 0}
  // with height 0.05 fills y 0.44 to 0.49, which lets callers stack pieces by their undersides.
  return RoundBox(size, {radius, radius, radius}, arcs, faces)
      .Place(At({base.x, base.y + size.y * 0.5, base.z}));
}

Model Chair() {
  Model m{"chair", "a wooden dining chair with a slatted back"};
  // A leg's outer face lies at 0.185 + 0.0225 = 0.2075, inside the seat edge at 0.23.
  const double seat_y = 0.44, leg = 0.045, spread = 0.185;
  m.parts.push_back(Block({0, seat_y, 0}, {0.46, 0.05, 0.46}, 0.018));
  for (double x : {-spread, spread}) {
    // The 0.01 added to the leg height sinks the leg into the seat, whose underside is at seat_y.
    // Pieces here overlap slightly instead of ending on the same plane, so no seam shows.
    for (double z : {-spread, spread})
      m.parts.push_back(Block({x, 0, z}, {leg, seat_y + 0.01, leg}, 0.01));
    // The rear posts start at 0.48, just under the seat's upper face at 0.49, and end at 0.98.
    m.parts.push_back(Block({x, seat_y + 0.04, -spread}, {leg, 0.5, leg}, 0.012));
  }
  // The rail reaches x 0.18 while the posts' inner faces are at 0.1625, so both ends are buried in
  // the posts.
  m.parts.push_back(Block({0, 0.8, -spread}, {0.36, 0.14, 0.03}, 0.012));
  // The slats rise from 0.52 to 0.82 and end 0.02 inside the rail above them.
  for (double x : {-0.09, 0.0, 0.09})
    m.parts.push_back(Block({x, 0.52, -spread}, {0.04, 0.3, 0.022}, 0.008));
  // A width of 0.34 puts each end of the stretcher 0.0075 inside a leg. Changing spread or leg
  // means checking this overlap again.
  for (double z : {-spread, spread})
    m.parts.push_back(Block({0, 0.16, z}, {0.34, 0.03, 0.025}, 0.008));
  return m;
}

Model Table() {
  Model m{"table", "a dining table with a thick top and tapered legs"};
  m.parts.push_back(Block({0, 0.7, 0}, {1.2, 0.05, 0.8}, 0.02));
  // The apron tops out at 0.71, which is 0.01 inside the table top. Its half sizes, 0.52 and 0.32,
  // are also the leg positions below, so the legs stand centred on its corners.
  m.parts.push_back(Block({0, 0.62, 0}, {1.04, 0.09, 0.64}, 0.01));
  for (double x : {-0.52, 0.52}) {
    for (double z : {-0.32, 0.32}) {
      Profile leg;
      const double s = 0.035;  // half width at the top
      // Each ring is a height followed by two half widths. The three runs are the bottom cap, the
      // tapering side (0.021 at the floor, 0.035 at 0.7) and the top cap. Each run repeats the
      // ring where the previous one ended, so the surface has no gap.
      leg.Rings({Ring{0, 0, 0}, Ring{0, 0.6 * s, 0.6 * s}});
      leg.Rings({Ring{0, 0.6 * s, 0.6 * s}, Ring{0.7, s, s}});
      leg.Rings({Ring{0.7, s, s}, Ring{0.7, 0, 0}});
      m.parts.push_back(leg.Make(16, 6.0).Place(At({x, 0, z})));
    }
  }
  return m;
}

// A padded seat: base, back, arms and cushions; `seats` cushions side by side.
Model Seating(const char* name, const char* description, double width, int seats) {
  Model m{name, description};
  const double depth = 0.88, foot = 0.07, base_h = 0.26, arm_w = 0.2;
  // This is the room between the arms, shared out among the cushions: 1.9 - 0.4 = 1.5 for the sofa
  // and 0.55 for the armchair.
  const double inner = width - 2 * arm_w;
  m.parts.push_back(Block({0, foot, 0.02}, {width - 0.04, base_h, depth - 0.06}, 0.05));
  for (double x : {-1.0, 1.0}) {
    // The centre is half an arm in from the side, so the arm's outer face lands exactly on width /
    // 2. For a width of 1.9 the centre is 0.85 and the face 0.95.
    m.parts.push_back(Block({x * (width - arm_w) * 0.5, foot, 0.0}, {arm_w, 0.58, depth}, 0.085));
  }
  // The back is 0.24 deep and centred 0.12 in from the rear, which keeps it flush with the rear
  // faces of the arms.
  m.parts.push_back(Block({0, foot, -depth * 0.5 + 0.12}, {width - 0.02, 0.78, 0.24}, 0.09));
  const double cushion_w = inner / seats;
  for (int i = 0; i < seats; ++i) {
    // Adding 0.5 picks the middle of each slot. Three cushions 0.5 wide land at -0.5, 0 and 0.5,
    // and a single one lands at 0.
    const double x = -inner * 0.5 + cushion_w * (i + 0.5);
    // The cushion is sunk 0.02 into the base and made 0.01 narrower than its slot, so neighbours
    // stay visibly apart.
    m.parts.push_back(
        Block({x, foot + base_h - 0.02, 0.07}, {cushion_w - 0.01, 0.16, 0.64}, 0.065));
    // Unlike Block, this is placed by its centre so that it can be tilted about it. The centre is
    // at y 0.68, and the lower edge comes close to the seat cushion's top at 0.47.
    m.parts.push_back(RoundBox({cushion_w - 0.03, 0.44, 0.17}, {0.075, 0.075, 0.075})
                          .Place(At({x, foot + base_h + 0.35, -depth * 0.5 + 0.3}, RotX(-12))));
  }
  for (double x : {-1.0, 1.0}) {
    for (double z : {-1.0, 1.0}) {
      // The feet are 0.02 taller than the gap under the base, so their tops are hidden inside it.
      m.parts.push_back(
          Puck(0.035, foot + 0.02, 0.01, 16).Place(At({x * (width * 0.5 - 0.08), 0, z * 0.34})));
    }
  }
  return m;
}

Model Bed() {
  Model m{"bed", "a double bed with a padded headboard, pillows and a folded blanket"};
  const double leg = 0.1, frame_h = 0.24, length = 2.1, width = 1.5;
  m.parts.push_back(Block({0, leg, 0.02}, {width, frame_h, length - 0.04}, 0.03));
  for (double x : {-1.0, 1.0})
    for (double z : {-1.0, 1.0})
      m.parts.push_back(Puck(0.04, leg + 0.02, 0.01, 16).Place(At({x * 0.66, 0, z * 0.95})));
  const double top = leg + frame_h;
  // The mattress starts 0.02 inside the frame and is 0.22 high, ending at top + 0.2. mattress_top
  // below repeats that result by hand, so change both together or the pillows and blanket will
  // float or sink.
  m.parts.push_back(Block({0, top - 0.02, 0.04}, {width - 0.08, 0.22, length - 0.14}, 0.08));
  m.parts.push_back(Block({0, 0, -length * 0.5 + 0.04}, {width + 0.06, 1.05, 0.1}, 0.045));
  // The pad's rear 0.02 is buried in the headboard, and the remaining 0.04 stands out in front of
  // it.
  m.parts.push_back(Block({0, 0.55, -length * 0.5 + 0.1}, {width - 0.14, 0.42, 0.06}, 0.03));
  const double mattress_top = top + 0.2;
  // Pillows 0.58 wide centred at 0.34 leave a gap of 0.1 between them.
  for (double x : {-0.34, 0.34}) {
    m.parts.push_back(RoundBox({0.58, 0.15, 0.38}, {0.07, 0.07, 0.12})
                          .Place(At({x, mattress_top + 0.06, -length * 0.5 + 0.38}, RotX(-10))));
  }
  // The blanket covers the foot end and folds over it.
  m.parts.push_back(Block({0, mattress_top - 0.04, 0.3}, {width - 0.02, 0.08, 1.22}, 0.035));
  m.parts.push_back(Block({0, top - 0.06, length * 0.5 - 0.07}, {width - 0.02, 0.3, 0.06}, 0.025));
  // The folded band is slightly wider than the blanket and starts inside it, so their side faces
  // do not coincide.
  m.parts.push_back(Block({0, mattress_top + 0.015, -0.16}, {width + 0.005, 0.06, 0.22}, 0.028));
  return m;
}

Model Bookshelf() {
  Model m{"bookshelf", "a tall bookcase with four shelves of books"};
  const double w = 0.9, h = 1.9, d = 0.32, t = 0.03;
  for (double x : {-1.0, 1.0}) m.parts.push_back(Block({x * (w - t) * 0.5, 0, 0}, {t, h, d}, 0.01));
  m.parts.push_back(Block({0, h - t, 0}, {w + 0.03, t, d + 0.02}, 0.01));
  m.parts.push_back(Block({0, 0, 0.005}, {w - 2 * t, 0.08, d - 0.01}, 0.006));
  // The panel is 0.004 wider than the opening, which puts 0.002 into each side board. Its front
  // face is 0.012 from the rear, a figure the book placement below relies on.
  m.parts.push_back(
      Box({w - 2 * t + 0.004, h - 0.1, 0.012}).Place(At({0, h * 0.5, -d * 0.5 + 0.006})));
  const double inner = w - 2 * t;
  // These are the surfaces the books stand on. The first is the top of the plinth, so only the
  // other three get a board, placed one thickness lower.
  const double shelf_y[] = {0.08, 0.5, 0.92, 1.34};
  for (double y : {0.5, 0.92, 1.34})
    m.parts.push_back(Block({0, y - t, 0.005}, {inner + 0.004, t, d - 0.01}, 0.006));
  // The fixed seed gives the same books on each run. Adding, removing or reordering a draw changes
  // the books that follow it.
  art::Rng rng(7);
  for (int s = 0; s < 4; ++s) {
    double x = -inner * 0.5 + 0.02;
    // Even shelves stop at 0.42 - 0.22 = 0.20 to leave room for a lying stack, and odd ones run on
    // to 0.36.
    const double limit = inner * 0.5 - (s % 2 == 0 ? 0.22 : 0.06);
    while (true) {
      const double bw = rng.Range(0.025, 0.055), bh = rng.Range(0.22, 0.34),
                   bd = rng.Range(0.19, 0.24);
      // The size is drawn before the fit is tested, so the book that ends the row still uses up
      // three draws. The loop must end, because x grows by at least 0.027 on each pass.
      if (x + bw > limit) break;
      // Pushed into the shelf and the back panel so their hidden faces are dropped.
      m.parts.push_back(Box({bw, bh, bd})
                            .Place(At({x + bw * 0.5, shelf_y[s] + bh * 0.5 - 0.004,
                                       -d * 0.5 + 0.012 + bd * 0.5 - 0.004})));
      x += bw + rng.Range(0.002, 0.008);
    }
    if (s % 2 == 0) {
      // A lying stack fills the gap at the end of every other shelf.
      double y = shelf_y[s] - 0.004;
      // The stack is centred at 0.31 and at most 0.2 wide, so it spans 0.21 to 0.41, between the
      // last upright book and the side board at 0.42.
      for (int k = 0; k < 3; ++k) {
        const double bh = rng.Range(0.03, 0.045);
        m.parts.push_back(Box({rng.Range(0.16, 0.2), bh, rng.Range(0.17, 0.21)})
                              .Place(At({limit + 0.11, y + bh * 0.5, -0.02})));
        // Each book sinks 0.002 into the one below it.
        y += bh - 0.002;
      }
    }
  }
  return m;
}

Model Cabinet() {
  Model m{"cabinet", "a chest of three drawers with round knobs"};
  const double w = 0.9, d = 0.46, foot = 0.08, body_h = 0.74;
  m.parts.push_back(Block({0, foot, 0}, {w, body_h, d}, 0.02));
  m.parts.push_back(Block({0, foot + body_h - 0.005, 0}, {w + 0.05, 0.04, d + 0.04}, 0.015));
  for (int i = 0; i < 3; ++i) {
    // Drawer fronts start at 0.12, 0.35 and 0.58. Being 0.2 high, they leave gaps of 0.03, and the
    // last ends at 0.78, below the body's top at 0.82.
    const double y = foot + 0.04 + i * 0.23;
    m.parts.push_back(Block({0, y, d * 0.5 - 0.005}, {w - 0.08, 0.2, 0.035}, 0.012));
    for (double x : {-0.2, 0.2}) {
      Profile knob;
      // The pairs are radius and distance along the axis. The neck narrows to 0.01, the head
      // swells to 0.022, and radius 0 closes both ends. RotX(90) later turns the axis from upright
      // to facing the front.
      knob.Smooth(
          {{0.0, 0.0}, {0.012, 0.0}, {0.01, 0.012}, {0.022, 0.025}, {0.016, 0.036}, {0.0, 0.038}},
          1);
      m.parts.push_back(knob.Make(12).Place(At({x, y + 0.1, d * 0.5 + 0.025}, RotX(90))));
    }
  }
  for (double x : {-1.0, 1.0}) {
    for (double z : {-1.0, 1.0}) {
      Profile foot_p;
      // The foot widens from 0.025 at the floor to 0.035 and ends 0.01 inside the body.
      foot_p.Add({{0, 0}, {0.025, 0}});
      foot_p.Add({{0.025, 0}, {0.035, foot + 0.01}});
      foot_p.Add({{0.035, foot + 0.01}, {0, foot + 0.01}});
      m.parts.push_back(foot_p.Make(16).Place(At({x * (w * 0.5 - 0.06), 0, z * (d * 0.5 - 0.06)})));
    }
  }
  return m;
}

Model Piano() {
  Model m{"piano", "an upright piano with keys, a music rest and pedals"};
  const double w = 1.5, d = 0.36, h = 1.25, key_y = 0.74;
  m.parts.push_back(Block({0, 0.06, -0.12}, {w, h - 0.06, d}, 0.02));
  m.parts.push_back(Block({0, h - 0.01, -0.11}, {w + 0.04, 0.04, d + 0.04}, 0.015));
  m.parts.push_back(Block({0, 0, -0.12}, {w - 0.06, 0.07, d - 0.04}, 0.01));
  m.parts.push_back(Block({0, key_y - 0.06, 0.14}, {w - 0.04, 0.07, 0.28}, 0.012));
  for (double x : {-1.0, 1.0}) {
    m.parts.push_back(Block({x * (w * 0.5 - 0.04), key_y - 0.02, 0.14}, {0.08, 0.1, 0.28}, 0.02));
    m.parts.push_back(Block({x * (w * 0.5 - 0.06), 0, 0.2}, {0.06, key_y - 0.06, 0.06}, 0.015));
  }
  // The keys span x -0.66 to 0.66, leaving 0.01 before the end blocks, whose inner faces are at
  // 0.67.
  const double keys_w = w - 0.18;
  // The white keys are one slab; only the black keys are separate parts.
  m.parts.push_back(Block({0, key_y + 0.005, 0.155}, {keys_w, 0.025, 0.16}, 0.004));
  const int white = 36;
  const double key = keys_w / white;
  const int pattern[] = {1, 1, 0, 1, 1, 1, 0};  // a black key after these white keys
  // A black key is centred on the line between white keys i and i + 1, so the last white key is
  // left out. The 35 steps cover the pattern five times and give 25 black keys.
  for (int i = 0; i < white - 1; ++i) {
    if (!pattern[i % 7]) continue;
    m.parts.push_back(Box({key * 0.55, 0.022, 0.09})
                          .Place(At({-keys_w * 0.5 + key * (i + 1), key_y + 0.035, 0.125})));
  }
  m.parts.push_back(Block({0, key_y + 0.04, 0.04}, {keys_w, 0.08, 0.03}, 0.01));
  m.parts.push_back(RoundBox({0.6, 0.26, 0.025}, {0.01, 0.01, 0.01})
                        .Place(At({0, key_y + 0.3, 0.07}, RotX(-12))));
  // The rear 0.04 of each pedal is inside the plinth, whose front face is at z 0.04.
  for (double x : {-0.07, 0.0, 0.07})
    m.parts.push_back(Block({x, 0.025, 0.06}, {0.035, 0.02, 0.12}, 0.008));
  return m;
}

Model Stool() {
  Model m{"stool", "a round bar stool with three legs and a foot ring"};
  const double seat_y = 0.6;
  m.parts.push_back(Puck(0.19, 0.06, 0.025, 32).Place(At({0, seat_y, 0})));
  for (int i = 0; i < 3; ++i) {
    // The legs stand at 90, 210 and 330 degrees, and lean inwards from radius 0.2 at the foot to
    // 0.11 under the seat.
    const double a = (90 + 120.0 * i) * kPi / 180.0;
    const V3 top{0.11 * std::cos(a), seat_y + 0.02, 0.11 * std::sin(a)};
    const V3 bottom{0.2 * std::cos(a), 0.02, 0.2 * std::sin(a)};
    m.parts.push_back(Tube({bottom, top}, {0.019, 0.017}, 12));
    // A round foot closes the tube and stands it on the floor.
    m.parts.push_back(Ellipsoid({0.022, 0.02, 0.022}, 2).Place(At(bottom)));
  }
  std::vector<V3> ring;
  // The ring has to meet the sloping legs, so its radius is interpolated along them. A leg rises
  // from 0.02 to 0.62, so height 0.22 is a third of the way up and the radius is 0.2 - 0.09 / 3 =
  // 0.17. The divisor is seat_y only because both ends of the leg carry the same 0.02 offset.
  const double ring_y = 0.22, t = (ring_y - 0.02) / seat_y;
  const double ring_r = 0.2 + (0.11 - 0.2) * t;
  // The points stop 10 degrees short of a full turn, and the final argument of Tube joins the last
  // to the first.
  for (int i = 0; i < 36; ++i) {
    const double a = 2 * kPi * i / 36;
    ring.push_back({ring_r * std::cos(a), ring_y, ring_r * std::sin(a)});
  }
  m.parts.push_back(Tube(ring, std::vector<double>(ring.size(), 0.011), 10, true));
  return m;
}

}  // namespace

std::vector<Model> FurnitureModels() {
  // The two Seating calls give cushions of similar width, 0.5 for the sofa and 0.55 for the
  // armchair.
  return {Chair(),
          Table(),
          Seating("sofa", "a three-seat sofa with soft cushions", 1.9, 3),
          Seating("armchair", "a deep armchair with one soft cushion", 0.95, 1),
          Bed(),
          Bookshelf(),
          Cabinet(),
          Piano(),
          Stool()};
}

}  // namespace meshgen
