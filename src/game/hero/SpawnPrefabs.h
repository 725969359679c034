// The level scene's hero spawner. Its creation step clones the hero picked on the selection
// screen and publishes the clone as currentPlayer; it runs before the level controller's, which
// reads it, through the type's execution order (kExecutionOrder, lower runs first: the scene
// loader wakes objects sorted by it).
//
// It also serves the on-screen power buttons through Magic: 1 flight (the hero hovers 10 m up
// for 5 s and taps fire a beam where they point), 2 a counted throw, 3 a speed run in slowed
// time. Which button passes which number, and which hero shows which button, is scene data;
// the code only switches the throw button on for hero 0.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/SpawnedHero.h"

namespace sw {
class Button;
class Text;
}  // namespace sw

namespace sw::game {

class SpawnPrefabs : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -100;
  static constexpr float kFlightLift = 10;       // [m] straight up
  static constexpr float kFlightTime = 4;        // [s] to WaitForMagic's decision
  static constexpr float kThrowCooldown = 2;     // [s] the throw button stays off
  static constexpr float kBeamRange = 100;       // [m]
  static constexpr float kSpeedRunScale = 0.5f;  // global time scale while running

  std::vector<Ref<GameObject>> players;  // hero templates, by LevelSelect::selectedCharacter
  // The spawned hero of the loaded level scene.
  static inline Ref<GameObject>& currentPlayer = spawnedHero;
  Ref<Button> nightwardenMagic;  // throw power button
  int webCount = 0;              // throws left
  Ref<Text> webCountText;

  Ref<GameObject> groundBlast;           // left where the beam hits
  Ref<GameObject> fire;                  // left there too
  Ref<GameObject> redLine;               // the beam; carries RedLine
  Ref<Button> flyMagic;                  // flight power button
  Ref<GameObject> shurikenPrefab;        // thrown by SpiderWeb
  Ref<GameObject> speedsterMagicPrefab;  // follows the hero through a speed run
  static Vector3 hitPoint;               // where the last beam hit; RedLine steers to it

  Transform* magicPoint() const { return magicInstantiationPosition.get(); }
  bool beamReady() const { return skyheroAttack; }
  int lastPower() const { return magicAttackNumber; }
  GameObject* lastBeam() const { return tempReferenceRay.get(); }
  GameObject* lastThrown() const { return instantiatedPrefabsTempRef.get(); }

  // 1 flight, 2 throw, 3 speed run; anything else does nothing.
  void Magic(int superHero);
  void SpiderWeb();
  void Punch();
  void NormalTimeScale();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<SpawnPrefabs>& t);

 private:
  Routine WaitForMagic(float i);
  Routine DisableButtons(float i);
  Routine WaitForCollider(float i);
  void FireBeam();
  bool PressOnControls() const;
  void SetFlight(bool on);

  Ref<Transform> magicInstantiationPosition;  // first child of the spawned hero
  std::vector<RaycastHit> beamHits_;          // reused by every beam
  bool skyheroAttack = false;
  Ref<GameObject> tempReferenceRay;
  int magicAttackNumber = 0;  // 0 flight, 1 throw, 2 speed run
  Ref<GameObject> instantiatedPrefabsTempRef;
};

}  // namespace sw::game
