/*
 * Checks drawing into offscreen targets, copying them to the screen, and drawing passes over the
 * cameras. Most target tests use the same path: one camera renders a half red, half green scene
 * into a target, then a second camera's hook copies that target to the screen, where pixels are
 * probed. The remaining tests call the target or the immediate drawing functions directly, without
 * a frame. Hook handles are collected in the fixture and released before the engine is destroyed.
 */
#include <memory>
#include <string>

#include "render/errors.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

using math::Color;
using math::Color32;

class TargetRender : public RenderTest {
 protected:
  // An orthographic camera seeing x, y in -1..1 into target: green background, the left half
  // covered by a red quad.
  render::Camera& SceneInto(std::shared_ptr<render::RenderTarget> target) {
    // The unit quad scaled to 1 x 2 around x = -0.5 spans x -1..0 and y -1..1. The view reaches
    // -1..1 in x only for a square target, since the orthographic size sets the height.
    AddRenderer(render::Primitives::Quad(), Unlit({1, 0, 0, 1}), {-0.5f, 0, 0}, {1, 2, 1});
    auto& camera = AddCamera({0, 0, -3}, {0, 0, 0}, {0, 1, 0, 1});
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1);
    camera.SetTargetTexture(std::move(target));
    return camera;
  }

  // A camera that draws nothing itself and copies source to the screen before it renders.
  render::Camera& CopyToScreen(std::shared_ptr<render::Texture> source) {
    auto& copy = AddCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1}, false);
    // Depth 1 puts this camera after the scene camera, so source is finished when the hook copies
    // it. With culling mask 0 and no clear, the camera does not overwrite the copy.
    copy.SetDepth(1);
    copy.SetCullingMask(0);
    copy.SetClearFlags(render::ClearFlags::Nothing);
    // The hook holds its own shared pointer, so source lives at least as long as the hook.
    handles_.push_back(copy.AddBeforeRender(
        [source](render::Camera&) { render::Graphics::Blit(*source, nullptr); }));
    return copy;
  }

  void TearDown() override {
    // The hooks go first, while the cameras they belong to still exist.
    for (auto& h : handles_) h.Dispose();
    RenderTest::TearDown();
  }

  std::vector<rx::Disposable> handles_;
};

TEST_F(TargetRender, HalfSizeTargetCopiedToTheScreenFillsIt) {
  auto target = std::make_shared<render::RenderTarget>(kWidth / 2, kHeight / 2, 24, "half");
  SceneInto(target);
  CopyToScreen(target);
  Frame();
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
  // The colour edge at x = 16 in the target lands at x = 32 on the screen. Probes at 29 and 35
  // keep clear of the pixels that a stretched copy may mix.
  for (auto [x, y] : {std::pair{0, 0}, {0, 63}, {16, 32}, {29, 5}})
    EXPECT_PRED3(Near, Probe(x, y), red, 1) << x << ", " << y;
  for (auto [x, y] : {std::pair{63, 0}, {63, 63}, {48, 32}, {35, 60}})
    EXPECT_PRED3(Near, Probe(x, y), green, 1) << x << ", " << y;
  // Nothing here calls Create; rendering into the target created it.
  EXPECT_TRUE(target->IsCreated());
}

TEST_F(TargetRender, MultisampledTargetIsResolvedForReadsAndCopies) {
  auto target = std::make_shared<render::RenderTarget>(32, 32, 24, "msaa");
  // Set before the first use, since a created target refuses the change.
  target->SetSamples(4);
  SceneInto(target);
  CopyToScreen(target);
  Frame();
  render::RenderTarget::SetActive(target);
  EXPECT_PRED3(Near, render::Graphics::ReadPixel(4, 16), (Color32{255, 0, 0, 255}), 1);
  EXPECT_PRED3(Near, render::Graphics::ReadPixel(28, 16), (Color32{0, 255, 0, 255}), 1);
  EXPECT_EQ(target->Samples(), 4);
  EXPECT_PRED3(Near, Probe(60, 10), (Color32{0, 255, 0, 255}), 1);
}

TEST_F(TargetRender, GlobalTexturesAndVectorsReachShadersUnlessTheMaterialSetsThem) {
  render::ShaderDesc desc;
  desc.name = "test/global sampler";
  desc.vertex_source = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy, 0.0, 1.0); }
)";
  desc.fragment_source = R"(
