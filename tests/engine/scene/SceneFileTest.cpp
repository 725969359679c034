#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace sw {
namespace {

// A plain struct, not a component, read from a JSON object inside Spawner's waves list. The names
// given to Field are the keys in the file and also appear in paths such as "[0]: count" in error
// messages.
struct Wave {
  int count = 0;
  float delay = 0;
  std::vector<Ref<GameObject>> spawns;
  static void Describe(RecordBuilder<Wave>& r) {
    r.Field("count", &Wave::count).Field("delay", &Wave::delay).Field("spawns", &Wave::spawns);
  }
};

// Scene files give the mode as a number, so "mode": 1 reads as Angry.
enum class Mode { Calm = 0, Angry = 1 };

// A sample component with fields of many kinds: numbers, text, vector, colour, enum, references
// and a list of records. A field left out of the file keeps the default given here. A new member
// also needs a line in Describe, or its key is refused as an unknown field.
class Spawner : public Behaviour {
 public:
  int health = 10;
  float speed = 1;
  bool loud = false;
  std::string label;
  Vector3 offset{0, 0, 0};
  Color tint;
  Mode mode = Mode::Calm;
  Ref<GameObject> target;
  Ref<Transform> spot;
  Ref<Spawner> buddy;
  // The same type as target; the text in the file tells them apart. "/Arena/Gate" is a path to an
  // object in the scene, while "spinner_pair" names a template.
  Ref<GameObject> prefab;
  std::vector<Wave> waves;
  static void Describe(TypeInfo<Spawner>& t) {
    t.Field("health", &Spawner::health)
        .Field("speed", &Spawner::speed)
        .Field("loud", &Spawner::loud)
        .Field("label", &Spawner::label)
        .Field("offset", &Spawner::offset)
        .Field("tint", &Spawner::tint)
        .Field("mode", &Spawner::mode)
        .Field("target", &Spawner::target)
        .Field("spot", &Spawner::spot)
        .Field("buddy", &Spawner::buddy)
        .Field("prefab", &Spawner::prefab)
        .Field("waves", &Spawner::waves);
  }
};

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test, so the registry has to accept the same registration repeatedly within
    // one process.
    TypeRegistry::Get().Register<Spawner, Behaviour>("Spawner");
    Assets::SetDataRoot(std::string(SW_SOURCE_DIR) + "/data");
  }
  void TearDown() override {
    // The path is empty unless the test called OwnDataRoot, and then there is no folder to remove.
    if (!ownRoot_.empty()) std::filesystem::remove_all(ownRoot_);
    Assets::SetDataRoot(std::string(SW_SOURCE_DIR) + "/data");
  }
  // A data folder of the test's own, made empty and the data root; it goes with the test.
  std::filesystem::path OwnDataRoot(const std::string& name) {
    // The process id keeps test programs that run side by side out of each other's folders. The
    // removal that follows clears anything left by an earlier process that had the same id.
    ownRoot_ = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(ownRoot_);
    std::filesystem::create_directories(ownRoot_);
    Assets::SetDataRoot(ownRoot_.string());
    return ownRoot_;
  }
  World world;

 private:
  std::filesystem::path ownRoot_;
};

