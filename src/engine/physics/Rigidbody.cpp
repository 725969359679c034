/*
 * Forwards a component's motion calls to the Bullet body built for it. Readers go through Rigid(),
 * which flushes pending changes first, while velocity, force, torque and sleep calls go through
 * Dynamic() and silently do nothing for other kinds of body. Pose changes go through Place(),
 * which writes the transform first and then hands the resulting pose to Bullet, so the two agree
 * at once. Without a built body, velocities read as zero and poses come from the transform.
 * Enabling registers the component with the physics world and disabling removes it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

using physics_detail::Body;
using physics_detail::Kind;

namespace {}  // namespace

// Bodies are built lazily; anything that touches one builds it first.
btRigidBody* Rigidbody::Rigid() const {
  if (!body_) return nullptr;
  if (body_->dirty)
    if (PhysicsWorld* pw = world().FindSubsystem<PhysicsWorld>()) pw->Flush();
  // Flush() may have run since the first test, so body_ is tested again here; a body with no rigid
  // Bullet object gives null.
  return body_ && body_->isRigid() && body_->object ? body_->rigid() : nullptr;
}

btRigidBody* Rigidbody::Dynamic() const {
  btRigidBody* r = Rigid();
  return r && body_->kind == Kind::Dynamic ? r : nullptr;
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* r = Rigid();
  return r ? FromBt(r->getLinearVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (btRigidBody* r = Dynamic()) {
    // Bullet's setter does not apply the linear factor, so frozen axes are masked here: (3, 5, 0)
    // with factor (1, 0, 1) sets (3, 0, 0). A zero velocity does not wake a sleeping body.
    r->setLinearVelocity(ToBt(v) * r->getLinearFactor());
    if (v != Vector3(0, 0, 0)) r->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* r = Rigid();
  return r ? FromBt(r->getAngularVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (btRigidBody* r = Dynamic()) {
    r->setAngularVelocity(ToBt(w) * r->getAngularFactor());
    if (w != Vector3(0, 0, 0)) r->activate(true);
  }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
  btRigidBody* r = Rigid();
  if (!r) return Vector3(0, 0, 0);
  // Bullet wants the offset from the centre of mass in world axes and adds the spin's share: a
  // body turning at 2 rad/s in place moves at 6 m/s at a point 3 m from its axis.
  return FromBt(r->getVelocityInLocalPoint(ToBt(p) - r->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
  btRigidBody* r = Rigid();
  return r ? FromBt(r->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
  btRigidBody* r = Rigid();
  return r ? FromBt(r->getWorldTransform().getRotation()) : transform()->rotation();
}

namespace {

// Puts body and transform at the pose at once. Kinematic bodies keep their previous pose as
// the step's start, so Bullet derives their velocity; dynamic ones jump.
void Place(Body* b, btRigidBody* r, Transform* t, const Vector3* p, const Quaternion* q) {
  if (p) t->SetPosition(*p);
  if (q) t->SetRotation(*q);
  if (!r) return;
  // Read back after both writes, so a null p or q leaves that half of the pose as the transform
  // has it.
  b->lastPos = t->position();
  b->lastRot = t->rotation();
  const btTransform x(ToBt(b->lastRot), ToBt(b->lastPos));
  r->setWorldTransform(x);
  if (b->kind == Kind::Dynamic) {
    r->setInterpolationWorldTransform(x);
    r->activate(true);
  }
  // Refreshes the broadphase box now, or queries made before the next step would look for the body
  // at its old place.
  if (b->inWorld) b->world->updateSingleAabb(r);
}

}  // namespace

void Rigidbody::SetPosition(const Vector3& p) {
  Place(body_, Rigid(), transform(), &p, nullptr);
}
void Rigidbody::SetRotation(const Quaternion& q) {
  Place(body_, Rigid(), transform(), nullptr, &q);
}
void Rigidbody::MovePosition(const Vector3& p) {
  Place(body_, Rigid(), transform(), &p, nullptr);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  Place(body_, Rigid(), transform(), nullptr, &q);
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  btRigidBody* r = Dynamic();
  if (!r) return;
  const btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force:
      r->applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 4 kg becomes 12 N. The
      // floor keeps a zero or negative mass from cancelling or reversing the push.
      r->applyCentralForce(v * std::max(mass, 1e-6f));
      break;
    case ForceMode::Impulse:
      r->applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      // Setting velocity directly skips the axis masking that Bullet does for forces and impulses,
      // hence the factor here.
      r->setLinearVelocity(r->getLinearVelocity() + v * r->getLinearFactor());
      break;
  }
  r->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
  AddForce(rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
  btRigidBody* r = Dynamic();
  if (!r) return;
  const btVector3 rel = ToBt(p) - r->getCenterOfMassPosition();
  const btVector3 v = ToBt(f);
  const float m = std::max(mass, 1e-6f);
  switch (mode) {
    case ForceMode::Force:
      r->applyForce(v, rel);
      break;
    case ForceMode::Acceleration:
      r->applyForce(v * m, rel);
      break;
    case ForceMode::Impulse:
      r->applyImpulse(v, rel);
      break;
    case ForceMode::VelocityChange:
      // Scaled by mass, the impulse changes linear velocity by v, and its offset from the centre
      // of mass adds spin as well.
      r->applyImpulse(v * m, rel);
      break;
  }
  r->activate(true);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  btRigidBody* r = Dynamic();
  if (!r) return;
  const btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force:
      r->applyTorque(v);
      break;
    case ForceMode::Impulse:
      r->applyTorqueImpulse(v);
      break;
    case ForceMode::Acceleration: {
      // Turned into a velocity change for one step, with no inertia involved: 10 rad/s² over 0.02
      // s adds 0.2 rad/s.
      const btVector3 dw = v * body_->world->getSolverInfo().m_timeStep;
      r->setAngularVelocity(r->getAngularVelocity() + dw * r->getAngularFactor());
      break;
    }
    case ForceMode::VelocityChange:
      r->setAngularVelocity(r->getAngularVelocity() + v * r->getAngularFactor());
      break;
  }
  r->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
  AddTorque(rotation() * t, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float radius, float upwardsModifier, ForceMode mode) {
  const Vector3 com = worldCenterOfMass();
  const float distance = Distance(com, explosionPosition);
  if (radius > 0 && distance > radius) return;
  // Fades linearly to zero at the radius: at 4 m of 10 m, a force of 500 acts as 300. A radius of
  // zero or less means full strength at any distance.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Lowering the origin tilts the push upwards; the falloff above still uses the real distance.
  const Vector3 from = explosionPosition - Vector3(0, upwardsModifier, 0);
  Vector3 dir = com - from;
  const float len = Magnitude(dir);
  // A centre of mass right at the lowered origin has no direction to normalise, so it is pushed
  // straight up.
  dir = len > 1e-6f ? dir / len : vec::up;
  AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
  if (btRigidBody* r = Dynamic()) {
    // Velocities are cleared so that the body does not resume its old motion when woken.
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (btRigidBody* r = Dynamic()) r->activate(true);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* r = Dynamic();
  return r && r->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
  world().Get<PhysicsWorld>().AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
  // Disabling must cope with a world that has no physics subsystem, so the lookup may return null
  // and removal is then skipped.
  if (PhysicsWorld* pw = world().FindSubsystem<PhysicsWorld>()) pw->RemoveRigidbody(*this);
}

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("constraints", &Rigidbody::constraints)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("continuous", &Rigidbody::continuous)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep);
}

}  // namespace sw
