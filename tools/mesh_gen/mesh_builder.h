// mesh_gen/mesh_builder.h: models as parts made of primitives, and their baking into OBJ
// text. Every primitive lays its faces out in charts whose UVs are in metres on the surface,
// so texel density is the same everywhere; Build hides triangles buried inside other solid
// parts (they could never be painted and would keep a counter below 100 %), then packs the
// charts into the unit square with gutters and writes positions, normals and UVs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "art_common/json_writer.h"
#include "mesh_gen/geometry.h"

namespace meshgen {

struct Vertex {
  V3 p;
  V3 n;
  double u = 0, v = 0;  // metres on the surface, within the chart
};

// One UV island: triangles wound counter-clockwise seen from outside.
struct Chart {
  std::vector<Vertex> verts;
  std::vector<std::uint32_t> tris;
};

// Negative inside a solid part (roughly a distance, never more than the true one).
using Inside = std::function<double(const V3&)>;

struct Part {
  std::string material;  // OBJ material; "" for a single-material model
  std::vector<Chart> charts;
  Inside inside;  // empty for shells, which hide nothing

  // Moves the part (charts and solid) by a rigid placement.
  Part&& Place(const Xform& where) &&;
  Part&& Mat(std::string name) &&;
};

enum Faces : unsigned {
  kPosX = 1,
  kNegX = 2,
  kPosY = 4,
  kNegY = 8,
  kPosZ = 16,
  kNegZ = 32,
  kAllFaces = 63,
};

// Arc segments per 45 degrees of rounding that keep a rounded edge of this radius smooth
// without spending triangles on small bevels.
int ArcSegmentsFor(double radius, int most = 3);

// A box centred on the origin with rounded edges: radius per axis (0 for sharp edges), arc
// split into `arc_segments` per 45 degrees (-1: ArcSegmentsFor the largest radius). One
// chart per face; normals follow the rounding.
Part RoundBox(V3 size, V3 radius = {}, int arc_segments = -1, unsigned faces = kAllFaces);
// A sharp-edged box centred on the origin.
inline Part Box(V3 size, unsigned faces = kAllFaces) {
  return RoundBox(size, {}, 0, faces);
}
// An ellipsoid centred on the origin (a rounded box that is all rounding).
Part Ellipsoid(V3 radii, int arc_segments = -1);

// A cross-section of a loft at height y: a superellipse of half-widths rx (along x) and rz
// (along z) centred on (cx, cz).
struct Ring {
  double y = 0, rx = 0, rz = 0, cx = 0, cz = 0;
};

struct LoftOptions {
  int segments = 32;         // around
  double exponent = 2.0;     // 2: ellipse; larger: squarer
  std::vector<int> creases;  // ring indices where shading breaks (a new chart starts)
  bool solid = true;         // closed and rising in y: it may hide what is buried inside it
};

// A surface through rings listed along its profile with the outside on the left of the
// direction of travel in the (radius, y) plane: up the outside, inwards across a top, down
// an inner wall. A radius of 0 closes the surface at the axis.
Part Loft(const std::vector<Ring>& rings, const LoftOptions& options);
// Round rings from (radius, y) points.
std::vector<Ring> Lathe(const std::vector<std::pair<double, double>>& radius_y);
// A smooth curve through (radius, y) points (Catmull-Rom), `per_span` rings between points.
std::vector<Ring> SmoothLathe(const std::vector<std::pair<double, double>>& radius_y, int per_span);
// Rings with independent half-widths: (rx, rz, y) through a Catmull-Rom curve.
std::vector<Ring> SmoothOval(const std::vector<V3>& rx_rz_y, int per_span);

// A round tube along a path with a radius per path point; `loop` joins the end to the start.
Part Tube(const std::vector<V3>& path, const std::vector<double>& radii, int segments,
          bool loop = false);
// Points along a Catmull-Rom curve through the given points, `per_span` per span.
std::vector<V3> SmoothPath(const std::vector<V3>& points, int per_span);

struct Model {
  Model(std::string model_name, std::string what)
      : name(std::move(model_name)), description(std::move(what)) {}

  std::string name;
  std::string description;
  std::vector<Part> parts;
  bool paintable = true;            // a room object the player paints (suggests a paint texture)
  double texels_per_metre = 200.0;  // the paint density the suggested texture size aims at
  std::vector<std::pair<std::string, V3>> points;  // named points for the manifest (OBJ space)
  std::vector<std::pair<std::string, std::string>> materials;  // name, "#rrggbb" for the .mtl
};

struct BuiltMesh {
  std::string obj;
  std::string mtl;  // empty without materials
  art::Json manifest = art::Json::Object();
};

BuiltMesh Build(const Model& model);

}  // namespace meshgen
