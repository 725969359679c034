/*
 * Holds the run-time descriptions of component types and fits loosely typed values to what a
 * method or field expects. The registry links each record to its base, so a base has to be
 * registered before the types built on it. Lookups by name return null on a miss, and callers such
 * as GameObject::SendMessage decide what that means. The converters return false or null on a
 * misfit and leave the target untouched, while registration mistakes throw.
 */
#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace sw {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "none";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::String:
      return "string";
    case ArgKind::Object:
      return "object";
  }
  return "?";
}

const FieldInfo* RecordInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeRecord::FindMethod(std::string_view n) const {
  // Searches this record's own map only; parent is not followed here.
  auto it = methods.find(std::string(n));
  return it == methods.end() ? nullptr : &it->second;
}

// True for the type itself and for each type above it; a null other never matches.
bool TypeRecord::IsA(const TypeRecord* other) const {
  for (const TypeRecord* t = this; t; t = t->parent)
    if (t == other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

// The two roots every registrar builds on.
TypeRegistry::TypeRegistry() {
  // Component has no base and comes first, since Behaviour names it as its own.
  Record<Component>("Component", nullptr);
  Register<Behaviour, Component>("Behaviour");
}

TypeRecord& TypeRegistry::Add(std::string name, const TypeRecord* parent) {
  auto rec = std::make_unique<TypeRecord>();
  rec->name = name;
  rec->id = static_cast<uint32_t>(list_.size());
  rec->parent = parent;
  TypeRecord& r = *rec;
  // Records sit on the heap, owned by byName_, so the plain pointers in children and list_ stay
  // valid as the containers grow.
  if (parent) const_cast<TypeRecord*>(parent)->children.push_back(&r);
  list_.push_back(&r);
  byName_[std::move(name)] = std::move(rec);
  return r;
}

const TypeRecord* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

namespace detail {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // The buffer comes from malloc and must be released with free; on failure the raw name is used,
  // and free accepts the null.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  std::free(name);
  return out;
}

void ThrowUnregisteredBase(const std::string& type, const std::string& base) {
  throw std::logic_error("registering \"" + type + "\": its base " + base +
                         " is not registered; register the base first (its folder's registrar)");
}

void ThrowUnregisteredType(const std::type_info& type) {
  throw std::logic_error("component type " + ReadableTypeName(type) +
                         " is not registered: register it in its folder's registrar with "
                         "TypeRegistry::Get().Register<T, Base>(\"Name\")");
}

bool ConvertArg(const Arg& in, ArgKind want, Arg& out) {
  switch (want) {
    case ArgKind::None:
      // A method without a parameter accepts and drops whatever is sent.
      out = {};
      return true;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&in)) {
        out = *i;
        return true;
      }
      if (auto* f = std::get_if<float>(&in)) {
        // Cuts off the fraction: 2.9 gives 2 and -2.9 gives -2.
        out = static_cast<int>(*f);
        return true;
      }
      if (auto* b = std::get_if<bool>(&in)) {
        out = *b ? 1 : 0;
        return true;
      }
      if (auto* s = std::get_if<std::string>(&in)) {
        try {
          // stoi reads a leading number, so "12abc" gives 12; "abc" or a value beyond int throws
          // and counts as a misfit.
          out = std::stoi(*s);
          return true;
        } catch (...) {
          return false;
        }
      }
      return false;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&in)) {
        out = *f;
        return true;
      }
      if (auto* i = std::get_if<int>(&in)) {
        out = static_cast<float>(*i);
        return true;
      }
      if (auto* s = std::get_if<std::string>(&in)) {
        try {
          out = std::stof(*s);
          return true;
        } catch (...) {
          return false;
        }
      }
      return false;
    // Any nonzero int is true; floats are refused, and strings must match exactly, so "True" and
    // "1" fail.
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&in)) {
        out = *b;
        return true;
      }
      if (auto* i = std::get_if<int>(&in)) {
        out = *i != 0;
        return true;
      }
      if (auto* s = std::get_if<std::string>(&in)) {
        if (*s == "true") {
          out = true;
          return true;
        }
        if (*s == "false") {
          out = false;
          return true;
        }
      }
      return false;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&in)) {
        out = *s;
        return true;
      }
      if (auto* i = std::get_if<int>(&in)) {
        out = std::to_string(*i);
        return true;
      }
      // A missing argument becomes an empty string, so a call without one still reaches a string
      // method.
      if (std::holds_alternative<std::monostate>(in)) {
        out = std::string();
        return true;
      }
      return false;
    case ArgKind::Object:
      if (auto* o = std::get_if<Ref<GameObject>>(&in)) {
        out = *o;
        return true;
      }
      if (std::holds_alternative<std::monostate>(in)) {
        out = Ref<GameObject>();
        return true;
      }
      return false;
  }
  return false;
}

void StartRoutineFromMethod(void* owner, Routine&& r) {
  // owner must have been a Component* when it became void*, as in SendMessage; a pointer of
  // another type would make this cast invalid.
  static_cast<Component*>(owner)->StartCoroutine(std::move(r));
}

bool SetObjectRef(Ref<GameObject>& dst, Object* o) {
  if (!o) {
    dst = nullptr;
    return true;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    dst = go;
    return true;
  }
  if (auto* c = dynamic_cast<Component*>(o)) {
    // A component stands for the object it sits on.
    dst = c->gameObject();
    return true;
  }
  return false;
}

bool SetTransformRef(Ref<Transform>& dst, Object* o) {
  if (!o) {
    dst = nullptr;
    return true;
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    dst = go->transform();
    return true;
  }
  // Tested before Component, as a transform is one too.
  if (auto* t = dynamic_cast<Transform*>(o)) {
    dst = t;
    return true;
  }
  if (auto* c = dynamic_cast<Component*>(o)) {
    dst = c->transform();
    return true;
  }
  return false;
}

Component* ComponentForRef(Object* o, const TypeRecord* type) {
  if (!type) return nullptr;
  if (auto* c = dynamic_cast<Component*>(o)) {
    // A component of the right type is kept as it is, so the caller gets that instance and not the
    // first of its kind on the object. Otherwise the search moves to its owner.
    if (c->type() && c->type()->IsA(type)) return c;
    o = c->gameObject();
  }
  if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent(*type);
  return nullptr;
}

}  // namespace detail
}  // namespace sw