in vec2 v_uv;
uniform sampler2D _InputSampler0;
uniform vec4 _Scale;
out vec4 o_color;
void main() { o_color = texture(_InputSampler0, v_uv) * vec4(_Scale.xyz, 1.0); }
)";
  // The vertex shader puts the mesh straight into clip space at z = 0, so neither depth left on
  // the screen nor the winding may reject it.
  desc.state.z_test = render::CompareFunction::Always;
  desc.state.cull = render::CullMode::Off;
  auto material = render::Material::Create(render::Shader::Create(desc));

  auto target = std::make_shared<render::RenderTarget>(32, 32);
  SceneInto(target);
  auto& copy = AddCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 0, 1}, false);
  copy.SetDepth(1);
  copy.SetCullingMask(0);
  copy.SetClearFlags(render::ClearFlags::Nothing);
  // Captures locals by reference, which holds because both frames run inside this test body.
  handles_.push_back(copy.AddBeforeRender([&](render::Camera&) {
    render::Shader::SetGlobalTexture("_InputSampler0", target);
    render::Shader::SetGlobalVector("_Scale", {0.5f, 0.5f, 0.5f, 1});
    render::Graphics::Blit(*target, nullptr, *material);
  }));
  Frame();
  // The material sets neither name, so both globals apply: 255 * 0.5 = 127.5, about 128.
  EXPECT_PRED3(Near, Probe(10, 32), (Color32{128, 0, 0, 255}), 2);
  EXPECT_PRED3(Near, Probe(54, 32), (Color32{0, 128, 0, 255}), 2);

  // The hook goes on setting the global to 0.5, but the material's own 1 wins.
  material->SetVector("_Scale", {1, 1, 1, 1});
  Frame();
  EXPECT_PRED3(Near, Probe(54, 32), (Color32{0, 255, 0, 255}), 2);
}

TEST_F(TargetRender, BadSizesAndLateChangesAreRefusedWithAnError) {
  ErrorLog errors;
  render::RenderTarget empty(0, 16);
  EXPECT_FALSE(empty.Create());
  EXPECT_FALSE(empty.IsCreated());

  render::RenderTarget target(16, 16, 16, "late");
  ASSERT_TRUE(target.Create());
  target.SetSize(32, 32);
  target.SetSamples(4);
  EXPECT_EQ(target.Width(), 16);
  EXPECT_EQ(target.Samples(), 1);
  // One message for each refusal: the empty target, the late size and the late sample count.
  EXPECT_EQ(errors.messages.size(), 3u);

  target.Release();
  target.SetSize(32, 8);
  EXPECT_EQ(target.Width(), 32);
  EXPECT_EQ(target.DepthBits(), 16);
  EXPECT_EQ(errors.messages.size(), 3u);
}

TEST_F(TargetRender, ImmediateDrawsAndReadsGoToTheActiveTarget) {
  auto target = std::make_shared<render::RenderTarget>(8, 8);
  render::RenderTarget::SetActive(target);
  render::Graphics::Clear(true, true, {1, 1, 0, 1});
  auto material = Unlit({0, 0, 1, 1});
  // PixelView puts the origin in a corner, so a quad of side 2 around it reaches 1 pixel into the
  // view: (0, 0) turns blue and (5, 5) keeps the clear colour.
  auto quad = render::Primitives::Quad(2);
  render::Graphics::DrawMeshNow(*quad, math::Matrix4x4::Identity(), *material,
                                render::Graphics::PixelView(8, 8));
  EXPECT_EQ(render::Graphics::ActiveWidth(), 8);
  EXPECT_PRED3(Near, render::Graphics::ReadPixel(0, 0), (Color32{0, 0, 255, 255}), 1);
  EXPECT_PRED3(Near, render::Graphics::ReadPixel(5, 5), (Color32{255, 255, 0, 255}), 1);
  render::RenderTarget::SetActive(nullptr);
  EXPECT_EQ(render::Graphics::ActiveWidth(), kWidth);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

class Overlays : public RenderTest {};

TEST_F(Overlays, PassesDrawOverTheCamerasInTheirOrderUntilDisposed) {
  AddCamera({0, 0, -3}, {0, 0, 0}, {0, 0, 1, 1});
  auto quad = render::Primitives::Quad();
  auto red = render::Material::Create("UI");
  red->SetColor({1, 0, 0, 1});
  auto green = render::Material::Create("UI");
  green->SetColor({0, 1, 0, 1});
  auto draw = [&](render::Material& m, float width) {
    // width is a share of the surface: 0.5 gives w = 32 centred at x = 16, so the quad covers
    // 0..32.
    const float w = static_cast<float>(render::Graphics::ActiveWidth()) * width;
    const float h = static_cast<float>(render::Graphics::ActiveHeight());
    render::Graphics::DrawMeshNow(
        *quad, math::Matrix4x4::TRS({w / 2, h / 2, 0}, math::Quaternion::Identity(), {w, h, 1}), m,
        render::Graphics::PixelView(kWidth, kHeight));
  };
  // Added first but with order 1, so it draws after the green pass of order 0 and stays on top in
  // the left half.
  auto left_red = renderer_->AddOverlayPass(1, [&] { draw(*red, 0.5f); });
  auto all_green = renderer_->AddOverlayPass(0, [&] { draw(*green, 1.0f); });
  Frame();
  EXPECT_PRED3(Near, Probe(10, 32), (math::Color32{255, 0, 0, 255}), 0);
  EXPECT_PRED3(Near, Probe(54, 32), (math::Color32{0, 255, 0, 255}), 0);
  all_green.Dispose();
  Frame();
  EXPECT_PRED3(Near, Probe(54, 32), (math::Color32{0, 0, 255, 255}), 0);
  renderer_.reset();
  left_red.Dispose();  // after its render system: nothing left to do
}

}  // namespace
}  // namespace rendertest
