/*
 * Fills a View once per call with what the screen shows: briefing, hero, jet, radar and foes,
 * gathered from the world's objects. Look resets the View, sets the clock and screen size, then
 * runs one helper per subject; a helper that finds its subject absent returns early and leaves the
 * View's defaults standing. The helpers share that View and a camera pointer, which the jet's
 * helper may replace. The foes come last because they are projected through whichever camera was
 * settled on, and tested for a clear line from the hero that was found.
 */
#include "app/BotView.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/aircraft/Indicator.h"
#include "game/aircraft/ObjectiveMarker.h"
#include "game/aircraft/PlayerControl.h"
#include "game/aircraft/WeaponLauncher.h"
#include "game/enemies/EnemyScript.h"
#include "game/flow/LevelManager.h"
#include "game/hero/SpawnPrefabs.h"
#include "game/hero/ThrowWeb.h"
#include "kits/character/EnemyAI.h"
#include "kits/character/PlayerController.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/touch/TouchController.h"

namespace sw::bot {

namespace {

constexpr float kSightAhead = 300;  // [m] how far ahead of the nose the rooftops show

// A null or inactive object, or one with no width on screen, gives a default Widget. A shown
// widget without a Button still has its rect but is not interactable.
Widget WidgetOf(const GameObject* go) {
  Widget w;
  const auto* rect = go ? go->GetComponent<UIRect>() : nullptr;
  if (!rect || !go->activeInHierarchy() || rect->screenRect().width <= 0) return w;
  w.shown = true;
  w.rect = rect->screenRect();
  const auto* b = go->GetComponent<Button>();
  w.interactable = b && b->IsInteractable();
  return w;
}

Widget WidgetAt(World& world, const char* path) {
  return WidgetOf(world.Find(path));
}

Widget WidgetUnder(const Transform& root, const char* path) {
  const Transform* t = root.Find(path);
  return WidgetOf(t ? t->gameObject() : nullptr);
}

// The centre of an enabled collider's bounds, else the object's own origin.
Vector3 Middle(const GameObject& go) {
  if (const auto* c = go.GetComponent<Collider>(); c && c->enabled())
    return c->worldBounds().center();
  return go.transform()->position();
}

// Nothing solid between the hero's hand and the foe's chest.
bool InTheOpen(const GameObject& hero, const GameObject& foe) {
  const Vector3 from = hero.transform()->position() + Vector3(0, 1.25f, 0);
  const Vector3 at = foe.transform()->position() + Vector3(0, 1.25f, 0);
  RaycastHit hit;
  // The line may end on the foe's own collider or start within the hero's, so a hit on either
  // one's hierarchy still counts as open.
  if (!Physics::Linecast(from, at, hit)) return true;
  return hit.transform &&
         (hit.transform->IsChildOf(foe.transform()) || hit.transform->IsChildOf(hero.transform()));
}

void LookAtBriefing(World& world, View& v) {
  auto* level = world.FindObjectOfType<game::LevelManager>();
  GameObject* brief = level ? level->Game_Elements.Instruction_Panel.get() : nullptr;
  if (!brief || !brief->activeInHierarchy()) return;
  v.briefing = true;
  v.briefingStart = WidgetUnder(*brief->transform(), "Card/Start");
}

GameObject* LookAtHero(World& world, View& v) {
  GameObject* hero = game::SpawnPrefabs::currentPlayer.get();
  auto* pc = hero ? hero->GetComponent<kits::PlayerController>() : nullptr;
  if (!pc || pc->isDead || !hero->activeInHierarchy()) return nullptr;
  v.hero = true;
  // The air is inferred: a living, active hero whose PlayerController is not running is taken to
  // be flying.
  v.heroInAir = !pc->isActiveAndEnabled();
  v.heroPosition = hero->transform()->position();
  v.heroForward = hero->transform()->forward();
  // As the health bar draws it.
  v.healthFill = pc->maxHealth > 0 ? Clamp01(pc->currentHealth / pc->maxHealth) : 0;
  v.kickLasts = game::ThrowWeb::kHitWindow;
  v.flyButton = WidgetAt(world, "/HUD/FlyButton");
  v.runButton = WidgetAt(world, "/HUD/RunButton");
  v.throwButton = WidgetAt(world, "/HUD/ThrowButton");
  return hero;
}

// Needs v.screenSize already set, for the throttle's place. The camera is passed by reference so
// that the one on the object tagged "Jet" also serves the foes' projection afterwards.
GameObject* LookAtJet(World& world, View& v, Camera*& camera) {
  GameObject* jet = world.Find("Player");
  auto* pc = jet ? jet->GetComponent<game::PlayerControl>() : nullptr;
  if (!pc || !pc->isActiveAndEnabled()) return nullptr;
  v.jet = true;
  const Transform& me = *jet->transform();
  v.jetPosition = me.position();
  v.jetForward = me.forward();
  if (GameObject* camObj = world.FindWithTag("Jet")) camera = camObj->GetComponent<Camera>();
  if (auto* sight = world.FindObjectOfType<game::Indicator>()) v.crosshair = sight->focus;
  v.gunButton = WidgetUnder(me, "HUD/Gun");
  v.missileButton = WidgetUnder(me, "HUD/Missile");
  // The red marker over the homing launcher's target, where the launcher draws it.
  Transform* homing = me.Find("weapon/GuideMissile");
  auto* launcher = homing ? homing->gameObject()->GetComponent<game::WeaponLauncher>() : nullptr;
  if (GameObject* locked = launcher ? launcher->lockedTarget() : nullptr; locked && camera) {
    // Projects the target's origin, as footScreen does for each foe with the same camera, so the
    // jet mode can tell its own target is locked when the two points lie within a pixel.
    const Vector3 p = camera->WorldToScreenPoint(locked->transform()->position());
    v.lockLocked = p.z > 0;
    v.lockAt = {p.x, p.y};
  }
  if (auto* touch = pc->touchCtrl.get(); touch && !touch->zones.empty()) {
    const kits::TouchZone& z = touch->zones.front();
    v.throttleShown = true;
    // The zone's centre is a share of the screen measured from the top, while fingers are placed
    // from the bottom: on a 2000 by 1000 screen, (0.25, 0.75) becomes (500, 250).
    v.throttleRest = {z.restCenter.x * v.screenSize.x,
                      v.screenSize.y - z.restCenter.y * v.screenSize.y};
    v.throttleTravel = z.radius * kits::TouchController::LayoutScale();
    const UISystem* ui = world.FindSubsystem<UISystem>();
    // Any UI found at the stick's resting point marks it covered, and the jet mode then waits
    // before putting a new finger down.
    v.throttleCovered = ui && ui->HitTest(v.throttleRest);
  }
  if (const auto* marker = jet->GetComponent<game::ObjectiveMarker>(); marker && marker->shown()) {
    v.markerShown = true;
    v.markerAngle = marker->angle();
    v.markerDistance = marker->distance();
  }
  RaycastHit hit;
  // One ray runs along the nose and one about 14 degrees below it (a slope of 0.25), so roofs
  // under the flight line are noticed too. The nearer building hit wins.
  for (const Vector3& dir : {me.forward(), Normalized(me.forward() - me.up() * 0.25f)})
    if (Physics::Raycast(me.position(), dir, hit, kSightAhead) && hit.collider &&
        hit.collider->CompareTag("buildings"))
      v.buildingAhead = std::min(v.buildingAhead, hit.distance);
  return jet;
}

void LookAtRadar(World& world, View& v) {
  auto* map = world.FindObjectOfType<kits::Minimap>();
  if (!map || !map->isActiveAndEnabled()) return;
  v.radar = true;
  for (const kits::MinimapMarker* m : kits::MinimapMarker::active()) {
    Blip b;
    map->MapPoint(m->transform()->position(), b.at);
    b.color = m->color;
    v.blips.push_back(b);
  }
}

}  // namespace

void Look(World& world, View& v) {
  // Afresh, keeping the lists' room: the bot looks every frame.
  View fresh;
  // The lists are taken out of v before it is overwritten, and clear() keeps their capacity, so a
  // steady number of foes needs no new allocation.
  fresh.foes.swap(v.foes);
  fresh.blips.swap(v.blips);
  fresh.foes.clear();
  fresh.blips.clear();
  v = std::move(fresh);
  v.time = Time::time();
  v.timeScale = Time::timeScale();
  v.frame = Time::frameCount();
  v.screenSize = {float(Screen::width()), float(Screen::height())};
  v.navigation = world.FindSubsystem<Navigation>();
  Camera* camera = Camera::main();
  if (camera) v.cameraForward = camera->transform()->forward();
  LookAtBriefing(world, v);
  GameObject* hero = LookAtHero(world, v);
  // Must run before the foes are added, since it may switch the camera.
  LookAtJet(world, v, camera);
  LookAtRadar(world, v);

  auto add = [&](GameObject* go, bool soldier, bool awake) {
    Foe f;
    // The object's address serves as an id, letting a mode find the same foe again next frame; 0
    // is left free to mean no target.
    f.id = reinterpret_cast<uintptr_t>(go);
    f.soldier = soldier;
    f.awake = awake;
    f.position = go->transform()->position();
    f.middle = Middle(*go);
    if (camera) {
      f.screen = camera->WorldToScreenPoint(f.middle);
      f.footScreen = camera->WorldToScreenPoint(f.position);
    }
    f.inTheOpen = hero && InTheOpen(*hero, *go);
    v.foes.push_back(f);
  };
  for (game::EnemyScript* s : world.FindObjectsOfType<game::EnemyScript>())
    if (!s->isdead && s->gameObject()->activeInHierarchy()) add(s->gameObject(), true, true);
  // A brute whose AI sleeps (the training's, until his turn) stands there all the same.
  for (kits::EnemyAI* e : world.FindObjectsOfType<kits::EnemyAI>(true))
    if (!e->dead() && e->gameObject()->activeInHierarchy())
      add(e->gameObject(), false, e->isActiveAndEnabled());
}

}  // namespace sw::bot
