// The one table of input kinds: every kind written and read back is the same event and drives
// the engine's input the same way, every example line reads as its own kind, and the README's
// timeline table says exactly what the table says.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace sw {
namespace {

InputEvent Make(InputKind kind, int frame) {
  InputEvent e;
  e.kind = kind;
  e.frame = frame;
  return e;
}

// One event of every kind, with values that are not the defaults.
std::vector<InputEvent> OneOfEach() {
  std::vector<InputEvent> all;
  auto add = [&](InputEvent e) { all.push_back(std::move(e)); };
  InputEvent e = KeyEvent("left shift", false);
  e.frame = 3;
  add(e);
  e = PointerEvent({400.25f, 240.5f});
  e.hasDown = true;
  e.down = false;
  add(e);
  add(PointerEvent({1.0f / 3, 7}));  // no button: a move only
  add(MouseEvent(2, true));
  add(ScrollEvent(-1.5f));
  add(TouchesEvent({Touch{7, {10.1f, 20}, {1, -2.2f}, TouchPhase::Moved},
                    Touch{-3, {0, 0}, {0, 0}, TouchPhase::Canceled}}));
  add(TouchesEvent({}));
  add(PadEvent(PadButton::RightTrigger, true));
  add(StickEvent(PadStick::Right, {-0.75f, 0.1f}));
  add(AccelEvent({0.3f, -0.2f, -0.933f}));
  e = Make(InputKind::Axis, 9);
  e.text = "Mouse X";
  e.value.x = -0.25f;
  add(e);
  e = Make(InputKind::Click, 10);
  e.text = "/Canvas/Play";
  add(e);
  e = Make(InputKind::Press, 11);
  e.text = "/HUD/Stick";
  e.down = false;
  add(e);
  e = Make(InputKind::Call, 12);
  e.text = "/GameController";
  e.method = "OnLevelCheck";
  e.json = "\"/Other\"";
  add(e);
  e.json = "";  // no arg
  add(e);
  e = Make(InputKind::Set, 13);
  e.text = "/A/B:Rotator.axis";
  e.json = "[1,2.5,{\"x\":null}]";
  add(e);
  e = Make(InputKind::Dt, 14);
  e.value.x = 0.0171f;
  add(e);
  e = Make(InputKind::Seed, 0);
  e.seed = 18446744073709551615u;
  e.text = "scenes/demo.json";
  e.mission = 5;
  e.hero = 2;
  e.width = 320;
  e.height = 200;
  add(e);
  add(Make(InputKind::End, 600));
  return all;
}

// What the engine's input shows after an event, in a fresh world.
std::string InputState(const InputEvent& e) {
  World world;
  Input& in = Input::Get();
  EXPECT_TRUE(ApplyInput(e, in));
  std::ostringstream s;
  s << Input::GetKey("left shift") << Input::GetKeyUp("left shift") << Input::GetMouseButton(0)
    << Input::GetMouseButtonUp(0) << Input::GetMouseButton(2) << " " << Input::mousePosition().x
    << "," << Input::mousePosition().y << " " << Input::mouseScroll() << " "
    << Input::GetPadButton(PadButton::RightTrigger) << " " << Input::GetAxis("Mouse X") << " "
    << Input::acceleration().x << "," << Input::acceleration().y << "," << Input::acceleration().z;
  for (const Touch& t : Input::touches())
    s << " [" << t.fingerId << " " << t.position.x << "," << t.position.y << " "
      << t.deltaPosition.x << "," << t.deltaPosition.y << " " << int(t.phase) << "]";
  return s.str();
}

TEST(InputEventTest, EveryKindRoundTripsThroughItsLineAndDrivesTheSameInput) {
  std::set<InputKind> seen;
  for (const InputEvent& e : OneOfEach()) {
    const std::string line = WriteInputLine(e);
    SCOPED_TRACE(line);
    seen.insert(e.kind);
    InputEvent back;
    std::string error;
    ASSERT_TRUE(ReadInputLine(line, back, error)) << error;
    EXPECT_EQ(back, e);
    EXPECT_EQ(WriteInputLine(back), line);
    const bool device = KindInfo(e.kind).source == InputSource::Device;
    {
      World world;
      EXPECT_EQ(ApplyInput(e, Input::Get()), device) << "only device input goes into Input";
    }
    if (device) {
      EXPECT_EQ(InputState(back), InputState(e));
    }
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(InputKind::Count)) << "a kind has no case here";
}

TEST(InputEventTest, TheTableIsInKindOrderAndEachExampleReadsAsItsKind) {
  ASSERT_EQ(InputKinds().size(), static_cast<size_t>(InputKind::Count));
  for (size_t i = 0; i < InputKinds().size(); ++i) {
    const InputKindInfo& k = InputKinds()[i];
    SCOPED_TRACE(k.name);
    EXPECT_EQ(static_cast<size_t>(k.kind), i);
    InputEvent e;
    std::string error;
    ASSERT_TRUE(ReadInputLine(k.example, e, error)) << error;
    EXPECT_EQ(e.kind, k.kind);
  }
  // A line with no action names every kind there is.
  InputEvent e;
  std::string error;
  EXPECT_FALSE(ReadInputLine(R"({"frame": 1, "down": true})", e, error));
  for (const InputKindInfo& k : InputKinds())
    EXPECT_NE(error.find(std::string(k.name)), std::string::npos) << error;
}

// The README documents the timeline format with one row per kind, built from the table; a new
// kind or a changed example fails here with the rows to paste.
TEST(InputEventTest, TheReadmeTimelineTableIsTheTable) {
  std::ifstream readme(SW_SOURCE_DIR "/README.md");
  ASSERT_TRUE(readme) << "README.md";
  std::string expected = "| line | effect |\n|---|---|\n";
  for (const InputKindInfo& k : InputKinds())
    expected += "| `" + std::string(k.example) + "` | " + std::string(k.effect) + " |\n";
  std::string line, table;
  bool in = false;
  while (std::getline(readme, line)) {
    if (line == "| line | effect |") in = true;
    if (in && line.rfind("|", 0) != 0) break;
    if (in) table += line + "\n";
  }
  EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace sw
