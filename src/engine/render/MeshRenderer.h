// Draws a mesh with a material at its object's transform. Models are trees of these.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace sw {

class MeshRenderer : public Listed<MeshRenderer, Renderer, &Renderer::meshes> {
 public:
  AssetRef<Mesh> mesh;          // scene files name a built-in: "cube", "sphere", ...
  AssetRef<Material> material;  // none: plain white, lit

  // Swaps the material at run time (the hero's invisibility, hit flashes).
  void SetMaterial(AssetRef<Material> m) { material = std::move(m); }
  // A copy of the material owned by this renderer only, made on first call, so that tinting
  // one object leaves the others that share the material alone.
  Material& EditableMaterial();

  static void Describe(TypeInfo<MeshRenderer>& t);

 private:
  const Material* ownCopy_ = nullptr;
};

}  // namespace sw
