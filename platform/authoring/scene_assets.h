// authoring/scene_assets.h: the files authored components refer to, opened once per file and
// shared: meshes (a primitive by name, or an OBJ asset id under meshes/), textures and decal
// shapes (PNG asset ids) and sound clips. Ids are relative to the main asset database's root.
// Authored components call it when they apply their values; a file that cannot be opened
// gives null and a reason, which the caller logs with the object's name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace audio {
class AudioClip;
}
namespace paint {
class ShapeTexture;
}
namespace render {
class Mesh;
class Texture2D;
}  // namespace render

namespace authoring {

class SceneAssets {
 public:
  SceneAssets() = delete;

  // "Cube", "Sphere", "Cylinder", "Plane", "Capsule", "Torus", "Quad": the shared primitive;
  // otherwise an asset id of an OBJ file. Null with `problem` set when it is neither.
  static std::shared_ptr<render::Mesh> Mesh(std::string_view name, std::string* problem);
  // True when `name` is one of the primitive names above.
  static bool IsPrimitiveName(std::string_view name);
  // A PNG file as a texture.
  static std::shared_ptr<render::Texture2D> Texture(std::string_view id, std::string* problem);
  // A PNG file's alpha as a decal shape.
  static std::shared_ptr<const paint::ShapeTexture> Shape(std::string_view id,
                                                          std::string* problem);
  // A sound file (null without an open audio device).
  static std::shared_ptr<audio::AudioClip> Clip(std::string_view id, std::string* problem);

  // Forgets every opened file (tests that change the database root).
  static void Clear();
};

}  // namespace authoring
