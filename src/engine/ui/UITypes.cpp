/*
 * Enters the interface components in the type registry, each under a text name and together with
 * its base type. The drawn widgets form one tree below Widget, while canvases, overlays, animators
 * and panels hang directly off Behaviour.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillAnimator.h"
#include "engine/ui/GUIPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayFader.h"
#include "engine/ui/OverlayText.h"
#include "engine/ui/OverlayTexture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widget.h"

namespace sw {

void RegisterUITypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<UIRect, Component>("UIRect");
  r.Register<Canvas, Behaviour>("Canvas");
  // Image, Text and Selectable name Widget as their base, so its entry comes before theirs.
  r.Register<Widget, Behaviour>("Widget");
  r.Register<Image, Widget>("Image");
  r.Register<Text, Widget>("Text");
  // Button, Slider and Toggle reach Widget through this entry, which therefore stands between them
  // and it.
  r.Register<Selectable, Widget>("Selectable");
  r.Register<Button, Selectable>("Button");
  r.Register<Slider, Selectable>("Slider");
  r.Register<Toggle, Selectable>("Toggle");
  r.Register<OverlayTexture, Behaviour>("OverlayTexture");
  r.Register<OverlayText, Behaviour>("OverlayText");
  r.Register<OverlayFader, Behaviour>("OverlayFader");
  r.Register<FillAnimator, Behaviour>("FillAnimator");
  r.Register<GUIPanel, Behaviour>("GUIPanel");
  r.Register<Panel, Behaviour>("Panel");
}

}  // namespace sw
