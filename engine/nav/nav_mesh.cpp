/*
 * Bakes triangles into a single-tile Detour mesh and answers path and nearest-point queries on it.
 * build() runs Recast's stages in a fixed order, each feeding the next: height field, compact
 * height field, regions, contours, polygons, detail mesh, then the Detour tile. The query state is
 * published only after the last stage succeeds, so a failed build leaves the object empty and
 * queries return Invalid or false.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace gr {

namespace {

constexpr int kMaxPolys = 256;
constexpr float kMapExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr unsigned short kWalkFlag = 1;

class LogContext : public rcContext {
 public:
  LogContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR)
      log::error("nav", "Failed to build navmesh 'recast': " + std::string(msg, size_t(len)));
  }
};

// Ties each Recast or Detour allocation to its own free function, so the many early returns in
// build() release what was allocated so far.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

// The obstacle's footprint on the ground plane: convex hull of its 8 corners (x, z).
std::vector<float> footprint(const NavObstacleBox& box, float& ymin, float& ymax) {
  std::vector<glm::vec2> pts;
  ymin = 1e30f;
  ymax = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 s(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    const glm::vec3 c = box.center + box.rotation * (s * box.halfExtents);
    pts.emplace_back(c.x, c.z);
    ymin = std::min(ymin, c.y);
    ymax = std::max(ymax, c.y);
  }
  // The chain below needs points ordered by x, then z (held in y here). An upright box projects
  // its 8 corners onto 4 spots, two on each, and the <= 0 tests drop such duplicates along with
  // collinear points.
  std::sort(pts.begin(), pts.end(), [](auto a, auto b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {  // monotone chain
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Second half of the hull, walking back from the second-last point. t keeps this pass from
  // popping points of the first half. It ends on the point the hull began with, hence the k - 1
  // below.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  std::vector<float> out;
  for (const glm::vec2& p : hull) out.insert(out.end(), {p.x, ymin, p.y});
  return out;
}

}  // namespace

// Members are destroyed in reverse order, so the query goes before the mesh it points to; keep
// mesh declared first.
struct NavMesh::Detour {
  Owned<dtNavMesh, dtFreeNavMesh> mesh;
  Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
  dtQueryFilter filter;
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::valid() const { return detour_ != nullptr; }

int NavMesh::polygonCount() const {
  if (!detour_) return 0;
  const dtNavMesh& m = *detour_->mesh;
  int count = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header) count += t->header->polyCount;
  return count;
}

bool NavMesh::build(const NavBuildInput& in, const NavBuildSettings& s) {
  detour_.reset();
  settings_ = s;
  auto fail = [](const std::string& why) {
    log::error("nav", "Failed to build navmesh 'scene': " + why);
    return false;
  };
  const int nv = static_cast<int>(in.vertices.size());
  const int nt = static_cast<int>(in.indices.size() / 3);
  if (nv == 0 || nt == 0) return fail("no walkable geometry");
  // Reads the vectors as one packed float array, which relies on vec3 being three floats without
  // padding. The emptiness check above must come first, since element 0 is accessed.
  const float* verts = &in.vertices[0].x;
  const int* tris = in.indices.data();
  for (int i : in.indices)
    if (i < 0 || i >= nv) return fail("triangle index out of range");

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
  const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  // The cell grows with the longer ground side so the grid stays within about 1500 cells a side: a
  // 300 m scene gets 0.2 m cells where 0.1 was asked.
  cfg.cs = std::max({s.cellSize, extent / 1500.0f, 0.01f});
  cfg.ch = std::max(s.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = s.maxSlope;
  // Cell counts round to the cautious side: height and radius up, climb down. With 0.1 m cells a
  // radius of 0.45 becomes 5 cells; with 0.05 m layers a climb of 0.32 becomes 6.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Counted in cells: isolated patches under 64 cells are discarded, which is 0.64 square metres
  // at 0.1 m cells.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  LogContext ctx;
  Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("out of memory for the height field");
  // 0 is RC_NULL_AREA. Faces that are too steep keep it and are still rasterized, so they stay
  // solid without being walkable.
  std::vector<unsigned char> areas(size_t(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *hf, cfg.walkableClimb))
    return fail("rasterizing triangles");
  // Low steps are accepted first, then ledges with a drop beyond the climb and spots without
  // headroom are removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("compacting the height field");
  // Obstacles are cut out before erosion, so agents keep their radius from them too.
  for (const NavObstacleBox& box : in.obstacles) {
    float ymin = 0, ymax = 0;
    const std::vector<float> poly = footprint(box, ymin, ymax);
    // Fewer than 3 points (9 floats) enclose no area, as with a box that projects to a line. The
    // height range starts maxClimb below the box, so the floor under a slightly raised obstacle is
    // cut too.
    if (poly.size() >= 9)
      rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(poly.size() / 3), ymin - s.maxClimb, ymax, RC_NULL_AREA,
                           *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding by the agent radius");
  // rcBuildRegions grows its regions from this distance field, so it must be built first.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("building regions");

  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("building contours");
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("building polygons");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("building the detail mesh");
  if (pmesh->npolys == 0) return fail("no walkable area left after the agent radius and obstacles");
  // The query filter admits polygons by flag, so one without kWalkFlag would be invisible to path
  // and position queries.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return fail("too many vertices for one tile");

  auto d = std::make_unique<Detour>();
  d->mesh.reset(dtAllocNavMesh());
  if (!d->mesh || dtStatusFailed(d->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // a failed init never took ownership
    return fail("initialising the detour mesh");
  }
  d->query.reset(dtAllocNavMeshQuery());
  // A search that runs out of its 2048 nodes yields the route to the closest polygon reached,
  // which calculatePath reports as Partial.
  if (!d->query || dtStatusFailed(d->query->init(d->mesh.get(), 2048))) return fail("initialising the query");
  d->filter.setIncludeFlags(kWalkFlag);
  detour_ = std::move(d);
  return true;
}

PathStatus NavMesh::calculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!detour_) return PathStatus::Invalid;
  dtNavMeshQuery& q = *detour_->query;
  const dtQueryFilter& f = detour_->filter;
  dtPolyRef startRef = 0, endRef = 0;
  float startPt[3], endPt[3];
  q.findNearestPoly(&from.x, kMapExtents, &f, &startRef, startPt);
  q.findNearestPoly(&to.x, kMapExtents, &f, &endRef, endPt);
  if (!startRef || !endRef) return PathStatus::Invalid;

  dtPolyRef polys[kMaxPolys];
  int count = 0;
  const dtStatus st = q.findPath(startRef, endRef, startPt, endPt, &f, polys, &count, kMaxPolys);
  if (dtStatusFailed(st) || count == 0) return PathStatus::Invalid;
  // The polygon buffer holds 256 entries, so a route cut short by it also ends away from endRef
  // and counts as partial. The path then aims at the point of its last polygon closest to the
  // goal.
  const bool partial = polys[count - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
  float target[3] = {endPt[0], endPt[1], endPt[2]};
  if (partial) q.closestPointOnPoly(polys[count - 1], endPt, target, nullptr);

  float straight[kMaxPolys * 3];
  int n = 0;
  q.findStraightPath(startPt, target, polys, count, straight, nullptr, nullptr, &n, kMaxPolys);
  for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  if (corners.empty()) return PathStatus::Invalid;
  return partial ? PathStatus::Partial : PathStatus::Complete;
}

bool NavMesh::samplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const {
  if (!detour_ || maxDistance <= 0.0f) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  detour_->query->findNearestPoly(&point.x, ext, &detour_->filter, &ref, nearest);
  if (!ref) return false;
  const glm::vec3 p(nearest[0], nearest[1], nearest[2]);
  // The search volume is a box whose corners reach beyond maxDistance: at 2, an offset of (1.5, 0,
  // 1.5) fits the box but is 2.12 away. out is left untouched on failure.
  if (glm::distance(p, point) > maxDistance) return false;
  out = p;
  return true;
}

float NavMesh::pathLength(const std::vector<glm::vec3>& corners) {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

}  // namespace gr
