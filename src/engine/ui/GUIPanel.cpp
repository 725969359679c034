/*
 * Draws an optional picture and button in each GUI pass and counts the clicks.
 */
#include "engine/ui/GUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"

namespace sw {

void GUIPanel::Describe(TypeInfo<GUIPanel>& t) {
  t.Field("texture", &GUIPanel::texture)
      .Field("textureRect", &GUIPanel::textureRect)
      .Field("textureColor", &GUIPanel::textureColor)
      .Field("buttonText", &GUIPanel::buttonText)
      .Field("buttonRect", &GUIPanel::buttonRect)
      .Field("onClick", &GUIPanel::onClick);
}

void GUIPanel::OnGUI() {
  if (texture && textureRect.width > 0 && textureRect.height > 0) {
    // Must be a copy: GUI::color() returns a reference to the live value, which the next line
    // overwrites.
    const Color before = GUI::color();
    GUI::SetColor(textureColor);
    GUI::DrawTexture(textureRect, texture);
    GUI::SetColor(before);
  }
  if (!buttonText.empty() && GUI::Button(buttonRect, buttonText)) {
    // Counted before the wired calls run, so they already see the new total.
    ++clicks_;
    InvokeUICalls(onClick, Arg{}, "onClick", gameObject());
  }
}

}  // namespace sw
