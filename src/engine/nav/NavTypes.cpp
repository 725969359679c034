#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"

namespace sw {

void RegisterNavTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // The base records first, so that the agent inherits "enabled" handling before any world
  // has been made.
  r.Register<Component>("Component");
  r.Register<Behaviour, Component>("Behaviour");
  r.Register<NavMeshSettings, Component>("NavMeshSettings");
  r.Register<NavMeshAgent, Behaviour>("NavMeshAgent");
}

}  // namespace sw
