// render/primitives.h: generated meshes with normals and both UV sets: cube, sphere,
// cylinder, plane, capsule, torus and quad. Used by scenes, the demo, tests and benchmarks.
// Every primitive is centred on the origin. The first UV set maps a texture the way it reads
// from outside (u to the right, v up); the second is a layout in which no two triangles share
// texels, for paint textures.
#pragma once

#include <memory>

#include "render/mesh.h"

namespace render {

enum class PrimitiveType { Cube, Sphere, Cylinder, Plane, Capsule, Torus, Quad };

class Primitives {
 public:
  // A new mesh of the type with the default sizes below.
  static std::shared_ptr<Mesh> Create(PrimitiveType type);
  // One mesh per type shared by the whole process, for renderers that only draw it: do not
  // edit it (make your own with Create for that).
  static std::shared_ptr<Mesh> Shared(PrimitiveType type);

  // Edge length size; one square of the texture per face.
  static std::shared_ptr<Mesh> Cube(float size = 1.0f);
  // Seams and poles at the back (-z is the front); segments around, rings from pole to pole.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along y, with caps.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                        int segments = 24);
  // In the xz plane facing +y, divisions squares per side.
  static std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 10);
  // Along y; height includes both half-spheres; rings per half-sphere.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                       int rings = 8);
  // A ring around y: radius to the tube's centre line, tube the tube's radius.
  static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.2f, int segments = 32,
                                     int sides = 16);
  // In the xy plane facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> Quad(float size = 1.0f);
};

}  // namespace render
