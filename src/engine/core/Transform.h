// Position, rotation and scale of an object, relative to its parent. Every GameObject has one.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw {

// The frame a move or turn is given in: world axes or the object's own.
enum class Space { World, Self };

// A mirror of a transform's world pose kept elsewhere (a physics body), linked on the transform
// it follows (Transform::Watch).
struct TransformWatch {
  TransformWatch* nextWatch = nullptr;
};

class Transform final : public Component {
 public:
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  // The world pose as the one watch on this transform worked it out (a physics step): the same
  // change as SetPositionAndRotation, not listed as a move, since the only mirror holds it
  // already. With more watches at or below, it is listed as any move is.
  void SetPoseFromWatch(const Vector3& p, const Quaternion& q);

  // Each call walks the parent chain again, so keep the result when using it repeatedly.
  Vector3 forward() const { return rotation() * vec::forward; }
  Vector3 up() const { return rotation() * vec::up; }
  Vector3 right() const { return rotation() * vec::right; }
  void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

  Matrix4 localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  // Rotation only: position and scale are left out, so the length is kept.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;

  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& up = vec::up);
  void LookAt(const Transform& target, const Vector3& up = vec::up) {
    LookAt(target.position(), up);
  }

  Transform* parent() const { return parent_; }
  // Keeps the world pose unless worldPositionStays is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  size_t childCount() const { return children_.size(); }
  // Past the end it returns null rather than failing.
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A live view: SetParent on a child alters it, so copy it before reparenting in a loop.
  const std::vector<Transform*>& children() const { return children_; }
  // "A/B/C" below this transform; null when missing.
  Transform* Find(std::string_view path) const;
  // True for the transform itself and for an ancestor at any depth; false for null.
  bool IsChildOf(const Transform* other) const;
  // Returns 0 for a root, whatever other roots exist.
  size_t GetSiblingIndex() const;
  void DetachChildren();

  // Adds no fields to the type description.
  static void Describe(TypeInfo<Transform>&) {}

  // Bumped by every change of this transform's pose or parent, and (process-wide) of any
  // transform: systems that mirror poses (physics) can skip work when nothing moved.
  uint32_t version() const { return version_; }
  static uint64_t anyVersion() { return anyVersion_; }

  // A watched transform is one whose world pose a mirror follows. A change to it, or to any
  // parent above it, lists it once among its world's moved transforms (World::TakeMovedWatches),
  // so the mirror catches up with what moved instead of looking at everything it mirrors.
  void Watch(TransformWatch& w);
  void Unwatch(TransformWatch& w);
  uint32_t watchesAtAndBelow() const { return watchedBelow_; }
  // f(TransformWatch&) for every watch on this transform and on those below it.
  template <class F>
  void ForEachWatchBelow(F&& f) {
    uint32_t own = 0;
    for (TransformWatch* w = watches_; w; w = w->nextWatch, ++own) f(*w);
    if (watchedBelow_ == own) return;
    for (Transform* c : children_)
      if (c->watchedBelow_) c->ForEachWatchBelow(f);
  }

 private:
  void Touch() {
    ++version_;
    ++anyVersion_;
    if (watchedBelow_ != 0 && movedSlot_ < 0) ListMoved();
  }
  void ListMoved();
  // The local pose that puts this transform at a world pose under its parent.
  Vector3 LocalPositionFor(const Vector3& p) const;
  Quaternion LocalRotationFor(const Quaternion& q) const;
  // Adds delta to the watch count of this transform and of every parent above it.
  void CountWatches(int delta);
  static inline uint64_t anyVersion_ = 0;
  uint32_t version_ = 0;
  uint32_t watchedBelow_ = 0;  // watches on this transform and on every one below it
  int32_t movedSlot_ = -1;     // place in the world's list of moved transforms, -1: not in it
  TransformWatch* watches_ = nullptr;
  friend class GameObject;
  friend class World;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace sw
