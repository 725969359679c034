#include "engine/nav/Navigation.h"

namespace sw {

void NavMeshSource::AddBox(const Matrix4& m, const Vector3& center, const Vector3& size) {
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z; faces wound outward seen from outside.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  Vector3 c[8];
  const Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    const Vector3 local =
        center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    c[i] = Vector3(m * glm::vec4(local, 1.0f));
  }
  Solid solid{triangles.size() / 3, 12};
  for (const auto& f : kFaces) {
    triangles.insert(triangles.end(), {c[f[0]], c[f[1]], c[f[2]], c[f[0]], c[f[2]], c[f[3]]});
  }
  solids.push_back(solid);
}

void NavMeshSource::AddBox(const Vector3& center, const Vector3& size) {
  AddBox(Matrix4(1.0f), center, size);
}

void Navigation::CollectSource(const NavMeshBuildSettings&, NavMeshSource& out) const {
  out.triangles.clear();
  out.solids.clear();
}

}  // namespace sw
