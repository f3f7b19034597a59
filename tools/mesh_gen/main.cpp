// mesh_gen: writes every model as assets/meshes/<name>.obj (with a .mtl where it has
// materials) and assets/meshes/manifest.json under the folder given as its argument.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "art_common/json_writer.h"
#include "art_common/png_file.h"
#include "mesh_gen/models.h"

// Returns 2 for a wrong argument count, 1 when anything throws and 0 on success. Models are built
// and written one after another, so a throw partway leaves the earlier OBJ files in place while
// the manifest is not written by that run.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mesh_gen OUTPUT_ROOT\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "assets" / "meshes";
    std::vector<meshgen::Model> models = meshgen::FurnitureModels();
    // The elements of an initializer list are const, so the models are copied here, not moved.
    for (auto&& list : {meshgen::DecorModels(), meshgen::CharacterModels()})
      for (auto& m : list) models.push_back(m);
    art::Json meshes = art::Json::Object();
    for (const meshgen::Model& model : models) {
      meshgen::BuiltMesh built = meshgen::Build(model);
      art::WriteText(dir / (model.name + ".obj"), built.obj);
      // Build leaves `mtl` empty for a model without materials, and its OBJ then names no material
      // library either.
      if (!built.mtl.empty()) art::WriteText(dir / (model.name + ".mtl"), built.mtl);
      meshes.Set(model.name, std::move(built.manifest));
    }
    art::WriteManifest((dir / "manifest.json").string(),
                       "Made by tools/mesh_gen. Metres, +y up, fronts face +z; paintable meshes "
                       "stand on y = 0 centred on x and z. UVs are one non-overlapping layout in "
                       "[0, 1] with gutters of 8 texels at paint_texture_size.",
                       "meshes", std::move(meshes));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mesh_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
