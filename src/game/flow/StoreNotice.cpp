/*
 * Reads the store's notice once, in Start, and uses it both as the label's text and to decide
 * whether this object is active. A notice that arises later isn't picked up.
 */
#include "game/flow/StoreNotice.h"

#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"

namespace sw::game {

void StoreNotice::Start() {
  Text* text = label ? label.get() : gameObject()->GetComponent<Text>();
  const std::string& notice = SavedData::Store().notice();
  if (text && !notice.empty()) text->text = notice;
  gameObject()->SetActive(!notice.empty());
}

void StoreNotice::Describe(TypeInfo<StoreNotice>& t) {
  t.Field("label", &StoreNotice::label);
}

}  // namespace sw::game
