#include "engine/ui/Widget.h"

#include "engine/core/GameObject.h"

namespace sw {

// A handler for either half counts: a widget with only a release handler must also take the press,
// because the release goes to the object that got the press.
bool Widget::handlesPointer() const {
  return !onPointerDown.empty() || !onPointerUp.empty() || !pointerDown_.empty() ||
         !pointerUp_.empty();
}

// The calls in the described field run first, then the listeners added from code.
void Widget::PointerDown(const PointerEvent&) {
  InvokeUICalls(onPointerDown, {}, "onPointerDown", gameObject());
  pointerDown_.Run();
}

void Widget::PointerUp(const PointerEvent&) {
  InvokeUICalls(onPointerUp, {}, "onPointerUp", gameObject());
  pointerUp_.Run();
}

void Widget::Describe(TypeInfo<Widget>& t) {
  t.Field("raycastTarget", &Widget::raycastTarget)
      .Field("onPointerDown", &Widget::onPointerDown)
      .Field("onPointerUp", &Widget::onPointerUp);
}

}  // namespace sw
