/*
 * Makes the rendering components and asset loaders known to the engine by name, so that they can
 * be looked up from data. It has to run before anything that relies on these names.
 */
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
  r.Register<Camera, Behaviour>("Camera");
  r.Register<MeshRenderer, Behaviour>("MeshRenderer");
  r.Register<Light, Behaviour>("Light");
  r.Register<RenderSettings, Behaviour>("RenderSettings");
  r.Register<ParticleSystem, Behaviour>("ParticleSystem");
  r.Register<LensFlare, Behaviour>("LensFlare");
  r.Register<CameraOrbit, Behaviour>("CameraOrbit");
  r.Register<LightFader, Behaviour>("LightFader");
  // A loader that is already registered under one of these names is kept, so an earlier
  // registration takes precedence and repeated calls change nothing here.
  if (!Assets::HasLoader("Texture")) Assets::RegisterLoader("Texture", Texture::Load);
  if (!Assets::HasLoader("Material")) Assets::RegisterLoader("Material", Material::Load);
  if (!Assets::HasLoader("Mesh")) Assets::RegisterLoader("Mesh", Mesh::Load);
}

}  // namespace sw
