#include "game/enemies/SoldierBullet.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kits/character/PlayerController.h"

namespace sw::game {

namespace {
// Spent rounds wait here, out of sight, still switched on: switching objects off and on again
// would register their renderer, light and sound anew each time.
const Vector3 kParked(0, -500, 0);

// Spent rounds, of every template, waiting to be fired again.
std::vector<Ref<SoldierBullet>>& Spent() {
  static std::vector<Ref<SoldierBullet>> spent = [] {
    std::vector<Ref<SoldierBullet>> v;
    v.reserve(256);
    return v;
  }();
  return spent;
}
}  // namespace

GameObject* SoldierBullet::Fire(World& world, const GameObject& tmpl, const Vector3& position,
                                const Quaternion& rotation) {
  auto& spent = Spent();
  for (size_t i = 0; i < spent.size();) {
    SoldierBullet* b = spent[i].get();
    if (!b || &b->world() != &world) {
      spent[i] = spent.back();
      spent.pop_back();
      continue;
    }
    if (b->template_.get() == &tmpl) {
      spent[i] = spent.back();
      spent.pop_back();
      b->transform()->SetPositionAndRotation(position, rotation);
      b->Rearm();
      return b->gameObject();
    }
    ++i;
  }
  GameObject* go = world.Instantiate(tmpl, position, rotation);
  if (auto* b = go ? go->GetComponent<SoldierBullet>() : nullptr) {
    b->template_ = const_cast<GameObject*>(&tmpl);
    b->Rearm();
  }
  return go;
}

void SoldierBullet::Reserve(World& world, const GameObject& tmpl, int count) {
  if (!tmpl.GetComponent<SoldierBullet>()) return;
  for (int i = 0; i < count; ++i) {
    GameObject* go = world.Instantiate(tmpl);
    auto* b = go ? go->GetComponent<SoldierBullet>() : nullptr;
    if (!b) return;
    b->template_ = const_cast<GameObject*>(&tmpl);
    b->Spend();
  }
}

void SoldierBullet::Rearm() {
  age_ = 0;
  spent_ = false;
  flashShown_ = true;
  if (!flash_) flash_ = transform()->Find("Flash");
  firedAt_ = transform()->position();
  if (Transform* f = flash_.get()) f->SetPosition(firedAt_);
  if (auto* sound = GetComponent<AudioSource>(); sound && sound->isActiveAndEnabled())
    sound->Play();
}

void SoldierBullet::Spend() {
  spent_ = true;
  if (!template_) {
    world().Destroy(gameObject());
    return;
  }
  transform()->SetPosition(kParked);
  if (Transform* f = flash_.get()) f->SetPosition(kParked);
  Spent().emplace_back(this);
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
    Transform* root = hit.transform ? hit.transform->root() : nullptr;
    if (root && root->gameObject()->CompareTag("Player"))
      if (auto* pc = root->GetComponent<kits::PlayerController>()) pc->TakeDamage(damage);
    Spend();
    return;
  }
  transform()->Translate(dir * step, Space::World);
  // The flash stays at the muzzle while the round flies on.
  if (Transform* f = flash_.get(); f && flashShown_) {
    flashShown_ = age_ < flashTime;
    f->SetPosition(flashShown_ ? firedAt_ : kParked);
  }
  if (age_ >= lifeTime) Spend();
}

void SoldierBullet::Describe(TypeInfo<SoldierBullet>& t) {
  t.Field("speed", &SoldierBullet::speed)
      .Field("damage", &SoldierBullet::damage)
      .Field("lifeTime", &SoldierBullet::lifeTime)
      .Field("flashTime", &SoldierBullet::flashTime);
}

}  // namespace sw::game
