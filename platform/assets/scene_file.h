// assets/scene_file.h: a loaded scene file, {"name": "Production", "roots": [objects...]},
// each root read as a template of its own (references resolve inside their root). Made and
// cached by the asset database; read by the scene manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/template.h"

namespace assets {

struct SceneFile {
  std::string id;    // the asset id of the file
  std::string name;  // the scene's name; the file name without extension when omitted
  std::vector<std::shared_ptr<const Template>> roots;  // in file order
};

}  // namespace assets
