/*
 * Checks the colours that whole scenes leave on the screen: lighting, shared and own materials,
 * texture painting, blending, draw order and refused input. Each test builds objects through the
 * fixture, runs a frame and compares a pixel, usually found by projecting a world point through
 * the camera. Expected colours are computed by hand, so lighting is kept simple: either the one
 * light of AddLight, or white ambient light alone.
 */
#include <cmath>
#include <string>

#include "render/light.h"
#include "render/texture.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using math::Color;
using math::Vector3;

class SceneRender : public RenderTest {
 protected:
  // A white light travelling down and forward at 45 degrees: n.l = 0.7071 for faces looking
  // up or back at the camera.
  void AddLight() {
    auto& sun = Engine().CreateObject("sun");
    sun.GetTransform().SetRotation(math::Quaternion::LookRotation({0, -1, 1}));
    sun.AddComponent<render::Light>();
    // LitBy repeats this 0.2 as its ambient part, so the two must change together.
    render::AmbientLighting::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
  }

  // The expected colour is albedo * (ambient + n.l). With n.l = 0.7071 a red of 0.8 becomes 0.8 *
  // 0.9071 = 0.726, about 185 of 255.
  static Color LitBy(Color albedo, float n_dot_l) {
    const float k = 0.2f + n_dot_l;
    return {albedo.r * k, albedo.g * k, albedo.b * k, 1};
  }

  static std::shared_ptr<render::Material> Lit(Color color, const std::string& name = "lit") {
    auto m = render::Material::Create("Lit", name);
    m->SetColor(color);
    return m;
  }
};

