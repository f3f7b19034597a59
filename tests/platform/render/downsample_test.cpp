/*
 * Checks drawing through off-screen targets and copying them to the screen, and also shader
 * variant warm-up and quality levels. In most of the target tests a scene camera fills an
 * intermediate target, and a second camera with a higher depth copies it to the screen in a
 * callback just before its own turn. That second camera neither clears nor draws objects, so the
 * copy is what remains. The callback shares ownership of the target and is disposed once its
 * frames are done. Results are read from the screen, from the target or from a written PNG.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "render/errors.h"
#include "render/gpu_context.h"
#include "render/image.h"
#include "render/screenshot.h"
#include "render/shader_variant_collection.h"
#include "render_fixture.h"
#include "temp_dir.h"

namespace rendertest {
namespace {

constexpr math::Color kWhite{1, 1, 1, 1};
constexpr math::Color kBlack{0, 0, 0, 1};

class IntermediateTargets : public RenderTest {
 protected:
  // A white quad over the right half of the view of a camera looking down +z.
  render::Camera& HalfWhiteScene() {
    auto& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlack);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1);
    // One unit wide and centred at x = 0.5, the quad spans 0 to 1, from the middle of the view to
    // its right edge. The orthographic size is half the view's height, so a quad 2 units tall
    // fills it from -1 to 1.
    AddRenderer(render::Primitives::Quad(), Unlit(kWhite), {0.5f, 0, 0}, {1, 2, 1});
    return camera;
  }

  // Copies target to the screen just before `copier` renders, as image effects do.
  rx::Disposable CopyBeforeRender(render::Camera& copier,
                                  std::shared_ptr<render::RenderTarget> target,
                                  render::Material* material = nullptr) {
    // The target is kept alive by the captured shared pointer, but the material is a raw pointer.
    // The caller must keep the material alive for as long as the callback can run.
    return copier.AddBeforeRender([target, material](render::Camera&) {
      if (material)
        render::Graphics::Blit(*target, nullptr, *material);
      else
        render::Graphics::Blit(*target, nullptr);
    });
  }

  // The depth has to be above the scene camera's, or the copy would run before the target has been
  // drawn.
  render::Camera& CopyCamera(float depth) {
    auto& copier = AddCamera({0, 0, -5}, {0, 0, 0}, kBlack, /*main=*/false);
    // An empty mask draws no objects, and clearing nothing preserves the blit made just before
    // this camera renders.
    copier.SetCullingMask(0);
    copier.SetClearFlags(render::ClearFlags::Nothing);
    copier.SetDepth(depth);
    return copier;
  }
};

TEST_F(IntermediateTargets, TheCameraDrawsAtTheTargetSizeWhileItsConversionsStayOnTheScreen) {
  render::Camera& camera = HalfWhiteScene();
  // Taken before the target is set, as the baseline for the ray compared below.
  const render::Ray before = camera.ScreenPointToRay(math::Vector2{48, 40});
  auto target = std::make_shared<render::RenderTarget>(kWidth / 4, kHeight / 4, 24, "quarter");
  camera.SetIntermediateTarget(target);
  EXPECT_FALSE(camera.RendersToScreen());
  EXPECT_EQ(camera.PixelWidth(), kWidth) << "the viewport stays in screen pixels";
  const render::Ray after = camera.ScreenPointToRay(math::Vector2{48, 40});
  EXPECT_NEAR((after.origin - before.origin).Magnitude(), 0, 1e-5f);
  EXPECT_NEAR((after.direction - before.direction).Magnitude(), 0, 1e-5f);

  Frame();
  // ReadPixels reads whichever target is active, so the target is selected first. Setting null
  // afterwards selects the screen again for the probe further down.
  render::RenderTarget::SetActive(target);
  const render::Image drawn = render::Graphics::ReadPixels(0, 0, target->Width(), target->Height());
  render::RenderTarget::SetActive(nullptr);
  ASSERT_EQ(drawn.width, 16);
  // In a picture 16 pixels wide the white half starts at x = 8, so columns 3 and 12 are well clear
  // of the edge.
  EXPECT_PRED3(Near, drawn.At(3, 8), C8(kBlack), 1);
  EXPECT_PRED3(Near, drawn.At(12, 8), C8(kWhite), 1) << "the whole view fits the small target";
  EXPECT_PRED3(Near, Probe(48, 32), C8(kBlack), 1)
      << "nothing reached the screen: no camera draws there, so it is cleared";
}

