/*
 * Turns input events into single JSON lines and back, and plays them into an Input. A table holds
 * one row per kind, with its key name, its extra fields and the functions that read, write and
 * apply it. Reading finds the row by the action key in the line, while writing and applying index
 * the table by the event's kind, so the rows must stand in the order of InputKind. The builders at
 * the end make the events that Input shows its observer; once given a frame, such an event can be
 * written, read back and applied through the same setter.
 */
#include "engine/input/InputEvent.h"

#include <array>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldJson.h"

namespace sw {

using nlohmann::json;

namespace {

// --- reading helpers: each says false with error on a value of the wrong shape

bool Fail(const char* action, const std::string& what, std::string& error) {
  // Returns false so that a reader can report and leave in one statement. The action is put in
  // quotes before the text: "mouse" takes a button: 0, 1 or 2.
  error = std::string("\"") + action + "\" " + what;
  return false;
}

bool Finite(const json& v, float& out) {
  return JsonToFloat(v, out);
}

bool WholeIn(const json& v, int lo, int hi, int& out) {
  // A value written as 2.0 is refused, because JSON parsing makes it a float. out is already
  // written when the range test fails, so callers must not use it after false.
  return v.is_number_integer() && JsonToInt(v, out) && out >= lo && out <= hi;
}

bool Point(const json& v, size_t n, Vector3& out) {
  // The length must match exactly. n can be at most 3, the size of out; with n = 2 the third
  // component is left as it was, and a failure may leave out partly filled.
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!Finite(v[i], out[static_cast<int>(i)])) return false;
  return true;
}

bool NonEmptyPath(const json& v) {
  // The type is tested first because get_ref throws on a value that is not a string. Only
  // emptiness is checked here, not whether the path leads to an object.
  return v.is_string() && !v.get_ref<const std::string&>().empty();
}

using ReadFn = bool (*)(const json& line, const json& v, InputEvent& e, std::string& error);
using WriteFn = void (*)(const InputEvent& e, json& line);
using ApplyFn = void (*)(const InputEvent& e, Input& input);

// One kind of line: its name, the fields it may carry besides the action and "frame", how it is
// read, written and applied. Everything that reads, checks, writes or plays input goes through
// these rows.
struct Row {
  InputKindInfo info;
  // Five is what the widest row, seed, takes up; a kind with more fields needs a larger array.
  std::array<const char*, 5> fields;  // the line's other fields, null-padded
  // Called once "frame" and the type of "down" have been checked. It may leave e half filled when
  // it returns false, since ReadInputLine then drops the event.
  ReadFn read;
  WriteFn write;
  ApplyFn apply;  // null: applied by the harness or the run
};

// Leaves z out, so the array has the two numbers that Point expects on the way back in.
json Xy(const Vector3& v) {
  return json::array({v.x, v.y});
}

// RowOf uses the kind as an index, so each row has to sit at its enumerator's position. A new kind
// goes in at the same place here and in InputKind.
const Row kRows[] = {
    {{InputKind::Key, "key", InputSource::Device, R"({"frame": 10, "key": "w", "down": true})",
      "key held from frame 10 (`\"down\": false` lets go)"},
     {"down"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       if (!v.is_string()) return Fail("key", "takes a string", error);
       e.text = v.get<std::string>();
       // A missing "down" means a press. value() would throw on anything but a boolean, which
       // ReadInputLine has ruled out by now.
       e.down = j.value("down", true);
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["key"] = e.text;
       j["down"] = e.down;
     },
     [](const InputEvent& e, Input& in) { in.SetKey(e.text, e.down); }},
    {{InputKind::Pointer, "pointer", InputSource::Device,
      R"({"frame": 12, "pointer": [400, 240], "down": true})",
      "pointer at pixels from the bottom-left; with `down`, the primary button goes down or up"},
     {"down"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       if (!Point(v, 2, e.value))
         return Fail("pointer", "takes [x, y] in pixels from the bottom-left", error);
       // Tells a plain move from a press: [400, 240] alone only moves the pointer, although e.down
       // is true then as well. Writing and applying therefore look at hasDown before down.
       e.hasDown = j.contains("down");
       e.down = j.value("down", true);
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["pointer"] = Xy(e.value);
       if (e.hasDown) j["down"] = e.down;
     },
     [](const InputEvent& e, Input& in) {
       // The position goes in first so that the press belongs to the new place. An observer sees
       // this one line as two events, a pointer move and a mouse button.
       in.SetPointer({e.value.x, e.value.y});
       if (e.hasDown) in.SetMouseButton(0, e.down);
     }},
    {{InputKind::Mouse, "mouse", InputSource::Device, R"({"frame": 14, "mouse": 1, "down": true})",
      "mouse button 0 (left), 1 (right) or 2 (middle) down or up"},
     {"down"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       if (!WholeIn(v, 0, 2, e.index)) return Fail("mouse", "takes a button: 0, 1 or 2", error);
       e.down = j.value("down", true);
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["mouse"] = e.index;
       j["down"] = e.down;
     },
     [](const InputEvent& e, Input& in) { in.SetMouseButton(e.index, e.down); }},
    {{InputKind::Scroll, "scroll", InputSource::Device, R"({"frame": 16, "scroll": 1})",
      "mouse wheel (positive away from you)"},
     {},
     [](const json&, const json& v, InputEvent& e, std::string& error) {
       if (!Finite(v, e.value.x)) return Fail("scroll", "takes a finite number", error);
       return true;
     },
     [](const InputEvent& e, json& j) { j["scroll"] = e.value.x; },
     [](const InputEvent& e, Input& in) { in.AddScroll(e.value.x); }},
    {{InputKind::Touches, "touches", InputSource::Device,
      R"({"frame": 18, "touches": [[0, 300, 200, 0, 0, 0]]})",
      "the fingers on the screen: `[finger, x, y, dx, dy, phase]`, phase 0 began, 1 moved, 2 "
      "stationary, 3 ended, 4 canceled"},
     {},
     [](const json&, const json& v, InputEvent& e, std::string& error) {
       // An empty list is valid and means no fingers on the screen. The loop stops at the first
       // bad entry; that entry is still pushed, but the whole event is dropped on failure.
       bool ok = v.is_array();
       for (size_t i = 0; ok && i < v.size(); ++i) {
         const json& t = v[i];
         Touch touch;
         int phase = 0;
         // The array and size tests must come first, as they make the indexing of t[0] to t[5]
         // valid.
         ok = t.is_array() && t.size() == 6 && WholeIn(t[0], INT_MIN, INT_MAX, touch.fingerId) &&
              WholeIn(t[5], 0, static_cast<int>(TouchPhase::Canceled), phase) &&
              Finite(t[1], touch.position.x) && Finite(t[2], touch.position.y) &&
              Finite(t[3], touch.deltaPosition.x) && Finite(t[4], touch.deltaPosition.y);
         touch.phase = static_cast<TouchPhase>(phase);
         e.touches.push_back(touch);
       }
       if (!ok) return Fail("touches", "takes [[finger, x, y, dx, dy, phase 0-4], ...]", error);
       return true;
     },
     [](const InputEvent& e, json& j) {
       // Starts as an array so that no touches are written as []. A default json would be written
       // as null, which the reader refuses.
       json list = json::array();
       for (const Touch& t : e.touches)
         list.push_back({t.fingerId, t.position.x, t.position.y, t.deltaPosition.x,
                         t.deltaPosition.y, static_cast<int>(t.phase)});
       j["touches"] = std::move(list);
     },
     [](const InputEvent& e, Input& in) { in.SetTouches(e.touches); }},
    {{InputKind::Pad, "pad", InputSource::Device, R"({"frame": 20, "pad": 0, "down": true})",
      "gamepad button by position (0 south, 1 east, 2 west, 3 north, ... 15 right trigger)"},
     {"down"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       // Count is 16, so the last button is 15, the right trigger. A button added to PadButton
       // widens the range by itself.
       constexpr int kLast = static_cast<int>(PadButton::Count) - 1;
       if (!WholeIn(v, 0, kLast, e.index))
         return Fail("pad", "takes a button number from 0 to " + std::to_string(kLast), error);
       e.down = j.value("down", true);
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["pad"] = e.index;
       j["down"] = e.down;
     },
     [](const InputEvent& e, Input& in) {
       in.SetPadButton(static_cast<PadButton>(e.index), e.down);
     }},
    {{InputKind::Stick, "stick", InputSource::Device,
      R"({"frame": 22, "stick": 0, "value": [0.5, 1]})",
      "gamepad stick 0 (left) or 1 (right), [-1, 1] each way, up and right positive"},
     {"value"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       // The contains test has to come before j["value"]: j is const here, so the lookup cannot
       // add a missing key and needs it to be present.
       if (!WholeIn(v, 0, 1, e.index) || !j.contains("value") || !Point(j["value"], 2, e.value))
         return Fail("stick", "takes 0 or 1 and a \"value\" [x, y]", error);
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["stick"] = e.index;
       j["value"] = Xy(e.value);
     },
     [](const InputEvent& e, Input& in) {
       // Values beyond [-1, 1] are not refused on reading; SetPadStick applies the dead zone and
       // limits the length to 1.
       in.SetPadStick(static_cast<PadStick>(e.index), {e.value.x, e.value.y});
     }},
    {{InputKind::Accel, "accel", InputSource::Device, R"({"frame": 24, "accel": [0, 0, -1]})",
      "device tilt (accelerometer, in g; lying flat face up is [0, 0, -1])"},
     {},
     [](const json&, const json& v, InputEvent& e, std::string& error) {
       if (!Point(v, 3, e.value)) return Fail("accel", "takes [x, y, z] in g", error);
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["accel"] = {e.value.x, e.value.y, e.value.z};
     },
     [](const InputEvent& e, Input& in) { in.SetAcceleration(e.value); }},
    {{InputKind::Axis, "axis", InputSource::Device,
      R"({"frame": 30, "axis": "Horizontal", "value": 0.5})",
      "sets a named input axis (0 hands it back to the keys and sticks)"},
     {"value"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       if (!v.is_string()) return Fail("axis", "takes a string", error);
       // Without a "value" the event keeps its initial one. The size is not limited here: 2.5 is
       // read and written as it is, and SetAxis clamps it to 1 when applied.
       if (j.contains("value") && !Finite(j["value"], e.value.x))
         return Fail("axis", "takes a finite number as \"value\"", error);
       e.text = v.get<std::string>();
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["axis"] = e.text;
       j["value"] = e.value.x;
     },
     [](const InputEvent& e, Input& in) { in.SetAxis(e.text, e.value.x); }},
    {{InputKind::Click, "click", InputSource::Harness, R"({"frame": 40, "click": "/Canvas/Play"})",
      "clicks the widget at that object path"},
     {},
     [](const json&, const json& v, InputEvent& e, std::string& error) {
       // Tested apart from the empty path below so that each mistake gets its own message.
       if (!v.is_string()) return Fail("click", "takes a string", error);
       if (!NonEmptyPath(v)) return Fail("click", "takes an object path \"/Root/Child\"", error);
       e.text = v.get<std::string>();
       return true;
     },
     [](const InputEvent& e, json& j) { j["click"] = e.text; },
     nullptr},
    {{InputKind::Press, "press", InputSource::Harness,
      R"({"frame": 42, "press": "/Canvas/Stick", "down": true})",
      "presses (or with `\"down\": false` releases) the widget at that object path"},
     {"down"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       if (!v.is_string()) return Fail("press", "takes a string", error);
       if (!NonEmptyPath(v)) return Fail("press", "takes an object path \"/Root/Child\"", error);
       e.text = v.get<std::string>();
       e.down = j.value("down", true);
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["press"] = e.text;
       j["down"] = e.down;
     },
     nullptr},
    {{InputKind::Call, "call", InputSource::Harness,
      R"({"frame": 44, "call": "/GameController", "method": "OnLevelCheck", "arg": 1})",
      "calls a method by name (`arg`: true/false, a number, a string, an object path or none)"},
     {"method", "arg"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       if (!v.is_string()) return Fail("call", "takes a string", error);
       if (!NonEmptyPath(v)) return Fail("call", "takes an object path \"/Root/Child\"", error);
       // Both halves are needed: the second may only look at j["method"] once the key is known to
       // exist.
       if (!j.contains("method") || !j["method"].is_string())
         return Fail("call", "needs a \"method\" name", error);
       // A missing "arg" leaves e.json as it was, while an explicit null is stored as the text
       // null, so the two stay apart when the line is written again.
       if (j.contains("arg")) {
         const json& arg = j["arg"];
         float f;
         // f only takes the result of the test; the value itself is kept as JSON text below.
         if (!arg.is_null() && !arg.is_boolean() && !arg.is_string() && !Finite(arg, f))
           return Fail("call", "takes an \"arg\" of true/false, a number, a string or null", error);
         int whole;
         // Whole numbers must also fit an int: 3000000000 is a finite number and passes the test
         // above, but is refused here.
         if (arg.is_number_integer() && !JsonToInt(arg, whole))
           return Fail("call", "takes a whole \"arg\" from -2147483648 to 2147483647", error);
         // The text keeps the type of the argument: 1, "1" and true stay three different things.
         e.json = arg.dump();
       }
       e.text = v.get<std::string>();
       e.method = j["method"].get<std::string>();
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["call"] = e.text;
       j["method"] = e.method;
       // The text came from dump() when the event was read, so it parses. An event filled in by
       // hand must hold valid JSON here, or parse throws.
       if (!e.json.empty()) j["arg"] = json::parse(e.json);
     },
     nullptr},
    {{InputKind::Set, "set", InputSource::Harness,
      R"({"frame": 50, "set": "/GameController:LevelManager.Objectives", "value": 0})",
      "sets a field"},
     {"value"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       if (!v.is_string()) return Fail("set", "takes a string", error);
       // Checks only that there is a colon somewhere; whether a component and a field follow it is
       // not looked at here.
       if (v.get_ref<const std::string&>().rfind(':') == std::string::npos)
         return Fail("set", "takes \"PATH:Component.field\"", error);
       if (!j.contains("value")) return Fail("set", "needs a \"value\"", error);
       e.text = v.get<std::string>();
       // Any JSON value will do, null and objects included, because its type is not compared with
       // the field's here.
       e.json = j["value"].dump();
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["set"] = e.text;
       // Unlike "arg", this is written without a test for empty text, so a set event must carry a
       // value; parse throws on an empty string.
       j["value"] = json::parse(e.json);
     },
     nullptr},
    {{InputKind::Dt, "dt", InputSource::Run, R"({"frame": 70, "dt": 0.02})",
      "frame time from this frame on (else `--dt`)"},
     {},
     [](const json&, const json& v, InputEvent& e, std::string& error) {
       // A played run's frames: the window may stall for seconds (the world caps what it runs).
       if (!Finite(v, e.value.x) || !(e.value.x >= 0 && e.value.x <= 60))
         return Fail("dt", "takes a frame time in seconds from 0 to 60", error);
       return true;
     },
     [](const InputEvent& e, json& j) { j["dt"] = e.value.x; },
     nullptr},
    {{InputKind::Seed, "seed", InputSource::Run,
      R"({"frame": 0, "seed": 7, "scene": "3", "mission": 2, "hero": 1, "width": 1280, "height": 720})",
      "heads a recording: the seed, the start and the screen it was played on (the command line "
      "wins)"},
     {"scene", "mission", "hero", "width", "height"},
     [](const json& j, const json& v, InputEvent& e, std::string& error) {
       // Each optional field is checked only if it is there, and otherwise keeps the event's
       // initial value. The unsigned test refuses negative seeds, and "scene" must be a string:
       // "3", not 3.
       const bool ok = v.is_number_unsigned() && (!j.contains("scene") || j["scene"].is_string()) &&
                       (!j.contains("mission") || WholeIn(j["mission"], 0, 1 << 20, e.mission)) &&
                       (!j.contains("hero") || WholeIn(j["hero"], -1, 1 << 20, e.hero)) &&
                       (!j.contains("width") || WholeIn(j["width"], 0, INT_MAX, e.width)) &&
                       (!j.contains("height") || WholeIn(j["height"], 0, INT_MAX, e.height));
       if (!ok)
         return Fail("seed",
                     "takes a whole number, with \"scene\" a string and \"mission\", \"hero\", "
                     "\"width\", \"height\" whole",
                     error);
       // Read as 64 bits and not through WholeIn, which would limit the seed to the range of an
       // int.
       e.seed = v.get<uint64_t>();
       e.text = j.value("scene", std::string("0"));
       return true;
     },
     [](const InputEvent& e, json& j) {
       j["seed"] = e.seed;
       j["scene"] = e.text;
       // A mission of 0 is left out, as are a width or height of 0 below. Hero counts from 0, so
       // only a negative one is left out.
       if (e.mission > 0) j["mission"] = e.mission;
       if (e.hero >= 0) j["hero"] = e.hero;
       // Taps and the pointer are in pixels of this screen.
       if (e.width > 0) j["width"] = e.width;
       if (e.height > 0) j["height"] = e.height;
     },
     nullptr},
    {{InputKind::End, "end", InputSource::Run, R"({"frame": 600, "end": true})",
      "closes a recording: the run is this many frames"},
     {},
     [](const json&, const json& v, InputEvent&, std::string& error) {
       // The comparison looks at the type too: 1 is refused, as a JSON number never equals a
       // boolean. The length of the run is in the line's "frame".
       if (v != true) return Fail("end", "takes true", error);
       return true;
     },
     [](const InputEvent&, json& j) { j["end"] = true; },
     nullptr},
};
// Catches a missing or surplus row only. Two rows that have changed places still pass, so their
// order has to be kept by hand.
static_assert(std::size(kRows) == static_cast<size_t>(InputKind::Count));

// A copy of the info parts alone, side by side, so that InputKinds can hand out a span without
// showing Row. It must stay below kRows, since objects in one source file are initialized in the
// order they are defined.
const std::array<InputKindInfo, std::size(kRows)> kInfos = [] {
  std::array<InputKindInfo, std::size(kRows)> a{};
  for (size_t i = 0; i < a.size(); ++i) a[i] = kRows[i].info;
  return a;
}();

// The kind must be below InputKind::Count, as the index is not checked.
const Row& RowOf(InputKind kind) {
  return kRows[static_cast<size_t>(kind)];
}

// Null means that the key is not an action, which is how ReadInputLine tells actions from plain
// fields.
const Row* RowNamed(std::string_view name) {
  for (const Row& r : kRows)
    if (r.info.name == name) return &r;
  return nullptr;
}

bool KnownField(std::string_view name) {
  // "comment" is accepted on any line and read by no row, so it can carry notes.
  if (name == "frame" || name == "comment") return true;
  // The fields of all rows count together, whatever the line's action is: a "value" on a key line
  // passes and is ignored, while a misspelt "dwon" is reported.
  for (const Row& r : kRows)
    for (const char* f : r.fields)
      if (f && name == f) return true;
  return false;
}

// Built from the rows, so the error message follows the table when a kind is added.
std::string KindList() {
  std::string s;
  for (const Row& r : kRows) {
    if (!s.empty()) s += ", ";
    s += r.info.name;
  }
  return s;
}

}  // namespace

