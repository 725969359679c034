// The "rate us" prompt of the main menu. Every start of the component counts one play; the
// prompt comes at exactly the 3rd count after "later" (or no answer yet), the 6th after "no"
// and the 10th after "yes", and showing it starts the count again.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace sw::game {

class RatingDialog : public Behaviour {
 public:
  static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
  static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
  static constexpr int RATING_RESPONSE_RATEUS = 1;
  static constexpr int RATING_RESPONSE_LATER = 2;
  static constexpr int RATING_RESPONSE_NO = 3;

  Ref<GameObject> RateUsDilog;  // the prompt panel

  void Start() override;

  void showDilaog();
  void HideDilaog();
  // "yes", "no" or "later" from the prompt's buttons; other tags are ignored.
  void eventHandler(std::string btnTag);

  static void Describe(TypeInfo<RatingDialog>& t);
};

}  // namespace sw::game
