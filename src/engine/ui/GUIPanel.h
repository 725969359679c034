// A picture and a button drawn by the immediate-mode GUI pass from its OnGUI hook, in pixels
// from the top-left; a click runs the wired calls like a widget button's onClick. Debug
// panels and demo scenes use it without code of their own.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIEvent.h"

namespace sw {

class Texture;

class GUIPanel : public Behaviour {
 public:
  AssetRef<Texture> texture;
  Rect textureRect{10, 10, 128, 128};   // [screen px, origin top-left]; empty: no picture
  Color textureColor = Color::white();  // GUI::color while the picture is drawn
  std::string buttonText;               // empty: no button
  Rect buttonRect{10, 148, 128, 40};    // [screen px, origin top-left]
  std::vector<UICall> onClick;

  int clicks() const { return clicks_; }

  void OnGUI() override;
  static void Describe(TypeInfo<GUIPanel>& t);

 private:
  int clicks_ = 0;
};

}  // namespace sw
