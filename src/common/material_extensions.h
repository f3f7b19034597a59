// common/material_extensions.h: freeing the material copies an object's renderers made
// (names containing "(Clone)" or "(Instance)"), before or while the object is destroyed.
#pragma once

#include "engine/scene_object.h"

namespace SceneObjectExtensions {

// Destroys the copied materials of the object's renderer, then of every renderer on it and
// below it: with `isShared` their shared materials, else their own ones.
void ClearMaterials(engine::SceneObject* obj, bool isShared);
void ClearMaterials(engine::SceneObject* obj);        // ClearMaterials(obj, false)
void ClearSharedMaterials(engine::SceneObject* obj);  // ClearMaterials(obj, true)
// ClearMaterials(obj, false), then destroys the object (at the end of the frame).
void DestroyWithMaterials(engine::SceneObject* obj);

}  // namespace SceneObjectExtensions
