// Each component type and each plain record describes its fields and callable methods once.
// That one description drives the scene loader, cloning, the headless dump, messages sent by
// name and handlers wired in scene files. Kept free of JSON so that every component header can
// include it cheaply; the JSON side lives in the scene module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace sw {

class Component;
class GameObject;
class Transform;
class Routine;
struct TypeRecord;
struct RecordInfo;

// Assets are shared, named, immutable-ish resources (clips, textures, materials, meshes).
class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};
template <class T>
using AssetRef = std::shared_ptr<T>;

// Maps template objects to their clones while copying fields, so references inside a cloned
// hierarchy point into the clone.
class CloneMap {
 public:
  void Add(const Object* from, Object* to) { map_[from->handle().index] = {from->handle(), to}; }
  Object* Find(Handle h) const {
    auto it = map_.find(h.index);
    return it != map_.end() && it->second.first == h ? it->second.second : nullptr;
  }

 private:
  std::unordered_map<uint32_t, std::pair<Handle, Object*>> map_;
};

// GCC's -Wshadow takes the scoped names below for the types they name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class FieldKind : uint8_t {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Quaternion,
  Color,
  Enum,
  ObjectRef,     // Ref<GameObject>
  TransformRef,  // Ref<Transform>
  ComponentRef,  // Ref<SomeComponent>
  Asset,         // AssetRef<SomeAsset>
  List,          // std::vector<...>
  Record,        // a plain struct with Describe(RecordInfo&)
};
#pragma GCC diagnostic pop

struct EnumName {
  const char* name;
  int value;
};

// Type-erased operations on a value of one C++ type.
struct FieldType {
  FieldKind kind{};
  void (*copy)(void* dst, const void* src, const CloneMap* map) = nullptr;
  // Enum
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;
  const std::vector<EnumName>* enumNames = nullptr;
  // ObjectRef / TransformRef / ComponentRef
  Handle (*getRef)(const void*) = nullptr;
  bool (*setRef)(void*, Object*) = nullptr;  // false when the object has the wrong type
  const TypeRecord* (*refType)() = nullptr;  // component type (ComponentRef)
  // Asset
  const char* assetKind = nullptr;
  std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
  bool (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;
  // List
  const FieldType* element = nullptr;
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*at)(void*, size_t) = nullptr;
  // Record
  const RecordInfo* (*record)() = nullptr;
};

template <class T>
const FieldType& FieldTypeOf();

// Enum names for scene files, optional: declare
//   template <> inline const std::vector<EnumName>* EnumNamesOf<MyEnum>() { static ... }
template <class E>
const std::vector<EnumName>* EnumNamesOf() {
  return nullptr;
}

class FieldAccess {
 public:
  virtual ~FieldAccess() = default;
  virtual void* Get(void* owner) const = 0;
};

struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  std::shared_ptr<FieldAccess> access;
  // The whole numbers a file may give an int field (Range); outside them the load stops.
  int64_t min = INT32_MIN, max = INT32_MAX;
  void* Ptr(void* owner) const { return access->Get(owner); }
  const void* Ptr(const void* owner) const { return access->Get(const_cast<void*>(owner)); }
};

// Arguments of methods called by name (messages, button handlers, animation events).
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind : uint8_t { None, Int, Float, Bool, String, Object };
const char* ArgKindName(ArgKind k);

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Calls the method on owner (a Component* or record pointer). Returns false when the argument
  // cannot be converted. A method returning a Routine is started as one on its component.
  bool (*invoke)(const MethodInfo& self, void* owner, const Arg& arg) = nullptr;
  std::shared_ptr<void> fn;  // the member function pointer, type-erased
};

struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view n) const;
};

struct HookMask {
  bool awake = false, onEnable = false, start = false, fixedUpdate = false, update = false,
       lateUpdate = false, onGUI = false, onDisable = false, onDestroy = false;
  bool collision = false;  // any of OnCollisionEnter/Stay/Exit
  bool trigger = false;    // any of OnTriggerEnter/Stay/Exit
};

struct TypeRecord {
  std::string name;
  uint32_t id = 0;
  const TypeRecord* parent = nullptr;  // the registered base type, if any
  std::vector<const TypeRecord*> children;
  int executionOrder = 0;
  bool allowMultiple = true;
  HookMask hooks;
  RecordInfo fields;
  std::unordered_map<std::string, MethodInfo> methods;
  Component* (*create)() = nullptr;
  bool (*isInstance)(const Component*) = nullptr;

  const MethodInfo* FindMethod(std::string_view n) const;
  bool IsA(const TypeRecord* other) const;
};

// ---------------------------------------------------------------------------------------------

namespace detail {

template <class Owner, class C, class M>
class MemberAccess final : public FieldAccess {
 public:
  explicit MemberAccess(M C::*m) : m_(m) {}
  void* Get(void* owner) const override {
    return &(static_cast<C*>(static_cast<Owner*>(owner))->*m_);
  }

