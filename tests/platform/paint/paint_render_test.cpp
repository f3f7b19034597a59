/*
 * Renders a painted quad and probes pixels to check what reaches the screen. SetUpQuad builds the
 * scene, PaintAt changes the paint texture directly without a collision, and the next Frame
 * uploads the changes and draws them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "paint/paint_decal.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"
#include "paint/renderer_paint_target.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

// A 2 x 2 quad of a light grey "Paintable" material facing a camera, with a paint texture of
// texels x texels, and a red paint ball of the given size.
class PaintRender : public RenderTest {
 protected:
  void SetUpQuad(int texels, float ball) {
    // Full white ambient light lets unpainted parts show the material's own colour, which base is
    // compared with.
    render::AmbientLighting::SetAmbientLight({1, 1, 1, 1});
    auto material = render::Material::Create("Paintable");
    material->SetColor({0.9f, 0.9f, 0.9f, 1});
    // Scaled by 2, the quad spans -1 to 1, so a probe at 0.5 lies halfway to its edge.
    renderer = &AddRenderer(render::Primitives::Quad(), material, {0, 0, 0}, {2, 2, 2});
    renderer->Owner().AddComponent<paint::PaintableTexture>(texels, texels);
    paintable = &renderer->Owner().AddComponent<paint::PaintableMesh>();
    camera = &AddCamera({0, 0, -3}, {0, 0, 0});
    decal = &Engine().CreateObject("Ball").AddComponent<paint::PaintDecal>();
    decal->SetColor(math::Color::kRed);
    decal->SetScale(math::Vector3::kOne * ball);
  }

  const math::Color32 base = C8({0.9f, 0.9f, 0.9f, 1});
  render::MeshRenderer* renderer = nullptr;
  paint::PaintableMesh* paintable = nullptr;
  render::Camera* camera = nullptr;
  paint::PaintDecal* decal = nullptr;
};

TEST_F(PaintRender, PaintShowsWhereTheDecalLandsAndOnlyChangedTexelsAreUploaded) {
  SetUpQuad(128, 0.6f);
  // The first frame uploads the whole texture, so that the count after painting covers the decal
  // alone.
  Frame();
  auto target = std::dynamic_pointer_cast<paint::RendererPaintTarget>(
      renderer->Owner().GetComponent<paint::PaintableTexture>()->UploadTarget());
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target->GpuTexture(), nullptr);
  EXPECT_EQ(target->GpuTexture()->LastUploadTexels(), 128 * 128);
  EXPECT_PRED3(Near, ProbeWorld(*camera, {0.5f, 0.5f, 0}), base, 2);

  ASSERT_GT(decal->PaintAt({0.5f, 0.5f, 0}, {0, 0, -1}, *paintable), 0);
  Frame();
  EXPECT_PRED3(Near, ProbeWorld(*camera, {0.5f, 0.5f, 0}), (math::Color32{255, 0, 0, 255}), 2);
  EXPECT_PRED3(Near, ProbeWorld(*camera, {-0.5f, -0.5f, 0}), base, 2);
  EXPECT_PRED3(Near, ProbeWorld(*camera, {0.5f, -0.5f, 0}), base, 2);
  // The decal covers 0.2 to 0.8 on each axis, or texels 77 to 115 at 64 texels per unit. That
  // touches two tiles each way.
  EXPECT_EQ(target->GpuTexture()->LastUploadTexels(), 64 * 64)
      << "the four 32 x 32 tiles under the decal, of the whole 128 x 128";
}

TEST_F(PaintRender, ASoftEdgeFadesIntoTheBaseWithoutADarkRim) {
  // Coarse texels, so that the rim and its filtering span several pixels.
  SetUpQuad(16, 1.2f);
  ASSERT_GT(decal->PaintAt({0, 0, 0}, {0, 0, -1}, *paintable), 0);
  Frame();

  EXPECT_PRED3(Near, ProbeWorld(*camera, {0, 0, 0}), (math::Color32{255, 0, 0, 255}), 2);
  EXPECT_PRED3(Near, ProbeWorld(*camera, {0.9f, 0, 0}), base, 2);
  int between = 0;
  for (float x = 0.3f; x <= 0.9f; x += 0.02f) {
    const math::Color32 c = ProbeWorld(*camera, {x, 0, 0});
    // Paint and base both have at least base's red, so a proper mix cannot go below it. Blending
    // towards clear black would.
    EXPECT_GE(c.r, base.r - 3) << "darker than both paint and base at x = " << x;
    // Red paint and the grey base each have equal green and blue, and so must any mix of them.
    EXPECT_EQ(c.g, c.b) << x;
    between += c.g > 8 && c.g + 8 < base.g;
  }
  EXPECT_GE(between, 3) << "the rim fades over several pixels";
}

}  // namespace
}  // namespace rendertest
