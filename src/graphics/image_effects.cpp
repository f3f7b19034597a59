/*
 * Routes the main camera through an off-screen target and blits the result to the screen.
 * Activation hooks BeforeCopy onto the copy camera and waits for the quality manager; Initialize
 * then builds the target, and runs again on each quality change. Every copy goes through
 * BeforeCopy, which also picks up a replaced main camera. _mainCameraRT and _prevMainCamera record
 * what is attached where, so a target has to be detached through them before it is freed.
 */
#include "graphics/image_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/errors.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "frame/delegate.h"
#include "frame/indexed_format.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "math/vector4.h"
#include "render/graphics.h"
#include "render/quality_levels.h"
#include "render/shader.h"

namespace {

using Tidewell::GameGraphics::CQM;
using Tidewell::GameGraphics::GeneralDownsample;
using Tidewell::GameGraphics::QualityData;

// Adding and removing each build their own delegate, so removal relies on two delegates with the
// same method and object comparing equal.
Tidewell::Common::Delegate<void()> InitializeOf(ImageEffects& self) {
  return Tidewell::Common::Delegate<void()>::Bind<&ImageEffects::Initialize>(self);
}

float DownsampleFactor(GeneralDownsample downsample) {
  switch (downsample) {
    case GeneralDownsample::Downsample2x2:
      return 0.5f;
    case GeneralDownsample::Downsample4x4:
      return 0.25f;
    case GeneralDownsample::Native:
      break;
  }
  return 1.0f;
}

}  // namespace

void ImageEffects::OnActivate() {
  render::Camera* copy = CopyCamera();
  // The callback and the wait below share _activeDisposables, so clearing that bag on deactivation
  // ends both.
  _activeDisposables.Add(copy->AddBeforeRender([this](render::Camera& c) { BeforeCopy(c); }));
  async::Forget(AwaitManager(async::CancelWith(_activeDisposables)));
}

async::Task<> ImageEffects::AwaitManager(async::CancellationToken token) {
  // The component may be destroyed while the wait is suspended, so this Ref is tested before any
  // member is touched.
  const engine::Ref<ImageEffects> self(this);
  std::shared_ptr<CQM> qm =
      co_await async::First(Quenby::Common::Modules::All().ResolveAsync<CQM>(), token);
  if (!self || !qm) co_return;
  _qm = qm;
  // May be null if no manager has been published; Subscribe then does nothing and Initialize falls
  // back to its defaults.
  qualityManager = qm->QualityManager.Value();
  Subscribe();
  Initialize();
}

void ImageEffects::OnDeactivate() {
  // Detaches and frees the target first, so the main camera is not left drawing into it once the
  // copies stop.
  Clear();
  Unsubscribe();
  _activeDisposables.Clear();
}

void ImageEffects::Subscribe() {
  if (_subscribed || !qualityManager) return;
  qualityManager->AddOnQualityChanged(InitializeOf(*this));
  _subscribed = true;
}

void ImageEffects::Unsubscribe() {
  if (!_subscribed) return;
  // Reset even when the manager is gone, so that a later activation can subscribe again.
  _subscribed = false;
  // A manager freed meanwhile has no listeners left to remove.
  if (qualityManager && _qm && _qm->QualityManager.Value() == qualityManager)
    qualityManager->RemoveOnQualityChanged(InitializeOf(*this));
}

// Reuses a camera already on this object or adds one, then remembers it for later calls.
render::Camera* ImageEffects::CopyCamera() {
  if (!_imageEffectsCamera) {
    render::Camera* camera = GetComponent<render::Camera>();
    _imageEffectsCamera = camera ? camera : &Owner().AddComponent<render::Camera>();
  }
  return _imageEffectsCamera.Get();
}

