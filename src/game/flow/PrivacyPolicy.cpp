/*
 * Two button handlers that both hide the notice's own object; of the two, only onAccept writes to
 * the store and changes the scene.
 */
#include "game/flow/PrivacyPolicy.h"

#include "engine/base/Application.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/flow/MenuSettings.h"

namespace sw::game {

void PrivacyPolicy::onAccept() {
  // Written for the record only: the notice shows whenever its scene is entered.
  SavedData::Store().SetInt(kAcceptedKey, 1);
  gameObject()->SetActive(false);
  // Relative to the active scene: from build index 0 this loads 1, so the notice's scene needs
  // another one after it in the build list.
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex + 1);
}

void PrivacyPolicy::PP() {
  // With all three flags false the button still closes the notice, just without opening a page.
  if (drossik || vellam || punteo) Application::OpenURL(MenuSettings::Get().privacyPolicyUrl);
  gameObject()->SetActive(false);
}

void PrivacyPolicy::Describe(TypeInfo<PrivacyPolicy>& t) {
  t.Field("vellam", &PrivacyPolicy::vellam)
      .Field("drossik", &PrivacyPolicy::drossik)
      .Field("punteo", &PrivacyPolicy::punteo)
      .Field("menu", &PrivacyPolicy::menu)
      .Method("onAccept", &PrivacyPolicy::onAccept)
      .Method("PP", &PrivacyPolicy::PP);
}

}  // namespace sw::game
