// A small on-screen health bar over a target near the middle of the screen. The damage code
// of the targets feeds it (InitHealth at start, RecvHealthVal after each hit); it waits three
// frames before drawing, draws nothing while the game is paused, and only for targets within
// 400 m of the "Main Camera" object and in front of the camera. When that camera is put away
// (the air missions fly the jet's chase camera), the bar follows the main camera of the moment.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace sw {
class Camera;
}

namespace sw::game {

class enemyHealthBar : public Behaviour {
 public:
  static constexpr float kMaxDistance = 400;            // [m] from the "Main Camera" object
  static constexpr float kMinAhead = 0.8f;              // [m] along the camera's view axis
  static constexpr int kWarmupFrames = 4;               // draws from this frame on
  static constexpr int kBarWidth = 30, kBarHeight = 3;  // [px]

  void InitHealth(float maxVal);
  void RecvHealthVal(float hVal);

  float shownHealth() const { return health; }
  bool flagged() const { return flag; }
  // Where this frame's GUI pass draws the background and the fill [px, top-left]; false when
  // it draws nothing.
  bool BarRects(Rect& background, Rect& fill) const;

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  static void Describe(TypeInfo<enemyHealthBar>& t);

 private:
  void FollowCamera();

  float health = 100;
  float maxHealth = 100;
  Vector3 worldPosition{0, 0, 0};
  Vector3 screenPosition{0, 0, 0};  // [px, bottom-left]
  Ref<Transform> myTransform;
  Ref<Camera> myCamera;
  int healthBarLeft = 30;     // [px] the bar sits half of this left of the target's point
  int barTop = 1;             // [px] between the target's point and the bar
  AssetRef<Texture> bg;       // background
  AssetRef<Texture> hat;      // fill
  int width = 0, height = 0;  // [px] the screen when the bar was created
  Ref<GameObject> myCam;      // the object named "Main Camera"
  int interval = 0;           // frames seen
  bool flag = false;          // draw in this frame's GUI pass
};

}  // namespace sw::game
