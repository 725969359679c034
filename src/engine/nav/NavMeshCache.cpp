/*
 * Stores baked meshes on disk and loads them again, matched by a 128-bit key over the builder
 * stamp, settings and geometry. A file holds a magic, the format, the key, the mesh parameters and
 * a tile count, then the size and bytes of each tile, and finally a checksum of everything before
 * it. Loading checks the checksum, header and key before it looks at tiles, and gives null with a
 * reason when a check fails. Storing writes a temporary file, renames it into place and then
 * removes old bakes. Values are raw memory in the machine's own byte order.
 */
#include "engine/nav/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"

namespace sw::nav {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// Part of both the file header and the key, so raising it makes older files fail to match. Raise
// it when the layout changes.
constexpr uint32_t kFormat = 1;
// 256 MiB. A longer file is refused before memory is reserved for it.
constexpr size_t kMaxFileBytes = size_t(256) << 20;
// Older bakes beyond this many are removed when a new one is stored.
constexpr size_t kKeepFiles = 32;

// FNV-1a, 64 bits; two bases give the two halves of the key.
constexpr uint64_t kPrime = 0x100000001b3ull;
constexpr uint64_t kBasisA = 0xcbf29ce484222325ull;
constexpr uint64_t kBasisB = 0x84222325cbf29ce4ull;

// Runs two hashes over the same bytes. The state carries over between calls, so the order of calls
// is part of the key.
struct Hasher {
  uint64_t a = kBasisA, b = kBasisB;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      a = (a ^ p[i]) * kPrime;
      b = (b ^ p[i]) * kPrime;
      // The extra shift makes b mix differently from a, beyond its other starting value.
      b ^= b >> 29;
    }
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the object's raw bytes, so T must have no padding, whose contents could differ
    // between equal values.
    Bytes(&v, sizeof v);
  }
};

uint64_t Checksum(const unsigned char* data, size_t n) {
  uint64_t h = kBasisA;
  for (size_t i = 0; i < n; ++i) h = (h ^ data[i]) * kPrime;
  return h;
}

struct Writer {
  std::vector<unsigned char> out;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + n);
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

// Reads from a buffer it does not own, which must outlive it. A read that asks for too much fails
// without moving the position.
struct Reader {
  const unsigned char* p;
  size_t left;
  bool Bytes(void* data, size_t n) {
    if (n > left) return false;
    std::memcpy(data, p, n);
    p += n;
    left -= n;
    return true;
  }
  template <class T>
  bool Value(T& v) {
    return Bytes(&v, sizeof v);
  }
};

// GetParams reads the same fields in the same order, so the two must change together.
void PutParams(Writer& w, const dtNavMeshParams& p) {
  w.Bytes(p.orig, sizeof p.orig);
  w.Value(p.tileWidth);
  w.Value(p.tileHeight);
  w.Value(p.maxTiles);
  w.Value(p.maxPolys);
}

bool GetParams(Reader& r, dtNavMeshParams& p) {
  return r.Bytes(p.orig, sizeof p.orig) && r.Value(p.tileWidth) && r.Value(p.tileHeight) &&
         r.Value(p.maxTiles) && r.Value(p.maxPolys);
}

// Detour pads each section of a tile to four bytes: 5 becomes 8, and 8 stays 8.
size_t Align4(size_t n) {
  return (n + 3) & ~size_t(3);
}

// A tile is handed to the mesh library only when its counts describe exactly the bytes it
// came with and every index stays inside its own arrays; the library trusts both.
bool TileIsSound(const unsigned char* data, size_t size) {
  if (size < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  // Copied out because a tile may start at any offset in the file buffer, where reading it in
  // place could be misaligned.
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // Negative counts must go before the casts to size_t below, which would turn -1 into a huge
  // number. The upper limit keeps the size sums from overflowing 64 bits.
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return false;
  // The builder makes one detail mesh per polygon and no off-mesh connections, and the loop below
  // uses the same index for polygons and details.
  if (h.detailMeshCount != h.polyCount || h.offMeshConCount != 0) return false;
  const size_t expected =
      Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * size_t(h.vertCount)) +
      Align4(sizeof(dtPoly) * size_t(h.polyCount)) +
      Align4(sizeof(dtLink) * size_t(h.maxLinkCount)) +
      Align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
      Align4(sizeof(float) * 3 * size_t(h.detailVertCount)) + Align4(4 * size_t(h.detailTriCount)) +
      Align4(sizeof(dtBVNode) * size_t(h.bvNodeCount)) +
      Align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
  // The sum follows Detour's section layout, so an exact match also means that the offsets used
  // below lie inside the tile.
  if (expected != size) return false;
  const unsigned char* at =
      data + Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * size_t(h.vertCount));
  std::vector<dtPoly> polys(static_cast<size_t>(h.polyCount));
  if (!polys.empty()) std::memcpy(polys.data(), at, sizeof(dtPoly) * polys.size());
  at += Align4(sizeof(dtPoly) * polys.size()) + Align4(sizeof(dtLink) * size_t(h.maxLinkCount));
  std::vector<dtPolyDetail> details(static_cast<size_t>(h.detailMeshCount));
  if (!details.empty()) std::memcpy(details.data(), at, sizeof(dtPolyDetail) * details.size());
  for (size_t i = 0; i < polys.size(); ++i) {
    const dtPoly& poly = polys[i];
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) return false;
    for (int v = 0; v < poly.vertCount; ++v) {
      if (poly.verts[v] >= h.vertCount) return false;
      const unsigned short nei = poly.neis[v];
      // Neighbours are stored as index plus one, with 0 for none, so among 10 polygons 10 is valid
      // and 11 is not. Values with DT_EXT_LINK name a side of the tile instead of a polygon.
      if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount) return false;
    }
    const dtPolyDetail& d = details[i];
    // Widened to size_t first, so that a large base cannot wrap around and pass.
    if (size_t(d.vertBase) + d.vertCount > size_t(h.detailVertCount) ||
        size_t(d.triBase) + d.triCount > size_t(h.detailTriCount))
      return false;
  }
  return true;
}

