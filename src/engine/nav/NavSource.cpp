/*
 * Turns colliders and boxes into the triangle soup a bake reads. Both routes append three points
 * per triangle and record closed volumes as runs in solids, so a run's index is the point count
 * divided by three. That holds only while the list stays a multiple of three long.
 */
#include "engine/nav/Navigation.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace sw {

void NavMeshSource::AddBox(const Matrix4& m, const Vector3& center, const Vector3& size) {
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; faces wound outward seen from outside.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  Vector3 c[8];
  const Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // Corner 5 is binary 101, so it takes +x, -y and +z.
    const Vector3 local =
        center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    c[i] = Vector3(m * glm::vec4(local, 1.0f));
  }
  // Taken before the insert below, so it names the box's own run: with 36 points present it starts
  // at triangle 12.
  Solid solid{triangles.size() / 3, 12};
  for (const auto& f : kFaces) {
    triangles.insert(triangles.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
  }
  solids.push_back(solid);
}

void NavMeshSource::AddBox(const Vector3& center, const Vector3& size) {
  AddBox(Matrix4(1.0f), center, size);
}

void Navigation::CollectSource(const NavMeshBuildSettings& s, NavMeshSource& out) const {
  out.triangles.clear();
  out.solids.clear();
  const TypeRecord* type = TypeRegistry::Of<Collider>();
  if (!type) return;
  std::vector<Component*> found;
  world_.FindObjectsOfType(*type, found);
  for (Component* c : found) {
    const auto* col = static_cast<const Collider*>(c);
    // Only what stands still is ground: bodies move, triggers are not there to walk on.
    if (col->isTrigger || col->attachedRigidbody() || col->gameObject()->isTemplate()) continue;
    const int layer = col->gameObject()->layer();
    // A mask of 5 lets layers 0 and 2 through; the range test comes first because a shift outside
    // 0 to 31 is undefined.
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(s.layerMask) >> layer) & 1u)) continue;
    const size_t first = out.triangles.size() / 3;
    col->AppendWorldTriangles(out.triangles);
    // Drops a trailing incomplete triangle, which would shift every later run: 38 points become
    // 36.
    out.triangles.resize(out.triangles.size() / 3 * 3);
    const size_t count = out.triangles.size() / 3 - first;
    const auto* mesh = dynamic_cast<const MeshCollider*>(col);
    const bool solid = dynamic_cast<const BoxCollider*>(col) ||
                       dynamic_cast<const SphereCollider*>(col) ||
                       dynamic_cast<const CapsuleCollider*>(col) || (mesh && mesh->shape == "cube");
    if (solid && count > 0) out.solids.push_back({first, count});
  }
}

}  // namespace sw