TEST_F(IntermediateTargets, AQuarterSizeViewUpscalesWithBilinearFilteringBehindFullSizeOverlays) {
  render::Camera& camera = HalfWhiteScene();
  auto target = std::make_shared<render::RenderTarget>(kWidth / 4, kHeight / 4, 24, "quarter");
  camera.SetIntermediateTarget(target);
  render::Camera& copier = CopyCamera(1);
  auto copy = CopyBeforeRender(copier, target);
  // A one-pixel column drawn by an overlay, as the UI is: it must stay one pixel wide.
  auto overlay = renderer_->AddOverlayPass(0, [] {
    const math::Rect column{10, 0, 1, static_cast<float>(kHeight)};
    // The scissor confines the clear to the one-pixel column. It is removed afterwards so that
    // later drawing is not clipped to it.
    render::Graphics::SetScissor(&column);
    render::Graphics::Clear(true, false, {1, 0, 0, 1});
    render::Graphics::SetScissor(nullptr);
  });
  Frame();

  EXPECT_PRED3(Near, Probe(4, 32), C8(kBlack), 1);
  EXPECT_PRED3(Near, Probe(60, 32), C8(kWhite), 1);
  // The edge at x = 32 spreads over the upscaled texels: greys on both sides of it.
  int greys = 0;
  // Each texel covers four screen pixels, so the blend between the texels on either side of the
  // edge runs from x = 30 to 34. The four pixel centres there get about 1/8, 3/8, 5/8 and 7/8 of
  // white, and at least three must show as grey.
  for (int x = 26; x < 38; ++x) {
    const int v = Probe(x, 32).g;
    if (v > 20 && v < 235) ++greys;
  }
  EXPECT_GE(greys, 3) << "a native edge would have no grey at all";
  EXPECT_PRED3(Near, Probe(10, 32), math::Color32(255, 0, 0, 255), 1);
  EXPECT_PRED3(Near, Probe(9, 32), C8(kBlack), 1);
  EXPECT_PRED3(Near, Probe(11, 32), C8(kBlack), 1);
  overlay.Dispose();
  copy.Dispose();
}

TEST_F(IntermediateTargets, AMultisampledTargetSmoothsEdgesThatASingleSampleLeavesHard) {
  if (render::GpuContext::MaxSamples() < 4) GTEST_SKIP() << "no 4x multisampling here";
  auto& camera = AddCamera({0, 0, -5}, {0, 0, 0}, kBlack);
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(1);
  // Turned by 27 degrees, the quad has no side that follows the pixel rows or columns, so its
  // outline crosses many pixels partway.
  AddRenderer(render::Primitives::Quad(), Unlit(kWhite), {0, 0, 0}, {1.2f, 1.2f, 1},
              math::Quaternion::Euler(0, 0, 27));
  render::Camera& copier = CopyCamera(1);
  // Each call makes its own target at full screen size, so the copy adds no scaling blur to the
  // count. The copy is disposed before returning, otherwise the next call would run both blits.
  auto greys_with = [&](int samples) {
    auto target = std::make_shared<render::RenderTarget>(kWidth, kHeight, 24, "msaa");
    target->SetSamples(samples);
    camera.SetIntermediateTarget(target);
    auto copy = CopyBeforeRender(copier, target);
    Frame();
    copy.Dispose();
    EXPECT_EQ(target->Samples(), samples);
    const render::Image screen = render::Screenshot::Capture();
    int greys = 0;
    for (const auto& p : screen.pixels)
      if (p.g > 20 && p.g < 235) ++greys;
    return greys;
  };
  // With one sample each pixel is either black or white. This zero shows that the greys counted at
  // four samples come from the multisampling.
  EXPECT_EQ(greys_with(1), 0);
  EXPECT_GT(greys_with(4), 20);
}

TEST_F(IntermediateTargets, TheColorGradeDarkensTheCornersAndKeepsTheCentre) {
  struct Case {
    float vignette, saturation;
    bool corner_darker;
  };
  const math::Color grey{0.6f, 0.6f, 0.6f, 1};
  auto& camera = AddCamera({0, 0, -5}, {0, 0, 0}, grey);
  auto target = std::make_shared<render::RenderTarget>(kWidth / 2, kHeight / 2, 24, "half");
  camera.SetIntermediateTarget(target);
  render::Camera& copier = CopyCamera(1);
  auto grade = render::Material::Create("ColorGrade");
  auto copy = CopyBeforeRender(copier, target, grade.get());
  // The background has equal red, green and blue, so removing all saturation must leave it as it
  // was. Only the vignette may darken the corner, and the centre has to match the original grey in
  // all three cases.
  for (const Case& c : {Case{0, 1, false}, Case{0.5f, 1, true}, Case{0.5f, 0, true}}) {
    grade->SetFloat("_Vignette", c.vignette);
    grade->SetFloat("_Saturation", c.saturation);
    Frame();
    EXPECT_PRED3(Near, Probe(kWidth / 2, kHeight / 2), C8(grey), 2) << c.vignette;
    const int corner = Probe(0, 0).g, centre = Probe(kWidth / 2, kHeight / 2).g;
    if (c.corner_darker)
      EXPECT_LT(corner, centre - 40) << c.vignette;
    else
      EXPECT_NEAR(corner, centre, 2);
  }
  copy.Dispose();
}