void ImageEffects::Initialize() {
  // The old target goes first, so each early return below leaves the main camera drawing to the
  // screen.
  Clear();
  // qualityManager is a raw pointer; it is dereferenced only while CQM still publishes that same
  // address.
  const bool manager_alive = qualityManager && _qm && _qm->QualityManager.Value() == qualityManager;
  const QualityData* data = manager_alive ? &qualityManager->CurrentQualityData() : nullptr;
  // A level without anti-aliasing may report 0, which becomes one sample.
  const int samples = std::max(render::QualityLevels::AntiAliasing(), 1);
  // Without quality data the post effect is on and the size stays native, so a target is still
  // built.
  _postEffect = !data || data->PostProcessEnabled;
  const bool downsampled = data && data->GeneralDownsample != GeneralDownsample::Native;
  render::Camera* copy = CopyCamera();
  if (!_postEffect && !downsampled && samples == 1) {
    // Nothing to do between the main camera and the screen.
    SetEnabled(false);
    copy->SetEnabled(false);
    return;
  }

  // The copy camera draws nothing of its own, with or without a main camera to copy.
  copy->SetCullingMask(0);
  copy->SetClearFlags(render::ClearFlags::Nothing);
  copy->SetEnabled(true);

  if (!MainCamera) MainCamera = render::Camera::Main();
  if (!MainCamera) return;
  if (MainCamera.Get() == copy) {
    Tidewell::Utils::TidewellLog::LogError(
        "ImageEffects: the main camera is the copy camera itself; nothing is downsampled");
    return;
  }

  // The screen size is read once and every tier scales from it, so factors do not compound:
  // 1920x1080 gives 480x270 at Downsample4x4, and a later switch to Downsample2x2 gives 960x540.
  if (_screenSizeOrigin.x == 0 && _screenSizeOrigin.y == 0)
    _screenSizeOrigin = {static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height())};
  _screenSize = _screenSizeOrigin;
  if (data) _screenSize = _screenSize * DownsampleFactor(data->GeneralDownsample);

  if (!_mainCameraRT) {
    // Fractions are cut off, and a side never falls below one pixel.
    const int width = std::max(1, static_cast<int>(_screenSize.x));
    const int height = std::max(1, static_cast<int>(_screenSize.y));
    auto rt = std::make_shared<render::RenderTarget>(width, height, 24, "Main Camera RT");
    rt->SetSamples(samples);
    rt->SetFilterMode(render::FilterMode::Bilinear);
    // On failure _mainCameraRT stays null: the main camera keeps drawing to the screen and
    // BeforeCopy returns before its blit.
    if (!rt->Create()) return;
    _mainCameraRT = std::move(rt);
    MainCamera->SetIntermediateTarget(_mainCameraRT);
    _prevMainCamera = MainCamera;
  }

  copy->SetDepth(MainCamera->Depth() + 1);  // after the main camera, from the first frame on
  if (!Owner().ActiveSelf()) Owner().SetActive(true);
  Tidewell::Utils::TidewellLog::Log("ImageEffects initialized.");
}

void ImageEffects::Clear() {
  // Unbinds whichever target is active, so the one about to be released is not still bound.
  render::RenderTarget::SetActive(nullptr);
  ReleaseTargetTexture();
}

void ImageEffects::ReleaseTargetTexture() {
  if (!_mainCameraRT) return;
  // MainCamera is public and may have been reassigned since the target was attached, so the
  // earlier camera is checked too. Comparing targets leaves alone one that somebody else set.
  for (render::Camera* camera : {MainCamera.Get(), _prevMainCamera.Get()})
    if (camera && camera->IntermediateTarget() == _mainCameraRT)
      camera->SetIntermediateTarget(nullptr);
  // Shaders must not keep sampling a target that is gone.
  for (const auto& [texture, size] : _inputSamplerCache)
    if (render::Shader::GetGlobalTexture(texture) == _mainCameraRT)
      render::Shader::SetGlobalTexture(texture, nullptr);
  _mainCameraRT->Release();
  _mainCameraRT.reset();
}

void ImageEffects::RefreshCamera() {
  // Detaching comes before attaching, so two cameras never share the target; if both are the same
  // camera, it simply gets the target back.
  if (render::Camera* previous = _prevMainCamera.Get())
    if (previous->IntermediateTarget() == _mainCameraRT) previous->SetIntermediateTarget(nullptr);
  if (MainCamera && _mainCameraRT) MainCamera->SetIntermediateTarget(_mainCameraRT);
  _prevMainCamera = MainCamera;
}

