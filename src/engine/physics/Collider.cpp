/*
 * Ties a collider's lifetime to the physics world and derives its world-space geometry. Enabling
 * registers the collider and disabling removes it; body_ decides which Rigidbody is reported in
 * between. Bounds come from the triangles each subclass appends, so they follow the tessellated
 * surface and not the Bullet shape. The helpers at the end build those triangles for boxes and
 * capsules, wound so that their normals point outward.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

Rigidbody* Collider::attachedRigidbody() const {
  // A body that belongs to no Rigidbody yields null here; the parents are searched only while the
  // collider has no body.
  if (body_) return body_->rb;
  Rigidbody* rb = GetComponentInParent<Rigidbody>();
  // A Rigidbody that has no body yet counts as none.
  return rb && rb->body_ ? rb : nullptr;
}

Matrix4 Collider::shapeToWorld() const {
  // The translation is on the right, so center is added in local space first and then scaled and
  // rotated with the object.
  return glm::translate(transform()->localToWorldMatrix(), center);
}

Bounds Collider::worldBounds() const {
  // Kept per thread so that repeated calls reuse its capacity; it must be cleared because the
  // subclasses only append.
  thread_local std::vector<Vector3> tris;
  tris.clear();
  AppendWorldTriangles(tris);
  Bounds b;
  if (tris.empty()) {
    // Without triangles the box shrinks to a point at the collider's centre.
    b.min = b.max = transform()->TransformPoint(center);
    return b;
  }
  // Starting from a real vertex matters: the default zero bounds would pull the world origin into
  // the box.
  b.min = b.max = tris[0];
  for (const Vector3& v : tris) {
    b.min = glm::min(b.min, v);
    b.max = glm::max(b.max, v);
  }
  return b;
}

void Collider::OnEnable() {
  world().Get<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  // The subsystem is looked up by pointer and may be absent, in which case there is nothing to
  // leave.
  if (PhysicsWorld* pw = world().FindSubsystem<PhysicsWorld>()) pw->RemoveCollider(*this);
}

void Collider::Describe(TypeInfo<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("material", &Collider::material);
}

namespace physics_detail {

void AppendBoxTriangles(std::vector<Vector3>& out, const Matrix4& m, const Vector3& half) {
  // Each face: outward axis n with u, v such that cross(u, v) = n.
  static const Vector3 kFaces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : kFaces) {
    const Vector3 &n = f[0], &u = f[1], &v = f[2];
    // Corners go round the face in the order that makes cross(p1 - p0, p2 - p0) follow n. For the
    // +x face they are (1,-1,-1), (1,1,-1), (1,1,1), (1,-1,1), and the cross product is (4,0,0).
    Vector3 p[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
    Vector3 w[4];
    for (int i = 0; i < 4; ++i) w[i] = Vector3(m * Vector4(p[i] * half, 1.0f));
    out.insert(out.end(), {w[0], w[1], w[2], w[0], w[2], w[3]});
  }
}

void AppendCapsuleTriangles(std::vector<Vector3>& out, const Vector3& centre,
                            const Quaternion& rotation, int axis, float halfLength, float radius) {
  constexpr int kSegments = 8;  // around the axis; multiples of 4 keep the bounds exact
  constexpr float kPi = 3.14159265358979f;
  // Rings from the bottom up (height along the local y axis, ring radius); poles apart.
  const float s45 = std::sqrt(0.5f);
  struct Ring {
    float y, r;
  };
  Ring rings[4] = {{-halfLength - radius * s45, radius * s45},
                   {-halfLength, radius},
                   {halfLength, radius},
                   {halfLength + radius * s45, radius * s45}};
  // At zero half length the two equator rings coincide, so one is dropped to avoid triangles
  // without area. A capsule gets 8 triangles per segment, 64 in all; a sphere gets 6, or 48.
  const int ringCount = halfLength > 0 ? 4 : 3;
  if (halfLength <= 0) rings[2] = rings[3];
  // A cyclic swap of axes (a rotation, so the winding holds) takes local y to the wanted axis.
  auto place = [&](float x, float y, float z) {
    Vector3 v = axis == 0 ? Vector3(y, z, x) : axis == 2 ? Vector3(z, x, y) : Vector3(x, y, z);
    return centre + rotation * v;
  };
  auto ringPoint = [&](const Ring& ring, int j) {
    // Wrapping j makes the last segment end on exactly the same points as the first one starts, so
    // no crack opens from rounding.
    float a = 2 * kPi * static_cast<float>(j % kSegments) / kSegments;
    return place(ring.r * std::cos(a), ring.y, ring.r * std::sin(a));
  };
  const Vector3 bottom = place(0, -halfLength - radius, 0);
  const Vector3 top = place(0, halfLength + radius, 0);
  for (int j = 0; j < kSegments; ++j) {
    out.insert(out.end(), {bottom, ringPoint(rings[0], j), ringPoint(rings[0], j + 1)});
    for (int i = 0; i + 1 < ringCount; ++i) {
      Vector3 p0 = ringPoint(rings[i], j), p1 = ringPoint(rings[i + 1], j);
      Vector3 p2 = ringPoint(rings[i + 1], j + 1), p3 = ringPoint(rings[i], j + 1);
      out.insert(out.end(), {p0, p1, p2, p0, p2, p3});
    }
    const Ring& last = rings[ringCount - 1];
    // The ring points are taken in the opposite order to the bottom fan, since this normal has to
    // point the other way along the axis.
    out.insert(out.end(), {top, ringPoint(last, j + 1), ringPoint(last, j)});
  }
}

}  // namespace physics_detail
}  // namespace sw