// The cube stands on the floor with its front face at z = -0.5. For the hidden floor point (0, 0,
// 1), the line from the eye (0, 1.5, -4) crosses z = -0.5 after 70% of its length, at y = 0.45.
// That is on the cube's front, so red is expected there.
TEST_F(SceneRender, LitCubeShowsItsColourWhereExpectedAndTheFloorElsewhere) {
  AddLight();
  const Color red{0.8f, 0.1f, 0.1f, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  AddRenderer(render::Primitives::Plane(), Lit(grey), {0, 0, 0});
  AddRenderer(render::Primitives::Cube(), Lit(red), {0, 0.5f, 0});
  auto& camera = AddCamera({0, 1.5f, -4}, {0, 0.5f, 0});
  Frame();

  const float n_dot_l = std::sqrt(0.5f);
  EXPECT_PRED3(Near, ProbeWorld(camera, {0, 0.5f, -0.5f}), C8(LitBy(red, n_dot_l)), 3);
  EXPECT_PRED3(Near, ProbeWorld(camera, {-0.25f, 0.8f, -0.5f}), C8(LitBy(red, n_dot_l)), 3);
  EXPECT_PRED3(Near, ProbeWorld(camera, {1.8f, 0, -1}), C8(LitBy(grey, n_dot_l)), 3);
  EXPECT_PRED3(Near, ProbeWorld(camera, {-1.8f, 0, 1}), C8(LitBy(grey, n_dot_l)), 3);
  EXPECT_PRED3(Near, Probe(kWidth / 2, kHeight - 2), C8(kBackground), 1);
  // The floor point right behind the cube is hidden by it.
  EXPECT_PRED3(Near, ProbeWorld(camera, {0, 0, 1}), C8(LitBy(red, n_dot_l)), 3);
}

TEST_F(SceneRender, OwnMaterialColourLeavesOtherRenderersOfTheSharedMaterialUnchanged) {
  // White ambient light without any other light makes a surface show its plain albedo.
  render::AmbientLighting::SetAmbientLight({1, 1, 1, 1});
  auto shared = Lit({0.8f, 0.1f, 0.1f, 1}, "Shared");
  auto& a = AddRenderer(render::Primitives::Cube(), shared, {-1, 0, 0});
  auto& b = AddRenderer(render::Primitives::Cube(), shared, {1, 0, 0});
  auto& camera = AddCamera({0, 0, -4}, {0, 0, 0});

  // The first Material() call gives this renderer its own copy and later calls return the same
  // one, so the change reaches neither shared nor b.
  a.Material()->SetColor({0.1f, 0.8f, 0.1f, 1});
  Frame();

  EXPECT_PRED3(Near, ProbeWorld(camera, {-1, 0, -0.5f}), C8({0.1f, 0.8f, 0.1f, 1}), 2);
  EXPECT_PRED3(Near, ProbeWorld(camera, {1, 0, -0.5f}), C8({0.8f, 0.1f, 0.1f, 1}), 2);
  EXPECT_EQ(a.Material()->Name(), "Shared (Instance)");
  EXPECT_EQ(a.SharedMaterial(), a.Material()) << "the own copy replaces the shared one";
  EXPECT_EQ(b.SharedMaterial(), shared);
  EXPECT_EQ(shared->Color(), (Color{0.8f, 0.1f, 0.1f, 1}));
}

TEST_F(SceneRender, PaintTextureBlockShowsOnTheMatchingSpotOfTheMesh) {
  render::AmbientLighting::SetAmbientLight({1, 1, 1, 1});
  auto paint = std::make_shared<render::Texture2D>(8, 8, math::Color32{0, 0, 0, 0});
  paint->SetFilterMode(render::FilterMode::Point);
  // Texels 6 and 7 of 8 cover uv 0.75..1, which is 0.5..1 on the quad. The probe at 0.75 has uv
  // 0.875 and hits texel 7; the one at 0.25 has uv 0.625 and hits texel 5, just outside the block.
  for (int y = 6; y < 8; ++y)
    for (int x = 6; x < 8; ++x) paint->SetPixel(x, y, {255, 0, 0, 255});
  paint->Apply();
  auto material = render::Material::Create("Paintable");
  material->SetColor({0.9f, 0.9f, 0.9f, 1});
  material->SetTexture("_PaintTex", paint);
  // A 2 x 2 quad facing the camera: uv (u, v) lies at (2u - 1, 2v - 1, 0).
  AddRenderer(render::Primitives::Quad(), material, {0, 0, 0}, {2, 2, 2});
  auto& camera = AddCamera({0, 0, -3}, {0, 0, 0});
  Frame();

  const math::Color32 base = C8({0.9f, 0.9f, 0.9f, 1});
  EXPECT_PRED3(Near, ProbeWorld(camera, {0.75f, 0.75f, 0}), (math::Color32{255, 0, 0, 255}), 2)
      << "texels (6..7, 6..7) are the top right of uv space";
  EXPECT_PRED3(Near, ProbeWorld(camera, {-0.75f, 0.75f, 0}), base, 2);
  EXPECT_PRED3(Near, ProbeWorld(camera, {0.75f, -0.75f, 0}), base, 2);
  EXPECT_PRED3(Near, ProbeWorld(camera, {-0.75f, -0.75f, 0}), base, 2);
  EXPECT_PRED3(Near, ProbeWorld(camera, {0.25f, 0.25f, 0}), base, 2);
}

TEST_F(SceneRender, RenderModeFloatsKeywordsAndQueueDriveBlending) {
  struct Case {
    const char* mode;
    float src, dst, zwrite;
    const char* keyword;
    int queue;
    float alpha;
    math::Color32 expected;  // over a blue background
  };
  // With alpha 0.25 over blue, red gives 255 * 0.25 = 64 and blue 255 * 0.75 = 191. "transparent"
  // reaches the same result with a source factor of 1, because its keyword makes the shader
  // multiply the colour by alpha. In the last row the blend factors alone change nothing: without
  // the keyword the result is full red.
  const Case cases[] = {
      {"opaque", 1, 0, 1, nullptr, -1, 0.5f, {255, 0, 0, 255}},
      {"cutout kept", 1, 0, 1, "_ALPHATEST_ON", 2450, 0.6f, {255, 0, 0, 255}},
      {"cutout dropped", 1, 0, 1, "_ALPHATEST_ON", 2450, 0.3f, {0, 0, 255, 255}},
      {"fade", 5, 10, 0, "_ALPHABLEND_ON", 3000, 0.25f, {64, 0, 191, 255}},
      {"transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000, 0.25f, {64, 0, 191, 255}},
      {"fade without its keyword is opaque", 5, 10, 0, nullptr, 3000, 0.25f, {255, 0, 0, 255}},
  };
  render::AmbientLighting::SetAmbientLight({1, 1, 1, 1});
  auto material = Lit({1, 0, 0, 1});
  AddRenderer(render::Primitives::Quad(), material, {0, 0, 0}, {4, 4, 4});
  auto& camera = AddCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 1, 1});
  // One material serves all cases, so each round must set every property that the cases vary, or a
  // value from the round before would remain.
  for (const Case& c : cases) {
    material->SetFloat("_SrcBlend", c.src);
    material->SetFloat("_DstBlend", c.dst);
    material->SetInt("_ZWrite", static_cast<int>(c.zwrite));
    // A std::string must not be built from a null pointer, so a case without a keyword passes an
    // empty list, which also removes the previous keyword.
    material->SetShaderKeywords(c.keyword ? std::vector<std::string>{c.keyword}
                                          : std::vector<std::string>{});
    material->SetRenderQueue(c.queue);
    material->SetColor({1, 0, 0, c.alpha});
    Frame();
    EXPECT_PRED3(Near, ProbeWorld(camera, {0, 0, 0}), c.expected, 2) << c.mode;
    // A negative queue falls back to 2000 for this shader.
    EXPECT_EQ(material->RenderQueue(), c.queue < 0 ? 2000 : c.queue) << c.mode;
  }
}

