// An ordered list of points that movers steer along, as a loop or back and forth. Movers (the
// generic PatrolMoveController and the patrol helicopter) register with it and ask it which
// point to head for first; the rest of the steering is theirs.
//
// The authoring operations (insert, remove, index of) and the route drawing are for building
// levels: nothing calls them while a mission runs. OnDrawGizmos puts the route into the debug
// lines for one frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw::game {

class PatrolPoint;

class PatrolRoute : public Behaviour {
 public:
  // Beyond 120 deg between the route's next segment and the way to the closest point, the
  // mover is past that point.
  static constexpr float kPastCosine = -0.5f;  // cos 120 deg

  bool pingPong = false;  // false: a loop; true: movers reverse at either end (needs 2 points)
  std::vector<Ref<PatrolPoint>> patrolPoints;  // in route order
  Color WaypointsColor = Color::red();
  bool drawGizmos = true;

  // Duplicates are kept: registrations only accumulate for the life of the route.
  void Register(GameObject* go);
  // Removes the first registration of go; false when it had none.
  bool UnRegister(GameObject* go);
  // The index to head for from pos: the closest point, or the one after it when pos is already
  // past the closest in the route's direction. 0 for an empty route.
  int GetClosestPatrolPoint(const Vector3& pos);
  // Moves a mover's (next point, direction) on from the point it has just reached: back to 0 on
  // a loop, turning at either end of a ping-pong route. A ping-pong route of one point has no
  // way back and starts over at 0, as a loop does.
  void Advance(int& next, int& direction) const;
  // One frame of a mover flying the route: on to the next point once within arriveRadius, then
  // turn toward the point being headed for and fly on along the nose. An index left past the end
  // by points taken off the route starts over at 0, going forward. Nothing on an empty route.
  void Steer(Transform& mover, int& next, int& direction, float arriveRadius, float moveSpeed,
             float angularSpeed) const;

  int GetIndexOfPatrolPoint(const PatrolPoint* point) const;  // -1 if it is not on the route
  // A new point object "PatrolPoint<index>" under the route, between its neighbours (or beyond
  // the end of a ping-pong route). Null for a negative index.
  GameObject* InsertPatrolPointAt(int index);
  void RemovePatrolPointAt(int index);  // destroys the point's object at once

  void OnDrawGizmos();

  const std::vector<Ref<GameObject>>& patrollers() const { return activePatrollers; }
  static void Describe(TypeInfo<PatrolRoute>& t);

 private:
  std::vector<Ref<GameObject>> activePatrollers;
};

}  // namespace sw::game
