/*
 * Numbers GL contexts by counting up gLast, which survives destruction, so the next context gets a
 * different number.
 */
#include "engine/render/GpuContext.h"

namespace sw::gpu {

namespace {
uint32_t gLast = 0;
uint32_t gCurrent = 0;
}  // namespace

uint32_t generation() {
  return gCurrent;
}
void ContextCreated() {
  gCurrent = ++gLast;
}
void ContextDestroyed() {
  gCurrent = 0;
}

}  // namespace sw::gpu
