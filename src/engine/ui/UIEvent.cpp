/*
 * Runs the calls a scene wires to a widget event by looking each method up by name on the target's
 * components. The event's own value is passed when its kind matches the parameter, otherwise
 * StaticArg picks the matching field of the call. A missing method, a refused argument or a
 * std::exception is logged, and the remaining calls still run.
 */
#include "engine/ui/UIEvent.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace sw {

void UICall::Describe(RecordBuilder<UICall>& r) {
  r.Field("target", &UICall::target)
      .Field("method", &UICall::method)
      .Field("intArg", &UICall::intArg)
      .Field("floatArg", &UICall::floatArg)
      .Field("boolArg", &UICall::boolArg)
      .Field("stringArg", &UICall::stringArg)
      .Field("objectArg", &UICall::objectArg);
}

namespace {

Arg StaticArg(const UICall& call, ArgKind kind) {
  switch (kind) {
    case ArgKind::Int:
      return call.intArg;
    case ArgKind::Float:
      return call.floatArg;
    case ArgKind::Bool:
      return call.boolArg;
    case ArgKind::String:
      return call.stringArg;
    case ArgKind::Object:
      return call.objectArg;
    case ArgKind::None:
      break;
  }
  return {};
}

// The cases follow the order of the alternatives in Arg and must change with it; index 0 counts as
// no value.
ArgKind KindOf(const Arg& a) {
  switch (a.index()) {
    case 1:
      return ArgKind::Int;
    case 2:
      return ArgKind::Float;
    case 3:
      return ArgKind::Bool;
    case 4:
      return ArgKind::String;
    case 5:
      return ArgKind::Object;
    default:
      return ArgKind::None;
  }
}

std::string Describe(const GameObject* source, const char* eventName) {
  std::string s = source ? source->path() : std::string("?");
  s += ' ';
  s += eventName;
  return s;
}

}  // namespace

void InvokeUICalls(const std::vector<UICall>& calls, const Arg& eventValue, const char* eventName,
                   const GameObject* source) {
  const ArgKind valueKind = KindOf(eventValue);
  for (size_t i = 0; i < calls.size(); ++i) {
    const UICall& call = calls[i];
    GameObject* target = call.target.get();
    if (!target || call.method.empty()) continue;
    bool found = false;
    // Index loop: a handler may add components to its own object.
    for (size_t c = 0; c < target->components().size(); ++c) {
      Component* comp = target->components()[c].get();
      const TypeRecord* type = comp ? comp->type() : nullptr;
      const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
      if (!m) continue;
      // The search goes on after a match, so other components with a method of this name are
      // called too.
      found = true;
      // A slider's 0.5 reaches a method taking a float; one taking an int gets intArg instead.
      const Arg arg =
          (m->arg != ArgKind::None && m->arg == valueKind) ? eventValue : StaticArg(call, m->arg);
      try {
        if (!m->invoke(*m, comp, arg))
          Log::Error("UI: " + Describe(source, eventName) + ": cannot pass the argument to " +
                     call.method);
      } catch (const std::exception& e) {
        Log::Error("UI: " + Describe(source, eventName) + ": " + call.method +
                   " failed: " + e.what());
      }
      target = call.target.get();  // the handler may have destroyed it
      if (!target) break;
    }
    // No handler of this call has run in this case, so the target checked above is still there to
    // name.
    if (!found)
      Log::Error("UI: " + Describe(source, eventName) + ": no method '" + call.method + "' on " +
                 call.target->path());
  }
}

}  // namespace sw
