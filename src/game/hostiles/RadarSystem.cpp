/*
 * Start turns the layout figures into a screen corner once, and each GUI pass then maps tagged
 * objects from the world onto that square. OnGUI gathers the objects of one tag at a time into a
 * shared list, and DrawNav asks BlipRect, which goes through ConvertToNavPosition, whether and
 * where to draw each. Drawing relies on Start having run, since Size, Scale and the blip's picture
 * size are settled there.
 */
#include "game/hostiles/RadarSystem.h"

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace sw::game {

// Size and PositionOffset are overwritten with their scaled values, so a second run would scale
// them again. At 1280 px wide, 1280 / 800 is 1 in whole numbers and a Size of 400 stays 400.
void RadarSystem::Start() {
  const int W = Screen::width(), H = Screen::height();
  if (!Navtexture.empty() && Navtexture[0]) {
    ringGUIWidth = float(Navtexture[0]->width());
    ringGUIHeight = float(Navtexture[0]->height());
  }
  // Whole steps of 800 px only: below 800 the radar vanishes, from 1600 it doubles.
  Size = Size * float(W / 800);
  PositionOffset = {PositionOffset.x * float(W) / 800.0f, PositionOffset.y * float(H) / 480.0f};
  if (!Player) Player = gameObject();
  // ConvertToNavPosition divides by Scale, so zero must not get past here.
  if (Scale <= 0) Scale = 1;
  const float w = float(W), h = float(H), halfW = float(W / 2);
  switch (PositionAlignment) {
    case AlignmentRadar::None:
      inposition = PositionOffset;
      break;
    case AlignmentRadar::LeftTop:
      inposition = Vector2(0, 0) + PositionOffset;
      break;
    case AlignmentRadar::RightTop:
      inposition = Vector2(w - Size, 0) + PositionOffset;
      break;
    case AlignmentRadar::LeftBot:
      inposition = Vector2(0, h - Size) + PositionOffset;
      break;
    case AlignmentRadar::RightBot:
      inposition = Vector2(w - Size, h - Size) + PositionOffset;
      break;
    case AlignmentRadar::MiddleTop:
      inposition = Vector2(halfW - Size * 0.5f, Size) + PositionOffset;
      break;
    case AlignmentRadar::MiddleBot:
      inposition = Vector2(halfW - Size * 0.5f, h - Size) + PositionOffset;
      break;
  }
  // The placement is scaled by the screen once more, on top of the offset's own scaling.
  inposition = {inposition.x * w / 800.0f, inposition.y * h / 480.0f};
}

// The centre object lands in the middle of the square, and Scale metres make one pixel. With Size
// 400 and Scale 2, half is 400, so an object 100 m along +x lies (100 + 400) / 2 = 250 px from the
// left edge, 50 px right of the centre. Greater z goes up, because screen y grows downward.
Vector2 RadarSystem::ConvertToNavPosition(const Vector3& p) const {
  if (!Player) return {0, 0};
  const Vector3 P = Player->transform()->position();
  const float half = Size * Scale * 0.5f;
  return {inposition.x + ((p.x - P.x) + half) / Scale, inposition.y + (half - (p.z - P.z)) / Scale};
}

Rect RadarSystem::hudRect() const {
  if (!Show || !(Size > 0)) return {};
  return Rect(inposition.x, inposition.y, Size, Size);
}

bool RadarSystem::BlipRect(const Vector3& p, Rect& out) const {
  if (!Player) return false;
  // The range is measured in three dimensions, so height counts although the map ignores it.
  if (sw::Distance(p, Player->transform()->position()) > Distance * Scale) return false;
  const Vector2 q = ConvertToNavPosition(p);
  // The margin is half the picture's full width, even when the blip is drawn smaller.
  if (!(glm::length(q - centre()) + ringGUIWidth * 0.5f < Size * 0.5f)) return false;
  // Zoomed in or out, the blip is drawn at half size.
  const float s = Scale < 1 ? 2 : Scale;
  // Scale 1 keeps the picture's full size, and 4 draws it at a quarter.
  const float bw = ringGUIWidth / s, bh = ringGUIHeight / s;
  out = Rect(q.x - bw * 0.5f, q.y - bh * 0.5f, bw, bh);
  return true;
}

void RadarSystem::DrawNav(const std::vector<GameObject*>& objects) const {
  if (!Player || Navtexture.empty()) return;
  Rect r;
  for (GameObject* go : objects)
    if (go && BlipRect(go->transform()->position(), r)) GUI::DrawTexture(r, Navtexture[0]);
}

void RadarSystem::OnGUI() {
  if (!Show) return;
  GUI::SetColor({ColorMult.r, ColorMult.g, ColorMult.b, Alpha});
  const Vector2 c = centre();
  // Without a centre object there is no heading to turn by.
  const float yaw = Player ? Player->transform()->eulerAngles().y : 0;
  if (MapRotation) GUIUtility::RotateAroundPivot(-yaw, c);
  for (const std::string& tag : EnemyTag) {
    world().FindGameObjectsWithTag(tag, found_);
    DrawNav(found_);
  }
  // Drawn after the blips, so it lies over them, and it shares their turn when MapRotation is set.
  if (NavBG) GUI::DrawTexture(Rect(inposition.x, inposition.y, Size, Size), NavBG);
  // Undoes the map's turn so the marker stays upright, or turns the marker with the heading.
  GUIUtility::RotateAroundPivot(yaw, c);
  if (NavCompass) {
    const float w = float(NavCompass->width()), h = float(NavCompass->height());
    GUI::DrawTexture(Rect(c.x - w * 0.5f, c.y - h * 0.5f, w, h), NavCompass);
  }
}

void RadarSystem::Describe(TypeInfo<RadarSystem>& t) {
  t.Field("Size", &RadarSystem::Size)
      .Field("Distance", &RadarSystem::Distance)
      .Field("Alpha", &RadarSystem::Alpha)
      .Field("Navtexture", &RadarSystem::Navtexture)
      .Field("EnemyTag", &RadarSystem::EnemyTag)
      .Field("NavCompass", &RadarSystem::NavCompass)
      .Field("NavBG", &RadarSystem::NavBG)
      .Field("PositionOffset", &RadarSystem::PositionOffset)
      .Field("Scale", &RadarSystem::Scale)
      .Field("PositionAlignment", &RadarSystem::PositionAlignment)
      .Field("MapRotation", &RadarSystem::MapRotation)
      .Field("Player", &RadarSystem::Player)
      .Field("Show", &RadarSystem::Show)
      .Field("ColorMult", &RadarSystem::ColorMult)
      .Field("inposition", &RadarSystem::inposition);
}

}  // namespace sw::game
