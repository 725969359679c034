/*
 * Runs the navigation mesh from bake to moving agents. Bake collects geometry, takes a cached mesh
 * or builds one, and Adopt sets up the query object and the crowd on it. Update then bakes if one
 * is still due, passes changes made on the agents to the crowd, steps it and writes positions back
 * to the transforms. An agent's crowdIndex_ is its slot in the crowd, or -1 while it waits.
 * Whatever frees the crowd must reset those indices, and destinations live on the agents so that
 * they survive a rebake.
 */
#include "engine/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/DebugDraw.h"

namespace sw {
namespace {

constexpr float kPlaceDistance = 3.0f;                   // [m] an agent further off the mesh waits
constexpr float kTargetExtents[3] = {3.0f, 6.0f, 3.0f};  // [m] destinations may be in the air
constexpr float kArriveTolerance = 0.05f;                // [m]
constexpr float kMovedSq = 1e-6f;                        // squared metres: someone else moved it
constexpr int kQueryNodes = 4096;
// Also the limit on corners. A route over more polygons than this is cut short, so it does not end
// at the goal's polygon and CalculatePath returns false.
constexpr int kMaxPathPolys = 512;

// Detour takes points as three consecutive floats, so x, y and z must lie side by side in that
// order.
inline const float* F(const Vector3& v) {
  return &v.x;
}
inline Vector3 V(const float* f) {
  return Vector3(f[0], f[1], f[2]);
}

// One directory for the whole process, shared by all Navigation instances; the default is worked
// out on first use.
std::string& CacheDir() {
  static std::string dir = nav::DefaultCacheDirectory();
  return dir;
}

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Tile slots can be empty, which shows as a missing header, so those are passed over.
int CountPolygons(const dtNavMesh& mesh) {
  int n = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
      n += tile->header->polyCount;
  return n;
}

}  // namespace

// Owns the mesh, the query and the crowd; the last two keep pointers into the mesh.
struct Navigation::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  int polygons = 0;
  // Query scratch, kept so that queries allocate nothing once warm.
  mutable std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);
  // Three floats per corner, so 512 corners take 1536. The const queries write into both buffers,
  // so two threads must not query one instance at once.
  mutable std::vector<float> straight = std::vector<float>(kMaxPathPolys * 3);

  Impl() {
    // Detour needs at least one flag shared with this mask, so a polygon whose flags are 0 is
    // still impassable.
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
  }
  ~Impl() { Free(); }
  // Releases the users of the mesh before the mesh itself. The pointers go back to null, so a
  // second call does nothing.
  void Free() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
  }
  bool Nearest(const Vector3& p, const float* ext, dtPolyRef& ref, Vector3& out) const {
    ref = 0;
    if (!query) return false;
    float pt[3];
    // Detour reports success with a zero ref when the search box holds no polygon, hence the
    // second test. ext holds half extents, and out is left alone on failure.
    if (dtStatusFailed(query->findNearestPoly(F(p), ext, &filter, &ref, pt)) || !ref) return false;
    out = V(pt);
    return true;
  }
};

Navigation::Navigation(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Agents may outlive the service, so their pointer back to it is cut here.
Navigation::~Navigation() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->nav_ = nullptr;
  }
}

bool Navigation::hasNavMesh() const {
  return impl_->mesh != nullptr;
}
int Navigation::polygonCount() const {
  return impl_->polygons;
}

// ---------------------------------------------------------------------------------------------
// Baking

void Navigation::SceneLoaded() {
  // Set before the call because Bake can return early while there are no agents; Update then bakes
  // once the first one registers.
  needsBake_ = true;
  Bake();
}

void Navigation::SceneUnloading() {
  Clear();
  needsBake_ = true;
}

