/*
 * Registers each navigation component by name together with its base type, through the shared type
 * registry.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"

namespace sw {

void RegisterNavTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<NavMeshSettings, Component>("NavMeshSettings");
  r.Register<NavMeshAgent, Behaviour>("NavMeshAgent");
}

}  // namespace sw
