// A dialog or screen that covers what lies below it: put it on the object that carries the
// panel's full-screen dimming image, with the panel's card under it. One rule stacks panels:
// the top one dims everything else, and panels beneath it are neither drawn nor pressed until
// it closes (so two cards never overlap, and a button of the panel below has to show again
// before it takes a press). The card sits inside the screen's safe area, clear of the banner.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/ui/UISystem.h"

namespace sw {

class Panel final : public Listed<Panel, UISystem, &UISystem::panels> {
 public:
  bool fitSafeArea = true;  // children lay out clear of the strips the banner keeps

  static void Describe(TypeInfo<Panel>& t);
};

}  // namespace sw