TEST_F(SceneFileTest, ReadsFieldsReferencesRecordsAndTemplates) {
  // Boss comes first but refers to Gate, Arena and Minion further down, so references can be
  // resolved only after the objects they name have been created.
  const char* text = R"({
    // comments are allowed
    "objects": [
      { "name": "Boss", "tag": "Enemy", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [ { "type": "Spawner", "health": 50, "speed": 2.5, "loud": true,
                          "label": "big", "offset": [0, 1, 0], "tint": "#ff0000", "mode": 1,
                          "target": "/Arena/Gate", "spot": "/Arena", "buddy": "/Minion",
                          "prefab": "spinner_pair",
                          "waves": [ { "count": 3, "delay": 1.5, "spawns": ["/Arena/Gate", "/Minion"] } ] } ] },
      { "name": "Minion", "active": false, "components": [ { "type": "Spawner", "enabled": false } ] },
      { "name": "Arena", "children": [ { "name": "Gate", "position": [0, 0, 10] } ] },
      { "template": "spinner_pair", "name": "Pair" }
    ]
  })";
  LoadedObjects loaded = LoadSceneText(world, text, "inline.json");
  world.AwakeObjects(loaded.roots);
  // Only top-level entries count as roots; Gate is a child of Arena and is not among the four.
  ASSERT_EQ(loaded.roots.size(), 4u);
  GameObject* boss = world.Find("Boss");
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->tag(), "Enemy");
  EXPECT_EQ(boss->layer(), 3);
  auto* s = boss->GetComponent<Spawner>();
  EXPECT_EQ(s->health, 50);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_TRUE(s->loud);
  EXPECT_EQ(s->label, "big");
  EXPECT_EQ(s->tint, Color(1, 0, 0, 1));
  EXPECT_EQ(s->mode, Mode::Angry);
  EXPECT_EQ(s->target->name(), "Gate");
  EXPECT_EQ(s->spot->gameObject()->name(), "Arena");
  ASSERT_TRUE(s->buddy);
  EXPECT_FALSE(s->buddy->enabled());
  EXPECT_FALSE(s->buddy->gameObject()->activeSelf()) << "inactive objects can be referenced";
  ASSERT_TRUE(s->prefab);
  EXPECT_TRUE(s->prefab->isTemplate());
  ASSERT_EQ(s->waves.size(), 1u);
  EXPECT_EQ(s->waves[0].count, 3);
  EXPECT_EQ(s->waves[0].spawns[1]->name(), "Minion");
  // The scene gives the name Pair but no children, so Left can only come from the template.
  EXPECT_NE(world.Find("Pair/Left"), nullptr);
  nlohmann::json v;
  std::string err;
  ASSERT_TRUE(ReadObjectField(*boss, "Spawner.waves", v, err)) << err;
  // Reading the field back turns the references into full paths again, so the result matches what
  // the scene text said.
  EXPECT_EQ(v.dump(), R"([{"count":3,"delay":1.5,"spawns":["/Arena/Gate","/Minion"]}])");
}

struct BadCase {
  const char* what;
  const char* text;
  const char* expected;  // a fragment of the one error message
};

TEST_F(SceneFileTest, MistakesStopTheLoadWithFileObjectAndField) {
  // Each text holds one mistake. The expected fragments show how a place is written: the object's
  // path (/A/B for a child), then the component and field, then [0] for an element of a list.
  const BadCase cases[] = {
      {"bad JSON", "{ \"objects\": [ { \"name\": \"A\", } ] }", "bad.json:1:"},
      {"unknown type", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
       "bad.json: /A: components[0]: unknown component type \"Nope\""},
      {"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Spawner","helth":3}]}]})",
       "bad.json: /A: Spawner.helth: unknown field"},
      {"wrong value type",
       R"({"objects":[{"name":"A","components":[{"type":"Spawner","health":"x"}]}]})",
       "bad.json: /A: Spawner.health: expected a whole number"},
      {"dangling reference",
       R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Spawner","target":"/Nowhere"}]}]}]})",
       "bad.json: /A/B: Spawner.target: no object at \"/Nowhere\""},
      {"missing template", R"({"objects":[{"template":"no_such_template","name":"T"}]})",
       "bad.json: /T: template: cannot load \"no_such_template\""},
      {"bad record field",
       R"({"objects":[{"name":"A","components":[{"type":"Spawner","waves":[{"count":1,"dealy":2}]}]}]})",
       "Spawner.waves: [0]: unknown field \"dealy\""},
      {"bad vector", R"({"objects":[{"name":"A","position":[1,2]}]})",
       "/A: position: expected a vector"},
      {"unknown object key", R"({"objects":[{"name":"A","postion":[1,2,3]}]})",
       "/A: postion: unknown object key"},
      {"no objects", R"({"things":[]})", "expected {\"objects\": [...]}"},
  };
  for (const BadCase& c : cases) {
    // One world serves the whole loop, so anything left by a failed load would still be there in
    // the cases that follow.
    size_t before = world.objectCount();
    // Only SceneError is caught. An exception of another type leaves the loop and fails the test,
    // so the loader has to turn parser errors into SceneError.
    try {
      LoadSceneText(world, c.text, "bad.json");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << c.what << ": got \"" << e.what() << "\"";
    }
    EXPECT_EQ(world.objectCount(), before) << c.what << ": nothing stays from a failed load";
  }
}

