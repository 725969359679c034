// Registers the interface's components and records with the type registry (idempotent).
#pragma once

namespace sw {

void RegisterUITypes();

}  // namespace sw
