#include "game/damage/DamageShoot.h"

#include <array>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/damage/DamageControl.h"
#include "game/damage/DamageManager.h"
#include "kits/character/PlayerController.h"

namespace sw::game {

namespace {

// Collider objects of the aircraft that keep their hit points in a DamageManager.
constexpr std::array<std::string_view, 5> kAircraft = {"f16a", "HelicopterEnemy", "Drone",
                                                       "f16a_off", "f16a_carrier"};
// Hull parts: the ship they belong to is their parent.
constexpr std::array<std::string_view, 2> kShipParts = {"Destroyer", "PatrolBoat"};

template <size_t N>
bool OneOf(const std::string& name, const std::array<std::string_view, N>& names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// The blast's query results, kept between blasts so that one allocates nothing once they have
// grown. A receiver could set off another blast while one is handed out, hence one per depth.
struct BlastBuffers {
  std::vector<Collider*> found;
  std::vector<Ref<Collider>> caught;  // what a receiver destroys meanwhile drops out
};
constexpr int kBlastDepth = 4;
BlastBuffers gBlast[kBlastDepth];
int gBlastNesting = 0;

// Spawning a round gathers its own and its shooter's colliders: the lists are kept and reused
// rather than built anew for each shot.
std::vector<Collider*>& OwnColliders() {
  static std::vector<Collider*> v;
  return v;
}
std::vector<Collider*>& OwnerColliders() {
  static std::vector<Collider*> v;
  return v;
}

}  // namespace

void DamageShoot::Start() {
  myaudio = GetComponent<AudioSource>();
  timetemp = Time::time();
  if (RandomTimeActive) TimeActive = RandomRange(TimeActive * 0.5f, TimeActive);
  if (GameObject* owner = Owner.get()) IgnoreOwner(*owner);
}

// Every collider of the shooter's whole hierarchy, not only the one on its root: a jet's wings,
// a helicopter's tail and a ship's parts sit on children, and a round born next to one of them
// would strike it (a missile would burst at its own launcher). Parts switched off for now count
// too, for when they come back.
void DamageShoot::IgnoreOwner(GameObject& owner) {
  auto& mine = OwnColliders();
  auto& theirs = OwnerColliders();
  gameObject()->GetComponentsInChildren(mine, true);
  if (mine.empty()) return;
  owner.GetComponentsInChildren(theirs, true);
  for (Collider* a : mine)
    for (Collider* b : theirs)
      if (a != b) Physics::IgnoreCollision(*a, *b);
}

void DamageShoot::Update() {
  // The first request decides: asked once, it is the same as asking every frame.
  if (!lifeSet_) {
    lifeSet_ = true;
    world().Destroy(gameObject(), kMaxLife);
  }
  if (TimeActive > 0 && Time::time() >= timetemp + TimeActive) ActiveE();
}

void DamageShoot::OnCollisionEnter(const Collision& collision) {
  if (!HitedActive || spent_ || !collision.gameObject) return;
  const GameObject& o = *collision.gameObject;
  if (o.CompareTag("water")) {
    WaterActive();
    return;
  }
  // Sparks and smoke do not stop a round, nor does a round of the same kind.
  if (o.CompareTag("Particle") || o.CompareTag(tag())) return;
  const bool hero = o.CompareTag("Player");
  if (hero || !Explosive) NormalDamage(collision);
  if (hero)
    ActiveE();  // no blast on the hero
  else
    Active();
}

void DamageShoot::Spawn(const Ref<GameObject>& effect) const {
  const GameObject* tmpl = effect.get();
  if (!tmpl) return;
  const Transform* t = transform();
  if (GameObject* fx = world().Instantiate(*tmpl, t->position(), t->rotation()))
    world().Destroy(fx, LifeTimeEffect);
}

void DamageShoot::Finish() {
  spent_ = true;
  world().Destroy(gameObject());
}

void DamageShoot::ActiveE() {
  if (spent_) return;
  Spawn(Effect);
  Finish();
}

void DamageShoot::Active() {
  if (spent_) return;
  Spawn(Effect);
  if (Explosive) ExplosionDamage();
  Finish();
}

void DamageShoot::WaterActive() {
  if (spent_) return;
  Spawn(waterEffecet);
  if (Explosive) ExplosionDamage();
  Finish();
}

void DamageShoot::NormalDamage(const Collision& collision) {
  // The round's own source goes with it at the end of this frame, which would cut the sound
  // off at once: the clip is heard from where the round struck instead.
  if (AudioSource* a = myaudio.get()) {
    a->clip = hit;
    AudioSource::PlayClipAtPoint(hit, transform()->position(), a->volume);
  } else {
    AudioSource::PlayClipAtPoint(hit, transform()->position());
  }
  GameObject* o = collision.gameObject;
  if (!o) return;
  if (o->CompareTag("Player")) {
    if (auto* pc = o->GetComponent<kits::PlayerController>()) pc->TakeDamage(kHeroHitDamage);
  } else if (auto* dc = o->GetComponent<DamageControl>()) {
    dc->ApplyDamage(Damage);
  }
}

void DamageShoot::Push(Rigidbody* body, const Vector3& centre) const {
  if (!body || body->isKinematic) return;
  body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier,
                          ForceMode::Force);
}

void DamageShoot::ExplosionDamage() {
  BlastBuffers spare;
  BlastBuffers& buf = gBlastNesting < kBlastDepth ? gBlast[gBlastNesting] : spare;
  ++gBlastNesting;
  const Vector3 c = transform()->position();
  Physics::OverlapSphere(c, ExplosionRadius, buf.found, kAllLayers, QueryTriggers::Collide);
  buf.caught.clear();
  for (Collider* k : buf.found) buf.caught.emplace_back(k);

  for (size_t i = 0; i < buf.caught.size(); ++i) {
    Collider* k = buf.caught[i].get();
    if (!k) continue;
    GameObject* go = k->gameObject();
    const std::string& name = go->name();
    if (OneOf(name, kShipParts)) {
      Transform* parent = go->transform()->parent();
      if (!parent) continue;
      GameObject* ship = parent->gameObject();
      if (auto* dc = ship->GetComponent<DamageControl>()) dc->ApplyDamage(Damage);
      Push(ship->GetComponent<Rigidbody>(), c);
    } else if (OneOf(name, kAircraft)) {
      if (auto* dm = go->GetComponent<DamageManager>()) dm->ApplyDamage(Damage, gameObject());
    } else {
      if (auto* dc = go->GetComponent<DamageControl>()) dc->ApplyDamage(Damage);
      Push(go->GetComponent<Rigidbody>(), c);
    }
  }
  buf.caught.clear();
  --gBlastNesting;
}

void DamageShoot::Describe(TypeInfo<DamageShoot>& t) {
  t.Field("Explosive", &DamageShoot::Explosive)
      .Field("ExplosionRadius", &DamageShoot::ExplosionRadius)
      .Field("ExplosionForce", &DamageShoot::ExplosionForce)
      .Field("HitedActive", &DamageShoot::HitedActive)
      .Field("TimeActive", &DamageShoot::TimeActive)
      .Field("RandomTimeActive", &DamageShoot::RandomTimeActive)
      .Field("myaudio", &DamageShoot::myaudio)
      .Field("hit", &DamageShoot::hit)
      .Method("Active", &DamageShoot::Active)
      .Method("ActiveE", &DamageShoot::ActiveE)
      .Method("WaterActive", &DamageShoot::WaterActive)
      .Method("ExplosionDamage", &DamageShoot::ExplosionDamage);
}

}  // namespace sw::game
