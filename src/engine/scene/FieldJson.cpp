/*
 * Converts between JSON and described fields in memory, driven by each field's type record:
 * ReadField checks a value and stores it, WriteField turns the stored value back into JSON. Lists
 * and records recurse through the same functions, and each level puts its index or key in front of
 * the error from below. On top of these, ReadObjectField and WriteObjectField reach one field of a
 * live object through a "Component.field" text, with GameObject and Transform handled apart from
 * described components. Failures come back as false with a message in error.
 */
#include "engine/scene/FieldJson.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"

namespace sw {

using nlohmann::json;

// Takes whole numbers in the int range, however the JSON spells them: 3 and 3.0 both give 3, while
// 3.5 is refused. out is written only on success, which lets ReadField pass the field itself.
bool JsonToInt(const json& v, int& out) {
  // Unsigned values are tested first because is_number_integer() is true for them as well. Read as
  // int64_t, 18446744073709551615 would wrap to -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The negated range test also refuses NaN, for which every comparison is false. It has to come
    // before the cast, since converting an out-of-range double to int is undefined.
    if (!(d >= INT_MIN && d <= INT_MAX) || std::floor(d) != d) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool JsonToFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // Past the float range the value would turn into an infinity (or be undefined to convert).
  if (!(std::fabs(d) <= FLT_MAX)) return false;
  out = static_cast<float>(d);
  return true;
}

// Returns the position of the first bracket that nests deeper than maxDepth, or npos. It scans
// plain text with a counter and no recursion, so deep nesting costs it no stack. With maxDepth 2,
// "[[[" gives 2. Brackets inside strings and comments do not count.
size_t FirstTooDeep(std::string_view text, int maxDepth) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A backslash skips the character after it, so an escaped quote does not end the string. The
      // loop stops on the closing quote, and the outer ++i steps past it.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

namespace {

// Wants exactly n numbers and stops at the first bad one, so out may be partly filled on failure.
// Callers therefore pass a local buffer and copy it to the field only on success.
bool ReadFloats(const json& v, float* out, size_t n, std::string& error, const char* what) {
  bool ok = v.is_array() && v.size() == n;
  for (size_t i = 0; ok && i < n; ++i) ok = JsonToFloat(v[i], out[i]);
  if (!ok)
    error = std::string("expected ") + what + " as an array of " + std::to_string(n) +
            " finite numbers";
  return ok;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColor(const json& v, Color& c, std::string& error) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      // Seven characters give three channels and nine give four; without the fourth, alpha stays
      // 1. In "#ff8000" the second pass reads '8' and '0', giving 8 * 16 + 0 = 128, and 128 / 255
      // is about 0.502.
      for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) goto bad;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      c = Color(ch[0], ch[1], ch[2], ch[3]);
      return true;
    }
  bad:
    error = "expected a colour as \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in [0, 1]";
    return false;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float ch[4] = {1, 1, 1, 1};
    if (!ReadFloats(v, ch, v.size(), error, "a colour")) return false;
    c = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
  }
  error = "expected a colour as \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in [0, 1]";
  return false;
}

// A null return has two meanings, so ok tells them apart: JSON null is a valid empty reference and
// leaves ok true, while a wrong type or an unresolved path sets it to false.
Object* ResolveRef(const FieldType& type, const json& v, const ResolvePath& resolve,
                   std::string& error, bool& ok) {
  ok = true;
  if (v.is_null()) return nullptr;
  if (!v.is_string()) {
    ok = false;
    error = "expected a reference as \"/path/to/object\", a template name or null";
    return nullptr;
  }
  const std::string& s = v.get_ref<const std::string&>();
  Object* o = resolve ? resolve(s, error) : nullptr;
  if (!o) {
    ok = false;
    // A message already set by the resolver is kept, as it can say more than this general one.
    if (error.empty()) error = "no object at \"" + Shown(s) + "\"";
  }
  (void)type;
  return o;
}

}  // namespace

