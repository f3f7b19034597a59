/*
 * Builds boxes and quads from four corners per face, listed lower left, upper left, upper right,
 * lower right as the viewer sees them, and split into triangles 0-1-2 and 0-2-3. Box faces share
 * no vertices, since each corner needs its own face's normal and UV. The order of kFaces must
 * match BoxFace, because one face number picks the frame, the UV cell and the vertex block, which
 * starts at 4 times that number.
 */
#include "paint/mesh_shapes.h"

#include <cmath>

namespace paint {

namespace {

constexpr float kIslandInset = 0.02f;  // UV margin around each face island

struct FaceFrame {
  math::Vector3 normal;
  math::Vector3 up;
};

constexpr FaceFrame kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

// Picks the half size along an axis of either sign: axis (0, -1, 0) with half (1, 2, 3) gives 2.
float HalfExtentAlong(math::Vector3 axis, math::Vector3 half) {
  return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z;
}

}  // namespace

math::Rect BoxFaceUvRect(BoxFace face) {
  const int i = static_cast<int>(face);
  const float cell_w = 1.0f / 3.0f;
  const float cell_h = 0.5f;
  // Face 4 lands in column 1, row 1, so its cell starts at (1/3, 0.5); after the inset u runs from
  // about 0.353 to 0.647 and v from 0.52 to 0.98.
  const float x = static_cast<float>(i % 3) * cell_w;
  const float y = static_cast<float>(i / 3) * cell_h;
  return math::Rect::MinMaxRect(x + kIslandInset, y + kIslandInset, x + cell_w - kIslandInset,
                                y + cell_h - kIslandInset);
}

math::Vector3 BoxFaceNormal(BoxFace face) {
  return kFaces[static_cast<int>(face)].normal;
}

MeshData MakeBox(math::Vector3 size) {
  MeshData mesh;
  const math::Vector3 half = size * 0.5f;
  for (int i = 0; i < 6; ++i) {
    const FaceFrame& f = kFaces[i];
    // The viewer looks along -normal; its right is up x forward in this left-handed frame.
    const math::Vector3 right = math::Vector3::Cross(f.up, -f.normal);
    const math::Vector3 centre = f.normal * HalfExtentAlong(f.normal, half);
    // On the +z face right comes out as (-1, 0, 0), so u grows towards -x there and the face's
    // width comes from half.x.
    const math::Vector3 r = right * HalfExtentAlong(right, half);
    const math::Vector3 u = f.up * HalfExtentAlong(f.up, half);
    const math::Rect uv = BoxFaceUvRect(static_cast<BoxFace>(i));
    // Read before the pushes below, so the indices refer to this face's own corners.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.push_back(centre - r - u);
    mesh.positions.push_back(centre - r + u);
    mesh.positions.push_back(centre + r + u);
    mesh.positions.push_back(centre + r - u);
    mesh.uvs.push_back({uv.XMin(), uv.YMin()});
    mesh.uvs.push_back({uv.XMin(), uv.YMax()});
    mesh.uvs.push_back({uv.XMax(), uv.YMax()});
    mesh.uvs.push_back({uv.XMax(), uv.YMin()});
    for (int k = 0; k < 4; ++k) mesh.normals.push_back(f.normal);
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
  }
  return mesh;
}

MeshData MakeQuad(float width, float height) {
  MeshData mesh;
  const float hw = width * 0.5f;
  const float hh = height * 0.5f;
  mesh.positions = {{-hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}, {hw, -hh, 0}};
  mesh.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  mesh.normals.assign(4, {0, 0, -1});
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

}  // namespace paint
