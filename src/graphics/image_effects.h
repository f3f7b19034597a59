// graphics/image_effects.h: ImageEffects, the component that makes the quality tier's
// rendering data real. The main camera draws into an off-screen target standing in for the
// screen, sized by the tier's downsampling and multisampled by the engine quality level's
// anti-aliasing; the camera on this component's object draws no geometry and, just before it
// renders, copies that target to the screen with bilinear filtering, through the colour grade
// and vignette when the tier has post-processing on. The UI is drawn afterwards at full
// resolution. When the tier needs none of this (native size, no multisampling, no post
// effect) the component disables itself and its camera and the main camera draws straight to
// the screen. The quality manager attaches it to the quality camera's object; each tier
// change rebuilds the target.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/fields.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "graphics/c_qm.h"
#include "math/color.h"
#include "math/vector2.h"
#include "render/camera.h"
#include "render/material.h"
#include "render/render_target.h"
#include "render/texture.h"
#include "rx/disposable.h"

class ImageEffects final : public engine::Behaviour {
 public:
  // The main camera's enabled state, applied after each copy.
  bool mainCameraEnabled = true;
  // The camera whose view is downsampled; the scene's main camera when unset.
  engine::Ref<render::Camera> MainCamera;
  // The manager whose data applies; taken from CQM on activation.
  Tidewell::GameGraphics::IQualityManager* qualityManager = nullptr;
  // The post effect, while the tier has post-processing on.
  float vignette = 0.3f;     // 0: none; darkening towards the corners
  float saturation = 1.08f;  // 1: unchanged
  float contrast = 1.04f;    // 1: unchanged
  math::Color tint{1, 1, 1, 1};

  // (Re)builds the target for the current quality data; a listener of OnQualityChanged.
  void Initialize();
  // Renders to the screen again: detaches the target from the main camera and destroys it.
  void Clear();
  // Moves the target from the camera it was attached to onto MainCamera.
  void RefreshCamera();
  // Publishes rt to shaders as "_InputSampler<index>" with "_InputSampler<index>Size".
  void SetInputSampler(std::shared_ptr<render::Texture> rt, int index);
  void ClearTempRT();           // releases the temporary targets of the last copy
  void ReleaseTargetTexture();  // detaches and frees the main camera's target
  // The colour divided by the mean of its channels, alpha 1; opaque white for a mean near 0.
  static math::Color NormalizeColor(math::Color c);

  // The target the main camera draws into; null while it draws to the screen.
  const std::shared_ptr<render::RenderTarget>& MainCameraRT() const { return _mainCameraRT; }
  math::Vector2 ScreenSize() const { return _screenSize; }  // the target's size
  bool PostEffectOn() const { return _postEffect; }

  static void Describe(assets::Fields<ImageEffects>& f) {
    f.Add("mainCameraEnabled", &ImageEffects::mainCameraEnabled)
        .Add("MainCamera", &ImageEffects::MainCamera)
        .Add("vignette", &ImageEffects::vignette)
        .Add("saturation", &ImageEffects::saturation)
        .Add("contrast", &ImageEffects::contrast)
        .Add("tint", &ImageEffects::tint);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  async::Task<> AwaitManager(async::CancellationToken token);
  void BeforeCopy(render::Camera& copy_camera);
  void Subscribe();
  void Unsubscribe();
  render::Camera* CopyCamera();

  std::shared_ptr<render::RenderTarget> _mainCameraRT;
  engine::Ref<render::Camera> _imageEffectsCamera;
  engine::Ref<render::Camera> _prevMainCamera;
  math::Vector2 _screenSize;
  std::vector<std::shared_ptr<render::RenderTarget>> _tempRT;
  std::vector<std::pair<std::string, std::string>> _inputSamplerCache;
  math::Vector2 _screenSizeOrigin{0, 0};
  bool _subscribed = false;
  bool _postEffect = false;
  std::shared_ptr<Tidewell::GameGraphics::CQM> _qm;  // tells whether qualityManager still lives
  std::shared_ptr<render::Material> _gradeMaterial;
  rx::DisposableBag _activeDisposables;  // the wait for CQM and the copy callback
};