// Hostile numbers and text: each must stop the load with a message that names the file and
// the place, in full, instead of wrapping, turning infinite or cutting the message short.
TEST_F(SceneFileTest, HostileValuesAreReportedWithFileAndPlace) {
  // Wraps one or more "key": value pairs in a scene with a single Spawner on object A, so a case
  // shows only the part that matters.
  auto spawner = [](const std::string& field) {
    return R"({"objects":[{"name":"A","components":[{"type":"Spawner",)" + field + "}]}]}";
  };
  // The numbers lie just past a limit or far beyond it. 4294967297 is 2^32 + 1 and would become 1
  // if cut to 32 bits; 3.4028236e38 is slightly above the largest float; -1e308 fits a double but
  // would turn infinite as a float.
  const std::string cases[][2] = {
      {spawner(R"("speed": 1e39)"), "bad.json: /A: Spawner.speed: expected a finite number"},
      {spawner(R"("speed": 3.4028236e38)"), "Spawner.speed: expected a finite number"},
      {spawner(R"("speed": -1e308)"), "Spawner.speed: expected a finite number"},
      {spawner(R"("health": 4294967297)"), "Spawner.health: expected a whole number from"},
      {spawner(R"("health": -2147483649)"), "Spawner.health: expected a whole number from"},
      {spawner(R"("health": 1e10)"), "Spawner.health: expected a whole number from"},
      {spawner(R"("health": 18446744073709551615)"), "Spawner.health: expected a whole number"},
      {spawner(R"("offset": [0, 1e39, 0])"), "Spawner.offset: expected a vector as an array"},
      {spawner(R"("tint": [1, 1, 1e39])"), "Spawner.tint: expected a colour"},
      {spawner(R"("waves": [{"count": 2147483648}])"),
       "Spawner.waves: [0]: count: expected a whole"},
      {R"({"objects":[{"name":"A","layer":4294967297}]})",
       "/A: layer: expected a whole number from 0 to 31"},
      {R"({"objects":[{"name":"A","rotation":[0, 0, 0, 0]}]})",
       "/A: rotation: expected a quaternion"},
      {R"({"objects":[{"name":"A","scale":[1, 1, -3.5e38]}]})", "/A: scale: expected a vector"},
      // Beyond the double range the parser itself gives up; the message still has a place.
      {R"({"objects":[{"name":"A","position":[1e309, 0, 0]}]})", "bad.json:1:"},
      // A NUL in a key or a name prints as an escape, and the message goes on past it.
      {std::string(R"({"objects":[{"name":"A\u0000B","ke\u0000y":1}]})"),
       "bad.json: /A\\u0000B: ke\\u0000y: unknown object key"},
      {spawner(R"("label": 5, "x\u0000": 1)"), "Spawner.label: expected a string"},
  };
  for (const auto& c : cases) {
    size_t before = world.objectCount();
    try {
      LoadSceneText(world, c[0], "bad.json");
      ADD_FAILURE() << c[0] << ": loaded";
    } catch (const SceneError& e) {
      // The message arrives as a C string, so a raw NUL would end this copy early. Finding
      // "unknown object key" after the escaped names shows that the message was not cut short.
      const std::string what = e.what();
      EXPECT_NE(what.find(c[1]), std::string::npos) << c[0] << "\n  got: " << what;
      EXPECT_EQ(what.find('\0'), std::string::npos);
    }
    EXPECT_EQ(world.objectCount(), before);
  }
  // The edges of the ranges still load.
  LoadedObjects ok =
      LoadSceneText(world, spawner(R"("health": -2147483648, "speed": 3.4028234e38)"), "edge.json");
  auto* s = ok.roots.at(0)->GetComponent<Spawner>();
  EXPECT_EQ(s->health, INT32_MIN);
  // An exact comparison works because FLT_MAX is the float nearest to 3.4028234e38.
  EXPECT_EQ(s->speed, FLT_MAX);
}

