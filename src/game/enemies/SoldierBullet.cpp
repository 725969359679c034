#include "game/enemies/SoldierBullet.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kits/character/PlayerController.h"

namespace sw::game {

void SoldierBullet::Start() {
  if (Transform* flash = transform()->Find("Flash")) {
    flash->SetParent(nullptr, true);
    world().Destroy(flash->gameObject(), flashTime);
  }
}

void SoldierBullet::Update() {
  if (spent_) return;
  const float dt = Time::deltaTime();
  age_ += dt;
  const Vector3 from = transform()->position();
  const Vector3 dir = transform()->forward();
  const float step = speed * dt;
  RaycastHit hit;
  if (step > 0 && Physics::Raycast(from, dir, hit, step)) {
    spent_ = true;
    Transform* root = hit.transform ? hit.transform->root() : nullptr;
    if (root && root->gameObject()->CompareTag("Player"))
      if (auto* pc = root->GetComponent<kits::PlayerController>()) pc->TakeDamage(damage);
    transform()->SetPosition(hit.point);
    world().Destroy(gameObject());
    return;
  }
  transform()->Translate(dir * step, Space::World);
  if (age_ >= lifeTime) {
    spent_ = true;
    world().Destroy(gameObject());
  }
}

void SoldierBullet::Describe(TypeInfo<SoldierBullet>& t) {
  t.Field("speed", &SoldierBullet::speed)
      .Field("damage", &SoldierBullet::damage)
      .Field("lifeTime", &SoldierBullet::lifeTime)
      .Field("flashTime", &SoldierBullet::flashTime);
}

}  // namespace sw::game