TEST_F(SceneRender, TransparentDrawsComeAfterOpaqueOnesWhateverTheOrderOfCreation) {
  render::AmbientLighting::SetAmbientLight({1, 1, 1, 1});
  auto glass = Lit({1, 1, 1, 0.5f});
  glass->SetFloat("_SrcBlend", 5);
  glass->SetFloat("_DstBlend", 10);
  glass->SetFloat("_ZWrite", 0);
  glass->EnableKeyword("_ALPHABLEND_ON");
  glass->SetRenderQueue(3000);
  // Created first and nearer: drawn first it would blend with the background only.
  AddRenderer(render::Primitives::Quad(), glass, {0, 0, -1}, {4, 4, 4});
  AddRenderer(render::Primitives::Quad(), Lit({0, 1, 0, 1}), {0, 0, 0}, {4, 4, 4});
  AddCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1});
  Frame();
  // White at 0.5 over green gives 128 in red and blue and the full 255 in green. Drawn first, the
  // glass would write no depth and the green quad would then cover it, leaving (0, 255, 0).
  EXPECT_PRED3(Near, Probe(kWidth / 2, kHeight / 2), (math::Color32{128, 255, 128, 255}), 2);
}

TEST_F(SceneRender, BrokenMeshesAndDestroyedMaterialsDrawNothingAndSayWhyOnce) {
  ErrorLog errors;
  auto broken = std::make_shared<render::Mesh>("broken");
  broken->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Three vertices allow the indices 0 to 2, so 7 is out of range.
  broken->SetTriangles({0, 1, 7});
  AddRenderer(broken, Unlit({1, 0, 0, 1}), {0, 0, 0}, {4, 4, 4});
  auto& gone = AddRenderer(render::Primitives::Quad(), Unlit({0, 1, 0, 1}), {0, 0, 0}, {4, 4, 4});
  gone.SharedMaterial()->Destroy();
  AddCamera({0, 0, -3}, {0, 0, 0});
  Frame();
  // The second frame shows that the mesh error is not repeated. The destroyed material adds no
  // message of its own.
  Frame();
  EXPECT_PRED3(Near, Probe(kWidth / 2, kHeight / 2), C8(kBackground), 1);
  EXPECT_EQ(gone.SharedMaterial(), nullptr);
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_NE(errors.messages[0].find("mesh 'broken'"), std::string::npos) << errors.messages[0];
  EXPECT_NE(errors.messages[0].find("vertex 7"), std::string::npos) << errors.messages[0];
}

}  // namespace
}  // namespace rendertest
