/*
 * Flies soldiers' rounds by ray casts and recycles them through one list shared by all templates
 * and worlds. Fire takes a matching spent round from that list, or clones the template, and Rearm
 * resets its state. Update then moves it until a hit or its age hands it to Spend, which parks and
 * lists it for the next Fire. Reserve fills the list in advance by spending fresh clones.
 */
#include "game/enemies/SoldierBullet.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameSettings.h"
#include "kits/character/PlayerController.h"

namespace sw::game {

namespace {
// Spent rounds wait here, out of sight, with their renderers and the flash's light switched off
// (a lit point light anywhere counts against the renderer's light budget). The objects stay
// active: switching only those components re-lists them without allocating.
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
    // Rounds that are gone or belong to another world are dropped here. The last entry fills the
    // gap, so i stays put to examine it next.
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
    // Marks the clone as reusable: Spend destroys a round that has no template recorded.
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

void SoldierBullet::FindParts() {
  if (found_) return;
  // Set before the lookups, so a round lacking some part is not searched again on every shot.
  found_ = true;
  body_ = GetComponent<MeshRenderer>();
  flash_ = transform()->Find("Flash");
  if (Transform* f = flash_.get()) {
    flashBody_ = f->GetComponent<MeshRenderer>();
    flashLight_ = f->GetComponent<Light>();
  }
}

void SoldierBullet::ShowFlash(bool on) {
  flashShown_ = on;
  if (Transform* f = flash_.get()) f->SetPosition(on ? firedAt_ : kParked);
  if (MeshRenderer* r = flashBody_.get()) r->SetEnabled(on);
  if (Light* l = flashLight_.get()) l->SetEnabled(on);
}

void SoldierBullet::Rearm() {
  FindParts();
  age_ = 0;
  spent_ = false;
  // Reads the muzzle from the transform, so Fire must place the round before calling this.
  firedAt_ = transform()->position();
  if (MeshRenderer* r = body_.get()) r->SetEnabled(true);
  ShowFlash(true);
  if (auto* sound = GetComponent<AudioSource>(); sound && sound->isActiveAndEnabled())
    sound->Play();
}

void SoldierBullet::Spend() {
  spent_ = true;
  if (!template_) {
    world().Destroy(gameObject());
    return;
  }
  FindParts();
  transform()->SetPosition(kParked);
  if (MeshRenderer* r = body_.get()) r->SetEnabled(false);
  ShowFlash(false);
  Spent().emplace_back(this);
}

void SoldierBullet::Update() {
  // Parked rounds stay active and still get updates; without this they would age and enter the
  // spent list again.
  if (spent_) return;
  const float dt = Time::deltaTime();
  age_ += dt;
  const Vector3 from = transform()->position();
  const Vector3 dir = transform()->forward();
  const float step = speed * dt;
  RaycastHit hit;
  // The ray covers exactly this frame's path, so a fast round cannot skip a thin collider: at 45
  // m/s and 0.02 s it checks 0.9 m.
  if (step > 0 && Physics::Raycast(from, dir, hit, step)) {
    // The collider struck may sit on a child, while the tag and controller are looked up on the
    // root.
    Transform* root = hit.transform ? hit.transform->root() : nullptr;
    if (root && root->gameObject()->CompareTag("Player"))
      if (auto* pc = root->GetComponent<kits::PlayerController>())
        pc->TakeDamage(damage * GameSettings::enemyDamage());
    Spend();
    return;
  }
  transform()->Translate(dir * step, Space::World);
  // The flash stays at the muzzle while the round flies on.
  if (flashShown_ && age_ >= flashTime) ShowFlash(false);
  // With the default speed and lifeTime, a round that hits nothing flies about 90 m.
  if (age_ >= lifeTime) Spend();
}

void SoldierBullet::Describe(TypeInfo<SoldierBullet>& t) {
  t.Field("speed", &SoldierBullet::speed)
      .Field("damage", &SoldierBullet::damage)
      .Field("lifeTime", &SoldierBullet::lifeTime)
      .Field("flashTime", &SoldierBullet::flashTime);
}

}  // namespace sw::game