 private:
  M C::*m_;
};

bool ConvertArg(const Arg& in, ArgKind want, Arg& out);
struct NoBase {};
std::string ReadableTypeName(const std::type_info& type);  // "sw::Camera"
[[noreturn]] void ThrowUnregisteredBase(const std::string& type, const std::string& base);
[[noreturn]] void ThrowUnregisteredType(const std::type_info& type);
void StartRoutineFromMethod(void* owner, Routine&& r);

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>>)
    return ArgKind::Object;
  else
    static_assert(sizeof(D) == 0, "unsupported method argument type");
}

template <class A>
decltype(auto) ArgValue(const Arg& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, GameObject*>)
    return std::get<Ref<GameObject>>(a).get();
  else if constexpr (std::is_same_v<D, std::string_view>)
    return std::string_view(std::get<std::string>(a));
  else
    return std::get<D>(a);
}

template <class Owner, class C, class R, class... A>
MethodInfo MakeMethod(std::string name, R (C::*fn)(A...)) {
  static_assert(sizeof...(A) <= 1, "methods called by name take zero or one argument");
  using Fn = R (C::*)(A...);
  MethodInfo m;
  m.name = std::move(name);
  m.fn = std::make_shared<Fn>(fn);
  if constexpr (sizeof...(A) == 1) m.arg = ArgKindOf<A...>();
  m.invoke = [](const MethodInfo& self, void* owner, const Arg& arg) -> bool {
    C* obj = static_cast<C*>(static_cast<Owner*>(owner));
    Fn f = *static_cast<const Fn*>(self.fn.get());
    if constexpr (sizeof...(A) == 0) {
      if constexpr (std::is_same_v<R, Routine>)
        StartRoutineFromMethod(owner, (obj->*f)());
      else
        (obj->*f)();
    } else {
      Arg converted;
      if (!ConvertArg(arg, self.arg, converted)) return false;
      if constexpr (std::is_same_v<R, Routine>)
        StartRoutineFromMethod(owner, (obj->*f)(ArgValue<A...>(converted)));
      else
        (obj->*f)(ArgValue<A...>(converted));
    }
    return true;
  };
  return m;
}

}  // namespace detail

// Builder handed to a record's Describe(RecordBuilder<R>&).
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <class C, class M>
  RecordBuilder& Field(std::string name, M C::*member) {
    info_.fields.push_back(FieldInfo{std::move(name), &FieldTypeOf<M>(),
                                     std::make_shared<detail::MemberAccess<R, C, M>>(member)});
    return *this;
  }
  // Limits the int field described last.
  RecordBuilder& Range(int32_t min, int32_t max) {
    info_.fields.back().min = min;
    info_.fields.back().max = max;
    return *this;
  }

 private:
  RecordInfo& info_;
};

// Builder handed to a component's Describe(TypeInfo<T>&).
template <class T>
class TypeInfo {
 public:
  explicit TypeInfo(TypeRecord& rec) : rec_(rec) {}
  template <class C, class M>
  TypeInfo& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    rec_.fields.fields.push_back(
        FieldInfo{std::move(name), &FieldTypeOf<M>(),
                  std::make_shared<detail::MemberAccess<Component, C, M>>(member)});
    return *this;
  }
  // Limits the int field described last.
  TypeInfo& Range(int32_t min, int32_t max) {
    rec_.fields.fields.back().min = min;
    rec_.fields.fields.back().max = max;
    return *this;
  }
  template <class C, class R, class... A>
  TypeInfo& Method(std::string name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    std::string key = name;
    rec_.methods[key] = detail::MakeMethod<Component, C>(std::move(name), fn);
    return *this;
  }
  // Script order: lower runs earlier (creation, start and every frame).
  TypeInfo& Order(int executionOrder) {
    rec_.executionOrder = executionOrder;
    return *this;
  }
  TypeInfo& Single() {
    rec_.allowMultiple = false;
    return *this;
  }
  TypeRecord& record() { return rec_; }

 private:
  TypeRecord& rec_;
};

// The registry of component types, by name and by C++ type.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // Registers T (which must have `static void Describe(TypeInfo<T>&)`) under its scene-file
  // name, with Base as the registered parent whose fields and methods T inherits: the nearest
  // registered class T derives from (Behaviour, Component, Collider, Widget...). Component and
  // Behaviour are always registered. Registering a type again returns its first record.
  //   TypeRegistry::Get().Register<Camera, Behaviour>("Camera");
  template <class T, class Base = detail::NoBase>
  const TypeRecord& Register(std::string name);

  const TypeRecord* Find(std::string_view name) const;
  template <class T>
  static const TypeRecord* Of() {
    return slot<T>();
  }
  const std::vector<const TypeRecord*>& all() const { return list_; }

  template <class T>
  static const TypeRecord*& slot() {
    static const TypeRecord* rec = nullptr;
    return rec;
  }

 private:
  TypeRegistry();
  template <class T>
  const TypeRecord& Record(std::string name, const TypeRecord* parent);
  TypeRecord& Add(std::string name, const TypeRecord* parent);
  std::unordered_map<std::string, std::unique_ptr<TypeRecord>> byName_;
  std::vector<const TypeRecord*> list_;
};

