#include "game/enemies/PatrolRoute.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/physics/DebugDraw.h"
#include "game/enemies/PatrolPoint.h"

namespace sw::game {

namespace {
const Color kSegmentColor(0.5f, 0.5f, 1, 1);
constexpr float kPointRadius = 0.5f;  // [m] solid marker of a point
constexpr float kReachRadius = 3;     // [m] wire marker around it

Vector3 PositionOf(const Ref<PatrolPoint>& p) {
  return p ? p->transform()->position() : vec::zero;
}
}  // namespace

void PatrolRoute::Register(GameObject* go) {
  activePatrollers.emplace_back(go);
}

bool PatrolRoute::UnRegister(GameObject* go) {
  for (auto it = activePatrollers.begin(); it != activePatrollers.end(); ++it)
    if (it->get() == go) {
      activePatrollers.erase(it);
      return true;
    }
  return false;
}

int PatrolRoute::GetClosestPatrolPoint(const Vector3& pos) {
  const int count = static_cast<int>(patrolPoints.size());
  if (count == 0) return 0;
  int closest = 0;
  float best = 0;
  bool found = false;
  for (int i = 0; i < count; ++i) {
    PatrolPoint* p = patrolPoints[i].get();
    if (!p) continue;  // a point deleted from the level is no candidate
    p->position = p->transform()->position();
    const float d2 = SqrMagnitude(p->position - pos);
    if (!found || d2 < best) {  // strictly closer: among equals the first stays
      closest = i;
      best = d2;
      found = true;
    }
  }
  if (pingPong && closest >= count - 1) return closest;
  const int next = (closest + 1) % count;
  const PatrolPoint* a = patrolPoints[closest].get();
  const PatrolPoint* b = patrolPoints[next].get();
  if (!a || !b) return closest;
  // Past the closest point in the route's direction: head on for the next one rather than
  // turning back. Compared by cosine: an angle read back through acos lands a hair above 120
  // for an exact 120, which would count a mover standing on the boundary as past.
  const Vector3 along = b->position - a->position;
  const Vector3 toClosest = a->position - pos;
  const float lengths = std::sqrt(SqrMagnitude(along) * SqrMagnitude(toClosest));
  if (lengths > 0 && Dot(along, toClosest) < kPastCosine * lengths) return next;
  return closest;
}

void PatrolRoute::Advance(int& next, int& direction) const {
  const int count = static_cast<int>(patrolPoints.size());
  next += direction;
  if (next < 0) {
    next = 1;
    direction = 1;
  }
  if (next >= count) {
    if (pingPong && count >= 2) {
      direction = -1;
      next = count - 2;
    } else {
      next = 0;
    }
  }
}

void PatrolRoute::Steer(Transform& mover, int& next, int& direction, float arriveRadius,
                        float moveSpeed, float angularSpeed) const {
  const int count = static_cast<int>(patrolPoints.size());
  if (count == 0) return;
  if (next < 0 || next >= count) {
    next = 0;
    direction = 1;
  }
  const PatrolPoint* point = patrolPoints[next].get();
  if (!point) return;
  Vector3 d = point->position - mover.position();
  if (SqrMagnitude(d) < arriveRadius * arriveRadius) Advance(next, direction);
  // In the frame of arrival this still points at the point just reached.
  d = Normalized(d);
  const float dt = Time::deltaTime();
  mover.SetRotation(Nlerp(mover.rotation(), LookRotation(d, vec::up), dt * angularSpeed));
  mover.SetPosition(mover.position() + Normalized(mover.forward()) * (dt * moveSpeed));
}

int PatrolRoute::GetIndexOfPatrolPoint(const PatrolPoint* point) const {
  for (size_t i = 0; i < patrolPoints.size(); ++i)
    if (patrolPoints[i].get() == point) return static_cast<int>(i);
  return -1;
}

GameObject* PatrolRoute::InsertPatrolPointAt(int index) {
  if (index < 0) {
    Log::Error("PatrolRoute " + gameObject()->path() + ": no point goes at index " +
               std::to_string(index));
    return nullptr;
  }
  const int count = static_cast<int>(patrolPoints.size());
  GameObject* go = world().CreateObject("PatrolPoint" + std::to_string(index), transform());
  auto* point = go->AddComponent<PatrolPoint>();
  Transform* t = go->transform();
  if (count == 0) {
    t->SetLocalPosition(vec::zero);
    point->position = t->position();
    patrolPoints.emplace_back(point);
    return go;
  }
  if (!pingPong || count < 2 || (index > 0 && index < count)) {
    // Between its neighbours; past the end of a loop that is between the last point and 0.
    const int r = index % count;
    const int p = r - 1 < 0 ? r - 1 + count : r - 1;
    t->SetPosition((PositionOf(patrolPoints[p]) + PositionOf(patrolPoints[r])) * 0.5f);
    patrolPoints.insert(patrolPoints.begin() + r, Ref<PatrolPoint>(point));
  } else if (index == 0) {
    // Ends of a ping-pong route grow outward, one segment's length beyond the end.
    t->SetPosition(PositionOf(patrolPoints[0]) * 2.0f - PositionOf(patrolPoints[1]));
    patrolPoints.insert(patrolPoints.begin(), Ref<PatrolPoint>(point));
  } else {
    t->SetPosition(PositionOf(patrolPoints[count - 1]) * 2.0f -
                   PositionOf(patrolPoints[count - 2]));
    patrolPoints.insert(patrolPoints.begin() + std::min(index, count), Ref<PatrolPoint>(point));
  }
  point->position = t->position();
  return go;
}

void PatrolRoute::RemovePatrolPointAt(int index) {
  if (index < 0 || index >= static_cast<int>(patrolPoints.size())) return;
  PatrolPoint* p = patrolPoints[index].get();
  patrolPoints.erase(patrolPoints.begin() + index);
  if (p) world().DestroyImmediate(p->gameObject());
}

void PatrolRoute::OnDrawGizmos() {
  const int count = static_cast<int>(patrolPoints.size());
  if (!drawGizmos || count == 0) return;
  const int last = pingPong ? count - 2 : count - 1;
  Vector3 from = PositionOf(patrolPoints[0]);
  for (int i = 0; i <= last; ++i) {
    const Ref<PatrolPoint>& here = patrolPoints[i];
    const Ref<PatrolPoint>& next = patrolPoints[(i + 1) % count];
    if (!here || !next) break;
    const Vector3 to = next->transform()->position();
    DebugDraw::Line(from, to, kSegmentColor);
    DebugDraw::Sphere(here->transform()->position(), kPointRadius, kSegmentColor);
    DebugDraw::Sphere(here->transform()->position(), kReachRadius, WaypointsColor);
    from = to;
  }
}

void PatrolRoute::Describe(TypeInfo<PatrolRoute>& t) {
  t.Field("pingPong", &PatrolRoute::pingPong)
      .Field("patrolPoints", &PatrolRoute::patrolPoints)
      .Field("WaypointsColor", &PatrolRoute::WaypointsColor)
      .Field("drawGizmos", &PatrolRoute::drawGizmos)
      .Method("OnDrawGizmos", &PatrolRoute::OnDrawGizmos);
}

}  // namespace sw::game
