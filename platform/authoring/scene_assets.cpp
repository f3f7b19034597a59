/*
 * Resolves the names and asset ids used by authored components into shared meshes, textures, decal
 * shapes and sound clips. A request goes through FileOf, which checks the id and builds its path,
 * and then through Cached, which returns the stored object or opens the file and stores the
 * result. Primitive meshes bypass both. Failures come back as null, with the reason in `problem`
 * if the caller passed one.
 */
#include "authoring/scene_assets.h"

#include <exception>
#include <map>
#include <utility>

#include "assets/database.h"
#include "audio/audio_clip.h"
#include "paint/shape_texture.h"
#include "render/image.h"
#include "render/mesh.h"
#include "render/obj_loader.h"
#include "render/primitives.h"
#include "render/texture.h"

namespace authoring {

namespace {

// One map per kind of asset, each keyed by full file path. The shared pointers own their objects,
// so an opened asset stays loaded until Clear even when no component uses it.
struct Cache {
  std::map<std::string, std::shared_ptr<render::Mesh>, std::less<>> meshes;
  std::map<std::string, std::shared_ptr<render::Texture2D>, std::less<>> textures;
  std::map<std::string, std::shared_ptr<const paint::ShapeTexture>, std::less<>> shapes;
  std::map<std::string, std::shared_ptr<audio::AudioClip>, std::less<>> clips;
};

// A function-local static is built on first use, so a request made during static initialisation
// elsewhere still finds a constructed cache.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Matched exactly, including case: "cube" is no primitive. The error text in Mesh and the list in
// the header repeat these names and must change along with them.
constexpr std::pair<std::string_view, render::PrimitiveType> kPrimitives[] = {
    {"Cube", render::PrimitiveType::Cube},         {"Sphere", render::PrimitiveType::Sphere},
    {"Cylinder", render::PrimitiveType::Cylinder}, {"Plane", render::PrimitiveType::Plane},
    {"Capsule", render::PrimitiveType::Capsule},   {"Torus", render::PrimitiveType::Torus},
    {"Quad", render::PrimitiveType::Quad},
};

// The file of an id, or empty with `problem` set. Files are keyed by their path, so a
// database moved to another root opens its own files.
std::string FileOf(std::string_view id, std::string* problem) {
  auto& database = assets::Database::Main();
  // The id is checked before it is looked up or joined to the root, so a malformed one is reported
  // as such and not as a missing file.
  if (auto why = assets::Database::IdProblem(id)) {
    if (problem) *problem = "\"" + std::string(id) + "\" is not an asset id: " + *why;
    return {};
  }
  if (!database.Exists(id)) {
    if (problem) *problem = "no file " + database.PathOf(id);
    return {};
  }
  return (database.Root() / std::string(id)).string();
}

// Opens a file through `open` once per path.
template <class Map, class Open>
typename Map::mapped_type Cached(Map& map, std::string_view id, std::string* problem, Open open) {
  // Runs on every call, ahead of the cache lookup, so a file that has since been deleted gives
  // null even if its object is still cached.
  const std::string file = FileOf(id, problem);
  if (file.empty()) return nullptr;
  if (auto it = map.find(file); it != map.end()) return it->second;
  try {
    auto made = open(file);
    // Reached only when `open` did not throw; a failed file is not remembered, and the next
    // request tries it again.
    map.emplace(file, made);
    return made;
  } catch (const std::exception& e) {
    if (problem) *problem = e.what();
    return nullptr;
  }
}

}  // namespace

bool SceneAssets::IsPrimitiveName(std::string_view name) {
  for (const auto& [primitive, type] : kPrimitives)
    if (primitive == name) return true;
  return false;
}

std::shared_ptr<render::Mesh> SceneAssets::Mesh(std::string_view name, std::string* problem) {
  // Primitives come first and need neither a database nor a file, so they work with any root.
  for (const auto& [primitive, type] : kPrimitives)
    if (primitive == name) return render::Primitives::Shared(type);
  // The ending is case-sensitive: "meshes/table.obj" goes on to the cache, "meshes/table.OBJ" is
  // refused here.
  if (!name.ends_with(".obj")) {
    if (problem)
      *problem = "\"" + std::string(name) +
                 "\" is neither a primitive (Cube, Sphere, Cylinder, Plane, Capsule, Torus, "
                 "Quad) nor an OBJ asset id";
    return nullptr;
  }
  return Cached(TheCache().meshes, name, problem,
                [](const std::string& file) { return render::LoadObjFile(file).mesh; });
}

std::shared_ptr<render::Texture2D> SceneAssets::Texture(std::string_view id, std::string* problem) {
  return Cached(TheCache().textures, id, problem,
                [](const std::string& file) { return render::Texture2D::LoadPng(file); });
}

std::shared_ptr<const paint::ShapeTexture> SceneAssets::Shape(std::string_view id,
                                                              std::string* problem) {
  return Cached(TheCache().shapes, id, problem, [](const std::string& file) {
    // The decoded image is only a step on the way; what is cached is the shape made from it, const
    // because all decals using the file share it.
    const render::Image image = render::ReadPng(file);
    return std::make_shared<const paint::ShapeTexture>(
        paint::ShapeTexture::FromRgba(image.width, image.height, image.pixels));
  });
}

std::shared_ptr<audio::AudioClip> SceneAssets::Clip(std::string_view id, std::string* problem) {
  auto clip = Cached(TheCache().clips, id, problem,
                     [](const std::string& file) { return audio::AudioClip::Load(file); });
  // Load can return null without throwing, and then Cached has written no reason. A more exact
  // reason that is already there is kept.
  if (!clip && problem && problem->empty()) *problem = "the clip cannot be opened";
  return clip;
}

// Drops the cache's references only: components holding an asset keep it alive, and the next
// request for that file opens it afresh.
void SceneAssets::Clear() {
  TheCache() = Cache{};
}

}  // namespace authoring
