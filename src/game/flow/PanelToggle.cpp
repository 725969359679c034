#include "game/flow/PanelToggle.h"

#include "engine/core/World.h"

namespace sw::game {

void PanelToggle::Apply() {
  // Hide first, so an object in both lists ends up shown.
  for (const auto& h : hide)
    if (GameObject* go = h.get()) go->SetActive(false);
  for (const auto& s : show)
    if (GameObject* go = s.get()) go->SetActive(true);
}

void PanelToggle::Describe(TypeInfo<PanelToggle>& t) {
  t.Field("show", &PanelToggle::show)
      .Field("hide", &PanelToggle::hide)
      .Method("Apply", &PanelToggle::Apply);
}

}  // namespace sw::game