bool Navigation::Bake() {
  const NavMeshSettings* comp = world_.FindObjectOfType<NavMeshSettings>();
  if ((!comp || comp->waitForAgents) && agents_.empty()) {
    // Nothing asks for a mesh yet; an agent that turns up later bakes one.
    Clear();
    return false;
  }
  NavMeshBuildSettings s = comp ? comp->ToBuildSettings() : NavMeshBuildSettings{};
  NavMeshSource source;
  CollectSource(s, source);
  const std::string& dir = cacheDirectory();
  // Without a cache directory or any triangles there is nothing to look up, and BakeFromSource
  // does its own clearing and reporting.
  if (dir.empty() || source.triangles.empty()) return BakeFromSource(source, s);

  const Clock::time_point start = Clock::now();
  const nav::CacheKey key = nav::MakeCacheKey(source, s);
  const std::string file = dir + "/" + key.Hex() + ".navmesh";
  std::string note;
  if (dtNavMesh* cached = nav::LoadCachedMesh(file, key, note)) {
    // The old mesh and crowd must go before Adopt overwrites their pointers, or they would leak.
    Clear();
    needsBake_ = false;
    const bool ok = Adopt(cached, s);
    lastBake_ = {ok, ok, MsSince(start), {}};
    return ok;
  }
  const bool ok = BakeFromSource(source, s);
  std::string error;
  // A failed store costs only a warning and a note; the mesh in use stays valid and the bake still
  // counts as a success.
  if (ok && !nav::StoreCachedMesh(file, key, *impl_->mesh, error)) {
    Log::Warning("Navigation: " + error);
    note += "; " + error;
  }
  // Replaces the time BakeFromSource set, so that hashing, the cache lookup and storing count as
  // well; collecting the geometry does not.
  lastBake_.milliseconds = MsSince(start);
  lastBake_.cacheNote = note;
  return ok;
}

void Navigation::SetCacheDirectory(std::string dir) {
  CacheDir() = std::move(dir);
}

const std::string& Navigation::cacheDirectory() {
  return CacheDir();
}

// Reuses the settings of the last bake, or the defaults before any. No solids are marked and the
// disk cache is not consulted.
bool Navigation::BakeFromTriangles(const std::vector<Vector3>& triangles) {
  NavMeshSource source;
  source.triangles = triangles;
  return BakeFromSource(source, settings_);
}

bool Navigation::BakeFromSource(const NavMeshSource& source, const NavMeshBuildSettings& s) {
  const Clock::time_point start = Clock::now();
  Clear();
  // Cleared before the build, so a bake that yields nothing is not repeated by Update every frame.
  needsBake_ = false;
  // BakeFromTriangles passes settings_ itself as s, so this may be a self-assignment.
  settings_ = s;
  nav::BuildResult built = nav::BuildNavMesh(source, s);
  if (!built.mesh) {
    Log::Warning("Navigation: nothing baked (" + built.error + ")");
    lastBake_ = {false, false, MsSince(start), {}};
    return false;
  }
  const bool ok = Adopt(built.mesh, s);
  lastBake_ = {ok, false, MsSince(start), {}};
  return ok;
}

// Takes ownership of mesh even on failure, when Free releases it along with the rest. Expects
// Clear to have run, since the pointers are overwritten.
bool Navigation::Adopt(dtNavMesh* mesh, const NavMeshBuildSettings& s) {
  settings_ = s;
  Impl& m = *impl_;
  m.mesh = mesh;
  m.polygons = CountPolygons(*mesh);
  m.query = dtAllocNavMeshQuery();
  m.crowd = dtAllocCrowd();
  const float maxRadius = std::max(s.agentRadius, 1.0f);
  if (!m.query || dtStatusFailed(m.query->init(m.mesh, kQueryNodes)) || !m.crowd ||
      !m.crowd->init(std::max(1, s.maxAgents), maxRadius, m.mesh)) {
    Log::Error("Navigation: out of memory setting up the crowd");
    m.Free();
    return false;
  }
  // Fewer velocity samples than the library's default: plenty for soldiers, and a crowd of
  // hundreds stays cheap.
  dtObstacleAvoidanceParams oa = *m.crowd->getObstacleAvoidanceParams(0);
  oa.velBias = 0.5f;
  // Each pass tries the centre plus 5 points on each of 2 rings, at most 11 velocities, so two
  // passes make 22 per agent.
  oa.adaptiveDivs = 5;
  oa.adaptiveRings = 2;
  oa.adaptiveDepth = 2;
  m.crowd->setObstacleAvoidanceParams(0, &oa);
  // Comes last because placing needs the finished crowd. It picks up agents that registered before
  // the bake or lost their slot in Clear.
  PlaceAll();
  return true;
}

