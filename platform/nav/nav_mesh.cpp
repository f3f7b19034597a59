/*
 * Turns walkable triangles into a single-tile Detour mesh and answers nearest-point and path
 * queries on it. Build checks its input, runs the Recast stages from voxels to polygons, then
 * hands the result to Detour. Each stage consumes the one before, so their order is fixed.
 * Failures surface as NavMeshBuildError, while queries report a miss as an empty optional.
 */
#include "nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace nav {
namespace {

constexpr int kMaxPathPolygons = 512;
constexpr int kMaxQueryNodes = 4096;
constexpr unsigned short kWalkableFlag = 1;

// Carries the Recast free function in its type, so the smart pointers below release their objects
// when a later stage throws.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void Require(bool ok, const char* step) {
  if (!ok)
    throw NavMeshBuildError(std::string("nav: building the navigation mesh failed at ") + step);
}

// Cell sizes are divisors in Build, so zero must be refused; isfinite also stops NaN and infinity.
void CheckSetting(float value, const char* name) {
  if (!std::isfinite(value) || value <= 0)
    throw NavMeshBuildError(std::string("nav: the setting ") + name + " must be positive, got " +
                            std::to_string(value));
}

}  // namespace

// Vertices are not shared between triangles: on empty geometry the first call adds indices 0, 1, 2
// and the second 3, 4, 5.
void WalkableGeometry::AddTriangle(const math::Vector3& a, const math::Vector3& b,
                                   const math::Vector3& c) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

// Starts at the second corner, so a path with no corner or one has length 0.
float NavPath::Length() const {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += math::Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

std::unique_ptr<NavMesh> NavMesh::Build(const WalkableGeometry& geometry,
                                        const NavMeshSettings& settings) {
  CheckSetting(settings.cell_size, "cell_size");
  CheckSetting(settings.cell_height, "cell_height");
  CheckSetting(settings.agent_height, "agent_height");
  // The comparisons are negated so that NaN, which fails them all, is refused too.
  if (!(settings.agent_radius >= 0) || !(settings.max_climb >= 0) ||
      !(settings.max_slope >= 0 && settings.max_slope < 90))
    throw NavMeshBuildError(
        "nav: agent_radius and max_climb must not be negative and max_slope "
        "must lie in [0, 90)");
  if (geometry.Empty()) throw NavMeshBuildError("nav: there is no walkable geometry");
  const int vertex_count = static_cast<int>(geometry.vertices.size());
  // Checked up front because the Recast calls below use these values to index the vertex array.
  for (int index : geometry.indices)
    if (index < 0 || index >= vertex_count)
      throw NavMeshBuildError("nav: a triangle refers to vertex " + std::to_string(index) + " of " +
                              std::to_string(vertex_count));

  std::vector<float> verts;
  verts.reserve(geometry.vertices.size() * 3);
  for (const auto& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const int triangle_count = static_cast<int>(geometry.TriangleCount());
  const int* tris = geometry.indices.data();

  rcConfig cfg{};
  cfg.cs = settings.cell_size;
  cfg.ch = settings.cell_height;
  cfg.walkableSlopeAngle = settings.max_slope;
  // Recast wants these in whole cells, rounded against the agent: for cell sizes of 0.3, a height
  // of 2 gives 7, a climb of 0.4 gives 1 and a radius of 0.5 gives 2. The mesh then never promises
  // more clearance than was asked for.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / cfg.cs));
  // Converts 12 world units to cells, 48 at a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells, so their real size changes with cell_size: 64 cells of 0.25
  // cover 4 square units. Isolated regions below this are dropped, and those below the merge area
  // are joined to neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), vertex_count, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Widened before multiplying, since 50000 x 50000 would overflow an int. The limit is 16777216
  // columns.
  if (static_cast<long long>(cfg.width) * cfg.height > 4096LL * 4096LL)
    throw NavMeshBuildError("nav: the walkable geometry is too large for the cell size (" +
                            std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                            " cells)");

  rcContext ctx(false);
  Heightfield solid(rcAllocHeightfield());
  Require(solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch),
          "the height field");
  // Starts as unwalkable because the marking step writes only the triangles within the slope
  // limit.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangle_count), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertex_count, tris,
                          triangle_count, areas.data());
  Require(rcRasterizeTriangles(&ctx, verts.data(), vertex_count, tris, areas.data(), triangle_count,
                               *solid, cfg.walkableClimb),
          "rasterizing");
  // Must come first: it makes low obstacles within climbing height walkable again, and would
  // otherwise undo what the next two filters remove.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield compact(rcAllocCompactHeightfield());
  Require(compact && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                               *compact),
          "the compact height field");
  // The compact field replaces the solid one, so its memory is released before the remaining
  // stages.
  solid.reset();
  // Pulls the walkable area back from walls and edges by the agent's radius, so that paths can
  // treat the agent as a point.
  Require(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact), "eroding");
  // The region step reads this distance field and fails without it.
  Require(rcBuildDistanceField(&ctx, *compact), "the distance field");
  Require(rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");

  ContourSet contours(rcAllocContourSet());
  Require(contours && rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                      *contours),
          "contours");
  PolyMesh polys(rcAllocPolyMesh());
  Require(polys && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys), "polygons");
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  Require(detail && rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail),
          "the detail mesh");
  // Caught here for a clear message; Detour would merely report that creating its data failed.
  if (polys->npolys == 0)
    throw NavMeshBuildError(
        "nav: the geometry has no walkable surface wide and high enough "
        "for the agent");
  // Polygons store 16-bit vertex indices, with 0xffff reserved for an empty slot.
  if (polys->nverts >= 0xffff)
    throw NavMeshBuildError(
        "nav: the navigation mesh has too many vertices; use a larger "
        "cell size");
  // Recast leaves the flags at zero, and the query filter accepts only polygons carrying
  // kWalkableFlag. Without this loop no query would find anything.
  for (int i = 0; i < polys->npolys; ++i)
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = settings.agent_height;
  params.walkableRadius = settings.agent_radius;
  params.walkableClimb = settings.max_climb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  // Packs everything params points to into one newly allocated block, so the Recast meshes need
  // not outlive this function.
  Require(dtCreateNavMeshData(&params, &data, &size), "the Detour data");

  auto out = std::unique_ptr<NavMesh>(new NavMesh());
  out->settings_ = settings;
  out->mesh_ = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh frees the block itself once init has succeeded.
  if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh took no ownership
    throw NavMeshBuildError("nav: building the navigation mesh failed at the Detour mesh");
  }
  out->query_ = dtAllocNavMeshQuery();
  // The node pool bounds a search; one that runs out of nodes gives a partial path. If this
  // throws, the destructor of out frees the mesh.
  Require(out->query_ && dtStatusSucceed(out->query_->init(out->mesh_, kMaxQueryNodes)),
          "the Detour query");
  out->filter_ = std::make_unique<dtQueryFilter>();
  out->filter_->setIncludeFlags(kWalkableFlag);
  return out;
}

