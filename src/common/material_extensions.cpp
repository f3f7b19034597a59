/*
 * Walks the renderers of a scene object and its children and destroys those materials whose names
 * mark them as copies. The public functions all lead to the two-argument ClearMaterials, whose
 * flag selects the shared or the own materials; a null object is ignored.
 */
#include "common/material_extensions.h"

#include <memory>
#include <string>

#include "engine/engine.h"
#include "render/material.h"
#include "render/renderer.h"

namespace SceneObjectExtensions {

namespace {

void DestroyIfCopy(const std::shared_ptr<render::Material>& material) {
  if (!material) return;
  const std::string& name = material->Name();
  if (name.find("(Clone)") != std::string::npos || name.find("(Instance)") != std::string::npos)
    material->Destroy();
}

void ClearRenderer(render::Renderer* renderer, bool is_shared) {
  // Null when the object itself has no renderer; its children are still searched.
  if (!renderer) return;
  DestroyIfCopy(is_shared ? renderer->SharedMaterial() : renderer->Material());
  for (const auto& m : is_shared ? renderer->SharedMaterials() : renderer->Materials())
    DestroyIfCopy(m);
}

}  // namespace

void ClearMaterials(engine::SceneObject* obj, bool isShared) {
  if (!obj) return;
  ClearRenderer(obj->GetComponent<render::Renderer>(), isShared);
  for (auto* renderer : obj->GetComponentsInChildren<render::Renderer>(true))
    ClearRenderer(renderer, isShared);
}

void ClearMaterials(engine::SceneObject* obj) {
  ClearMaterials(obj, false);
}

void ClearSharedMaterials(engine::SceneObject* obj) {
  ClearMaterials(obj, true);
}

void DestroyWithMaterials(engine::SceneObject* obj) {
  if (!obj) return;
  ClearMaterials(obj, false);
  // Comes last because the clearing step reaches the materials through the object's renderers.
  obj->GetEngine().Destroy(*obj);
}

}  // namespace SceneObjectExtensions
