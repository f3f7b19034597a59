// paint/texel_map_cache.h: texel maps shared between paintable meshes that paint the same
// mesh data at the same texture size, so a level full of identical boxes bakes one map per
// size. Owned by platform/paint; the paintable-mesh component bakes through it. Entries hold
// no map alive: a map lives as long as a paintable mesh uses it. Main thread only.
#pragma once

#include <memory>

#include "paint/mesh_data.h"
#include "paint/texel_map.h"

namespace paint {

// The map of `mesh` at width x height: the one already in use, or a new bake (which throws
// as TexelMap::Bake does). Mesh data is shared as const, so the same data bakes the same map.
std::shared_ptr<const TexelMap> SharedTexelMap(const std::shared_ptr<const MeshData>& mesh,
                                               int width, int height);

}  // namespace paint
