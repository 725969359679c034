// The privacy notice of the start screen: Accept records the acceptance and goes on to the next
// scene of the build list; the policy button opens the privacy page (when one of the brand
// flags is set) and lets the screen behind the notice show.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class PrivacyPolicy : public Behaviour {
 public:
  static constexpr const char* kAcceptedKey = "Accepted";

  bool vellam = false;  // brand flags: any one set means the policy page applies
  bool drossik = false;
  bool punteo = false;
  bool menu = false;  // kept for the scenes; nothing reads it

  void onAccept();
  void PP();

  static void Describe(TypeInfo<PrivacyPolicy>& t);
};

}  // namespace sw::game
