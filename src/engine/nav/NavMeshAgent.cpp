/*
 * Turns movement requests on one agent into calls on Navigation, which does the path finding and
 * moves the crowd. A non-negative crowdIndex_ means the agent is in that crowd. A destination is
 * remembered apart from the path request, so it can be set before a mesh exists or while the agent
 * is stopped, and Resume issues the request later.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace sw {

void NavMeshAgent::OnEnable() {
  world().Get<Navigation>().Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (nav_) nav_->Unregister(*this);
  nav_ = nullptr;
  hasDestination_ = false;
  arrived_ = false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!nav_) return false;
  // Callers chasing a target set it every frame; the same point again is no new request.
  const bool same = hasDestination_ && crowdIndex_ >= 0 && !isStopped &&
                    SqrMagnitude(target - destination_) < 1e-4f;
  // A repeat falls through when its earlier request failed, so it is tried again. The squared
  // limit of 1e-4 treats points less than 1 cm apart as the same.
  if (same && (arrived_ || nav_->AgentTarget(*this) != Navigation::TargetState::Failed))
    return true;
  destination_ = target;
  hasDestination_ = true;
  arrived_ = false;
  if (crowdIndex_ < 0 && nav_->hasNavMesh()) nav_->Place(*this);
  // Still unplaced: true while no mesh exists, since the destination is kept, and false when there
  // is one.
  if (crowdIndex_ < 0) return !nav_->hasNavMesh();
  if (isStopped) {
    Vector3 on;
    return nav_->SamplePosition(target, 6.0f, on);
  }
  // Already within reach: stay put rather than creep closer.
  if (stoppingDistance > 0 &&
      SqrMagnitude(transform()->position() - target) <= stoppingDistance * stoppingDistance) {
    // With stoppingDistance 2, a target 1.5 m away in a straight line gives 2.25 <= 4 and counts
    // as arrived.
    arrived_ = true;
    nav_->ClearTarget(*this);
    return true;
  }
  return nav_->RequestMove(*this);
}

void NavMeshAgent::Stop() {
  isStopped = true;
  // appliedStopped_ records that the halt was passed on, so repeated calls do not halt again.
  if (!nav_ || crowdIndex_ < 0 || appliedStopped_) return;
  appliedStopped_ = true;
  nav_->Halt(*this);
}

void NavMeshAgent::Resume() {
  isStopped = false;
  if (!nav_ || crowdIndex_ < 0 || !appliedStopped_) return;
  appliedStopped_ = false;
  if (hasDestination_ && !arrived_) nav_->RequestMove(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!nav_) return false;
  nav_->Remove(*this);
  transform()->SetPosition(position);
  placeTried_ = false;
  return nav_->Place(*this);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  if (nav_ && crowdIndex_ >= 0) nav_->Halt(*this);
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  // Outside the crowd there is no path to measure, so this is the straight-line distance.
  if (!nav_ || crowdIndex_ < 0) return Distance(transform()->position(), destination_);
  return nav_->RemainingDistance(*this);
}

bool NavMeshAgent::pathPending() const {
  if (!hasDestination_ || arrived_ || isStopped || !nav_) return false;
  if (crowdIndex_ < 0) return !nav_->hasNavMesh();
  return nav_->AgentTarget(*this) == Navigation::TargetState::Pending;
}

bool NavMeshAgent::hasPath() const {
  if (!hasDestination_ || !nav_ || crowdIndex_ < 0) return false;
  const Navigation::TargetState s = nav_->AgentTarget(*this);
  // SetDestination clears the target on arrival, so None still counts as a path then, and also
  // while stopped.
  return s == Navigation::TargetState::Valid ||
         (s == Navigation::TargetState::None && (arrived_ || isStopped));
}

Vector3 NavMeshAgent::velocity() const {
  if (!nav_ || crowdIndex_ < 0) return Vector3(0);
  return nav_->AgentVelocity(*this);
}

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Method("Stop", &NavMeshAgent::Stop)
      .Method("Resume", &NavMeshAgent::Resume)
      .Method("ResetPath", &NavMeshAgent::ResetPath)
      .Single();
}

}  // namespace sw