// ptr must point at storage of the C++ type that type.kind stands for, since the casts below are
// unchecked. Errors gain their place on the way up: a bad speed in the third record of a list
// reads "[2]: speed: expected a finite number ...". List elements and record fields read before
// the failure keep their new values.
bool ReadField(const FieldType& type, void* ptr, const json& v, const ResolvePath& resolve,
               std::string& error) {
  switch (type.kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) {
        error = "expected true or false";
        return false;
      }
      *static_cast<bool*>(ptr) = v.get<bool>();
      return true;
    case FieldKind::Int:
      if (!JsonToInt(v, *static_cast<int*>(ptr))) {
        error = "expected a whole number from -2147483648 to 2147483647";
        return false;
      }
      return true;
    case FieldKind::Float:
      if (!JsonToFloat(v, *static_cast<float*>(ptr))) {
        error = "expected a finite number (at most 3.4e38 either side of 0)";
        return false;
      }
      return true;
    case FieldKind::String:
      if (!v.is_string()) {
        error = "expected a string";
        return false;
      }
      *static_cast<std::string*>(ptr) = v.get<std::string>();
      return true;
    case FieldKind::Vector2: {
      float f[2];
      if (!ReadFloats(v, f, 2, error, "a 2D vector")) return false;
      *static_cast<Vector2*>(ptr) = Vector2(f[0], f[1]);
      return true;
    }
    case FieldKind::Vector3: {
      float f[3];
      if (!ReadFloats(v, f, 3, error, "a vector")) return false;
      *static_cast<Vector3*>(ptr) = Vector3(f[0], f[1], f[2]);
      return true;
    }
    case FieldKind::Quaternion: {
      float f[4];
      // The array's length picks the form: four numbers are a quaternion, anything else has to be
      // three Euler angles in degrees.
      if (v.is_array() && v.size() == 4) {
        if (!ReadFloats(v, f, 4, error, "a quaternion")) return false;
        // JSON holds x, y, z, w, but this constructor takes w first.
        const Quaternion q(f[3], f[0], f[1], f[2]);
        const float len = glm::length(q);
        // Dividing by a length near zero would give a useless rotation, and large finite
        // components can still overflow the length to infinity. What passes is normalised, so [0,
        // 0, 0, 2] is stored as [0, 0, 0, 1].
        if (!(len > 1e-6f) || !std::isfinite(len)) {
          error = "expected a quaternion [x, y, z, w] of non-zero, finite length";
          return false;
        }
        *static_cast<Quaternion*>(ptr) = q / len;
        return true;
      }
      if (!ReadFloats(v, f, 3, error, "a rotation (Euler degrees [x, y, z])")) return false;
      *static_cast<Quaternion*>(ptr) = Euler(f[0], f[1], f[2]);
      return true;
    }
    case FieldKind::Color:
      return ReadColor(v, *static_cast<Color*>(ptr), error);
    case FieldKind::Enum: {
      // A number must be one of the named values when the names are known: anything else is
      // outside the enumeration.
      int n = 0;
      if (v.is_number() && JsonToInt(v, n)) {
        // Without a list of names there is nothing to check against, so any whole number in the
        // int range is accepted.
        bool named = !type.enumNames;
        if (type.enumNames)
          for (const EnumName& e : *type.enumNames) named = named || e.value == n;
        if (named) {
          type.setEnum(ptr, n);
          return true;
        }
      }
      // Names must match exactly, including case.
      if (v.is_string() && type.enumNames) {
        for (const EnumName& entry : *type.enumNames)
          if (v.get_ref<const std::string&>() == entry.name) {
            type.setEnum(ptr, entry.value);
            return true;
          }
      }
      error = "expected a whole number";
      if (type.enumNames) {
        error += " or one of";
        for (const EnumName& e : *type.enumNames)
          error += std::string(" \"") + e.name + "\" (" + std::to_string(e.value) + ")";
      }
      return false;
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
      bool ok;
      Object* o = ResolveRef(type, v, resolve, error, ok);
      if (!ok) return false;
      // The path led to an object, but setRef can still refuse it when it does not supply what the
      // field refers to. refType, where present, gives the component's name for the message.
      if (!type.setRef(ptr, o)) {
        const TypeRecord* want = type.refType ? type.refType() : nullptr;
        error = "\"" + Shown(v.get<std::string>()) + "\" has no " +
                (want ? want->name : "matching") + " component";
        return false;
      }
      return true;
    }
    case FieldKind::Asset: {
      if (v.is_null()) {
        type.setAsset(ptr, nullptr);
        return true;
      }
      if (!v.is_string() && !v.is_object()) {
        error = std::string("expected the name of a ") + type.assetKind + " or its description";
        return false;
      }
      std::string err;
      // v is a string or an object here, and Load sorts out which. Fields that name or describe
      // the same asset end up sharing it.
      auto asset = Assets::Load(type.assetKind, v, err);
      if (!asset) {
        error = err;
        return false;
      }
      // The asset loaded, but setAsset has the last word on whether its type fits the field.
      if (!type.setAsset(ptr, asset)) {
        error = std::string("asset is not a ") + type.assetKind;
        return false;
      }
      return true;
    }
    case FieldKind::List: {
      if (!v.is_array()) {
        error = "expected an array";
        return false;
      }
      // The list takes the array's length first, because the elements are then read in place
      // through at(). An empty array therefore empties the list.
      type.resize(ptr, v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        std::string err;
        if (!ReadField(*type.element, type.at(ptr, i), v[i], resolve, err)) {
          error = "[" + std::to_string(i) + "]: " + err;
          return false;
        }
      }
      return true;
    }
    case FieldKind::Record: {
      if (!v.is_object()) {
        error = "expected an object";
        return false;
      }
      const RecordInfo* rec = type.record();
      // Only the keys present are written, so fields left out keep the values they had. An unknown
      // key is an error, which makes a misspelt field show up instead of being ignored.
      for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = rec->FindField(it.key());
        if (!f) {
          error = "unknown field \"" + Shown(it.key()) + "\" of " + rec->name;
          return false;
        }
        std::string err;
        // This picks the FieldInfo overload, so a field's min and max hold inside records too. ptr
        // is the record's own address, from which f finds the member.
        if (!ReadField(*f, ptr, it.value(), resolve, err)) {
          error = Shown(it.key()) + ": " + err;
          return false;
        }
      }
      return true;
    }
  }
  error = "unsupported field";
  return false;
}

