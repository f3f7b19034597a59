// authoring/scene_types.h: makes the 3D component types of templates known to the asset
// registry under neutral names, with the fields each header documents:
//   render_components.h   MeshRenderer, Light, Camera, ParticleSystem
//   physics_components.h  BoxCollider, SphereCollider, MeshCollider, RigidBody, PhysicsLayer
//   paint_components.h    PaintableTexture, PaintableMesh, ChannelCounter, PaintDecal
//   nav_components.h      NavAgent, NavWalkable, NavObstacle, LevelNavigation
//   audio_components.h    AudioSource
// and the records and enums they use (MaterialSpec with ShaderKind, particle modules).
// The game's type registration calls it once at start; tests call it on their registry.
#pragma once

#include "assets/registry.h"

namespace authoring {

void RegisterSceneTypes(assets::Registry& registry);

}  // namespace authoring
