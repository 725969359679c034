// Registers the rendering components (Camera, MeshRenderer, Light, RenderSettings,
// ParticleSystem, LensFlare, CameraOrbit) and the asset loaders for "Material", "Texture" and
// "Mesh". Idempotent.
#pragma once

namespace sw {

void RegisterRenderTypes();

}  // namespace sw