// A name, key or value of a million characters is echoed cut, saying how much was left out:
// a template name of NULs once printed 240 MB of escapes.
TEST_F(SceneFileTest, EchoedNamesAndValuesAreCut) {
  const std::string nuls = [] {
    std::string s;
    for (int i = 0; i < 200000; ++i) s += "\\u0000";
    return s;
  }();
  const std::string longName(1000000, 'n');
  auto spawner = [](const std::string& field) {
    return R"({"objects":[{"name":"A","components":[{"type":"Spawner",)" + field + "}]}]}";
  };
  const std::string cases[][2] = {
      {R"({"objects":[{"template":")" + nuls + R"("}]})", "template: cannot load"},
      {R"({"objects":[{"template":")" + longName + R"("}]})", "cannot load"},
      {R"({"objects":[{"name":"A",")" + longName + R"(":1}]})", "unknown object key"},
      {R"({"objects":[{"components":[{"type":")" + longName + R"("}]}]})",
       "unknown component type"},
      {spawner("\"" + longName + "\": 1"), "unknown field"},
      {spawner(R"("target": "/)" + longName + "\""), "no object at"},
      {spawner(R"("prefab": ")" + longName + "\""), "no template"},
      {spawner(R"("waves": [{")" + longName + R"(": 1}])"), "unknown field"},
  };
  for (const auto& c : cases) {
    try {
      LoadSceneText(world, c[0], "bad.json");
      ADD_FAILURE() << c[1] << ": loaded";
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_LT(what.size(), 3000u) << c[1] << ": " << what.substr(0, 300);
      EXPECT_NE(what.find(c[1]), std::string::npos) << what.substr(0, 300);
      EXPECT_NE(what.find(" more)"), std::string::npos) << c[1] << ": " << what.substr(0, 300);
    }
  }
  EXPECT_EQ(Shown(std::string(5, 'x'), 3), "xxx... (2 more)");
  EXPECT_EQ(Shown("\xc3\xa9\xc3\xa9", 3), "\xc3\xa9... (2 more)") << "not inside a character";
}

// Deep nesting is a mistake like any other, not a stack overflow.
TEST_F(SceneFileTest, DeepNestingIsRefused) {
  // Writes all the opening parts and then all the closing ones: nested(2, "[", "]") gives "[[]]".
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  struct Case {
    std::string text, expected;
  };
  // Each object level adds two levels of JSON values, the object and its children array. With 300
  // objects the text is about 600 values deep and reaches the limit on objects, while 20000
  // objects run into the limit on values first. The 100000 plain arrays are reported by line
  // number, like a syntax error.
  const Case cases[] = {
      {R"({"objects":[)" + nested(20000, R"({"name":"a","children":[)", "]}") + "]}",
       "values nest deeper than"},
      {R"({"objects":[)" + nested(300, R"({"name":"a","children":[)", "]}") + "]}",
       "children: objects nest deeper than 256 levels"},
      {R"({"objects":[{"name":"A","comment":)" + nested(100000, "[", "]") + "}]}", "deep.json:1:"},
  };
  for (const Case& c : cases) {
    try {
      LoadSceneText(world, c.text, "deep.json");
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      // At 256 levels the path "/a/a/..." alone would take 512 characters, so a message below 400
      // cannot contain all of it.
      EXPECT_LT(std::string(e.what()).size(), 400u) << "a long path is shortened";
    }
  }
  // As deep as allowed still loads.
  LoadedObjects ok = LoadSceneText(
      world, R"({"objects":[)" + nested(256, R"({"name":"a","children":[)", "]}") + "]}",
      "ok.json");
  EXPECT_EQ(ok.roots.size(), 1u);
}

