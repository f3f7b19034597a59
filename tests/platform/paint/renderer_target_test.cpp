/*
 * Runs painting through an engine scene: a decal changes the texels of a paintable texture, and an
 * engine step brings them, premultiplied by alpha, into the texture bound to the renderer's
 * material. The fixture builds such objects, and the tests then look at the renderer's side of the
 * result. They also cover the sharing of one baked map between renderers and the error logged for
 * a mesh that cannot be baked.
 */
#include "paint/renderer_paint_target.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "paint/paint_decal.h"
#include "paint/paintable_mesh.h"
#include "paint/paintable_texture.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/primitives.h"

namespace {

using math::Color32;

class PaintOnARenderer : public ::testing::Test {
 protected:
  // The mesh and material are set before the paint components are added. Callers expect the bake
  // to have succeeded or failed by the time this returns, with no engine step in between.
  engine::SceneObject& Drawn(const char* name, std::shared_ptr<render::Mesh> mesh) {
    auto& o = engine.CreateObject(name);
    auto& renderer = o.AddComponent<render::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(render::Material::Create("Paintable"));
    o.AddComponent<paint::PaintableTexture>(128, 128);
    o.AddComponent<paint::PaintableMesh>();
    return o;
  }
  // Keeps the texel order, so the result can be compared with the uploaded pixels as a whole
  // vector.
  static std::vector<Color32> PremultipliedPixelsOf(const paint::PaintableTexture& t) {
    std::vector<Color32> out;
    for (Color32 c : t.Texture().Pixels())
      out.push_back(paint::RendererPaintTarget::Premultiplied(c));
    return out;
  }

  // GoogleTest constructs a new fixture for each test, so no scene objects carry over.
  engine::Engine engine;
};

TEST_F(PaintOnARenderer, TheRenderersMeshIsPaintedAndItsMaterialGetsTheChangedTexels) {
  auto& cube = Drawn("Cube", render::Primitives::Cube());
  auto* paintable = cube.GetComponent<paint::PaintableMesh>();
  ASSERT_TRUE(paintable->IsBaked());
  EXPECT_GT(paintable->Map()->SurfaceTexelCount(), 5000u);

  auto* texture = cube.GetComponent<paint::PaintableTexture>();
  auto target = std::dynamic_pointer_cast<paint::RendererPaintTarget>(texture->UploadTarget());
  ASSERT_NE(target, nullptr);
  engine.Step(0.02);
  ASSERT_NE(target->GpuTexture(), nullptr);
  auto* renderer = cube.GetComponent<render::MeshRenderer>();
  EXPECT_EQ(renderer->Material()->GetTexture("_PaintTex"), target->GpuTexture());

  paint::PaintDecal& decal = engine.CreateObject("Ball").AddComponent<paint::PaintDecal>();
  decal.SetScale(math::Vector3::kOne * 0.4f);
  EXPECT_GT(decal.PaintAt({0, 0, -0.5f}, {0, 0, -1}, *paintable), 100);
  // Replacing the material after painting makes the single step below responsible for both
  // uploading the changed texels and binding the texture again.
  renderer->SetSharedMaterial(render::Material::Create("Paintable"));
  engine.Step(0.02);
  EXPECT_EQ(target->GpuTexture()->Pixels().pixels, PremultipliedPixelsOf(*texture));
  EXPECT_EQ(renderer->Material()->GetTexture("_PaintTex"), target->GpuTexture())
      << "a new material is bound again";
}

TEST(RendererPaintTarget, TheRendererTextureHoldsColourPremultipliedByAlpha) {
  struct Case {
    Color32 texel, held;
  };
  // Products are rounded to nearest: 128 * 128 / 255 is 64.25 and gives 64, 1 * 128 / 255 is 0.502
  // and gives 1, while 30 * 1 / 255 is 0.12 and gives 0. Alpha itself is kept.
  for (const auto& c :
       {Case{{200, 100, 50, 255}, {200, 100, 50, 255}}, Case{{255, 0, 0, 0}, {0, 0, 0, 0}},
        Case{{255, 128, 1, 128}, {128, 64, 1, 128}}, Case{{10, 20, 30, 1}, {0, 0, 0, 1}}})
    EXPECT_EQ(paint::RendererPaintTarget::Premultiplied(c.texel), c.held)
        << int(c.texel.r) << "," << int(c.texel.a);
}

TEST_F(PaintOnARenderer, RenderersOfOneMeshShareTheMapAndABrokenMeshIsAnError) {
  auto shared = render::Primitives::Sphere();
  auto* a = Drawn("A", shared).GetComponent<paint::PaintableMesh>();
  auto* b = Drawn("B", shared).GetComponent<paint::PaintableMesh>();
  EXPECT_EQ(a->Map(), b->Map());

  auto broken = render::Primitives::Quad();
  broken->SetTriangles({0, 1, 99});
  std::vector<std::string> errors;
  // The text arrives as a view, so it is copied into a string that outlives the callback. The
  // subscription spans just the creation of the broken object, which is where the error must be
  // logged.
  auto sub = logging::Subscribe([&](std::string_view text, std::string_view, logging::LogType t) {
    if (t == logging::LogType::Error) errors.emplace_back(text);
  });
  auto* c = Drawn("Broken", broken).GetComponent<paint::PaintableMesh>();
  sub.Dispose();
  EXPECT_FALSE(c->IsBaked());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'Broken'"), std::string::npos) << errors[0];
}

}  // namespace
