// Handlers of widget events. Scene files wire a list of calls (a method by name on the
// components of a target object); code adds listeners. Both run, scene calls first.
//
// A call's argument comes from the field matching the method's parameter kind: intArg,
// floatArg, boolArg, stringArg or objectArg. Events that carry a value (a slider's float, a
// toggle's bool) pass that value instead when the method takes that kind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace sw {

class GameObject;

struct UICall {
  UICall() = default;
  UICall(Ref<GameObject> t, std::string m) : target(t), method(std::move(m)) {}

  Ref<GameObject> target;
  std::string method;
  int intArg = 0;
  float floatArg = 0;
  bool boolArg = false;
  std::string stringArg;
  Ref<GameObject> objectArg;

  static void Describe(RecordBuilder<UICall>& r);
};

// Runs each call in order. A dead target is skipped; a target without the method is a log
// error naming the widget (source) and the event.
void InvokeUICalls(const std::vector<UICall>& calls, const Arg& eventValue, const char* eventName,
                   const GameObject* source);

template <class... A>
class UIListeners {
 public:
  using Fn = std::function<void(A...)>;
  void Add(Fn fn) { fns_.push_back(std::move(fn)); }
  void Clear() { fns_.clear(); }
  bool empty() const { return fns_.empty(); }
  // Listeners added while running wait for the next event.
  void Run(A... a) const {
    const size_t n = fns_.size();
    for (size_t i = 0; i < n && i < fns_.size(); ++i) fns_[i](a...);
  }

 private:
  std::vector<Fn> fns_;
};

}  // namespace sw
