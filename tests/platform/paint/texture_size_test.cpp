/*
 * Checks how a paint texture's size is chosen from a mesh and its scale, so that surfaces get a
 * steady density of texels per metre. The expected sides are powers of two from 8 to 2048, picked
 * separately for width and height. A last test bakes and stamps at a chosen size to show that a
 * small decal still covers enough texels.
 */
#include "paint/texture_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "math/matrix4x4.h"
#include "paint/decal_stamp.h"
#include "paint/mesh_shapes.h"
#include "paint/render_mesh.h"
#include "paint/texel_map.h"
#include "render/primitives.h"

namespace {

using math::Vector3;
using paint::TextureSize;

struct SizeCase {
  const char* what;
  paint::MeshData mesh;
  Vector3 scale;
  TextureSize size;
};

TEST(PaintTextureSize, SurfacesGetAboutTheTexelsPerMetreTheyAskFor) {
  const paint::MeshData sphere = *paint::PaintMeshOf(render::Primitives::Sphere());
  for (const auto& c : {
           // Faces of 1 m in a 3 x 2 atlas: u spans a third, v half the texture.
           SizeCase{"a 1 m box", paint::MakeBox({1, 1, 1}), Vector3::kOne, {1024, 512}},
           SizeCase{"a 1 m quad", paint::MakeQuad(1, 1), Vector3::kOne, {256, 256}},
           SizeCase{"a 2 x 0.5 m quad", paint::MakeQuad(1, 1), {2, 0.5f, 1}, {512, 128}},
           // u runs around the equator (4.1 m), v from pole to pole (2 m).
           SizeCase{"a 1.3 m sphere", sphere, Vector3::kOne * 1.3f, {1024, 512}},
           SizeCase{"a wall too big for one texture",
                    paint::MakeQuad(20, 20),
                    Vector3::kOne,
                    {2048, 2048}},
           SizeCase{"a pebble", paint::MakeBox({1, 1, 1}), Vector3::kOne * 0.01f, {8, 8}},
           SizeCase{"nothing", paint::MeshData{}, Vector3::kOne, {8, 8}},
       }) {
    // The 1 m quad shows a default of about 256 texels per metre. The sphere's equator then asks
    // for about 4.1 * 256 = 1046 and gets 1024, the nearest power of two rather than the next one
    // up. The 20 m wall asks for 5120 and is held at 2048.
    EXPECT_EQ(paint::PaintTextureSizeFor(c.mesh, c.scale), c.size) << c.what;
  }
  EXPECT_EQ(paint::PaintTextureSizeFor(paint::MakeQuad(1, 1), Vector3::kOne, 64.0f),
            (TextureSize{64, 64}));
  paint::MeshData broken = paint::MakeQuad(1, 1);
  // Seven indices do not form whole triangles, and 7 is also past the quad's last vertex.
  broken.indices.push_back(7);
  EXPECT_THROW(paint::PaintTextureSizeFor(broken, Vector3::kOne), std::invalid_argument);
}

TEST(PaintTextureSize, ASplatOfAFewCentimetresOnAFittedMetreBoxSpansADozenTexels) {
  const paint::MeshData box = paint::MakeBox({1, 1, 1});
  // By the table above this is 1024 x 512. A face takes up to a third of the width and half of the
  // height, so 0.05 m spans roughly 17 by 13 texels.
  const TextureSize size = paint::PaintTextureSizeFor(box, Vector3::kOne);
  const paint::TexelMap map = paint::TexelMap::Bake(box, size.width, size.height);
  // Starts fully transparent, so alpha found afterwards comes from the stamp.
  paint::PaintTexture texture(size.width, size.height, {0, 0, 0, 0});
  paint::StampDecal(texture, map, math::Matrix4x4::Identity(),
                    {math::Color::kRed, nullptr, {0.05f, 0.05f, 0.05f}}, {0, 0, 0.5f}, {0, 0, 1});
  int covered = 0;
  // Counts texels that are at least about half covered, which leaves out the faint part of the
  // rim.
  for (const auto& texel : texture.Pixels()) covered += texel.a > 127;
  // A disc 12 texels wide covers about 113.
  EXPECT_GT(covered, 113);
}

}  // namespace
