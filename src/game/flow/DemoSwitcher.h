// A camera tour: the object glides between preset viewpoints, chosen with the "Last" and
// "Next" buttons of the GUI pass (a backdrop behind a menu).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw::game {

class DemoSwitcher : public Behaviour {
 public:
  std::vector<Ref<Transform>> camPosTransfroms;  // the viewpoints
  Ref<Transform> target;                         // the viewpoint glided to
  float speed = 3;                               // [1/s] share of the way per second
  int index = 0;                                 // current viewpoint

  // What the buttons do.
  void Last();
  void Next();

  void Start() override;
  void Update() override;
  void OnGUI() override;
  static void Describe(TypeInfo<DemoSwitcher>& t);
};

}  // namespace sw::game