TEST_F(IntermediateTargets, ATargetCaptureKeepsItsAlphaAndWritesAPng) {
  auto& camera = AddCamera({0, 0, -5}, {0, 0, 0}, {0, 0, 0, 0});
  // The clear colour has zero alpha, so pixels that the quad does not cover should come out
  // transparent in the file.
  auto target = std::make_shared<render::RenderTarget>(20, 10, 16, "shot");
  camera.SetTargetTexture(target);
  AddRenderer(render::Primitives::Quad(), Unlit({0, 1, 0, 1}), {0, 0, 0}, {2, 2, 1});
  Frame();
  TempDir dir;
  // Nothing here creates the shots folder, so the capture has to make it before writing.
  render::Screenshot::CaptureToFile(*target, dir / "shots/one.png");
  const render::Image image = render::ReadPng(dir / "shots/one.png");
  ASSERT_EQ(image.width, 20);
  ASSERT_EQ(image.height, 10);
  EXPECT_EQ(image.At(0, 0).a, 0) << "the background stays transparent";
  EXPECT_PRED3(Near, image.At(10, 5), math::Color32(0, 255, 0, 255), 1);
  EXPECT_EQ(image.At(10, 5).a, 255);
  EXPECT_EQ(render::RenderTarget::Active(), nullptr) << "the active target is restored";
}

TEST_F(RenderTest, BuiltinVariantsCoverEveryBuiltinShaderAndKeyword) {
  render::ShaderVariantCollection collection;
  // The return value counts newly added variants: it equals the total for an empty collection and
  // is 0 when everything is already there.
  const int added = collection.AddBuiltins();
  EXPECT_EQ(added, collection.VariantCount());
  EXPECT_EQ(collection.ShaderCount(), 7);
  EXPECT_TRUE(collection.Contains(*render::Shader::Find("Lit"), {"_ALPHAPREMULTIPLY_ON"}));
  EXPECT_TRUE(collection.Contains(*render::Shader::Find("UI"), {"UI_DESATURATE_ON"}));
  EXPECT_TRUE(collection.Contains(*render::Shader::Find("ColorGrade"), {}));
  EXPECT_EQ(collection.AddBuiltins(), 0) << "nothing new the second time";
  collection.WarmUp();
  EXPECT_EQ(render::Shader::Find("Lit")->CompiledVariantCount(), 4);
}

TEST_F(RenderTest, AVariantThatDoesNotBuildLeavesTheOthersCompiled) {
  render::ShaderDesc desc;
  desc.name = "test/broken-variant";
  desc.keywords = {"BROKEN"};
  desc.vertex_source =
      "layout(location = 0) in vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, "
      "1.0); }\n";
  // The undeclared name is compiled only when BROKEN is defined, so one source gives a variant
  // that fails and one that builds.
  desc.fragment_source =
      "out vec4 o_color;\nvoid main() {\n#ifdef BROKEN\n  o_color = nothing_here;\n#else\n"
      "  o_color = vec4(1.0);\n#endif\n}\n";
  auto shader = render::Shader::Create(desc);
  render::ShaderVariantCollection collection;
  // With the failing variant first, a warm-up that stopped at the first error would leave the two
  // after it uncompiled.
  collection.Add(shader, {"BROKEN"});
  collection.Add(shader);
  collection.Add(render::Shader::Find("Unlit"));
  ErrorLog errors;
  EXPECT_THROW(collection.WarmUp(), render::ShaderError);
  // The one compiled variant is the plain one, without the keyword.
  EXPECT_EQ(shader->CompiledVariantCount(), 1);
  EXPECT_GE(render::Shader::Find("Unlit")->CompiledVariantCount(), 1);
  EXPECT_EQ(errors.messages.size(), 1u);
  EXPECT_TRUE(collection.IsWarmedUp()) << "warming again would fail the same way";
}

TEST(QualityLevelSets, AProjectMaySetItsOwnLevels) {
  ErrorLog errors;
  // Index 5 is beyond the two levels, so the last one, index 1, is selected. The sample count of 3
  // becomes 2.
  render::QualityLevels::SetLevels({{"Fast", 3}, {"Pretty", 8}}, 5);
  EXPECT_EQ(render::QualityLevels::Names(), (std::vector<std::string>{"Fast", "Pretty"}));
  EXPECT_EQ(render::QualityLevels::CurrentName(), "Pretty") << "out of range selects the last";
  EXPECT_EQ(render::QualityLevels::Level(0).anti_aliasing, 2) << "samples round down";
  // An empty list is refused and the two levels stay. The single message counted below belongs to
  // this call, so the out-of-range index above logged nothing.
  render::QualityLevels::SetLevels({}, 0);
  EXPECT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(render::QualityLevels::Count(), 2);
  // The levels are shared by the whole process, so they are put back for the tests that follow.
  render::QualityLevels::Reset();
}

}  // namespace
}  // namespace rendertest