// Builder changes alter the mesh without touching the key's inputs.
void HashBuilder(Hasher& h) {
  const std::string stamp = BuilderStamp();
  h.Bytes(stamp.data(), stamp.size());
  h.Value(kFormat);
  const int version = DT_NAVMESH_VERSION;
  h.Value(version);
}

// Leaves the newest files in dir, counting keep, which is never removed itself. Errors are
// ignored, as a leftover file does no harm to the bake just stored.
void Prune(const fs::path& dir, const fs::path& keep) {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".navmesh" && e.path() != keep)
      files.emplace_back(e.last_write_time(ec), e.path());
  if (files.size() < kKeepFiles) return;
  // Pairs compare by write time first, which puts the oldest in front.
  std::sort(files.begin(), files.end());
  // With 40 other files this removes 9 and leaves 31, which together with keep makes 32.
  for (size_t i = 0; i + kKeepFiles <= files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

std::string CacheKey::Hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s(32, '0');
  // Takes four bits at a time from the low end and fills each half from its right, so a = 0x1f
  // ends the first 16 digits in "1f".
  for (int i = 0; i < 16; ++i) {
    s[15 - i] = kDigits[(a >> (4 * i)) & 15];
    s[31 - i] = kDigits[(b >> (4 * i)) & 15];
  }
  return s;
}

// Covers what shapes the mesh. A new setting that affects the bake must be added here, or bakes
// made with its old value would still match.
CacheKey MakeCacheKey(const NavMeshSource& source, const NavMeshBuildSettings& s) {
  Hasher h;
  HashBuilder(h);
  // maxAgents sizes the crowd, not the mesh.
  const float shape[] = {s.agentRadius, s.agentHeight, s.maxSlope,
                         s.maxClimb,    s.cellSize,    s.cellHeight};
  // Floats are hashed bit by bit, so even the smallest change gives a new key.
  h.Bytes(shape, sizeof shape);
  h.Value(s.layerMask);
  const float area[] = {s.bakeCenter.x, s.bakeCenter.y, s.bakeCenter.z,
                        s.bakeSize.x,   s.bakeSize.y,   s.bakeSize.z};
  h.Bytes(area, sizeof area);
  const uint64_t triangles = source.triangles.size();
  // The count goes ahead of its list, so that bytes cannot move from one list to the next and
  // still produce the same stream.
  h.Value(triangles);
  if (!source.triangles.empty())
    h.Bytes(source.triangles.data(), source.triangles.size() * sizeof(Vector3));
  const uint64_t solids = source.solids.size();
  h.Value(solids);
  for (const NavMeshSource::Solid& solid : source.solids) {
    // Stored as 64-bit values, so the hashed width does not depend on the type of the fields.
    const uint64_t range[] = {solid.firstTriangle, solid.triangleCount};
    h.Bytes(range, sizeof range);
  }
  return CacheKey{h.a, h.b};
}

std::string DefaultCacheDirectory() {
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  // This variable wins, then XDG_CACHE_HOME, then HOME; each later one is used only while base is
  // still empty.
  std::string base = env("STORMWING_CACHE_DIR");
  // Relative XDG paths are invalid and to be ignored.
  if (std::string x = env("XDG_CACHE_HOME"); base.empty() && !x.empty() && x.front() == '/')
    base = x + "/stormwing";
  if (std::string home = env("HOME"); base.empty() && !home.empty())
    base = home + "/.cache/stormwing";
  // With no variable set the result stays empty instead of becoming a path at the root of the file
  // system.
  return base.empty() ? base : base + "/navmesh";
}

