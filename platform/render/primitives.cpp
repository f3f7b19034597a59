#include "render/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "math/scalar.h"

namespace render {
namespace {

using math::Vector2;
using math::Vector3;

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles and turns them into a mesh.
struct Builder {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uv, uv2;
  std::vector<std::uint32_t> indices;

  std::uint32_t Count() const { return static_cast<std::uint32_t>(positions.size()); }

  void Add(Vector3 p, Vector3 n, Vector2 t, Vector2 t2) {
    positions.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    uv2.push_back(t2);
  }

  // A (columns + 1) x (rows + 1) grid of a surface whose u runs to the right and v up as
  // seen from outside. at(u, v) gives position and normal; the second UV set is the first
  // one squeezed into `area` (x, y, width, height).
  void Grid(int columns, int rows, const std::function<void(float, float, Vector3&, Vector3&)>& at,
            std::array<float, 4> area = {0, 0, 1, 1}) {
    const std::uint32_t base = Count();
    for (int j = 0; j <= rows; ++j) {
      for (int i = 0; i <= columns; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(columns);
        const float v = static_cast<float>(j) / static_cast<float>(rows);
        Vector3 p, n;
        at(u, v, p, n);
        Add(p, n, {u, v}, {area[0] + u * area[2], area[1] + v * area[3]});
      }
    }
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) {
        const std::uint32_t p00 =
            base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
        const std::uint32_t p10 = p00 + 1, p01 = p00 + stride, p11 = p01 + 1;
        // Clockwise as seen from outside when u is right and v is up.
        indices.insert(indices.end(), {p00, p01, p10, p10, p01, p11});
      }
    }
  }

  std::shared_ptr<Mesh> Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv(std::move(uv));
    mesh->SetUv2(std::move(uv2));
    mesh->SetTriangles(std::move(indices));
    return mesh;
  }
};

// A point on the unit sphere: theta from the bottom pole (0) to the top one (pi), phi around
// y with 0 at the front (-z) and growing to the right (+x).
Vector3 SpherePoint(float theta, float phi) {
  const float s = std::sin(theta);
  return {s * std::sin(phi), -std::cos(theta), -s * std::cos(phi)};
}

int AtLeast(int value, int minimum) {
  return value < minimum ? minimum : value;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Create(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return Cube();
    case PrimitiveType::Sphere:
      return Sphere();
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Plane:
      return Plane();
    case PrimitiveType::Capsule:
      return Capsule();
    case PrimitiveType::Torus:
      return Torus();
    case PrimitiveType::Quad:
      return Quad();
  }
  return Cube();
}

std::shared_ptr<Mesh> Primitives::Shared(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, 7> cache;
  auto& slot = cache[static_cast<std::size_t>(type)];
  if (!slot) slot = Create(type);
  return slot;
}

