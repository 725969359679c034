// The pointer to the next objective in the air missions: when the nearest objective still
// standing is off the screen (or behind the jet), an arrow at the screen's edge points the way
// to it, with its distance beside it, so a player who has turned away can always find the way
// back. Sits on the jet; drawn in the GUI pass. Screen pixels, origin top-left, y down.
//
// The arrow and its distance keep clear of the radar on the jet (every HudArea on its object)
// and of what the canvases show (the HUD's bars, fire buttons, pause button and timer, a
// banner): where the edge of its box puts them over one of those, they slide in along the way
// toward the middle of the screen, then along the box's floor, to the first spot clear of them
// all, still pointing the way.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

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
  // Where this frame's arrow and the box its distance is written in are drawn [px].
  Rect arrowRect() const { return ArrowAt(position_); }
  Rect labelRect() const { return LabelAt(position_); }

  void Start() override;
  void LateUpdate() override;
  void OnGUI() override;
  static void Describe(TypeInfo<ObjectiveMarker>& t);

 private:
  GameObject* Nearest() const;
  Camera* View();
  float ArrowSize() const;  // [px]
  Rect ArrowAt(Vector2 at) const;
  Rect LabelAt(Vector2 at) const;  // on the arrow's inner side, toward the middle of the screen
  // What the marker keeps clear of, from the last frame's layout, into keepClear_.
  void FindWhatToKeepClearOf();
  bool ClearAt(Vector2 at) const;

  Ref<GameObject> view_;  // the chase camera (tagged "Jet")
  bool shown_ = false;
  Vector2 position_{0, 0};
  float angle_ = 0, distance_ = 0;
  std::string label_;            // reused every pass
  std::vector<Rect> keepClear_;  // [px] reused every frame
};

}  // namespace sw::game
