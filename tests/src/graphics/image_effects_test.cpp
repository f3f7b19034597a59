/*
 * Renders small scenes through the image effects and checks the pixels and targets that result. A
 * test adds a main camera, and Init then builds a manager for a single Medium tier, sets the
 * effect's fields and runs one frame. The scene goes into the target held by the effects, which
 * the copy camera scales up to the screen, so tests read either that target or the screen itself.
 * Tests that add the camera after Init run further frames before they look. The last test needs no
 * scene and checks plain colour arithmetic.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics_fixture.h"
#include "render/image.h"
#include "render/screenshot.h"

namespace graphicstest {
namespace {

constexpr math::Color32 kBlack8{0, 0, 0, 255};
constexpr math::Color32 kWhite8{255, 255, 255, 255};

class ImageEffectsTest : public GraphicsTest {
 protected:
  // Makes the manager for one tier the score selects (Medium), initialises it and renders.
  ImageEffects& Init(const std::string& downsample, bool post, float vignette = 0) {
    // A score of 100 selects Medium, which is the only tier in the configuration built on the next
    // line. A score in another band would find no entry and fall back to default data.
    score_ = 100;
    QualityManager& manager = MakeManager({TierJson("Medium", downsample, "Fps30", post)});
    manager_ = &manager;
    manager.InitManager();
    ImageEffects* effects = Effects();
    // EXPECT is used because the fatal ASSERT macros only compile in functions that return void,
    // and this one returns a reference.
    EXPECT_NE(effects, nullptr);
    // The fields are set before the first frame, so the first picture a test probes already uses
    // them. Saturation and contrast of 1 leave colours as they were drawn, which the pixel
    // comparisons rely on.
    effects->vignette = vignette;
    effects->saturation = 1;
    effects->contrast = 1;
    Frame();
    return *effects;
  }

  // Greys across the vertical edge in the middle of the screen.
  static int EdgeGreys() {
    // Samples the 16 pixels from x = 40 to 55 on the middle row of the 96 pixel wide screen. Only
    // green values strictly between 20 and 235 count, so the black and white sides add nothing and
    // a hard edge gives 0.
    int greys = 0;
    for (int x = kWidth / 2 - 8; x < kWidth / 2 + 8; ++x) {
      const int v = Probe(x, kHeight / 2).g;
      if (v > 20 && v < 235) ++greys;
    }
    return greys;
  }

  // Set by Init and null before it. Tests use it to change the tier or to destroy the manager's
  // object after the first frame.
  QualityManager* manager_ = nullptr;
};

struct SizeCase {
  const char* downsample;
  int width, height;
  int min_edge_greys;  // the upscale blurs the edge over about one target texel
};

// GoogleTest finds this overload by argument-dependent lookup and prints the tier's text in
// failures instead of the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.downsample;
}

class DownsampledSizes : public ImageEffectsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DownsampledSizes, TheSceneIsDrawnIntoTheSmallTargetAndScaledUpToTheWholeScreen) {
  const SizeCase& c = GetParam();
  AddMainCamera();
  AddRightHalfWhite();
  ImageEffects& effects = Init(c.downsample, true);
  const auto& target = effects.MainCameraRT();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->Width(), c.width);
  EXPECT_EQ(target->Height(), c.height);
  EXPECT_EQ(target->Name(), "Main Camera RT");

  // ReadPixels reads the active target, so the small one is made active for the read and released
  // again before anything looks at the screen.
  render::RenderTarget::SetActive(target);
  const render::Image drawn = render::Graphics::ReadPixels(0, 0, c.width, c.height);
  render::RenderTarget::SetActive(nullptr);
  // The probes sit at one eighth and seven eighths of the width, far from the edge in the middle.
  // In the 24 pixel wide target these are x = 3 and x = 21.
  EXPECT_PRED3(Near, drawn.At(c.width / 8, c.height / 2), kBlack8, 1);
  EXPECT_PRED3(Near, drawn.At(c.width * 7 / 8, c.height / 2), kWhite8, 1);

  const render::Image screen = render::Screenshot::Capture();
  ASSERT_EQ(screen.width, kWidth);
  EXPECT_PRED3(Near, screen.At(kWidth / 8, kHeight / 2), kBlack8, 1);
  EXPECT_PRED3(Near, screen.At(kWidth * 7 / 8, kHeight / 2), kWhite8, 1);
  // At native size a target texel covers one screen pixel, so scaling must not invent any grey.
  // The smaller sizes only get a lower bound, as the exact blur depends on filtering.
  if (c.min_edge_greys == 0) {
    EXPECT_EQ(EdgeGreys(), 0) << "native keeps the edge hard";
  } else {
    EXPECT_GE(EdgeGreys(), c.min_edge_greys);
  }
}

// The sizes are the 96 by 160 screen divided by 1, 2 and 4. A texel of the smallest target spans
// four screen pixels, so its edge must show at least three greys.
INSTANTIATE_TEST_SUITE_P(Downsampling, DownsampledSizes,
                         ::testing::Values(SizeCase{"Native", 96, 160, 0},
                                           SizeCase{"Downsample2x2", 48, 80, 1},
                                           SizeCase{"Downsample4x4", 24, 40, 3}));

TEST_F(ImageEffectsTest, APhoneScreenOf1080By2340GetsA540By1170TargetAtHalfSize) {
  // The size has to change before Init, because the target is created from the screen size during
  // the frame that Init runs.
  engine::Screen::SetSize(1080, 2340);
  AddMainCamera();
  ImageEffects& effects = Init("Downsample2x2", true);
  ASSERT_NE(effects.MainCameraRT(), nullptr);
  EXPECT_EQ(effects.MainCameraRT()->Width(), 540);
  EXPECT_EQ(effects.MainCameraRT()->Height(), 1170);
  EXPECT_EQ(effects.ScreenSize(), (math::Vector2{540, 1170}));
  // The screen size is static state, so it is put back for whatever runs next.
  engine::Screen::SetSize(kWidth, kHeight);
}

TEST_F(ImageEffectsTest, TheUiIsDrawnAtFullResolutionOverTheDownsampledScene) {
  AddMainCamera();
  auto overlay = renderer_->AddOverlayPass(0, [] {
    // A column one pixel wide shows at which resolution it was drawn. Passing through the quarter
    // size target would smear it over x = 9 and x = 11, which must stay black.
    const math::Rect column{10, 0, 1, static_cast<float>(kHeight)};
    render::Graphics::SetScissor(&column);
    render::Graphics::Clear(true, false, {1, 0, 0, 1});
    // A null rectangle lifts the scissor, otherwise later drawing would be clipped to the column
    // too.
    render::Graphics::SetScissor(nullptr);
  });
  Init("Downsample4x4", true);
  EXPECT_PRED3(Near, Probe(10, 20), math::Color32(255, 0, 0, 255), 1);
  EXPECT_PRED3(Near, Probe(9, 20), kBlack8, 1);
  EXPECT_PRED3(Near, Probe(11, 20), kBlack8, 1);
  overlay.Dispose();
}

TEST_F(ImageEffectsTest, ThePostEffectIsOnOnlyWhenTheTierEnablesIt) {
  const math::Color grey{0.6f, 0.6f, 0.6f, 1};
  AddMainCamera(grey);
  ImageEffects& with = Init("Downsample2x2", true, 0.5f);
  EXPECT_TRUE(with.PostEffectOn());
  // The vignette darkens the corner but not the centre. The grey is 153 of 255, so the corner has
  // to fall below about 123.
  EXPECT_LT(Probe(0, 0).g, Probe(kWidth / 2, kHeight / 2).g - 30) << "the vignette";
  EXPECT_PRED3(Near, Probe(kWidth / 2, kHeight / 2), C8(grey), 2);

  engine_->Destroy(manager_->Owner());  // the quality camera with it
  Frame();
  // The vignette is still 0.5 here, so an unchanged corner proves that the tier's switch decides
  // and not the field's value.
  ImageEffects& without = Init("Downsample2x2", false, 0.5f);
  EXPECT_FALSE(without.PostEffectOn());
  EXPECT_NE(without.MainCameraRT(), nullptr) << "still downsampled";
  EXPECT_PRED3(Near, Probe(0, 0), C8(grey), 2);
}

TEST_F(ImageEffectsTest, ATierWithNothingToDoLeavesTheMainCameraOnTheScreen) {
  render::QualityLevels::SetQualityLevel(1);  // Medium: no multisampling
  render::Camera& main = AddMainCamera({0, 0, 1, 1});
  ImageEffects& effects = Init("Native", false);
  // Native size without a post effect and without multisampling needs no intermediate target. The
  // component and its copy camera therefore switch off, and the main camera draws straight to the
  // screen.
  EXPECT_FALSE(effects.Enabled());
  const render::Camera* copy = effects.GetComponent<render::Camera>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->Enabled());
  EXPECT_TRUE(main.RendersToScreen());
  EXPECT_EQ(effects.MainCameraRT(), nullptr);
  EXPECT_PRED3(Near, Probe(5, 5), math::Color32(0, 0, 255, 255), 1);
}

TEST_F(ImageEffectsTest, TheEngineLevelsAntiAliasingMultisamplesTheTarget) {
  struct Case {
    int level;
    int samples;
  };
  AddMainCamera();
  score_ = 100;
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  Frame();
  // The tier numbers double as engine levels, so the cast selects the level under test. Ending
  // with level 1 shows that the sample count also goes down again, from 4 to 1.
  for (const Case c : {Case{0, 1}, Case{2, 2}, Case{3, 4}, Case{1, 1}}) {
    manager.SetQuality(static_cast<Quality>(c.level));
    Frame();
    // Fetched again in each round, because a tier change replaces the target.
    const auto& target = Effects()->MainCameraRT();
    ASSERT_NE(target, nullptr) << c.level;
    EXPECT_EQ(target->Samples(), c.samples) << "level " << c.level;
    EXPECT_EQ(target->Width(), kWidth) << "the size of the tier InitManager applied";
  }
}

TEST_F(ImageEffectsTest, ATierChangeRebuildsTheTargetWithTheAppliedData) {
  AddMainCamera();
  ImageEffects& effects = Init("Downsample2x2", true);
  // Kept only to compare addresses. It must not be dereferenced after the tier change, which
  // replaces the target.
  const render::RenderTarget* before = effects.MainCameraRT().get();
  manager_->SetQuality(Quality::Ultra);
  ASSERT_NE(effects.MainCameraRT(), nullptr);
  EXPECT_NE(effects.MainCameraRT().get(), before);
  // The target is new but still 48 pixels wide. SetQuality does not apply the data of Ultra, so
  // the Medium data from InitManager stays in force.
  EXPECT_EQ(effects.MainCameraRT()->Width(), kWidth / 2);
  EXPECT_EQ(render::Camera::Main()->IntermediateTarget(), effects.MainCameraRT());
}

TEST_F(ImageEffectsTest, DeactivationGoesBackToTheScreenAndReactivationSubscribesOnce) {
  render::Camera& main = AddMainCamera();
  LogCapture log;
  ImageEffects& effects = Init("Downsample2x2", true);
  effects.SetEnabled(false);
  EXPECT_EQ(effects.MainCameraRT(), nullptr);
  EXPECT_TRUE(main.RendersToScreen());
  effects.SetEnabled(true);
  ASSERT_NE(effects.MainCameraRT(), nullptr);
  EXPECT_EQ(main.IntermediateTarget(), effects.MainCameraRT());
  // The effects have been activated twice by now, once by Init and once by SetEnabled. With the
  // log emptied, a doubled subscription would show as two lines for the single tier change below.
  log.Clear();
  manager_->SetQuality(Quality::Low);
  EXPECT_EQ(Matching(log, "ImageEffects initialized\\.").size(), 1u)
      << "one listener, however often it was activated";
}

TEST_F(ImageEffectsTest, TheCopyCameraFollowsTheMainCameraAndRendersRightAfterIt) {
  render::Camera& main = AddMainCamera();
  main.SetDepth(3);
  main.SetFieldOfView(42);
  ImageEffects& effects = Init("Downsample2x2", true);
  // Moving the camera only after Init shows that the copy follows it in later frames and does not
  // just take its values once.
  main.GetTransform().SetPosition({1, 2, -7});
  Frame();
  const render::Camera* copy = effects.GetComponent<render::Camera>();
  EXPECT_EQ(copy->Depth(), 4);
  EXPECT_EQ(copy->FieldOfView(), 42);
  // An empty mask selects no layer, so the copy camera draws no scene objects of its own.
  EXPECT_EQ(copy->CullingMask(), 0u);
  EXPECT_NEAR((effects.GetTransform().Position() - math::Vector3{1, 2, -7}).Magnitude(), 0, 1e-5f);
}

TEST_F(ImageEffectsTest, ANewMainCameraAfterTheOldOneIsFreedIsDownsampledToo) {
  render::Camera& first = AddMainCamera();
  ImageEffects& effects = Init("Downsample2x2", true);
  engine_->Destroy(first.Owner());
  // The frame completes the destruction, so the old camera is gone before the new one is added.
  Frame();
  render::Camera& second = AddMainCamera({0, 1, 0, 1});
  Frame();
  Frame();
  EXPECT_EQ(second.IntermediateTarget(), effects.MainCameraRT());
  EXPECT_EQ(effects.MainCameraRT()->Width(), kWidth / 2);
  EXPECT_PRED3(Near, Probe(kWidth / 2, kHeight / 2), math::Color32(0, 255, 0, 255), 2);
}

TEST_F(ImageEffectsTest, AMainCameraThatAppearsAfterInitialisationIsPickedUp) {
  ImageEffects& effects = Init("Downsample4x4", true);
  EXPECT_EQ(effects.MainCameraRT(), nullptr) << "no main camera yet";
  render::Camera& main = AddMainCamera();
  Frame();
  Frame();
  ASSERT_NE(effects.MainCameraRT(), nullptr);
  EXPECT_EQ(main.IntermediateTarget(), effects.MainCameraRT());
  EXPECT_EQ(effects.MainCameraRT()->Width(), kWidth / 4);
}

TEST_F(ImageEffectsTest, InputSamplersArePublishedWithTheirSizes) {
  AddMainCamera();
  ImageEffects& effects = Init("Downsample4x4", true);
  EXPECT_EQ(render::Shader::GetGlobalTexture("_InputSampler0"), effects.MainCameraRT());
  const math::Vector4 size = render::Shader::GetGlobalVector("_InputSampler0Size");
  EXPECT_EQ(size.x, 24);
  EXPECT_EQ(size.y, 40);
  // The vector holds width, height and their reciprocals. For the 8 by 4 target further down, w is
  // therefore 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(size.z, 1.0f / 24);
  auto other = std::make_shared<render::RenderTarget>(8, 4);
  effects.SetInputSampler(other, 2);
  EXPECT_EQ(render::Shader::GetGlobalTexture("_InputSampler2"), other);
  EXPECT_EQ(render::Shader::GetGlobalVector("_InputSampler2Size").w, 0.25f);
  effects.Clear();
  EXPECT_EQ(render::Shader::GetGlobalTexture("_InputSampler0"), nullptr)
      << "no shader samples a destroyed target";
}

TEST(NormalizeColor, DividesByTheMeanOfTheChannelsWithOpaqueAlpha) {
  struct Case {
    math::Color in, out;
  };
  // The first colour has a mean of (0.2 + 0.4 + 0.6) / 3 = 0.4, which gives 0.5, 1 and 1.5, so
  // results may exceed 1. Black has a mean of zero and comes out white instead of being divided.
  // The input alpha plays no part.
  for (const Case& c : {Case{{0.2f, 0.4f, 0.6f, 0.5f}, {0.5f, 1, 1.5f, 1}},
                        Case{{0.3f, 0.3f, 0.3f, 0}, {1, 1, 1, 1}},
                        Case{{0, 0, 0, 0.2f}, {1, 1, 1, 1}}, Case{{0, 0, 3, 1}, {0, 0, 3, 1}}}) {
    const math::Color out = ImageEffects::NormalizeColor(c.in);
    EXPECT_NEAR(out.r, c.out.r, 1e-5f);
    EXPECT_NEAR(out.g, c.out.g, 1e-5f);
    EXPECT_NEAR(out.b, c.out.b, 1e-5f);
    EXPECT_EQ(out.a, 1);
  }
}

}  // namespace
}  // namespace graphicstest
