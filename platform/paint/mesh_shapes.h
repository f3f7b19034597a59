// paint/mesh_shapes.h: ready-made paintable geometry: a box with one UV island per face and a
// flat quad. Owned by platform/paint; used by level templates, tests and benchmarks.
// Triangles wind clockwise seen from the front; on every face u grows to the viewer's right
// and v upwards as the face is seen from outside.
#pragma once

#include "math/rect.h"
#include "math/vector3.h"
#include "paint/mesh_data.h"

namespace paint {

// Faces of MakeBox, in vertex order: +x, -x, +y, -y, +z, -z.
enum class BoxFace { kRight = 0, kLeft, kTop, kBottom, kFront, kBack };

// An axis-aligned box centred on the origin. Its faces lie in a 3 x 2 UV atlas, each island
// inset from its cell so that islands never share a texel (see BoxFaceUvRect).
MeshData MakeBox(math::Vector3 size);

// The UV rectangle of one face of MakeBox.
math::Rect BoxFaceUvRect(BoxFace face);

// The outward normal of one face of MakeBox.
math::Vector3 BoxFaceNormal(BoxFace face);

// A width x height rectangle in the z = 0 plane centred on the origin, facing -z (towards a
// camera that looks along +z), with UVs covering the whole texture.
MeshData MakeQuad(float width, float height);

}  // namespace paint