std::span<const InputKindInfo> InputKinds() {
  return kInfos;
}

const InputKindInfo& KindInfo(InputKind kind) {
  return kInfos[static_cast<size_t>(kind)];
}

// Checks run from the outside in: depth, syntax, object, frame, a single action, then the row's
// own reader. out is assigned only at the very end, so a refused line leaves the caller's event
// untouched.
bool ReadInputLine(std::string_view line, InputEvent& out, std::string& error) {
  // The deepest line a recording holds is a list of touches, three levels.
  constexpr int kMaxDepth = 16;
  // Done on the raw text, before the parser builds any values from it.
  if (FirstTooDeep(line, kMaxDepth) != std::string::npos) {
    error = "values nest deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  json j;
  // parse reports bad syntax by throwing; the catch turns that into the same false and error as
  // the other failures.
  try {
    j = json::parse(line);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  if (!j.is_object()) {
    error = "expected an object {\"frame\": N, ...}";
    return false;
  }
  InputEvent e;
  if (!j.contains("frame") || !WholeIn(j["frame"], 0, INT_MAX, e.frame)) {
    error = "each line needs a whole \"frame\" number from 0 to 2147483647";
    return false;
  }
  const Row* row = nullptr;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (const Row* r = RowNamed(k)) {
      // A json object goes through its keys in sorted order, so a line with "mouse" and "key" is
      // reported as "key" and "mouse", however it was typed.
      if (row) {
        error =
            "one action per line, got \"" + std::string(row->info.name) + "\" and \"" + k + "\"";
        return false;
      }
      row = r;
    } else if (!KnownField(k)) {
      error = "unknown key \"" + k + "\"";
      return false;
    }
  }
  if (!row) {
    error = "nothing to do in this line (one of " + KindList() + ")";
    return false;
  }
  // Checked once here for all kinds. The rows read "down" with value(), which throws on a wrong
  // type, and nothing around that call catches it.
  if (j.contains("down") && !j["down"].is_boolean()) {
    error = "\"down\" takes true or false";
    return false;
  }
  e.kind = row->info.kind;
  // The key is sure to exist, as the row was found through it.
  if (!row->read(j, j[std::string(row->info.name)], e, error)) return false;
  out = std::move(e);
  return true;
}

std::string WriteInputLine(const InputEvent& e) {
  json j;
  j["frame"] = e.frame;
  RowOf(e.kind).write(e, j);
  // Without an indent dump() gives one line, with line breaks inside strings escaped. Keys come
  // out sorted, so a press of "w" at frame 10 reads {"down":true,"frame":10,"key":"w"}.
  return j.dump();
}

bool ApplyInput(const InputEvent& e, Input& input) {
  const Row& row = RowOf(e.kind);
  // False is no error: it tells the caller that the harness or the run has to carry out this kind,
  // and that input was not touched.
  if (!row.apply) return false;
  row.apply(e, input);
  return true;
}

// Like the other builders it leaves frame alone, so whoever writes the event must set it first.
InputEvent KeyEvent(std::string_view key, bool down) {
  InputEvent e;
  e.kind = InputKind::Key;
  e.text = key;
  e.down = down;
  return e;
}

InputEvent MouseEvent(int button, bool down) {
  InputEvent e;
  e.kind = InputKind::Mouse;
  e.index = button;
  e.down = down;
  return e;
}

InputEvent PointerEvent(Vector2 p) {
  InputEvent e;
  e.kind = InputKind::Pointer;
  // hasDown is not set, because Input reports button changes as mouse events of their own.
  e.value = {p.x, p.y, 0};
  return e;
}

InputEvent ScrollEvent(float amount) {
  InputEvent e;
  e.kind = InputKind::Scroll;
  e.value.x = amount;
  return e;
}

InputEvent TouchesEvent(const std::vector<Touch>& touches) {
  InputEvent e;
  e.kind = InputKind::Touches;
  // Takes a copy, since SetTouches moves its own list into the state right after showing the
  // event.
  e.touches = touches;
  return e;
}

InputEvent PadEvent(PadButton b, bool down) {
  InputEvent e;
  e.kind = InputKind::Pad;
  // The number is the enumerator's position, which the pad row casts back. SetPadButton keeps
  // Count out before calling this, as the reader would refuse 16.
  e.index = static_cast<int>(b);
  e.down = down;
  return e;
}

InputEvent StickEvent(PadStick s, Vector2 value) {
  InputEvent e;
  e.kind = InputKind::Stick;
  e.index = static_cast<int>(s);
  // Holds the stick as it was fed, before the dead zone. Playing it back goes through SetPadStick,
  // so the dead zone is applied once and not twice.
  e.value = {value.x, value.y, 0};
  return e;
}

InputEvent AccelEvent(const Vector3& g) {
  InputEvent e;
  e.kind = InputKind::Accel;
  e.value = g;
  return e;
}

}  // namespace sw