// Adds the field's own limits to the check by type. Only plain int fields have them applied; the
// other kinds go straight to the overload above.
bool ReadField(const FieldInfo& f, void* owner, const json& v, const ResolvePath& resolve,
               std::string& error) {
  // The full int range stands for "no limits", and JsonToInt already enforces that one.
  if (f.type->kind != FieldKind::Int || (f.min == INT32_MIN && f.max == INT32_MAX))
    return ReadField(*f.type, f.Ptr(owner), v, resolve, error);
  // Reading into a local leaves the field alone when the number is out of limits: with 0 to 10, an
  // 11 is refused and the old value stays.
  int value = 0;
  if (!JsonToInt(v, value) || value < f.min || value > f.max) {
    error =
        "expected a whole number from " + std::to_string(f.min) + " to " + std::to_string(f.max);
    return false;
  }
  *static_cast<int*>(f.Ptr(owner)) = value;
  return true;
}

// The counterpart of ReadField, giving forms that it reads. A null result stands for an empty
// reference or asset.
json WriteField(const FieldType& type, const void* ptr) {
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(ptr);
    case FieldKind::Int:
      return *static_cast<const int*>(ptr);
    case FieldKind::Float:
      return *static_cast<const float*>(ptr);
    case FieldKind::String:
      return *static_cast<const std::string*>(ptr);
    case FieldKind::Vector2: {
      auto& v = *static_cast<const Vector2*>(ptr);
      // Adding 0.0f turns a negative zero into plain zero and leaves other values as they are.
      return json::array({v.x + 0.0f, v.y + 0.0f});
    }
    case FieldKind::Vector3: {
      auto& v = *static_cast<const Vector3*>(ptr);
      return json::array({v.x + 0.0f, v.y + 0.0f, v.z + 0.0f});  // no "-0"
    }
    case FieldKind::Quaternion: {
      // Rotations go out as three Euler angles in degrees, the three-number form that ReadField
      // turns back into a quaternion.
      Vector3 e = EulerAngles(*static_cast<const Quaternion*>(ptr));
      return json::array({e.x + 0.0f, e.y + 0.0f, e.z + 0.0f});
    }
    case FieldKind::Color: {
      auto& c = *static_cast<const Color*>(ptr);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Enum: {
      int value = type.getEnum(ptr);
      // The name is preferred where one matches; a value without a name goes out as its number.
      if (type.enumNames)
        for (const EnumName& n : *type.enumNames)
          if (n.value == value) return n.name;
      return value;
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
      // The stored reference is looked up again here, and one that no longer leads to an object is
      // written as null.
      Object* o = objects::Resolve(type.getRef(ptr));
      if (!o) return nullptr;
      if (auto* go = dynamic_cast<GameObject*>(o)) return go->path();
      // A component is written as the path of its object. On reading, setRef gets that object and
      // the field's type decides which component is meant.
      if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->path();
      return nullptr;
    }
    case FieldKind::Asset: {
      auto a = type.getAsset(ptr);
      // Only the name is written, also for an asset that came from an inline description.
      return a ? json(a->name) : json(nullptr);
    }
    case FieldKind::List: {
      json arr = json::array();
      size_t n = type.size(ptr);
      // at() takes a non-const pointer, hence the cast; the elements are only read.
      for (size_t i = 0; i < n; ++i)
        arr.push_back(WriteField(*type.element, type.at(const_cast<void*>(ptr), i)));
      return arr;
    }
    case FieldKind::Record: {
      json obj = json::object();
      for (const FieldInfo& f : type.record()->fields)
        obj[f.name] = WriteField(*f.type, f.Ptr(ptr));
      return obj;
    }
  }
  return nullptr;
}

