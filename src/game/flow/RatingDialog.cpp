/*
 * Start raises a stored play count and compares it with the mark that the last stored answer
 * selects; eventHandler stores the answer that selects the mark for later starts. Both numbers
 * live in the key-value store under their own keys, so the component keeps no state besides the
 * panel reference.
 */
#include "game/flow/RatingDialog.h"

#include "engine/base/Application.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/flow/MenuSettings.h"

namespace sw::game {

void RatingDialog::Start() {
  // Comes first so that a panel left active in the scene stays out of sight unless the count below
  // calls for it.
  HideDilaog();
  KeyValueStore& store = SavedData::Store();
  // The limits apply to the stored value, before the one is added. A stored 2 with the answer
  // "later" gives 3, which opens the prompt and puts 0 back; a stored 3 gives 4 and nothing opens.
  const int n = store.GetInt(PREF_NO_OF_TIMES_PLAYED, 0, 0, 1000000) + 1;
  store.SetInt(PREF_NO_OF_TIMES_PLAYED, n);
  const int r = store.GetInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER, RATING_RESPONSE_RATEUS,
                             RATING_RESPONSE_NO);
  // Equalities on purpose: a count already past its mark waits for the next reset.
  if ((n == 10 && r == RATING_RESPONSE_RATEUS) || (n == 3 && r == RATING_RESPONSE_LATER) ||
      (n == 6 && r == RATING_RESPONSE_NO)) {
    showDilaog();
    store.SetInt(PREF_NO_OF_TIMES_PLAYED, 0);
  }
}

void RatingDialog::showDilaog() {
  if (GameObject* d = RateUsDilog.get()) d->SetActive(true);
}

void RatingDialog::HideDilaog() {
  if (GameObject* d = RateUsDilog.get()) d->SetActive(false);
}

// An unknown tag returns before the store is touched, so the earlier answer stands and the panel
// stays open.
void RatingDialog::eventHandler(std::string btnTag) {
  int response = 0;
  if (btnTag == "no")
    response = RATING_RESPONSE_NO;
  else if (btnTag == "yes")
    response = RATING_RESPONSE_RATEUS;
  else if (btnTag == "later")
    response = RATING_RESPONSE_LATER;
  else
    return;
  SavedData::Store().SetInt(PREF_RATING_RESPONSE, response);
  if (response == RATING_RESPONSE_RATEUS) Application::OpenURL(MenuSettings::StoreLink());
  HideDilaog();
}

void RatingDialog::Describe(TypeInfo<RatingDialog>& t) {
  t.Field("RateUsDilog", &RatingDialog::RateUsDilog)
      .Method("showDilaog", &RatingDialog::showDilaog)
      .Method("HideDilaog", &RatingDialog::HideDilaog)
      .Method("eventHandler", &RatingDialog::eventHandler);
}

}  // namespace sw::game