dtNavMesh* LoadCachedMesh(const std::string& file, const CacheKey& key, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = "no cached bake";
    return nullptr;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  // tellg gives -1 on failure, so this must come before the cast to size_t below.
  if (length < 0 || static_cast<uint64_t>(length) > kMaxFileBytes) {
    why = "cached bake unreadable or too large";
    return nullptr;
  }
  in.seekg(0);
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length)) {
    why = "cached bake unreadable";
    return nullptr;
  }
  uint64_t stored = 0;
  if (bytes.size() < sizeof stored) {
    why = "cached bake truncated";
    return nullptr;
  }
  const size_t body = bytes.size() - sizeof stored;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  // Checked before any field is read, so the later messages can tell a foreign or outdated file
  // from a damaged one.
  if (stored != Checksum(bytes.data(), body)) {
    why = "cached bake damaged (checksum)";
    return nullptr;
  }
  Reader r{bytes.data(), body};
  char magic[sizeof kMagic];
  uint32_t format = 0, tiles = 0;
  CacheKey fileKey;
  dtNavMeshParams params{};
  if (!r.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      !r.Value(format) || format != kFormat) {
    why = "not a cached bake of this version";
    return nullptr;
  }
  // The key inside the file decides, so a bake stored under another name is still refused.
  if (!r.Value(fileKey.a) || !r.Value(fileKey.b) || !(fileKey == key)) {
    why = "cached bake of other geometry or settings";
    return nullptr;
  }
  if (!GetParams(r, params) || !r.Value(tiles) || params.maxTiles <= 0 || params.maxPolys <= 0 ||
      tiles > static_cast<uint32_t>(params.maxTiles)) {
    why = "cached bake damaged (header)";
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    why = "cached bake: could not create the mesh";
    return nullptr;
  }
  for (uint32_t i = 0; i < tiles; ++i) {
    uint32_t size = 0;
    // The size is compared with the remaining bytes first, because TileIsSound reads that many
    // from r.p.
    if (!r.Value(size) || size > r.left || !TileIsSound(r.p, size)) {
      dtFreeNavMesh(mesh);
      why = "cached bake damaged (tile " + std::to_string(i) + ")";
      return nullptr;
    }
    // Must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) {
      dtFreeNavMesh(mesh);
      why = "out of memory reading the cached bake";
      return nullptr;
    }
    r.Bytes(data, size);
    if (dtStatusFailed(
            mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      // The mesh takes ownership only when addTile succeeds, so a refused tile is freed
      // separately.
      dtFree(data);
      dtFreeNavMesh(mesh);
      why = "cached bake damaged (tile " + std::to_string(i) + " does not fit)";
      return nullptr;
    }
  }
  // Bytes left over mean that the tile count does not match the contents, and a mesh without tiles
  // is of no use.
  if (r.left != 0 || tiles == 0) {
    dtFreeNavMesh(mesh);
    why = "cached bake damaged (length)";
    return nullptr;
  }
  return mesh;
}

bool StoreCachedMesh(const std::string& file, const CacheKey& key, const dtNavMesh& mesh,
                     std::string& error) {
  Writer w;
  w.Bytes(kMagic, sizeof kMagic);
  w.Value(kFormat);
  w.Value(key.a);
  w.Value(key.b);
  PutParams(w, *mesh.getParams());
  uint32_t tiles = 0;
  // The number of tiles is known only after the loop, so a zero is written now and this position
  // is patched later.
  const size_t countAt = w.out.size();
  w.Value(tiles);
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Slots that hold no tile have no header and are not counted.
    if (!tile || !tile->header || !tile->data || tile->dataSize <= 0) continue;
    const uint32_t size = static_cast<uint32_t>(tile->dataSize);
    w.Value(size);
    // The mesh rewrites a tile's link area as it joins neighbours; the stored copy is the
    // same bytes, and loading relinks it.
    w.Bytes(tile->data, size);
    ++tiles;
  }
  std::memcpy(w.out.data() + countAt, &tiles, sizeof tiles);
  // Taken after the count is patched, since the checksum covers it.
  const uint64_t sum = Checksum(w.out.data(), w.out.size());
  w.Value(sum);

  std::error_code ec;
  const fs::path target(file);
  fs::create_directories(target.parent_path(), ec);
  // The process id keeps two processes from writing the same temporary file. Staying in the
  // target's directory keeps the rename within one file system.
  const fs::path temp =
      target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(::getpid()));
  {
    // The enclosing block closes the stream before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(w.out.data()),
                           static_cast<std::streamsize>(w.out.size()))) {
      error = "cannot write " + temp.string();
      fs::remove(temp, ec);
      return false;
    }
  }
  // Replaces an existing file in one step, so another process loading it finds either the old bake
  // or the new one.
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  // Runs only after the new bake is in place, so a failed store removes no older ones.
  Prune(target.parent_path(), target);
  return true;
}

}  // namespace sw::nav