std::shared_ptr<Mesh> Primitives::Cube(float size) {
  struct Face {
    Vector3 normal, u, v;
  };
  // For each face u x v points inwards, so that (v, u) winds clockwise from outside.
  const Face faces[6] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom
  };
  Builder b;
  const float h = size * 0.5f;
  for (int f = 0; f < 6; ++f) {
    const Face& face = faces[f];
    // Second UV set: a 3 x 2 atlas with a small gap between the cells.
    const float cell_x = static_cast<float>(f % 3) / 3.0f, cell_y = (f < 3) ? 0.0f : 0.5f;
    const float gap = 0.01f;
    b.Grid(1, 1,
           [&](float u, float v, Vector3& p, Vector3& n) {
             p = face.normal * h + face.u * ((u - 0.5f) * size) + face.v * ((v - 0.5f) * size);
             n = face.normal;
           },
           {cell_x + gap, cell_y + gap, 1.0f / 3.0f - 2 * gap, 0.5f - 2 * gap});
  }
  return b.Build("Cube");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 2);
  Builder b;
  b.Grid(segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
    // u = 0.5 faces the front, so the seam lies at the back.
    n = SpherePoint(v * kPi, (u - 0.5f) * 2.0f * kPi);
    p = n * radius;
  });
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  segments = AtLeast(segments, 3);
  Builder b;
  const float h = height * 0.5f;
  b.Grid(segments, 1,
         [&](float u, float v, Vector3& p, Vector3& n) {
           const float phi = (u - 0.5f) * 2.0f * kPi;
           n = {std::sin(phi), 0, -std::cos(phi)};
           p = {n.x * radius, (v - 0.5f) * height, n.z * radius};
         },
         {0, 0, 1, 0.5f});
  // Caps: a fan around a centre vertex. The first UV set projects from outside the cap.
  for (int side = 0; side < 2; ++side) {
    const bool top = side == 0;
    const float y = top ? h : -h;
    const Vector3 normal{0, top ? 1.0f : -1.0f, 0};
    const Vector2 atlas{top ? 0.25f : 0.75f, 0.75f};
    const std::uint32_t centre = b.Count();
    b.Add({0, y, 0}, normal, {0.5f, 0.5f}, atlas);
    for (int i = 0; i <= segments; ++i) {
      const float phi = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
      const float x = std::sin(phi), z = -std::cos(phi);
      const Vector2 t{0.5f + 0.5f * x, 0.5f + (top ? 0.5f : -0.5f) * z};
      b.Add({x * radius, y, z * radius}, normal, t, {atlas.x + 0.24f * x, atlas.y + 0.24f * z});
    }
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i), c = a + 1;
      if (top)
        b.indices.insert(b.indices.end(), {centre, c, a});
      else
        b.indices.insert(b.indices.end(), {centre, a, c});
    }
  }
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Plane(float size, int divisions) {
  divisions = AtLeast(divisions, 1);
  Builder b;
  b.Grid(divisions, divisions, [&](float u, float v, Vector3& p, Vector3& n) {
    p = {(u - 0.5f) * size, 0, (v - 0.5f) * size};
    n = Vector3::kUp;
  });
  return b.Build("Plane");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 1);
  height = std::max(height, 2.0f * radius);
  const float half_body = height * 0.5f - radius;
  // Rows 0..rings are the lower half-sphere, rows rings+1..2*rings+1 the upper one; the band
  // between the two equator rows is the straight part.
  const int rows = 2 * rings + 1;
  Builder b;
  b.Grid(segments, rows, [&](float u, float v, Vector3& p, Vector3& n) {
    const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
    const bool upper = row > rings;
    const int ring = upper ? row - 1 : row;
    const float theta = static_cast<float>(ring) / static_cast<float>(2 * rings) * kPi;
    n = SpherePoint(theta, (u - 0.5f) * 2.0f * kPi);
    p = n * radius + Vector3{0, upper ? half_body : -half_body, 0};
  });
  // The grid's v is the row fraction; make it follow the height instead.
  for (std::size_t i = 0; i < b.positions.size(); ++i) {
    b.uv[i].y = (b.positions[i].y + height * 0.5f) / height;
    b.uv2[i].y = b.uv[i].y;
  }
  return b.Build("Capsule");
}

std::shared_ptr<Mesh> Primitives::Torus(float radius, float tube, int segments, int sides) {
  segments = AtLeast(segments, 3);
  sides = AtLeast(sides, 3);
  Builder b;
  b.Grid(segments, sides, [&](float u, float v, Vector3& p, Vector3& n) {
    const float phi = (u - 0.5f) * 2.0f * kPi;
    const float psi = (v - 0.5f) * 2.0f * kPi;  // 0 on the outer rim
    const Vector3 ring{std::sin(phi), 0, -std::cos(phi)};
    n = ring * std::cos(psi) + Vector3::kUp * std::sin(psi);
    p = ring * radius + n * tube;
  });
  return b.Build("Torus");
}

std::shared_ptr<Mesh> Primitives::Quad(float size) {
  Builder b;
  b.Grid(1, 1, [&](float u, float v, Vector3& p, Vector3& n) {
    p = {(u - 0.5f) * size, (v - 0.5f) * size, 0};
    n = Vector3::kBack;
  });
  return b.Build("Quad");
}

}  // namespace render