// Leaves destinations, settings_ and needsBake_ alone, so Place can resume each agent's journey on
// the next mesh.
void Navigation::Clear() {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  impl_->Free();
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Navigation::SamplePosition(const Vector3& position, float maxDistance, Vector3& out) const {
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref;
  Vector3 p;
  if (!impl_->Nearest(position, ext, ref, p)) return false;
  // The search box reaches further at its corners than maxDistance. With 3 m, a point offset by
  // 2.5 m in both x and z lies in the box but 3.54 m away, and is refused.
  if (glm::distance(p, position) > maxDistance) return false;
  out = p;
  return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls that chain
// tight into corner points. corners is emptied first, so it stays empty when an end is off the
// mesh.
bool Navigation::CalculatePath(const Vector3& from, const Vector3& to,
                               std::vector<Vector3>& corners) const {
  corners.clear();
  const Impl& m = *impl_;
  dtPolyRef a, b;
  Vector3 pa, pb;
  if (!m.Nearest(from, kTargetExtents, a, pa) || !m.Nearest(to, kTargetExtents, b, pb))
    return false;
  int n = 0;
  const dtStatus st =
      m.query->findPath(a, b, F(pa), F(pb), &m.filter, m.path.data(), &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  Vector3 end = pb;
  // A partial path ends at the polygon nearest the goal; walk to the point nearest it there.
  if (m.path[n - 1] != b) {
    float c[3];
    m.query->closestPointOnPoly(m.path[n - 1], F(pb), c, nullptr);
    end = V(c);
  }
  int count = 0;
  m.query->findStraightPath(F(pa), F(end), m.path.data(), n, m.straight.data(), nullptr, nullptr,
                            &count, kMaxPathPolys);
  corners.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) corners.push_back(V(&m.straight[i * 3]));
  // The corners are filled either way; true means the chain really reaches the goal's polygon.
  return m.path[n - 1] == b && !dtStatusDetail(st, DT_PARTIAL_RESULT);
}

bool Navigation::Raycast(const Vector3& from, const Vector3& to, Vector3& hit) const {
  const Impl& m = *impl_;
  dtPolyRef a;
  Vector3 pa;
  // A start off the mesh counts as blocked on the spot.
  if (!m.Nearest(from, kTargetExtents, a, pa)) {
    hit = from;
    return true;
  }
  float t = 0, normal[3];
  int n = 0;
  m.query->raycast(a, F(pa), F(to), &m.filter, &t, normal, m.path.data(), &n, kMaxPathPolys);
  // Detour sets t to a huge value when no edge is met; otherwise it is the fraction of the way
  // covered.
  if (t > 1.0f) {
    hit = to;
    return false;
  }
  // With pa.x = 0, to.x = 10 and t = 0.25 the hit is at x = 2.5. The ray ignores height, so y is
  // then taken from the last polygon crossed, or stays interpolated if that lookup fails.
  hit = pa + (to - pa) * t;
  if (n > 0) {
    float h = hit.y;
    if (dtStatusSucceed(m.query->getPolyHeight(m.path[n - 1], F(hit), &h))) hit.y = h;
  }
  return true;
}

void Navigation::GetPolygonEdges(std::vector<Vector3>& lines) const {
  lines.clear();
  const dtNavMesh* mesh = impl_->mesh;
  if (!mesh) return;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      for (int v = 0; v < poly.vertCount; ++v) {
        const int w = (v + 1) % poly.vertCount;
        // Shared edges once: from the polygon with the lower index, or always on the border.
        const unsigned short nei = poly.neis[v];
        // neis holds the neighbour's index plus one, 0 on a border. If polygons 3 and 7 share an
        // edge, 3 sees 8 and emits it, while 7 sees 4 and skips it. Edges between tiles carry
        // DT_EXT_LINK and are emitted from both sides.
        if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 < p) continue;
        lines.push_back(V(&tile->verts[poly.verts[v] * 3]));
        lines.push_back(V(&tile->verts[poly.verts[w] * 3]));
      }
    }
  }
}

void Navigation::DrawNavMesh(const Color& color, float duration) const {
  std::vector<Vector3> lines;
  GetPolygonEdges(lines);
  // Lifted a little so that the lines are not buried in the ground they lie on.
  const Vector3 lift(0, 0.05f, 0);
  for (size_t i = 0; i + 1 < lines.size(); i += 2)
    DebugDraw::Line(lines[i] + lift, lines[i + 1] + lift, color, duration);
}

// ---------------------------------------------------------------------------------------------
// Agents

void Navigation::Register(NavMeshAgent& agent) {
  agent.nav_ = this;
  agent.crowdIndex_ = -1;
  agent.placeTried_ = false;
  // A plain pointer without ownership, so Unregister has to run before the agent is destroyed.
  agents_.push_back(&agent);
  if (impl_->crowd) Place(agent);
}

