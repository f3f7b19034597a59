/*
 * Photographs scene objects into PNG files through a camera of its own. TakeCollectionShots starts
 * a coroutine that hides the children of the collection, then shows, photographs and hides them
 * one after another. TakePhoto does the work for a single shot: it makes the camera and texture on
 * first use, settles the file, renders and writes. The bag _shots ties a run to this component, so
 * clearing it cancels the run.
 */
#include "graphics/render_to_texture.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

#include "async/waits.h"
#include "engine/engine.h"
#include "engine/transform.h"
#include "frame/indexed_format.h"
#include "frame/tidewell_log.h"
#include "render/errors.h"
#include "render/screenshot.h"

namespace {

using Tidewell::Utils::TidewellLog;

// Ten ticks of 100 ns: the shot waits for the next frame.
constexpr double kTenTicks = 10 * 100e-9;

// A file name of our own from an object's name: no folders, no way out of the shot folder.
std::string SafeFileName(const std::string& name) {
  // Replaces separators, colons and control characters: "a/b:c" becomes "a_b_c".
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (c == '/' || c == '\\' || c == ':' || u < 0x20) ? '_' : c;
  }
  // An empty name or one of dots alone could stand for a folder: "" becomes "shot" and ".."
  // becomes "shot..".
  if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "shot" + out;
  return out;
}

}  // namespace

void RenderToTexture::OnDeactivate() {
  _shots.Clear();
}

void RenderToTexture::OnDestroy() {
  if (_renderTexture) _renderTexture->Release();
}

async::Task<> RenderToTexture::TakeCollectionShots() {
  _shots.Clear();  // one run at a time
  return RunCollectionShots(async::CancelWith(_shots));
}

async::Task<> RenderToTexture::RunCollectionShots(async::CancellationToken token) {
  // Guards against this component being destroyed during a wait; it is tested after each one,
  // before a member is touched.
  const engine::Ref<RenderToTexture> self(this);
  engine::SceneObject* collection = _collection.Get();
  if (!collection) {
    TidewellLog::Log("Collection object not set.");
    co_return;
  }
  // The list is copied because the collection may change during the waits; a child that is gone
  // before its turn tests false and is skipped.
  std::vector<engine::Ref<engine::SceneObject>> children(collection->Children().begin(),
                                                         collection->Children().end());
  for (const auto& child : children)
    if (child) child->SetActive(false);
  TidewellLog::Log("[RenderToTexture]: Starting to take shots of collection items.");
  int count = 0;
  for (const auto& child : children) {
    // Counted before the check, so numbers follow the child's position: the third gets "(3)" even
    // if the second is gone.
    ++count;
    if (!child) continue;
    child->SetActive(true);
    co_await async::Delay(kTenTicks, rx::TimeKind::Unscaled, token);
    if (!self || !child) co_return;
    const std::string name = _nameFilesAccordingToObjectsNames
                                 ? child->Name()
                                 : _customCollectionShotNameWithIterator +
                                       Tidewell::Utils::FormatIndexedValues("({0})", count);
    TakePhoto(name);
    child->SetActive(false);
    co_await async::Delay(kTenTicks, rx::TimeKind::Unscaled, token);
    if (!self) co_return;
  }
  TidewellLog::Log("[RenderToTexture]: All collection items were shot.");
}

void RenderToTexture::CreatePhotoCam() {
  // The old camera and texture go first, so a missing target leaves neither behind and TakePhoto
  // returns false.
  if (engine::SceneObject* previous = _camObject.Get()) Owner().GetEngine().Destroy(*previous);
  _camObject = nullptr;
  _photoCam = nullptr;
  if (_renderTexture) _renderTexture->Release();
  _renderTexture.reset();
  render::Camera* target = _targetCamera.Get();
  if (!target) {
    TidewellLog::LogError("[RenderToTexture]: Target camera not set.");
    return;
  }
  engine::SceneObject& object =
      Owner().GetEngine().CreateObject(target->Owner().Name() + " (photo)", &Owner());
  object.GetTransform().SetPosition(target->GetTransform().Position());
  object.GetTransform().SetRotation(target->GetTransform().Rotation());
  auto& camera = object.AddComponent<render::Camera>();
  camera.SetFieldOfView(target->FieldOfView());
  camera.SetNearClipPlane(target->NearClipPlane());
  camera.SetFarClipPlane(target->FarClipPlane());
  camera.SetOrthographic(target->Orthographic());
  camera.SetOrthographicSize(target->OrthographicSize());
  camera.SetCullingMask(target->CullingMask());
  camera.SetClearFlags(render::ClearFlags::SolidColor);
  camera.SetBackgroundColor({0, 0, 0, 0});
  // Cut to whole pixels and kept at 1 or more: 0.5 would otherwise give a width of 0.
  const int width = std::max(1, static_cast<int>(_textureSize.x));
  const int height = std::max(1, static_cast<int>(_textureSize.y));
  _renderTexture = std::make_shared<render::RenderTarget>(width, height, 16, "photo");
  camera.SetTargetTexture(_renderTexture);
  // It renders for photos only, not every frame.
  camera.SetEnabled(false);
  _camObject = &object;
  _photoCam = &camera;
}

std::filesystem::path RenderToTexture::ShotPath(const std::string& shot_name) const {
  std::string file = SafeFileName(shot_name);
  // The length test guards the subtraction, which would wrap for shorter names. The match is
  // exact, so "a.PNG" becomes "a.PNG.png".
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
  return std::filesystem::path(_filePath) / file;
}

bool RenderToTexture::TakePhoto() {
  return TakePhoto(_fileName.empty() ? std::string("photo") : _fileName);
}

bool RenderToTexture::TakePhoto(const std::string& shot_name) {
  if (!_photoCam || !_renderTexture) CreatePhotoCam();
  // CreatePhotoCam makes nothing without a target camera, and has logged that already.
  if (!_photoCam || !_renderTexture) return false;
  const std::filesystem::path path = ShotPath(shot_name);
  std::error_code error;
  // With an error code, exists does not throw; a failed query counts as absent and the shot goes
  // ahead.
  if (!_overrideExistingFiles && std::filesystem::exists(path, error)) {
    TidewellLog::LogWarning("[RenderToTexture]: " + path.string() + " exists and is kept.");
    return false;
  }
  // The photo camera is disabled, so it has to be told to draw here, before the texture is read.
  _photoCam->Render();
  try {
    render::Screenshot::CaptureToFile(*_renderTexture, path);
  } catch (const render::AssetError& e) {
    TidewellLog::LogError(std::string("[RenderToTexture]: ") + e.what());
    return false;
  }
  TidewellLog::Log("[RenderToTexture]: Shot " + path.string() + " saved.");
  return true;
}
