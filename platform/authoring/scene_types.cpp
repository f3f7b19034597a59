/*
 * Ties the names written in templates to the C++ types that read them. One call to
 * RegisterSceneTypes fills the given registry with enums, then nested records, then components. It
 * has to run before templates using these names are loaded.
 */
#include "authoring/scene_types.h"

#include "authoring/audio_components.h"
#include "authoring/material_spec.h"
#include "authoring/nav_components.h"
#include "authoring/paint_components.h"
#include "authoring/physics_components.h"
#include "authoring/render_components.h"

namespace authoring {

void RegisterSceneTypes(assets::Registry& registry) {
  // The strings are the spellings a template uses for MaterialSpec's shader; the last argument
  // names the enum itself.
  registry.RegisterEnum<ShaderKind>({{"Lit", ShaderKind::Lit},
                                     {"Unlit", ShaderKind::Unlit},
                                     {"Paintable", ShaderKind::Paintable},
                                     {"Particle", ShaderKind::Particle}},
                                    "ShaderKind");
  registry.RegisterEnum<render::ParticleShape>({{"Point", render::ParticleShape::Point},
                                                {"Sphere", render::ParticleShape::Sphere},
                                                {"Cone", render::ParticleShape::Cone}},
                                               "ParticleShape");
  // Records are the nested values inside component fields. Those used by others are listed ahead
  // of them: RangeSpec before ParticleMainSpec, ParticleBurstSpec before ParticleEmissionSpec. A
  // new nested struct with its own Describe belongs in this group.
  registry.RegisterRecord<MaterialSpec>("MaterialSpec");
  registry.RegisterRecord<RangeSpec>("RangeSpec");
  registry.RegisterRecord<ParticleMainSpec>("ParticleMainSpec");
  registry.RegisterRecord<ParticleBurstSpec>("ParticleBurstSpec");
  registry.RegisterRecord<ParticleEmissionSpec>("ParticleEmissionSpec");
  registry.RegisterRecord<ParticleShapeSpec>("ParticleShapeSpec");
  registry.RegisterRecord<ParticleLifetimeSpec>("ParticleLifetimeSpec");
  registry.RegisterRecord<ThresholdsSpec>("ThresholdsSpec");

  // Templates see the plain name and get the authored subclass: "MeshRenderer" makes an
  // AuthoredMeshRenderer, which other code can still find as a render::MeshRenderer. Changing a
  // string here breaks the templates that use it, while renaming the class does not.
  registry.RegisterComponent<AuthoredMeshRenderer>("MeshRenderer");
  registry.RegisterComponent<AuthoredLight>("Light");
  registry.RegisterComponent<AuthoredCamera>("Camera");
  registry.RegisterComponent<AuthoredParticleSystem>("ParticleSystem");

  registry.RegisterComponent<AuthoredBoxCollider>("BoxCollider");
  registry.RegisterComponent<AuthoredSphereCollider>("SphereCollider");
  registry.RegisterComponent<AuthoredMeshCollider>("MeshCollider");
  registry.RegisterComponent<AuthoredRigidBody>("RigidBody");
  registry.RegisterComponent<PhysicsLayer>("PhysicsLayer");

  registry.RegisterComponent<AuthoredPaintableTexture>("PaintableTexture");
  // Declares no fields of its own, so a template entry only has to name it.
  registry.RegisterComponent<AuthoredPaintableMesh>("PaintableMesh");
  registry.RegisterComponent<AuthoredChannelCounter>("ChannelCounter");
  registry.RegisterComponent<AuthoredPaintDecal>("PaintDecal");

  registry.RegisterComponent<AuthoredNavAgent>("NavAgent");
  // This marker and NavObstacle carry no values either; their presence on an object is the whole
  // message, read when LevelNavigation gathers its geometry.
  registry.RegisterComponent<NavWalkable>("NavWalkable");
  registry.RegisterComponent<NavObstacle>("NavObstacle");
  registry.RegisterComponent<LevelNavigation>("LevelNavigation");

  registry.RegisterComponent<AuthoredAudioSource>("AudioSource");
}

}  // namespace authoring