// Null covers both an unknown type name and an object without such a component.
Component* FindComponentByTypeName(GameObject& go, std::string_view typeName) {
  const TypeRecord* type = TypeRegistry::Get().Find(typeName);
  return type ? go.GetComponent(*type) : nullptr;
}

namespace {
// Cuts at the first dot, so a later dot stays in the field part: "A.b.c" gives "A" and "b.c". Both
// results are views into spec and last no longer than its text.
bool SplitField(std::string_view spec, std::string_view& comp, std::string_view& field,
                std::string& error) {
  size_t dot = spec.find('.');
  if (dot == std::string_view::npos) {
    error = "expected Component.field, got \"" + Shown(spec) + "\"";
    return false;
  }
  comp = spec.substr(0, dot);
  field = spec.substr(dot + 1);
  return true;
}
// The component of that type on go and its described field; f stays null for "enabled", which
// every component answers.
bool FindField(GameObject& go, std::string_view comp, std::string_view field, Component*& c,
               const FieldInfo*& f, std::string& error) {
  c = FindComponentByTypeName(go, comp);
  f = nullptr;
  if (!c) {
    error = Shown(go.path()) + " has no " + Shown(comp);
    return false;
  }
  // Tested before the described fields, so "enabled" means the component's own switch whatever the
  // type describes. True with f null is the sign for it, and callers must check f before using it.
  if (field == "enabled") return true;
  f = c->type()->fields.FindField(field);
  if (!f) {
    error = Shown(comp) + " has no field " + Shown(field);
    return false;
  }
  return true;
}

// The transform's poses as the runner names them; Euler angles in degrees.
struct TransformVector {
  const char* name;
  const char* alias;
  Vector3 (*get)(const Transform&);
  void (*set)(Transform&, const Vector3&);  // null: read only
};
// One row per pose serves both reading and writing, so a new one needs only a row here. The
// lambdas capture nothing, which lets them convert to plain function pointers.
const TransformVector kTransformVectors[] = {
    {"position", nullptr, [](const Transform& t) { return t.position(); },
     [](Transform& t, const Vector3& v) { t.SetPosition(v); }},
    {"localPosition", nullptr, [](const Transform& t) { return t.localPosition(); },
     [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }},
    {"rotation", "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
     [](Transform& t, const Vector3& v) { t.SetRotation(Euler(v)); }},
    {"localRotation", "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
     [](Transform& t, const Vector3& v) { t.SetLocalRotation(Euler(v)); }},
    {"localScale", nullptr, [](const Transform& t) { return t.localScale(); },
     [](Transform& t, const Vector3& v) { t.SetLocalScale(v); }},
    {"forward", nullptr, [](const Transform& t) { return t.forward(); }, nullptr},
};

// The result points into the static table, so it stays valid and must not be freed.
const TransformVector* FindTransformVector(std::string_view field) {
  for (const TransformVector& v : kTransformVectors)
    if (field == v.name || (v.alias && field == v.alias)) return &v;
  return nullptr;
}

}  // namespace

