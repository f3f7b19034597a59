// graphics/render_to_texture.h: RenderToTexture, a developer tool for preview shots. It steps
// through the children of a collection object, showing one at a time, and photographs each
// with a photo camera (a copy of the target camera rendering into a texture with a
// transparent background) into a PNG named after the child. Used from tools scenes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "assets/fields.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "math/vector2.h"
#include "render/camera.h"
#include "render/render_target.h"
#include "rx/disposable.h"

class RenderToTexture final : public engine::Behaviour {
 public:
  // Shows each child of the collection in turn and photographs it; deactivating this
  // component stops the run.
  async::Task<> TakeCollectionShots();
  // Replaces the photo camera: a copy of the target camera under this object, rendering into
  // a new texture of _textureSize with a transparent black background.
  void CreatePhotoCam();
  // Renders the photo camera (made first when missing) into its texture and writes it under
  // _filePath as "<name>.png"; _fileName when no name is given. False when nothing was
  // written (logged).
  bool TakePhoto();
  bool TakePhoto(const std::string& shot_name);
  // The file a shot of that name goes to; the name cannot leave _filePath.
  std::filesystem::path ShotPath(const std::string& shot_name) const;

  const engine::Ref<render::Camera>& PhotoCam() const { return _photoCam; }
  const std::shared_ptr<render::RenderTarget>& PhotoTexture() const { return _renderTexture; }

  static void Describe(assets::Fields<RenderToTexture>& f) {
    f.Add("_targetCamera", &RenderToTexture::_targetCamera)
        .Add("_textureSize", &RenderToTexture::_textureSize)
        .Add("_filePath", &RenderToTexture::_filePath)
        .Add("_fileName", &RenderToTexture::_fileName)
        .Add("_collection", &RenderToTexture::_collection)
        .Add("_nameFilesAccordingToObjectsNames",
             &RenderToTexture::_nameFilesAccordingToObjectsNames)
        .Add("_customCollectionShotNameWithIterator",
             &RenderToTexture::_customCollectionShotNameWithIterator)
        .Add("_overrideExistingFiles", &RenderToTexture::_overrideExistingFiles);
  }

 protected:
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  async::Task<> RunCollectionShots(async::CancellationToken token);

  engine::Ref<render::Camera> _targetCamera;
  math::Vector2 _textureSize{256, 256};
  engine::Ref<render::Camera> _photoCam;
  engine::Ref<engine::SceneObject> _camObject;
  std::shared_ptr<render::RenderTarget> _renderTexture;
  std::string _filePath;
  std::string _fileName;
  engine::Ref<engine::SceneObject> _collection;
  bool _nameFilesAccordingToObjectsNames = true;
  std::string _customCollectionShotNameWithIterator;
  bool _overrideExistingFiles = true;
  rx::DisposableBag _shots;  // the collection run in progress
};
