// art_sheet/mesh_preview.h: a small software renderer for the contact sheet: reads the OBJ
// files mesh_gen writes, shades them from a three-quarter view with a faint checker of their
// UVs (so stretching shows), and draws their UV layouts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "art_common/canvas.h"

namespace sheet {

struct ObjMesh {
  struct Corner {
    int p, t, n;
  };
  std::vector<float> positions, uvs, normals;  // 3, 2, 3 floats each
  std::vector<Corner> corners;                 // three per triangle
  std::vector<int> materials;                  // per triangle, index into material_names
  std::vector<std::string> material_names;
};

// Reads the subset of OBJ that mesh_gen writes; throws std::runtime_error on anything else.
ObjMesh ReadObj(const std::filesystem::path& path);
// A size x size picture of the mesh on a transparent background, seen from the front right
// and a little above, turned by `turn_degrees` about the vertical axis.
art::Canvas RenderMesh(const ObjMesh& mesh, int size, int texture_size, float turn_degrees = 0);
// The UV layout: charts filled, edges drawn, over a dark square.
art::Canvas RenderUvLayout(const ObjMesh& mesh, int size);

}  // namespace sheet