void Navigation::Unregister(NavMeshAgent& agent) {
  Remove(agent);
  auto it = std::find(agents_.begin(), agents_.end(), &agent);
  if (it != agents_.end()) agents_.erase(it);
}

void Navigation::PlaceAll() {
  for (NavMeshAgent* a : agents_) {
    a->placeTried_ = false;
    Place(*a);
  }
}

namespace {
// Clamps what the component holds: negative radius, speed and acceleration become 0, and height
// stays above 0.
dtCrowdAgentParams MakeParams(const NavMeshAgent& a, void* user) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.0f, a.radius);
  p.height = std::max(0.01f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  // A radius of 0.5 gives 6 m here and 15 m below; a radius of 0.05 falls back to the floors of 1
  // m and 5 m.
  p.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
  p.pathOptimizationRange = std::max(p.radius * 30.0f, 5.0f);
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  // Slot 0 is the parameter set that Adopt tunes.
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = user;
  return p;
}
}  // namespace

// Returns whether the agent is in the crowd afterwards; one that already is stays untouched.
bool Navigation::Place(NavMeshAgent& agent) {
  dtCrowd* crowd = impl_->crowd;
  if (!crowd || agent.crowdIndex_ >= 0) return agent.crowdIndex_ >= 0;
  Transform* t = agent.transform();
  const Vector3 at = t->position();
  // Recorded before the attempt, so after a failure Update tries again only once the agent has
  // moved by more than 1 mm.
  agent.placeTried_ = true;
  agent.lastPosition_ = at;
  Vector3 on;
  if (!SamplePosition(at, kPlaceDistance, on)) {
    if (!agent.warnedOffMesh_) {
      agent.warnedOffMesh_ = true;
      Log::Warning("NavMeshAgent on " + agent.gameObject()->path() +
                   " is not near the navigation mesh; it waits until moved onto it");
    }
    return false;
  }
  const dtCrowdAgentParams params = MakeParams(agent, &agent);
  const int idx = crowd->addAgent(F(on), &params);
  if (idx < 0) {
    if (!agent.warnedOffMesh_) {
      agent.warnedOffMesh_ = true;
      Log::Warning("NavMeshAgent on " + agent.gameObject()->path() +
                   ": the crowd is full (NavMeshSettings.maxAgents)");
    }
    return false;
  }
  agent.crowdIndex_ = idx;
  agent.warnedOffMesh_ = false;
  // The applied values mirror what the crowd was given; Update and PushParams compare against them
  // to notice changes.
  agent.appliedStopped_ = agent.isStopped;
  agent.appliedSpeed_ = agent.speed;
  agent.appliedAcceleration_ = agent.acceleration;
  agent.appliedRadius_ = agent.radius;
  agent.appliedHeight_ = agent.height;
  const Vector3 snapped = V(crowd->getAgent(idx)->npos);
  if (glm::distance(snapped, at) > 1e-4f) t->SetPosition(snapped);
  // Read back from the transform rather than taken from snapped, so rounding in the transform does
  // not look like a move by someone else.
  agent.lastPosition_ = t->position();
  // A new crowd agent has no target, so an unfinished journey is requested again after a rebake or
  // a teleport.
  if (agent.hasDestination_ && !agent.isStopped && !agent.arrived_) RequestMove(agent);
  return true;
}