// Templates that include themselves, or that chain past the depth limit between them, are
// refused like a file nested too deep; every one alone is within it.
TEST_F(SceneFileTest, TemplatesCountTowardTheNestingLimitAndMayNotIncludeThemselves) {
  namespace fs = std::filesystem;
  const fs::path root = OwnDataRoot("sw_template_depth");
  fs::create_directories(root / "templates");
  auto write = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load reads it.
    std::ofstream(root / "templates" / (name + ".json")) << text;
  };
  // levels(n, inner): n objects, each the child of the one before, inner under the last.
  auto levels = [](int n, const std::string& inner) {
    // Builds from the inside out, which puts inner at level n + 1.
    std::string s = inner;
    for (int i = 0; i < n; ++i) s = R"({"name": "n", "children": [)" + s + "]}";
    return s;
  };
  // The first template includes itself directly, while ping and pong do so only through each
  // other. Comparing a template with its immediate parent would miss the second kind.
  write("self", R"({"name": "S", "children": [{"template": "self"}]})");
  write("ping", R"({"name": "P", "children": [{"template": "pong"}]})");
  write("pong", R"({"name": "Q", "children": [{"template": "ping"}]})");
  // Every chain file names a different template, so the check for self-inclusion never applies.
  // The root of chain1 lands on level 101 and that of chain2 on level 201, so the limit of 256 is
  // passed inside chain2.
  for (int i = 0; i < 40; ++i)
    write("chain" + std::to_string(i),
          levels(100, i < 39 ? R"({"template": "chain)" + std::to_string(i + 1) + R"("})"
                             : R"({"name": "end"})"));
  write("tall", levels(199, R"({"name": "top"})"));  // 200 levels
  write("holder", R"({"name": "H", "components": [{"type": "Spawner", "prefab": "tall"}]})");

  struct Case {
    std::string scene, expected;
  };
  // In the last case the second copy of tall starts below 100 levels and adds 200 of its own, 300
  // in all. Since tall was already loaded by then, checking the depth only while reading its file
  // would let the copy through.
  const Case cases[] = {
      {R"({"template": "self"})", "template \"self\" includes itself"},
      {R"({"template": "ping"})", "template \"ping\" includes itself"},
      {R"({"template": "chain0"})", "objects nest deeper than 256 levels"},
      // Loaded by the first object (and kept), then copied again 100 levels down.
      {R"({"template": "tall"}, )" + levels(100, R"({"template": "tall"})"),
       "objects nest deeper than 256 levels"},
  };
  for (const Case& c : cases) {
    World w;
    try {
      LoadSceneText(w, R"({"objects": [)" + c.scene + "]}", "t.json");
      ADD_FAILURE() << "loaded " << c.scene.substr(0, 60);
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // Within the limit: the template under 56 levels, and one referenced by a field deep down
  // (its copies are objects of their own).
  for (const std::string& scene :
       {levels(56, R"({"template": "tall"})"), levels(200, R"({"template": "holder"})")}) {
    // In the first scene 56 levels plus the 200 of tall make exactly 256. In the second, holder
    // sits at level 201 and its prefab field names tall, whose levels are counted separately and
    // not added to those above.
    World w;
    EXPECT_NO_THROW(LoadSceneText(w, R"({"objects": [)" + scene + "]}", "ok.json"))
        << scene.substr(0, 60);
  }
}

TEST_F(SceneFileTest, LoadingANewSceneReplacesTheOldAndKeepsPersistentObjects) {
  // A data folder of its own: a build list of two scenes.
  namespace fs = std::filesystem;
  const fs::path root = OwnDataRoot("sw_scene_manager_test");
  fs::create_directories(root / "scenes");
  // An entry is either a bare path, which takes its name from the file ("first"), or an object
  // with a path and a name of its own. The broken scene written below is left out of the list and
  // is loaded by path instead.
  std::ofstream(root / "build.json")
      << R"({"scenes": ["scenes/first.json", {"path": "scenes/second.json", "name": "the second"}]})";
  std::ofstream(root / "scenes/first.json") << R"({"objects": [{"name": "Spinner"}]})";
  std::ofstream(root / "scenes/second.json") << R"({"objects": [{"name": "Other"}]})";
  std::ofstream(root / "broken.json") << R"({ "objects": [ { "name": )";

  auto& sm = world.Get<SceneManager>();
  sm.LoadNow(0);
  EXPECT_EQ(sm.active().buildIndex, 0);
  EXPECT_EQ(sm.active().name, "first");
  EXPECT_NE(world.Find("Spinner"), nullptr);
  GameObject* keeper = world.CreateObject("Keeper");
  world.DontDestroyOnLoad(keeper);

  auto op = sm.LoadAsync(1);
  int completed = 0;
  op->OnCompleted([&] { ++completed; });
  // The load takes five steps: progress is 0.3 after the first and 0.9 after the third, the fourth
  // holds it there, and the fifth switches. The checks between the steps depend on this count.
  world.Step(1 / 60.0f);
  EXPECT_FLOAT_EQ(op->progress, 0.3f);
  EXPECT_FALSE(op->isDone);
  world.Step(1 / 60.0f);
  world.Step(1 / 60.0f);
  // At 0.9 it waits one whole frame, so that frame can show it, and switches as the next
  // one begins.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  world.Step(1 / 60.0f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(world.Find("Spinner"), nullptr);
  world.Step(1 / 60.0f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(op->error.empty());
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_NE(world.Find("Keeper"), nullptr);
  EXPECT_NE(world.Find("Other"), nullptr);
  EXPECT_EQ(world.Find("Spinner"), nullptr) << "the old scene is gone";
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "the second");
  // A scene with a name of its own can still be found by its file name.
  EXPECT_EQ(sm.BuildIndexOf("the second"), 1);
  EXPECT_EQ(sm.BuildIndexOf("second"), 1);

  // A load asked for between frames waits for one frame to be drawn (a loading panel shown
  // with the request is on screen), then happens as the next frame begins.
  SceneManager::LoadScene("first");
  world.Step(1 / 60.0f);
  EXPECT_NE(world.Find("Other"), nullptr);
  world.Step(1 / 60.0f);
  EXPECT_NE(world.Find("Spinner"), nullptr);

  // A broken scene file leaves the running scene alone.
  EXPECT_THROW(sm.LoadFileNow((root / "broken.json").string()), SceneError);
  EXPECT_NE(world.Find("Spinner"), nullptr);
  EXPECT_EQ(sm.active().name, "first");
}

// A scene started from a file outside the build list (`--scene FILE`) reloads from that file,
// as a retry asks: it used to say "not in the build list" and leave the loading screen up.
TEST_F(SceneFileTest, AFileOutsideTheBuildListReloadsItself) {
  namespace fs = std::filesystem;
  const fs::path root = OwnDataRoot("sw_scene_reload_file");
  std::ofstream(root / "build.json") << R"({"scenes": []})";
  const fs::path file = root / "own.json";
  std::ofstream(file) << R"({"objects": [{"name": "Fresh"}]})";
  World w;
  w.MakeCurrent();
  auto& sm = w.Get<SceneManager>();
  sm.LoadFileNow(file.string());
  ASSERT_EQ(sm.active().buildIndex, -1);
  w.Find("Fresh")->SetName("Played");
  SceneManager::LoadScene(SceneManager::GetActiveScene().path);
  for (int i = 0; i < 3; ++i) w.Step(1 / 60.0f);
  EXPECT_NE(w.Find("Fresh"), nullptr) << "the file loaded again";
  EXPECT_EQ(w.Find("Played"), nullptr);
  EXPECT_EQ(sm.active().path, file.string());
  // Any other file is still not a scene of the build list.
  Log::Capture log;
  SceneManager::LoadScene((root / "other.json").string());
  EXPECT_TRUE(log.Contains("in the build list"));
  world.MakeCurrent();
}

// A build list with a mistake keeps the scenes before it and says where it went wrong whenever
// a scene past it is asked for.
TEST_F(SceneFileTest, ABrokenBuildListSaysWhy) {
  namespace fs = std::filesystem;
  const fs::path root = OwnDataRoot("sw_build_list");
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes/a.json") << R"({"objects": [{"name": "A"}]})";
  // Here listed is how many entries survive, and why is a fragment expected both in the stored
  // list error and in the exception from a load. Entries after the mistake are dropped even if
  // they are valid: the first list has a good third entry, yet its count is 1.
  struct Case {
    const char* list;
    int listed;
    const char* why;
  } cases[] = {
      {R"({"scenes": ["scenes/a.json", 5, "scenes/a.json"]})", 1,
       "build.json: scenes[1]: expected"},
      {R"({"scenes": ["scenes/a.json", {"path": "scenes/a.json", "name": 3}]})", 1, "scenes[1]"},
      {R"({"scenes": ["scenes/a.json",)", 0, "build.json: [json.exception.parse_error"},
      {R"({"scenes": "scenes/a.json"})", 0, "build.json: expected {\"scenes\": [...]}"},
      {R"([])", 0, "build.json: expected {\"scenes\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // Written before the new World is made, so that its SceneManager reads this case's list and
    // not the previous one.
    std::ofstream(root / "build.json") << c.list;
    World w;
    auto& sm = w.Get<SceneManager>();
    EXPECT_EQ(sm.sceneCountInBuildSettings(), c.listed);
    EXPECT_NE(sm.buildListError().find(c.why), std::string::npos) << sm.buildListError();
    try {
      // Index 1 is past the end in every case, as at most one scene is listed.
      sm.LoadNow(1);
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

// Whatever stage the first request is at, a later one replaces it: the first scene never
// loads and its completion never runs.
TEST_F(SceneFileTest, ALaterRequestReplacesAPendingLoad) {
  namespace fs = std::filesystem;
  const fs::path root = OwnDataRoot("sw_scene_replace_test");
  fs::create_directories(root / "scenes");
  std::ofstream(root / "build.json")
      << R"({"scenes": ["scenes/start.json", "scenes/level.json", "scenes/menu.json"]})";
  for (const char* name : {"start", "level", "menu"})
    std::ofstream(root / "scenes" / (std::string(name) + ".json"))
        << R"({"objects": [{"name": ")" << name << R"("}]})";

  // A load with a bar switches on its fifth step, so after = 4 replaces it with the switch due
  // next, and after = 3 does so just as progress has reached 0.9. The last case replaces one bar
  // with another instead of using a plain Load.
  const struct {
    const char* what;
    int after;  // frames the first load has run when the second is asked for
    bool async;
  } cases[] = {
      {"at once", 0, false},
      {"while the bar climbs", 1, false},
      {"while the bar shows full", 3, false},
      {"in the frame the switch is due", 4, false},
      {"another loading bar", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    // Each case gets its own world and makes it current in place of the fixture's.
    w.MakeCurrent();
    auto& sm = w.Get<SceneManager>();
    sm.LoadNow(0);
    auto level = sm.LoadAsync(1);
    bool levelCompleted = false;
    level->OnCompleted([&] { levelCompleted = true; });
    for (int i = 0; i < c.after; ++i) w.Step(1 / 60.0f);
    std::shared_ptr<AsyncOperation> menu;
    if (c.async)
      menu = sm.LoadAsync(2);
    else
      sm.Load(2);
    // The replaced operation ends at once, before another frame runs. Code that polls isDone
    // therefore does not wait forever, but it has to look at error to tell a replaced load from a
    // finished one, since the completion callback stays silent.
    EXPECT_TRUE(level->isDone);
    EXPECT_FALSE(level->error.empty());
    // Eight frames are more than the five that a load with a bar needs. The check runs on every
    // frame because a level that appeared briefly and was then replaced by the menu would escape a
    // single check at the end.
    for (int i = 0; i < 8; ++i) {
      w.Step(1 / 60.0f);
      ASSERT_EQ(w.Find("level"), nullptr) << "frame " << i;
    }
    EXPECT_EQ(sm.active().buildIndex, 2);
    EXPECT_NE(w.Find("menu"), nullptr);
    EXPECT_FALSE(levelCompleted);
    // Set only in the case that asked for the second scene with LoadAsync; its operation must
    // finish without an error, unlike the one it replaced.
    if (menu) {
      EXPECT_TRUE(menu->isDone);
      EXPECT_TRUE(menu->error.empty());
    }
  }
  // The worlds made current in the loop are gone by now, so the fixture's own world takes over
  // again before teardown.
  world.MakeCurrent();
}

}  // namespace
}  // namespace sw
