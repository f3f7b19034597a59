// render/obj_loader.h: meshes from Wavefront OBJ text (through tinyobjloader), for authored
// models of levels and props. Faces are triangulated; each material named by "usemtl" whose
// library is found next to the file becomes one sub-mesh, in order of first use. OBJ files
// are right-handed: x is mirrored into our left-handed space and the winding reversed, so a
// model looks as it did where it was made. Missing normals are computed; missing UVs are 0.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/mesh.h"

namespace render {

struct ObjModel {
  std::shared_ptr<Mesh> mesh;               // never null
  std::vector<std::string> material_names;  // one per sub-mesh; "" for faces without one
  std::string warnings;                     // what the parser skipped, or empty
};

// Reads an OBJ file; throws AssetError naming the file when it cannot be read, does not parse,
// refers to missing vertices or has no faces.
ObjModel LoadObjFile(const std::filesystem::path& path);
// The same for OBJ text held in memory; name appears in errors and names the mesh.
ObjModel ParseObj(std::string_view text, std::string name = "OBJ data");

}  // namespace render
