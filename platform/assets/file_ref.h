// assets/file_ref.h: references to asset files that are not JSON (images for textures and
// sprites, sounds), held by configuration and template fields as their asset ids. The
// loader checks at load that the id is valid, names an existing file and has an extension of
// the reference's file type, so a missing or misplaced file fails with the file and JSON
// pointer of the reference. Whoever uses the file (the renderer, the sound manager) opens it.
//   struct SkinItemConfig { assets::ImageRef preview; ... };   // "preview": "sprites/a.png"
#pragma once

#include <string>
#include <string_view>

namespace assets {

enum class FileType {
  Image,  // textures and sprites: .png
  Sound,  // audio clips: .wav, .ogg
};

// The extensions files of a type may have, as shown in messages.
inline std::string_view FileExtensionList(FileType type) {
  return type == FileType::Image ? ".png" : ".wav or .ogg";
}

// "an image" or "a sound", for messages.
inline std::string_view FileTypeName(FileType type) {
  return type == FileType::Image ? "an image" : "a sound";
}

// Whether the id ends with one of the type's extensions (after a non-empty name).
inline bool HasFileExtension(FileType type, std::string_view id) {
  auto ends = [id](std::string_view extension) {
    return id.size() > extension.size() && id.ends_with(extension);
  };
  return type == FileType::Image ? ends(".png") : ends(".wav") || ends(".ogg");
}

template <FileType kType>
struct FileRef {
  static constexpr FileType kFileType = kType;

  std::string id;  // the asset id, "" when the field was null or never set

  bool IsSet() const { return !id.empty(); }
  friend bool operator==(const FileRef&, const FileRef&) = default;
};

using ImageRef = FileRef<FileType::Image>;  // a texture or sprite file
using SoundRef = FileRef<FileType::Sound>;  // an audio clip file

}  // namespace assets
