/*
 * Exposes the mesh and material fields to the type system and gives a renderer a private material
 * on demand.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace sw {

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material);
}

// After SetMaterial the pointers differ, so the next call copies the newly set material.
Material& MeshRenderer::EditableMaterial() {
  if (!material || material.get() != ownCopy_) {
    material = material ? material->Clone() : std::make_shared<Material>();
    ownCopy_ = material.get();
  }
  return *material;
}

}  // namespace sw
