// Reading and writing described fields as JSON: the scene loader, the headless runner's `set`
// and `--dump`, and the inspector all go through here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"

namespace sw {

class GameObject;
class Component;

// Resolves "/path" references while a file is read.
using ResolvePath = std::function<Object*(std::string_view path, std::string& error)>;

// A JSON number as an int when it is whole and fits; as a float when it is finite as a float.
bool JsonToInt(const nlohmann::json& v, int& out);
bool JsonToFloat(const nlohmann::json& v, float& out);

// The byte offset of the first '[' or '{' that opens deeper than maxDepth in JSON text (strings
// and comments skipped), or npos. Copying and printing a parsed value recurse once per level,
// so text from outside is measured before it is parsed.
size_t FirstTooDeep(std::string_view text, int maxDepth);

// Reads value into the field at ptr. On failure returns false with error saying what was
// expected (the caller adds file, object and field).
bool ReadField(const FieldType& type, void* ptr, const nlohmann::json& value,
               const ResolvePath& resolve, std::string& error);
// The same for a described field of owner, within the field's range.
bool ReadField(const FieldInfo& field, void* owner, const nlohmann::json& value,
               const ResolvePath& resolve, std::string& error);
nlohmann::json WriteField(const FieldType& type, const void* ptr);

// "Component.field" on an object, including the built-in Transform.position, .rotation
// (Euler degrees), .localPosition, .localScale, GameObject.active/.name/.tag and any
// component's "enabled". For the runner's dump and set.
bool ReadObjectField(GameObject& go, std::string_view componentDotField, nlohmann::json& out,
                     std::string& error);
bool WriteObjectField(GameObject& go, std::string_view componentDotField,
                      const nlohmann::json& value, std::string& error);

// Finds the first component of the named registered type (or a subtype) on go.
Component* FindComponentByTypeName(GameObject& go, std::string_view typeName);

}  // namespace sw