NavMesh::~NavMesh() {
  // The query refers to the mesh, so it goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

int NavMesh::PolygonCount() const {
  // Build creates one tile, so tile 0 holds all polygons. The cast selects Detour's public const
  // getTile, as the other overload is private.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

// Half sizes of the box searched around a point. A radius of 0.75 gives 3 to each side, while a
// radius of 0.5 or less gives the minimum of 2. Agents use the same box, so both agree on what is
// near the mesh.
math::Vector3 NavMesh::SearchExtents() const {
  const float across = std::max(2.0f, settings_.agent_radius * 4);
  return {across, std::max(2.0f, settings_.agent_height), across};
}

std::optional<math::Vector3> NavMesh::NearestPoint(const math::Vector3& point) const {
  const math::Vector3 extents = SearchExtents();
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a zero reference when the box holds no polygon, so both are
  // tested.
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &extents.x, filter_.get(), &ref, nearest)) ||
      !ref)
    return std::nullopt;
  return math::Vector3{nearest[0], nearest[1], nearest[2]};
}

std::optional<NavPath> NavMesh::FindPath(const math::Vector3& from, const math::Vector3& to) const {
  const math::Vector3 extents = SearchExtents();
  // The references start at zero so that a failed lookup reads as not found.
  dtPolyRef start = 0, end = 0;
  float start_point[3], end_point[3];
  query_->findNearestPoly(&from.x, &extents.x, filter_.get(), &start, start_point);
  query_->findNearestPoly(&to.x, &extents.x, filter_.get(), &end, end_point);
  if (!start || !end) return std::nullopt;
  dtPolyRef polys[kMaxPathPolygons];
  int count = 0;
  if (dtStatusFailed(query_->findPath(start, end, start_point, end_point, filter_.get(), polys,
                                      &count, kMaxPathPolygons)) ||
      count == 0)
    return std::nullopt;
  NavPath path;
  // A partial path stops at another polygon than the end's. Its end point is then moved onto that
  // polygon, so the corners stay within the polygons found.
  path.complete = polys[count - 1] == end;
  if (!path.complete) query_->closestPointOnPoly(polys[count - 1], end_point, end_point, nullptr);
  std::vector<float> corners(kMaxPathPolygons * 3);
  int corner_count = 0;
  // Pulls the polygon sequence tight into corner points, including start and end. The buffer holds
  // three floats for each of the 512 corners allowed.
  query_->findStraightPath(start_point, end_point, polys, count, corners.data(), nullptr, nullptr,
                           &corner_count, kMaxPathPolygons);
  for (int i = 0; i < corner_count; ++i)
    path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  return path;
}

}  // namespace nav
