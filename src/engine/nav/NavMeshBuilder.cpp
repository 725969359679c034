/*
 * Bakes a triangle list into a tiled Detour navigation mesh with Recast. BuildNavMesh checks sizes
 * while they are still floats, turns the solids' triangles outward, marks walkable slopes, fixes
 * one grid for the whole level, then runs the Recast stages tile by tile over the same vertex
 * array. Solids are also kept as upright prisms, which cut floors out from inside them. A bad
 * input or an empty result comes back as text in the result's error, while a tile that fails is
 * skipped and the others are still built.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace sw::nav {
namespace {

// Tiles keep vertex counts inside the 16-bit indices of a tile and memory bounded on large
// levels; a small scene still fits in one.
constexpr int kTileCells = 128;
// 128 tiles of 128 cells give 16384 cells, or about 3277 m at 0.2 m cells. Agent sizes are held to
// the same number of cells.
constexpr float kMaxSpanCells = 128.0f * kTileCells;  // per axis: at most 2^14 tiles in all
// Detour polygons hold at most six vertices, and dtCreateNavMeshData refuses more.
constexpr int kMaxVertsPerPoly = 6;
// Columns of cells one bake may cover: about a second of baking here (2048 cells a side, a
// square of 410 m at 0.2 m cells), many times the city's. A static object grown to the whole
// ground would otherwise bake for a minute while the scene loads.
constexpr long long kMaxBakeCells = 1LL << 22;

// A solid's footprint and height range. The box bounds let a tile skip solids that cannot touch
// it.
struct SolidPrism {
  std::vector<float> outline;  // x, y, z per point, convex, in order
  float minY = 0, maxY = 0;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// Twice the signed area of triangle o, a, b on the xz plane, with y ignored; 0 when the points are
// in line. With o (0, 0), a (1, 0), b (0, 1) it is +1, and swapping a and b gives -1.
float Cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Footprint of a convex volume seen from above (monotone chain hull).
SolidPrism MakePrism(const std::vector<Vector3>& pts) {
  // Needs at least one point, or s.size() - 1 below would wrap; the caller skips solids without
  // triangles.
  SolidPrism p;
  std::vector<Vector3> s = pts;
  std::sort(s.begin(), s.end(), [](const Vector3& a, const Vector3& b) {
    return a.x < b.x || (a.x == b.x && a.z < b.z);
  });
  std::vector<Vector3> hull(2 * s.size());
  size_t k = 0;
  // The first pass builds one side of the hull from low x to high x. Popping on <= 0 also removes
  // points in line and repeats, such as the top and bottom corners of a box that share x and z.
  for (size_t i = 0; i < s.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], s[i]) <= 0) --k;
    hull[k++] = s[i];
  }
  // The second pass comes back along the other side. The floor t stops it from popping points of
  // the first side.
  for (size_t i = s.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross2(hull[k - 2], hull[k - 1], s[i - 1]) <= 0) --k;
    hull[k++] = s[i - 1];
  }
  // The second pass ends on the starting point again, so the last entry is dropped. A solid that
  // is flat seen from above leaves two points, too few for an area, and the tile loop passes it
  // over.
  hull.resize(k > 1 ? k - 1 : k);
  p.minY = p.minX = p.minZ = INFINITY;
  p.maxY = p.maxX = p.maxZ = -INFINITY;
  for (const Vector3& v : pts) {
    p.minY = std::min(p.minY, v.y);
    p.maxY = std::max(p.maxY, v.y);
    p.minX = std::min(p.minX, v.x);
    p.maxX = std::max(p.maxX, v.x);
    p.minZ = std::min(p.minZ, v.z);
    p.maxZ = std::max(p.maxZ, v.z);
  }
  for (const Vector3& v : hull) p.outline.insert(p.outline.end(), {v.x, p.minY, v.z});
  return p;
}

// Owns one tile's Recast stages, so each continue in the tile loop frees whatever was built so
// far. The rcFree functions accept null for stages not reached.
struct TileBuild {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~TileBuild() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

}  // namespace

namespace {
std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g m", static_cast<double>(v));
  return buf;
}
}  // namespace

BuildResult BuildNavMesh(const NavMeshSource& source, const NavMeshBuildSettings& s) {
  BuildResult result;
  const size_t triCount = source.triangles.size() / 3;
  if (triCount == 0) {
    result.error = "no walkable geometry";
    return result;
  }
  // std::max returns its first argument when that is NaN, so a NaN cell size gets past the lower
  // limit here and is refused by settingsFit.
  const float cs = std::max(s.cellSize, 0.01f);
  const float ch = std::max(s.cellHeight, 0.01f);
  // These ratios are cast to int for rcConfig further down, and casting a float that does not fit
  // is undefined, so they are bounded first.
  const float agentCells[] = {s.agentHeight / ch, s.maxClimb / ch, s.agentRadius / cs};
  bool settingsFit = cs <= 1e6f && ch <= 1e6f;  // false for NaN
  for (float cells : agentCells) settingsFit = settingsFit && std::fabs(cells) <= kMaxSpanCells;
  if (!settingsFit) {
    result.error = "agent size or cell size out of range (cell " + Metres(cs) + " by " +
                   Metres(ch) + ", agent " + Metres(s.agentRadius) + " by " +
                   Metres(s.agentHeight) + ", climb " + Metres(s.maxClimb) + ")";
    return result;
  }

  // A copy, because the winding swap and the small drop in height below change the vertices.
  std::vector<float> verts(triCount * 9);
  for (size_t i = 0; i < triCount * 3; ++i) {
    verts[i * 3 + 0] = source.triangles[i].x;
    verts[i * 3 + 1] = source.triangles[i].y;
    verts[i * 3 + 2] = source.triangles[i].z;
  }

  // Solids come from colliders whose winding we do not control: face every triangle away from
  // the volume's centre, which is exact for convex shapes.
  std::vector<SolidPrism> prisms;
  std::vector<Vector3> pts;
  for (const NavMeshSource::Solid& solid : source.solids) {
    if (solid.triangleCount == 0 || solid.firstTriangle + solid.triangleCount > triCount) continue;
    pts.assign(source.triangles.begin() + static_cast<std::ptrdiff_t>(solid.firstTriangle * 3),
               source.triangles.begin() +
                   static_cast<std::ptrdiff_t>((solid.firstTriangle + solid.triangleCount) * 3));
    // The mean of all triangle corners. It lies inside a convex solid even though shared corners
    // count several times.
    Vector3 centre(0);
    for (const Vector3& v : pts) centre += v;
    centre /= static_cast<float>(pts.size());
    for (size_t t = solid.firstTriangle; t < solid.firstTriangle + solid.triangleCount; ++t) {
      float* a = &verts[t * 9];
      const Vector3 v0(a[0], a[1], a[2]), v1(a[3], a[4], a[5]), v2(a[6], a[7], a[8]);
      // A normal pointing toward the centre means inward winding, and swapping the second and
      // third corners reverses it. Recast judges slope by the normal's y, so a box top wound the
      // wrong way would count as a ceiling.
      if (glm::dot(glm::cross(v1 - v0, v2 - v0), (v0 + v1 + v2) / 3.0f - centre) < 0)
        for (int c = 0; c < 3; ++c) std::swap(a[3 + c], a[6 + c]);
    }
    prisms.push_back(MakePrism(pts));
  }

  std::vector<int> tris(triCount * 3);
  for (size_t i = 0; i < tris.size(); ++i) tris[i] = static_cast<int>(i);
  std::vector<unsigned char> areas(triCount, 0);
  rcContext ctx(false);
  // Must follow the winding swap. Only triangles less steep than maxSlope get the walkable area;
  // the rest keep 0 but are still rasterized as obstacles.
  rcMarkWalkableTriangles(&ctx, s.maxSlope, verts.data(), static_cast<int>(triCount * 3),
                          tris.data(), static_cast<int>(triCount), areas.data());

  float bmin[3] = {INFINITY, INFINITY, INFINITY}, bmax[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (size_t i = 0; i < triCount * 3; ++i)
    for (int c = 0; c < 3; ++c) {
      bmin[c] = std::min(bmin[c], verts[i * 3 + c]);
      bmax[c] = std::max(bmax[c], verts[i * 3 + c]);
    }
  for (int c = 0; c < 3; ++c) {
    // A size of zero or less leaves that axis unlimited. A size of 100 around centre 0 clips to
    // -50 to 50.
    const float half = s.bakeSize[c] * 0.5f;
    if (!(half > 0)) continue;
    bmin[c] = std::max(bmin[c], s.bakeCenter[c] - half);
    bmax[c] = std::min(bmax[c], s.bakeCenter[c] + half);
  }
  // Height may be flat, as for a single level floor, but x and z need some extent.
  if (!(bmin[0] < bmax[0] && bmin[2] < bmax[2] && bmin[1] <= bmax[1])) {
    result.error = "no geometry inside the bake area";
    return result;
  }
  // Recast clips spans at the top bound, so the extra height keeps ceilings just above the highest
  // floor in a clipped bake.
  bmax[1] += s.agentHeight;
  // Recast rounds surface heights up to the next cell. With the grid on whole cells and the
  // geometry nudged down a hair, a floor lying on a cell boundary (y = 0) bakes at its true
  // height instead of a cell above it through float noise.
  bmin[1] = std::floor(bmin[1] / ch) * ch - ch;
  // With 0.2 m cells and a floor at y = 0, the grid starts at -0.2 and the floor moves to -0.002.
  // That is 0.99 cells up, rounds to 1, and lands back at 0.
  for (size_t i = 0; i < triCount * 3; ++i) verts[i * 3 + 1] -= ch * 0.01f;

  // Recast counts cells in ints and a mesh holds at most 2^14 tiles: geometry wider than that
  // (a collider sized 1e29 in a scene) must be refused before any cell is counted.
  const float spanCells[3] = {(bmax[0] - bmin[0]) / cs, (bmax[1] - bmin[1]) / ch,
                              (bmax[2] - bmin[2]) / cs};
  for (int c = 0; c < 3; ++c)
    if (!(spanCells[c] <= kMaxSpanCells)) {
      static const char* const kAxis[3] = {"x", "y", "z"};
      const float limit = kMaxSpanCells * (c == 1 ? ch : cs);
      result.error = "walkable geometry spans " + Metres(bmax[c] - bmin[c]) + " along " + kAxis[c] +
                     ", more than a navigation mesh covers at this cell size (" + Metres(limit) +
                     "); limit the bake area (NavMeshSettings.bakeSize) or the collider";
      return result;
    }

  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cs, &gw, &gh);
  // A 500 m square at 0.2 m cells is 2500 by 2500, or 6250000 cells, and is refused; the limit is
  // 4194304.
  if (const long long cells = static_cast<long long>(gw) * gh; cells > kMaxBakeCells) {
    result.error = "the bake area, " + Metres(bmax[0] - bmin[0]) + " by " +
                   Metres(bmax[2] - bmin[2]) + " in cells of " + Metres(cs) + ", is " +
                   std::to_string(cells) + " cells, more than the " +
                   std::to_string(kMaxBakeCells) +
                   " cells a bake may cover; limit the bake area (NavMeshSettings.bakeSize) or "
                   "use larger cells";
    return result;
  }
  // Up to 256 cells on the longer side bake as one tile. A 200 by 150 grid is one tile of 200
  // cells; 300 by 150 becomes 3 by 2 tiles of 128.
  const int tileCells = std::max(gw, gh) <= 2 * kTileCells ? std::max(gw, gh) : kTileCells;
  const int tw = (gw + tileCells - 1) / tileCells, th = (gh + tileCells - 1) / tileCells;
  const float tileSize = tileCells * cs;

  // The smallest power of two that holds all tiles: 6 tiles need 3 bits, giving 8 slots.
  int tileBits = 0;
  while ((1 << tileBits) < tw * th) ++tileBits;
  if (tileBits > 14) {
    result.error = "walkable area too large for the cell size";
    return result;
  }
  // Detour packs salt, tile and polygon into a 32-bit reference and wants at least 10 bits of
  // salt, leaving 22 to share. 3 tile bits allow 16 polygon bits; 14 tile bits leave 8, or 256
  // polygons a tile.
  const int polyBits = std::min(22 - tileBits, 16);

  dtNavMeshParams params{};
  rcVcopy(params.orig, bmin);
  params.tileWidth = tileSize;
  params.tileHeight = tileSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    result.error = "could not create the navigation mesh";
    return result;
  }

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so rounding never lets the agent through a
  // tighter place: a 0.5 m radius at 0.2 m cells takes 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas in cells: isolated regions under 64 are dropped, and those under 400 are merged into a
  // neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.tileSize = tileCells;
  // Each tile also bakes a margin of its surroundings, so erosion and regions at its edge see the
  // walls next door and neighbouring tiles meet. A radius of 3 cells gives a border of 6 and a
  // 128-cell tile a width of 140.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;

  std::vector<int> tileTris;
  std::vector<unsigned char> tileAreas;
  for (int ty = 0; ty < th; ++ty) {
    for (int tx = 0; tx < tw; ++tx) {
      rcVcopy(cfg.bmin, bmin);
      rcVcopy(cfg.bmax, bmax);
      cfg.bmin[0] = bmin[0] + tx * tileSize - cfg.borderSize * cs;
      cfg.bmin[2] = bmin[2] + ty * tileSize - cfg.borderSize * cs;
      cfg.bmax[0] = bmin[0] + (tx + 1) * tileSize + cfg.borderSize * cs;
      cfg.bmax[2] = bmin[2] + (ty + 1) * tileSize + cfg.borderSize * cs;

      tileTris.clear();
      tileAreas.clear();
      // Keeps triangles whose xz box touches the tile with its border, so one triangle may go to
      // several tiles. The areas are pushed in step with the indices.
      for (size_t t = 0; t < triCount; ++t) {
        const float* a = &verts[t * 9];
        const float x0 = std::min({a[0], a[3], a[6]}), x1 = std::max({a[0], a[3], a[6]});
        const float z0 = std::min({a[2], a[5], a[8]}), z1 = std::max({a[2], a[5], a[8]});
        if (x1 < cfg.bmin[0] || x0 > cfg.bmax[0] || z1 < cfg.bmin[2] || z0 > cfg.bmax[2]) continue;
        tileTris.insert(tileTris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
        tileAreas.push_back(areas[t]);
      }
      if (tileTris.empty()) continue;

      TileBuild b;
      b.hf = rcAllocHeightfield();
      if (!b.hf || !rcCreateHeightfield(&ctx, *b.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                        cfg.cs, cfg.ch))
        continue;
      rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(triCount * 3), tileTris.data(),
                           tileAreas.data(), static_cast<int>(tileAreas.size()), *b.hf,
                           cfg.walkableClimb);
      // Order matters: this filter makes low steps within the climb walkable again, and run after
      // the ledge filter it could undo that filter's rejections.
      rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.hf);
      rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf);
      rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.hf);

      b.chf = rcAllocCompactHeightfield();
      if (!b.chf ||
          !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf, *b.chf))
        continue;
      // Floors inside a solid go before erosion, so agents keep their radius from it as well.
      // The solid's own top stays walkable.
      for (const SolidPrism& p : prisms) {
        if (p.maxX < cfg.bmin[0] || p.minX > cfg.bmax[0] || p.maxZ < cfg.bmin[2] ||
            p.minZ > cfg.bmax[2] || p.outline.size() < 9)
          continue;
        // For a box from 0 to 1 m, with climb 0.4 and 0.2 m cell height, floors from -0.4 to 0.6
        // are removed. The two cells left off the top keep its surface at 1.0.
        rcMarkConvexPolyArea(&ctx, p.outline.data(), static_cast<int>(p.outline.size() / 3),
                             p.minY - s.maxClimb, p.maxY - 2 * ch, RC_NULL_AREA, *b.chf);
      }
      if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) continue;
      // rcBuildRegions grows regions from this distance field, which has to be measured after
      // erosion has changed the walkable area.
      if (!rcBuildDistanceField(&ctx, *b.chf)) continue;
      if (!rcBuildRegions(&ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        continue;
      b.cset = rcAllocContourSet();
      if (!b.cset ||
          !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
        continue;
      if (b.cset->nconts == 0) continue;
      b.pmesh = rcAllocPolyMesh();
      if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) continue;
      b.dmesh = rcAllocPolyMeshDetail();
      if (!b.dmesh || !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist,
                                             cfg.detailSampleMaxError, *b.dmesh))
        continue;
      if (b.pmesh->npolys == 0) continue;
      // Detour's query filters pass over polygons whose flags are 0, so walkable ones need a bit
      // set.
      for (int i = 0; i < b.pmesh->npolys; ++i)
        b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

      dtNavMeshCreateParams cp{};
      cp.verts = b.pmesh->verts;
      cp.vertCount = b.pmesh->nverts;
      cp.polys = b.pmesh->polys;
      cp.polyAreas = b.pmesh->areas;
      cp.polyFlags = b.pmesh->flags;
      cp.polyCount = b.pmesh->npolys;
      cp.nvp = b.pmesh->nvp;
      cp.detailMeshes = b.dmesh->meshes;
      cp.detailVerts = b.dmesh->verts;
      cp.detailVertsCount = b.dmesh->nverts;
      cp.detailTris = b.dmesh->tris;
      cp.detailTriCount = b.dmesh->ntris;
      // Detour takes the agent's size in world units here, not in the cells used by rcConfig.
      cp.walkableHeight = s.agentHeight;
      cp.walkableRadius = s.agentRadius;
      cp.walkableClimb = s.maxClimb;
      cp.tileX = tx;
      cp.tileY = ty;
      // The polygon mesh's bounds have the border trimmed off; those in cfg still include it and
      // would shift the tile.
      rcVcopy(cp.bmin, b.pmesh->bmin);
      rcVcopy(cp.bmax, b.pmesh->bmax);
      cp.cs = cfg.cs;
      cp.ch = cfg.ch;
      cp.buildBvTree = true;
      unsigned char* data = nullptr;
      int size = 0;
      if (!dtCreateNavMeshData(&cp, &data, &size)) continue;
      // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added. When adding fails
      // the buffer is still ours to free.
      if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        continue;
      }
      ++result.tiles;
      result.polygons += b.pmesh->npolys;
    }
  }
  if (result.tiles == 0) {
    dtFreeNavMesh(mesh);
    result.error = "no walkable surface";
    return result;
  }
  // The mesh is not freed here on success; it passes to whoever holds the result.
  result.mesh = mesh;
  return result;
}

// The date and time this source file was compiled, so the text changes only when it is compiled
// again. It is a string literal and must not be freed.
const char* BuilderStamp() {
  return __DATE__ " " __TIME__;
}

}  // namespace sw::nav