void Navigation::Remove(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

// Only files the request; the crowd plans the route in later updates, and AgentTarget says Pending
// until then. With no mesh near the destination the old target is dropped and steerTarget_ keeps
// the raw destination.
bool Navigation::RequestMove(NavMeshAgent& agent) {
  Impl& m = *impl_;
  if (!m.crowd || agent.crowdIndex_ < 0) return false;
  dtPolyRef ref;
  Vector3 target;
  if (!m.Nearest(agent.destination_, kTargetExtents, ref, target)) {
    m.crowd->resetMoveTarget(agent.crowdIndex_);
    agent.steerTarget_ = agent.destination_;
    return false;
  }
  agent.steerTarget_ = target;
  return m.crowd->requestMoveTarget(agent.crowdIndex_, ref, F(target));
}

void Navigation::Halt(NavMeshAgent& agent) {
  // Re-adding drops the velocity as well as the target: a stop is a stop, not a glide.
  dtCrowd* crowd = impl_->crowd;
  if (!crowd || agent.crowdIndex_ < 0) return;
  const dtCrowdAgent* ag = crowd->getAgent(agent.crowdIndex_);
  float pos[3];
  // Position and parameters are copied out first, because ag points into the slot that is about to
  // be freed and reused.
  dtVcopy(pos, ag->npos);
  const dtCrowdAgentParams params = ag->params;
  crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = crowd->addAgent(pos, &params);
}

void Navigation::ClearTarget(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
}

void Navigation::PushParams(NavMeshAgent& a) {
  if (a.speed == a.appliedSpeed_ && a.acceleration == a.appliedAcceleration_ &&
      a.radius == a.appliedRadius_ && a.height == a.appliedHeight_)
    return;
  a.appliedSpeed_ = a.speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  const dtCrowdAgentParams params = MakeParams(a, &a);
  impl_->crowd->updateAgentParameters(a.crowdIndex_, &params);
}

// Needs an agent in the crowd. Until a route is ready it can give only the straight line to the
// target.
float Navigation::RemainingDistance(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
  Vector3 from = V(ag->npos);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
    return glm::distance(from, a.steerTarget_);
  float d = 0;
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vector3 c = V(&ag->cornerVerts[i * 3]);
    d += glm::distance(from, c);
    from = c;
  }
  // The crowd keeps just the next few corners. If the last is not the end, the rest is a straight
  // line: corners at 2 m and 3 m more, then 10 m to the target, make 15 m, which can be less than
  // the real way.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
    d += glm::distance(from, a.steerTarget_);
  return d;
}

Navigation::TargetState Navigation::AgentTarget(const NavMeshAgent& a) const {
  switch (impl_->crowd->getAgent(a.crowdIndex_)->targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      return TargetState::Valid;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      return TargetState::Pending;
    case DT_CROWDAGENT_TARGET_FAILED:
      return TargetState::Failed;
    default:
      return TargetState::None;
  }
}

Vector3 Navigation::AgentVelocity(const NavMeshAgent& a) const {
  return V(impl_->crowd->getAgent(a.crowdIndex_)->vel);
}

void Navigation::WriteBack(NavMeshAgent& a, float dt) {
  const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
  Transform* t = a.transform();
  t->SetPosition(V(ag->npos));
  a.lastPosition_ = t->position();
  if (a.updateRotation) {
    const Vector3 flat(ag->vel[0], 0, ag->vel[2]);
    // Below 0.01 m/s the heading means nothing, so the agent keeps its rotation. The vertical part
    // is left out to keep it upright on slopes.
    if (glm::dot(flat, flat) > 1e-4f)
      t->SetRotation(RotateTowards(t->rotation(), LookRotation(flat), a.angularSpeed * dt));
  }
  // Arrival needs a valid route, since the straight line used before that could pass through a
  // wall. A stoppingDistance of 2 arrives at 2.05 m.
  if (a.hasDestination_ && !a.arrived_ && !a.isStopped &&
      ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      RemainingDistance(a) <= a.stoppingDistance + kArriveTolerance) {
    a.arrived_ = true;
    ClearTarget(a);
  }
}

void Navigation::Update(float dt) {
  if (needsBake_ && !agents_.empty()) Bake();
  dtCrowd* crowd = impl_->crowd;
  if (!crowd) return;
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) {
      const Vector3 p = a.transform()->position();
      // A waiting agent is tried once per bake or registration, then again only after it moves.
      if (!a.placeTried_ || glm::dot(p - a.lastPosition_, p - a.lastPosition_) > kMovedSq) Place(a);
      continue;
    }
    const Vector3 p = a.transform()->position();
    if (glm::dot(p - a.lastPosition_, p - a.lastPosition_) > kMovedSq) {
      // Moved by someone else: carry on from there.
      Remove(a);
      Place(a);
      continue;
    }
    // Acts on the change only, so Halt and RequestMove run once per switch and not every frame.
    if (a.isStopped != a.appliedStopped_) {
      a.appliedStopped_ = a.isStopped;
      if (a.isStopped)
        Halt(a);
      else if (a.hasDestination_ && !a.arrived_)
        RequestMove(a);
    }
    // Checked again because Halt takes a new slot and can leave the index at -1.
    if (a.crowdIndex_ >= 0) PushParams(a);
  }
  // With no time passing, placement and parameter changes above still take effect; a NaN dt stops
  // here too.
  if (!(dt > 0)) return;
  crowd->update(dt, nullptr);
  // Runs after the step, so transforms show this frame's positions and lastPosition_ matches them
  // for the next move check.
  for (NavMeshAgent* a : agents_)
    if (a->crowdIndex_ >= 0) WriteBack(*a, dt);
}

}  // namespace sw
