#include "engine/render/RenderTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraOrbit.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LightFader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Assets.h"

namespace sw {

void RegisterRenderTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Camera>("Camera");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<Light>("Light");
  r.Register<RenderSettings>("RenderSettings");
  r.Register<ParticleSystem>("ParticleSystem");
  r.Register<LensFlare>("LensFlare");
  r.Register<CameraOrbit>("CameraOrbit");
  r.Register<LightFader>("LightFader");
  if (!Assets::HasLoader("Texture")) Assets::RegisterLoader("Texture", Texture::Load);
  if (!Assets::HasLoader("Material")) Assets::RegisterLoader("Material", Material::Load);
  if (!Assets::HasLoader("Mesh")) Assets::RegisterLoader("Mesh", Mesh::Load);
}

}  // namespace sw
