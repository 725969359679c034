/*
 * Draws one ad index each time the dialog is enabled and keeps it, so a tap opens the link that
 * belongs to the picture shown.
 */
#include "game/flow/ExitDialog.h"

#include "engine/base/Application.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace sw::game {

void Ads::Describe(RecordBuilder<Ads>& r) {
  r.Field("_image", &Ads::_image).Field("_url", &Ads::_url);
}

void ExitDialog::OnEnable() {
  random = world().random().Range(0, static_cast<int>(adsArray.size()));
  // With an empty adsArray no index from 0 up passes, so the picture is left as it was.
  if (random >= static_cast<int>(adsArray.size())) return;
  if (Image* image = _adsImage.get()) image->texture = adsArray[random]._image;
}

void ExitDialog::OnAdsButtonClick() {
  if (random < static_cast<int>(adsArray.size())) Application::OpenURL(adsArray[random]._url);
}

void ExitDialog::Describe(TypeInfo<ExitDialog>& t) {
  t.Field("_adsImage", &ExitDialog::_adsImage)
      .Field("adsArray", &ExitDialog::adsArray)
      .Method("OnAdsButtonClick", &ExitDialog::OnAdsButtonClick);
}

}  // namespace sw::game
