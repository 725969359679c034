/*
 * Copies the target's position to its own object each frame and adds to the object's own spin; the
 * target's rotation is not used. Without a target the object stays as it is.
 */
#include "game/enemies/FollowTargetPatrol.h"

#include "engine/core/World.h"

namespace sw::game {

void FollowTargetPatrol::OnEnable() {
  // The search by name belongs to the first enabling: if it finds no "Player", later enablings do
  // not repeat it.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (!player)
    if (GameObject* p = Find("Player")) player = p->transform();
}

void FollowTargetPatrol::Update() {
  Transform* target = player.get();
  if (!target) return;
  transform()->SetPosition(target->position());
  transform()->Rotate(vec::up, Time::deltaTime() * rotateSpeed, Space::Self);
}

void FollowTargetPatrol::Describe(TypeInfo<FollowTargetPatrol>& t) {
  t.Field("player", &FollowTargetPatrol::player)
      .Field("rotateSpeed", &FollowTargetPatrol::rotateSpeed);
}

}  // namespace sw::game