void ImageEffects::BeforeCopy(render::Camera& copy_camera) {
  if (!MainCamera) {
    // The main camera went with its scene (a level reload): follow the scene's new one.
    render::Camera* main = render::Camera::Main();
    if (!main || main == &copy_camera) return;
    MainCamera = main;
    // If a target still exists there is no need to rebuild it: the RefreshCamera call below
    // attaches it to the new camera.
    if (!_mainCameraRT) {
      Initialize();  // it draws into the target from the next frame on
      return;
    }
  }
  if (MainCamera != _prevMainCamera) RefreshCamera();
  render::Camera* main = MainCamera.Get();
  if (!main || !_imageEffectsCamera) return;
  // Repeated on every copy so that the order and view hold when the main camera's depth or field
  // of view changes.
  copy_camera.SetDepth(main->Depth() + 1);
  copy_camera.SetFieldOfView(main->FieldOfView());
  if (!_mainCameraRT) return;
  // Published before the blit, so shaders can sample the frame as _InputSampler0.
  SetInputSampler(_mainCameraRT, 0);
  if (_postEffect) {
    // Created at the first graded copy and kept; the values are set each time, so edits to the
    // fields show at once.
    if (!_gradeMaterial) _gradeMaterial = render::Material::Create("ColorGrade", "image effects");
    _gradeMaterial->SetFloat("_Vignette", vignette);
    _gradeMaterial->SetFloat("_Saturation", saturation);
    _gradeMaterial->SetFloat("_Contrast", contrast);
    _gradeMaterial->SetColor("_Tint", tint);
    render::Graphics::Blit(*_mainCameraRT, nullptr, *_gradeMaterial);
  } else {
    render::Graphics::Blit(*_mainCameraRT, nullptr);
  }
  ClearTempRT();
  main->SetEnabled(mainCameraEnabled);
}

void ImageEffects::SetInputSampler(std::shared_ptr<render::Texture> rt, int index) {
  if (index < 0)
    throw Tidewell::Common::ArgumentError("input sampler index " + std::to_string(index) +
                                          " is negative");
  // Names are built once and added up to the index asked for: index 2 on an empty cache adds 0, 1
  // and 2. ReleaseTargetTexture walks the same list to find the textures to unpublish.
  while (static_cast<int>(_inputSamplerCache.size()) <= index) {
    const int i = static_cast<int>(_inputSamplerCache.size());
    _inputSamplerCache.emplace_back(
        Tidewell::Utils::FormatIndexedValues("_InputSampler{0}", i),
        Tidewell::Utils::FormatIndexedValues("_InputSampler{0}Size", i));
  }
  const auto& [texture_name, size_name] = _inputSamplerCache[static_cast<std::size_t>(index)];
  render::Shader::SetGlobalTexture(texture_name, rt);
  if (rt) {
    const auto w = static_cast<float>(rt->Width()), h = static_cast<float>(rt->Height());
    // Size and its reciprocal: 960x540 gives (960, 540, 1/960, 1/540). With a null texture the
    // previous size stays.
    render::Shader::SetGlobalVector(size_name, {w, h, 1.0f / w, 1.0f / h});
  }
}

void ImageEffects::ClearTempRT() {
  for (const auto& rt : _tempRT)
    if (rt) rt->Release();
  _tempRT.clear();
}

math::Color ImageEffects::NormalizeColor(math::Color c) {
  const float mean = (c.r + c.g + c.b) / 3.0f;
  // Avoids dividing by a mean near zero. Otherwise (0.2, 0.4, 0.6), with mean 0.4, becomes (0.5,
  // 1, 1.5).
  if (std::fabs(mean) < 1e-6f) return {1, 1, 1, 1};
  return {c.r / mean, c.g / mean, c.b / mean, 1};
}

void ImageEffects::OnFrame() {
  render::Camera* main = MainCamera.Get();
  if (!main) return;
  engine::Transform& own = GetTransform();
  const engine::Transform& followed = main->GetTransform();
  // Together with the field of view set in BeforeCopy, this keeps the copy camera's view on the
  // main camera's.
  own.SetPosition(followed.Position());
  own.SetRotation(followed.Rotation());
}
