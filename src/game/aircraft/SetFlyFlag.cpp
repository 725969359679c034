/*
 * Latches the player's first approach and then starts one coroutine per parked jet. Update polls
 * the distance, activeFlag remembers that it was short enough, and activeFlag1 keeps the launch
 * loop from running twice.
 */
#include "game/aircraft/SetFlyFlag.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace sw::game {

void SetFlyFlag::Start() {
  if (!mplayer)
    if (GameObject* p = world().Find("Player")) mplayer = p->transform();
  myTransform = transform();
}

void SetFlyFlag::Update() {
  if (const Transform* p = mplayer.get();
      p && Distance(p->position(), transform()->position()) < kTriggerDistance)
    activeFlag = true;
  if (!activeFlag || activeFlag1) return;
  // The coroutines all start in this frame; their waits of 0, 4, 8 s and so on are what spaces the
  // launches.
  for (size_t idx = 0; idx < f16_carrier.size(); ++idx) Setstarttime(static_cast<int>(idx));
  activeFlag1 = true;
}

void SetFlyFlag::Setstarttime(int idx) {
  StartCoroutine(SetFly(idx));
}

Routine SetFlyFlag::SetFly(int idx) {
  co_await WaitForSeconds(static_cast<float>(idx * kLaunchInterval));
  // The list is read only after the wait, since it may have changed meanwhile. The index check
  // also covers a SetFly called by name with an arbitrary number.
  GameObject* jet = idx >= 0 && static_cast<size_t>(idx) < f16_carrier.size()
                        ? f16_carrier[static_cast<size_t>(idx)].get()
                        : nullptr;
  if (jet)
    jet->SendMessage("SetStart");
  else
    Log::Warning("SetFlyFlag: parked jet " + std::to_string(idx) + " is gone");
}

void SetFlyFlag::Describe(TypeInfo<SetFlyFlag>& t) {
  t.Field("mplayer", &SetFlyFlag::mplayer)
      .Field("activeFlag", &SetFlyFlag::activeFlag)
      .Field("activeFlag1", &SetFlyFlag::activeFlag1)
      .Field("f16_carrier", &SetFlyFlag::f16_carrier)
      .Method("Setstarttime", &SetFlyFlag::Setstarttime)
      .Method("SetFly", &SetFlyFlag::SetFly);
}

}  // namespace sw::game
