// The screen radar of the air missions, drawn in the GUI pass: a blip for every object
// carrying one of EnemyTag within range of the centre object (normally the player's jet), the
// background over the radar square, and a heading marker in the middle. Laid out for an 800 px
// wide screen and scaled once when it starts. Screen pixels, origin top-left, y down.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"
#include "game/HudArea.h"

namespace sw::game {

enum class AlignmentRadar : int32_t {
  None = 0,
  LeftTop = 1,
  RightTop = 2,
  LeftBot = 3,
  RightBot = 4,
  MiddleTop = 5,
  MiddleBot = 6
};

}  // namespace sw::game

namespace sw {
template <>
inline const std::vector<EnumName>* EnumNamesOf<game::AlignmentRadar>() {
  static const std::vector<EnumName> names{{"None", 0},     {"LeftTop", 1},  {"RightTop", 2},
                                           {"LeftBot", 3},  {"RightBot", 4}, {"MiddleTop", 5},
                                           {"MiddleBot", 6}};
  return &names;
}
}  // namespace sw

namespace sw::game {

class RadarSystem : public Behaviour, public HudArea {
 public:
  float Size = 400;                           // [px on an 800 px wide screen] side of the square
  float Distance = 100;                       // [m] range before Scale
  float Alpha = 0.5f;                         // [0, 1]
  std::vector<AssetRef<Texture>> Navtexture;  // entry 0: the blip
  std::vector<std::string> EnemyTag;          // tags shown as blips
  AssetRef<Texture> NavCompass;               // heading marker, optional
  AssetRef<Texture> NavBG;                    // background over the square, optional
  Vector2 PositionOffset{0, 0};               // [px on an 800 x 480 screen]
  float Scale = 1;                            // [m/px]; <= 0 becomes 1
  AlignmentRadar PositionAlignment = AlignmentRadar::None;
  bool MapRotation = false;  // the map turns with the heading instead of the marker
  Ref<GameObject> Player;    // the centre; its own object when not set
  bool Show = true;
  Color ColorMult = Color::white();

  // Top-left corner of the radar square and its centre [px].
  Vector2 position() const { return inposition; }
  Vector2 centre() const { return inposition + Vector2(Size * 0.5f, Size * 0.5f); }
  // The square it covers on the screen [px]; empty while it is hidden, and on a screen narrower
  // than 800 px, where it has no size.
  Rect hudRect() const override;
  // A world position on the radar [px]; zero without a centre object.
  Vector2 ConvertToNavPosition(const Vector3& p) const;
  // Where the blip of an object at p is drawn; false when it is out of range or its picture
  // would cross the radar's circle.
  bool BlipRect(const Vector3& p, Rect& out) const;
  // Draws the blips of these objects, in order.
  void DrawNav(const std::vector<GameObject*>& objects) const;

  void Start() override;
  void OnGUI() override;
  static void Describe(TypeInfo<RadarSystem>& t);

 private:
  Vector2 inposition{0, 0};                   // [px] top-left corner, set at start
  float ringGUIWidth = 0, ringGUIHeight = 0;  // [px] of the blip picture
  std::vector<GameObject*> found_;            // reused every pass
};

}  // namespace sw::game
