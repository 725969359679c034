/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain. World-space setters convert through LocalPositionFor and
 * LocalRotationFor, store the result and call Touch. SetParent relinks the tree and moves the
 * watch counts along with the subtree, so each ancestor's count stays in step with the watches
 * below it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace sw {

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalizing here stops rounding from repeated turns building up into a non-unit quaternion,
  // which would distort the points it rotates.
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}

// Applies scale first, then rotation, then translation, the same order as TransformPoint.
Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

// localPosition_ is in the parent's space, so the parent maps it; this object's own rotation and
// scale play no part.
Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

// Multiplies scales axis by axis and ignores rotations, so it is not exact below a rotated parent
// with uneven scale.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 r = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(r) : r;
}

// Undoes the ancestors first, then this transform's steps in reverse. With local position 1 and
// scale 2 on x, TransformPoint maps 3 to 7, and this maps 7 back to (7 - 1) / 2 = 3. An axis with
// zero scale yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 unrotated = glm::inverse(localRotation_) * (local - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

// Undoes rotation only, so scale and position do not affect the result.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

Vector3 Transform::LocalPositionFor(const Vector3& p) const {
  return parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::LocalRotationFor(const Quaternion& q) const {
  const Quaternion n = glm::normalize(q);
  return parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n;
}

void Transform::SetPosition(const Vector3& p) {
  localPosition_ = LocalPositionFor(p);
  Touch();
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = LocalRotationFor(q);
  Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetPoseFromWatch(const Vector3& p, const Quaternion& q) {
  // With exactly one watch counted here or below, the pose is stored and the versions are raised
  // directly, without Touch. Any other count takes the ordinary path.
  if (watchedBelow_ != 1) {
    SetPositionAndRotation(p, q);
    return;
  }
  localPosition_ = LocalPositionFor(p);
  localRotation_ = LocalRotationFor(q);
  ++version_;
  ++anyVersion_;
}

void Transform::Translate(const Vector3& d, Space space) {
  // A Self offset is turned by the world rotation but not scaled.
  SetPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion r = Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion r = AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion r = AngleAxis(degrees, axis);
  // Swings the offset from the point: an object at (1, 0, 0) turned 180 degrees about y around the
  // origin lands at (-1, 0, 0).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - position();
  // Closer than about 1e-6 there is no usable direction, so the rotation is left alone.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, up));
}

// The list runs through the caller's own object, so w must stay alive until Unwatch and be in one
// list at a time.
void Transform::Watch(TransformWatch& w) {
  w.nextWatch = watches_;
  watches_ = &w;
  CountWatches(1);
}

void Transform::Unwatch(TransformWatch& w) {
  // Walks the links rather than the nodes, so removing the first needs no special case. An
  // unlisted watch leaves the counts alone.
  for (TransformWatch** at = &watches_; *at; at = &(*at)->nextWatch)
    if (*at == &w) {
      *at = w.nextWatch;
      w.nextWatch = nullptr;
      CountWatches(-1);
      return;
    }
}

void Transform::CountWatches(int delta) {
  // Each count covers the transform and everything below it, so a change has to reach the root.
  for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::ListMoved() {
  auto& moved = gameObject()->world().moved_;
  movedSlot_ = static_cast<int32_t>(moved.size());
  moved.push_back(this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // World values must be read before relinking, since they are computed through parent_.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Transform* old = parent_;
  // A subtree with 3 watches takes 3 off the old parent and its ancestors and adds 3 to the new
  // chain.
  const int watched = static_cast<int>(watchedBelow_);
  if (old) {
    auto& siblings = old->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    if (watched) old->CountWatches(-watched);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (watched) parent->CountWatches(watched);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
    // World scale 2 under a parent of scale 4 becomes 0.5 locally. A zero parent scale cannot be
    // divided out, so the world value is kept.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  Touch();
  // Comes last, so the world sees the finished links and pose.
  gameObject()->world().OnParentChanged(*gameObject(), old);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Empty parts are skipped, so "/A//B" equals "A/B" and an empty path returns this transform. The
// first child with a matching name is taken without backtracking: if only a second "A" holds "B",
// the result is null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

// SetParent erases the child from children_, so the loop shrinks the list to its end; taking the
// last one avoids shifting the rest.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace sw
