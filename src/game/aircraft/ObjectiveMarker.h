// The pointer to the next objective in the air missions: when the nearest objective still
// standing is off the screen (or behind the jet), an arrow at the screen's edge points the way
// to it, with its distance beside it, so a player who has turned away can always find the way
// back. Sits on the jet; drawn in the GUI pass. Screen pixels, origin top-left, y down.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace sw {
class Camera;
}

namespace sw::game {

class ObjectiveMarker : public Behaviour {
 public:
  Ref<GameObject> Objectives;  // the mission's group of objectives, each a child
  AssetRef<Texture> Arrow;     // points up; turned toward the objective
  float Size = 30;             // [px on a 480 px high screen] of the arrow
  float Margin = 40;           // [px on a 480 px high screen] from the top edge
  float Side = 0.2f;           // [0, 1] of the screen's width kept clear at each side
  float Floor = 0.38f;         // [0, 1] of the screen's height from the top: the lowest it goes
  Color Tint{1, 0.82f, 0.3f, 1};

  // The marker of this frame: whether one shows, where its middle is [px], which way it points
  // [deg, clockwise from up] and the distance it reads [m].
  bool shown() const { return shown_; }
  Vector2 position() const { return position_; }
  float angle() const { return angle_; }
  float distance() const { return distance_; }

  void Start() override;
  void LateUpdate() override;
  void OnGUI() override;
  static void Describe(TypeInfo<ObjectiveMarker>& t);

 private:
  GameObject* Nearest() const;
  Camera* View();

  Ref<GameObject> view_;  // the chase camera (tagged "Jet")
  bool shown_ = false;
  Vector2 position_{0, 0};
  float angle_ = 0, distance_ = 0;
  std::string label_;  // reused every pass
};

}  // namespace sw::game