// TypeRegistry::Register is defined in Component.h, where Component is complete.

// ---------------------------------------------------------------------------------------------
// FieldTypeOf<T> for the supported kinds.

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
  using Target = T;
};

template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& b) {
  T::Describe(b);
};

template <class T>
const RecordInfo* RecordOf() {
  static const RecordInfo info = [] {
    RecordInfo r;
    RecordBuilder<T> b(r);
    T::Describe(b);
    return r;
  }();
  return &info;
}

bool SetObjectRef(Ref<GameObject>& dst, Object* o);
bool SetTransformRef(Ref<Transform>& dst, Object* o);
Component* ComponentForRef(Object* o, const TypeRecord* type);  // o is a GameObject or component

template <class T>
void CopyPlain(void* d, const void* s, const CloneMap*) {
  *static_cast<T*>(d) = *static_cast<const T*>(s);
}

}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
  static const FieldType type = [] {
    FieldType f;
    using detail::CopyPlain;
    if constexpr (std::is_same_v<T, bool>) {
      f.kind = FieldKind::Bool;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_same_v<T, int>) {
      f.kind = FieldKind::Int;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_same_v<T, float>) {
      f.kind = FieldKind::Float;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_same_v<T, std::string>) {
      f.kind = FieldKind::String;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_same_v<T, Vector2>) {
      f.kind = FieldKind::Vector2;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_same_v<T, Vector3>) {
      f.kind = FieldKind::Vector3;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      f.kind = FieldKind::Quaternion;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_same_v<T, Color>) {
      f.kind = FieldKind::Color;
      f.copy = CopyPlain<T>;
    } else if constexpr (std::is_enum_v<T>) {
      f.kind = FieldKind::Enum;
      f.copy = CopyPlain<T>;
      f.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
      f.setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
      f.enumNames = EnumNamesOf<T>();
    } else if constexpr (detail::IsRef<T>::value) {
      using Target = typename detail::IsRef<T>::Target;
      f.copy = [](void* d, const void* s, const CloneMap* map) {
        const T& src = *static_cast<const T*>(s);
        T& dst = *static_cast<T*>(d);
        Object* mapped = map ? map->Find(src.handle()) : nullptr;
        dst = mapped ? T(static_cast<Target*>(mapped)) : src;
      };
      f.getRef = [](const void* p) { return static_cast<const T*>(p)->handle(); };
      if constexpr (std::is_same_v<Target, GameObject>) {
        f.kind = FieldKind::ObjectRef;
        f.setRef = [](void* p, Object* o) { return detail::SetObjectRef(*static_cast<T*>(p), o); };
      } else if constexpr (std::is_same_v<Target, Transform>) {
        f.kind = FieldKind::TransformRef;
        f.setRef = [](void* p, Object* o) {
          return detail::SetTransformRef(*static_cast<T*>(p), o);
        };
      } else {
        f.kind = FieldKind::ComponentRef;
        f.refType = [] { return TypeRegistry::Of<Target>(); };
        f.setRef = [](void* p, Object* o) {
          if (!o) {
            *static_cast<T*>(p) = nullptr;
            return true;
          }
          Component* c = detail::ComponentForRef(o, TypeRegistry::Of<Target>());
          auto* t = dynamic_cast<Target*>(c);
          *static_cast<T*>(p) = t;
          return t != nullptr;
        };
      }
    } else if constexpr (detail::IsAsset<T>::value) {
      using Target = typename detail::IsAsset<T>::Target;
      f.kind = FieldKind::Asset;
      f.copy = CopyPlain<T>;
      f.assetKind = Target::kAssetKind;
      f.getAsset = [](const void* p) -> std::shared_ptr<Asset> {
        return *static_cast<const T*>(p);
      };
      f.setAsset = [](void* p, std::shared_ptr<Asset> a) {
        auto t = std::dynamic_pointer_cast<Target>(a);
        *static_cast<T*>(p) = t;
        return t != nullptr || a == nullptr;
      };
    } else if constexpr (detail::IsVector<T>::value) {
      using E = typename detail::IsVector<T>::Element;
      f.kind = FieldKind::List;
      f.element = &FieldTypeOf<E>();
      f.copy = [](void* d, const void* s, const CloneMap* map) {
        const T& src = *static_cast<const T*>(s);
        T& dst = *static_cast<T*>(d);
        dst.resize(src.size());
        const FieldType& et = FieldTypeOf<E>();
        for (size_t i = 0; i < src.size(); ++i) et.copy(&dst[i], &src[i], map);
      };
      f.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
      f.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
      f.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (detail::DescribedRecord<T>) {
      f.kind = FieldKind::Record;
      f.record = [] { return detail::RecordOf<T>(); };
      f.copy = [](void* d, const void* s, const CloneMap* map) {
        for (const FieldInfo& fi : detail::RecordOf<T>()->fields)
          fi.type->copy(fi.Ptr(d), fi.Ptr(s), map);
      };
    } else {
      static_assert(sizeof(T) == 0, "unsupported field type");
    }
    return f;
  }();
  return type;
}

}  // namespace sw