// Reads one field of go, named as "Component.field", into out. GameObject and Transform are
// answered by hand from their accessors; other names go through the component's described fields
// and WriteField.
bool ReadObjectField(GameObject& go, std::string_view spec, json& out, std::string& error) {
  std::string_view comp, field;
  if (!SplitField(spec, comp, field, error)) return false;
  Transform* t = go.transform();
  auto vec = [](const Vector3& v) { return json::array({v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}); };
  if (comp == "GameObject") {
    // Reading "active" gives activeInHierarchy(), while WriteObjectField hands the same name to
    // SetActive(). Use "activeSelf" to read the object's own flag.
    if (field == "active" || field == "activeInHierarchy")
      out = go.activeInHierarchy();
    else if (field == "activeSelf")
      out = go.activeSelf();
    else if (field == "name")
      out = go.name();
    else if (field == "tag")
      out = go.tag();
    else if (field == "layer")
      out = go.layer();
    else {
      error = "GameObject has no field " + Shown(field);
      return false;
    }
    return true;
  }
  if (comp == "Transform") {
    if (const TransformVector* v = FindTransformVector(field)) {
      out = vec(v->get(*t));
    } else if (field == "childCount") {
      out = t->childCount();
    } else {
      error = "Transform has no field " + Shown(field);
      return false;
    }
    return true;
  }
  Component* c;
  const FieldInfo* f;
  if (!FindField(go, comp, field, c, f, error)) return false;
  if (!f) {
    out = c->enabled();
    return true;
  }
  // Field addresses are worked out from the Component pointer as owner, here and in
  // WriteObjectField alike.
  out = WriteField(*f->type, f->Ptr(static_cast<const void*>(c)));
  return true;
}

// Sets one field by the same "Component.field" text. Fewer GameObject and Transform fields are
// accepted than can be read: childCount, layer and forward, for example, are refused.
bool WriteObjectField(GameObject& go, std::string_view spec, const json& value,
                      std::string& error) {
  std::string_view comp, field;
  if (!SplitField(spec, comp, field, error)) return false;
  Transform* t = go.transform();
  if (comp == "GameObject") {
    // The value's type is tested together with the name, so a wrong type ends in the same error as
    // an unknown field.
    if (field == "active" && value.is_boolean())
      go.SetActive(value.get<bool>());
    else if (field == "name" && value.is_string())
      go.SetName(value.get<std::string>());
    else if (field == "tag" && value.is_string())
      go.SetTag(value.get<std::string>());
    else {
      error = "cannot set GameObject." + Shown(field) + " to " + Shown(value.dump());
      return false;
    }
    return true;
  }
  if (comp == "Transform") {
    const TransformVector* tv = FindTransformVector(field);
    if (!tv || !tv->set) {
      error = "cannot set Transform." + Shown(field);
      return false;
    }
    // The vector is read into a local first, so the transform's setter runs only with three valid
    // numbers. A vector holds no references, so no resolver is needed.
    Vector3 v;
    if (!ReadField(FieldTypeOf<Vector3>(), &v, value, nullptr, error)) return false;
    tv->set(*t, v);
    return true;
  }
  Component* c;
  const FieldInfo* f;
  if (!FindField(go, comp, field, c, f, error)) return false;
  if (!f) {
    if (!value.is_boolean()) {
      error = "expected true or false";
      return false;
    }
    c->SetEnabled(value.get<bool>());
    return true;
  }
  World& w = go.world();
  // Paths are looked up in the world go belongs to. The lambda holds that world by reference,
  // which is enough because it is used only during this call.
  ResolvePath resolve = [&w](std::string_view path, std::string& err) -> Object* {
    GameObject* target = w.Find(path);
    if (!target) err = "no active object at \"" + Shown(path) + "\"";
    return target;
  };
  // The FieldInfo overload is used so that the field's limits hold for values set this way too.
  return ReadField(*f, static_cast<void*>(c), value, resolve, error);
}

}  // namespace sw
