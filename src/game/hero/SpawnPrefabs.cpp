#include "game/hero/SpawnPrefabs.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/flow/LevelSelect.h"
#include "game/hero/CloneUnder.h"
#include "game/hero/DemageEnemy.h"
#include "kits/ads/AdService.h"
#include "kits/character/PlayerController.h"
#include "kits/touch/TouchController.h"

namespace sw::game {

Vector3 SpawnPrefabs::hitPoint{0, 0, 0};

namespace {

// A missing hero or one without an Animation is skipped, so the power itself still runs without
// its pose.
void Play(GameObject* hero, const char* state) {
  if (auto* anim = hero ? hero->GetComponent<Animation>() : nullptr) {
    anim->Stop();  // a second use starts the pose again
    anim->CrossFade(state, 0.08f);
  }
}

void SetInteractable(const Ref<Button>& button, bool on) {
  if (Button* b = button.get()) b->SetInteractable(on);
}

}  // namespace

void SpawnPrefabs::Awake() {
  int index = LevelSelect::selectedCharacter;
  // The selection screen only offers listed heroes; anything else falls back to the first.
  if (index < 0 || index >= static_cast<int>(players.size())) {
    Log::Warning("SpawnPrefabs: hero " + std::to_string(index) + " is not in the list of " +
                 std::to_string(players.size()) + "; spawning hero 0");
    index = 0;
  }
  // currentPlayer is static and outlives a scene, so it is cleared before the early return below;
  // otherwise a failed spawn would leave the previous level's hero published.
  currentPlayer = nullptr;
  magicInstantiationPosition = nullptr;
  // With an empty list the fallback index 0 is still out of range, so the bound is tested again
  // before indexing.
  GameObject* hero = index < static_cast<int>(players.size()) ? players[index].get() : nullptr;
  if (!hero) {
    Log::Error("SpawnPrefabs: no hero template to spawn");
    return;
  }
  Transform* t = hero->transform();
  GameObject* clone = world().Instantiate(*hero, t->position(), t->rotation());
  currentPlayer = clone;
  // Beams, throws and the speed effect all start from this child, so the order of children in a
  // hero template matters: another first child moves the launch point.
  magicInstantiationPosition = clone->transform()->GetChild(0);

  if (LevelSelect::selectedCharacter == 0 && nightwardenMagic)
    nightwardenMagic->gameObject()->SetActive(true);
  if (webCountText) webCountText->text = std::to_string(webCount);
}

void SpawnPrefabs::Start() {
  kits::AdService::Instance().ShowBanner(kits::BannerPlacement::Top, kits::BannerKind::Smart);
}

void SpawnPrefabs::Magic(int superHero) {
  GameObject* hero = currentPlayer.get();
  switch (superHero) {
    case 1:
      DemageEnemy::isPunch = false;  // for the rest of the run
      // The stored number is one less than the argument: 1 gives 0, 2 gives 1, 3 gives 2.
      // WaitForMagic compares against the stored form.
      magicAttackNumber = 0;
      SetFlight(true);
      Play(hero, "FlyMagic");
      if (hero) {
        Transform* ht = hero->transform();
        const Vector3 up = ht->position() + Vector3(0, kFlightLift, 0);
        // A hero with a body is moved through it, so that physics and transform agree on the new
        // height; the transform is written only when there is no body.
        if (auto* rb = hero->GetComponent<Rigidbody>()) {
          rb->SetPosition(up);
          rb->SetVelocity({0, 0, 0});  // hover where it rose, not drift on with the run
        } else {
          ht->SetPosition(up);
        }
      }
      skyheroAttack = true;
      SetInteractable(flyMagic, false);
      StartCoroutine(WaitForMagic(kFlightTime));
      break;
    case 2:
      magicAttackNumber = 1;
      --webCount;
      if (webCountText) webCountText->text = std::to_string(webCount);
      SetInteractable(nightwardenMagic, false);
      // The last throw leaves the button off for good: from webCount 2, the first use leaves 1 and
      // the button returns after kThrowCooldown, the second leaves 0 and no coroutine starts.
      if (webCount != 0) StartCoroutine(DisableButtons(kThrowCooldown));
      Play(hero, "Throw");
      break;
    case 3:
      magicAttackNumber = 2;
      Time::SetTimeScale(kSpeedRunScale);
      if (speedsterMagicPrefab && magicInstantiationPosition)
        CloneUnder(world(), *speedsterMagicPrefab, *magicInstantiationPosition);
      if (auto* box = hero ? hero->GetComponent<BoxCollider>() : nullptr) {
        // Made a trigger before it is enabled, so the box never acts as a solid collider in
        // between.
        box->isTrigger = true;
        box->SetEnabled(true);
      }
      Play(hero, "FastRun");
      break;
    default:
      break;
  }
}

// Gravity and the kit's controller go off for a flight and come back with its end.
void SpawnPrefabs::SetFlight(bool on) {
  GameObject* hero = currentPlayer.get();
  if (!hero) return;
  if (auto* rb = hero->GetComponent<Rigidbody>()) {
    rb->useGravity = !on;
    // Hovering still, the body falls asleep in the air, and a sleeping body does not see its
    // gravity come back: wake it, or the hero hangs there until the player moves.
    if (!on) rb->WakeUp();
  }
  if (auto* pc = hero->GetComponent<kits::PlayerController>()) pc->SetEnabled(!on);
}

Routine SpawnPrefabs::WaitForMagic(float i) {
  // For an undisturbed flight the waits add up: 4 s to this decision, 1 s more until beams stop
  // and gravity returns, and another 1 s before the button works again, 6 s after the tap.
  co_await WaitForSeconds(i);
  // A throw or a speed run since the flight took over: the flight's ending is theirs to skip.
  if (magicAttackNumber == 0) {
    co_await WaitForSeconds(1);
    skyheroAttack = false;
    SetFlight(false);
    co_await WaitForSeconds(1);
    SetInteractable(flyMagic, true);
  } else if (magicAttackNumber == 2) {
    co_await WaitForSeconds(1);
  }
}

Routine SpawnPrefabs::DisableButtons(float i) {
  co_await WaitForSeconds(i);
  SetInteractable(nightwardenMagic, true);
}

void SpawnPrefabs::Update() {
  // The flight flag is tested first, so the control lookup in PressOnControls runs only for a
  // press made during a flight.
  if (skyheroAttack && Input::GetButtonDown("Fire1") && !PressOnControls()) FireBeam();
}

// A tap on a button (pause, a power, the touch kit's punch) is for the button, not a beam at it.
bool SpawnPrefabs::PressOnControls() const {
  if (!Input::GetMouseButtonDown(0)) return false;  // the key or the trigger: no pointer to ask
  const Vector2 p = Input::mousePosition();
  if (const UISystem* ui = world().FindSubsystem<UISystem>(); ui && ui->HitTest(p)) return true;
  const auto* touch = world().FindObjectOfType<kits::TouchController>();
  // The touch kit is asked with y measured from the opposite screen edge: on a screen 1080 high, a
  // pointer y of 100 is passed as 980.
  return touch && touch->OnButton({p.x, static_cast<float>(Screen::height()) - p.y});
}

void SpawnPrefabs::FireBeam() {
  Camera* cam = Camera::main();
  if (!cam) return;
  const Ray ray = cam->ScreenPointToRay(Input::mousePosition());
  // The flying hero hangs in the middle of the view, where one taps to aim: the beam aims
  // through his own body at what lies behind it.
  Physics::RaycastAll(ray.origin, ray.direction, beamHits_, kBeamRange);
  const Transform* self = currentPlayer ? currentPlayer->transform() : nullptr;
  const RaycastHit* first = nullptr;
  for (const RaycastHit& h : beamHits_)
    if (h.collider && !(self && h.transform && h.transform->IsChildOf(self)) &&
        (!first || h.distance < first->distance))
      first = &h;
  if (!first) return;
  const RaycastHit hit = *first;
  if (hit.collider->CompareTag("Weapon")) return;
  hitPoint = hit.point;
  if (redLine && magicInstantiationPosition)
    tempReferenceRay = CloneUnder(world(), *redLine, *magicInstantiationPosition);
  if (!hit.collider->CompareTag("Player")) {
    if (groundBlast) world().Instantiate(*groundBlast, hit.point, Identity());
    if (fire) world().Instantiate(*fire, hit.point, Identity());
  }
}

void SpawnPrefabs::SpiderWeb() {
  if (!shurikenPrefab || !magicInstantiationPosition) return;
  instantiatedPrefabsTempRef = CloneUnder(world(), *shurikenPrefab, *magicInstantiationPosition);
  if (instantiatedPrefabsTempRef) instantiatedPrefabsTempRef->transform()->SetParent(nullptr, true);
}

void SpawnPrefabs::Punch() {
  StartCoroutine(WaitForCollider(0));
}

Routine SpawnPrefabs::WaitForCollider(float) {
  // The flag is read when the punch starts; if it is set, it stays up for another 0.2 s before
  // being cleared.
  if (!DemageEnemy::enemyDEtectedOnHit) co_return;
  co_await WaitForSeconds(0.2f);
  DemageEnemy::enemyDEtectedOnHit = false;
}

void SpawnPrefabs::NormalTimeScale() {
  Time::SetTimeScale(1);
}

void SpawnPrefabs::Describe(TypeInfo<SpawnPrefabs>& t) {
  t.Field("players", &SpawnPrefabs::players)
      .Field("nightwardenMagic", &SpawnPrefabs::nightwardenMagic)
      .Field("webCount", &SpawnPrefabs::webCount)
      .Field("webCountText", &SpawnPrefabs::webCountText)
      .Field("groundBlast", &SpawnPrefabs::groundBlast)
      .Field("fire", &SpawnPrefabs::fire)
      .Field("redLine", &SpawnPrefabs::redLine)
      .Field("flyMagic", &SpawnPrefabs::flyMagic)
      .Field("shurikenPrefab", &SpawnPrefabs::shurikenPrefab)
      .Field("speedsterMagicPrefab", &SpawnPrefabs::speedsterMagicPrefab)
      .Field("skyheroAttack", &SpawnPrefabs::skyheroAttack)
      .Field("magicAttackNumber", &SpawnPrefabs::magicAttackNumber)
      .Method("Magic", &SpawnPrefabs::Magic)
      .Method("SpiderWeb", &SpawnPrefabs::SpiderWeb)
      .Method("Punch", &SpawnPrefabs::Punch)
      .Method("NormalTimeScale", &SpawnPrefabs::NormalTimeScale)
      .Order(kExecutionOrder);
}

}  // namespace sw::game
