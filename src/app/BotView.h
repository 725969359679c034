// What the bot sees: one read-only picture of the screen a player has in front of them, taken
// once a frame before the bot chooses what its hands do. The briefing's start button, the
// hero's health bar and power buttons, the jet's crosshair, lock marker, fire buttons and
// throttle stick, the arrow to the objective off screen, and the foes where they show through
// the camera. Look() is the only place the bot reads the game; the modes read this and nothing
// of the game's.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace sw {
class World;
class Navigation;
}  // namespace sw

namespace sw::bot {

// An on-screen widget [px, origin bottom-left]; shown false when it is not laid out on screen.
struct Widget {
  bool shown = false;
  bool interactable = false;  // a button that takes a press now
  Rect rect;
};

// A foe as the player sees it: where it stands in the scene (the player reads the 3D picture),
// where it shows on the screen through the current camera.
struct Foe {
  uintptr_t id = 0;              // the same foe from frame to frame; no way to reach it
  bool soldier = false;          // a soldier or ground objective; else a brute
  Vector3 position{0, 0, 0};     // [m] its feet
  Vector3 middle{0, 0, 0};       // [m] the middle of what shows of it
  Vector3 screen{0, 0, -1};      // [px, origin bottom-left; z > 0 in front] its middle on screen
  Vector3 footScreen{0, 0, -1};  // its feet on screen, where a lock marker goes
  bool awake = true;             // a brute that moves (the training's sleeps until his turn)
  bool inTheOpen = false;        // on foot: nothing solid between the hero's hand and its chest
};

// A dot on the radar: [-1, 1] of its radius, x right and y up (ahead on screen is up); those
// out of range sit on the rim.
struct Blip {
  Vector2 at{0, 0};
  Color color;
};

struct View {
  float time = 0;       // [s] the game clock a player sees tick
  float timeScale = 1;  // 0: paused, below 1: slowed down
  int64_t frame = 0;
  Vector2 screenSize{1, 1};  // [px]
  Vector3 cameraForward{0, 0, 1};
  Navigation* navigation = nullptr;  // the map a player learns (null: none)

  // The briefing panel, waiting for its start button.
  bool briefing = false;
  Widget briefingStart;

  // The hero on foot (or in the air, when the controls are the beam's).
  bool hero = false;
  bool heroInAir = false;
  Vector3 heroPosition{0, 0, 0}, heroForward{0, 0, 1};
  float healthFill = 1;  // [0, 1] of the health bar
  float kickLasts = 0;   // [s] how long a kick strikes, as a player learns by playing
  Widget flyButton, runButton, throwButton;

  // The jet.
  bool jet = false;
  Vector3 jetPosition{0, 0, 0}, jetForward{0, 0, 1};
  Vector2 crosshair{0, 0};  // [px] the point under the crosshair
  bool lockLocked = false;  // the red marker: the homing missiles have a target
  Vector2 lockAt{0, 0};     // [px] where the red marker is
  Widget gunButton, missileButton;
  bool throttleShown = false;
  Vector2 throttleRest{0, 0};    // [px] the idle stick's middle
  float throttleTravel = 0;      // [px] full deflection
  bool throttleCovered = false;  // a panel lies over the stick
  // The arrow at the screen's edge toward the nearest objective off the screen.
  bool markerShown = false;
  float markerAngle = 0;     // [deg, clockwise from up] which way it points
  float markerDistance = 0;  // [m] the distance it reads
  // [m] to a building in front of the nose or just under its line, as the rooftops show coming;
  // infinity when none is in sight.
  float buildingAhead = std::numeric_limits<float>::infinity();

  bool radar = false;  // the round map is on screen
  std::vector<Blip> blips;

  std::vector<Foe> foes;  // standing, nearest first is up to the mode
};

// Fills the view from the world; the only reader of the game's state.
void Look(World& world, View& view);

}  // namespace sw::bot
