#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace sw {

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material);
}

Material& MeshRenderer::EditableMaterial() {
  if (!material || material.get() != ownCopy_) {
    material = material ? material->Clone() : std::make_shared<Material>();
    ownCopy_ = material.get();
  }
  return *material;
}

void MeshRenderer::OnEnable() {
  world().Get<Renderer>().Add(this);
}
void MeshRenderer::OnDisable() {
  if (Renderer* r = world().Find<Renderer>()) r->Remove(this);
}

}  // namespace sw
