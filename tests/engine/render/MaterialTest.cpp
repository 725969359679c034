/*
 * Reads materials from inline JSON and checks the values, the error messages and the sharing of
 * equal descriptions. The Inline helper passes the parsed text through Assets, so the tests need
 * no material files. Colours are compared with a light's field that was written from the same
 * text, which ties the two readers together.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Assets.h"
#include "engine/scene/FieldJson.h"

namespace sw {
namespace {

using nlohmann::json;

// Gives null both when the load fails and when the asset is not a Material, so callers test the
// pointer first. The text must be valid JSON, as json::parse throws on a syntax error instead of
// filling in error.
std::shared_ptr<Material> Inline(const char* text, std::string& error) {
  return std::dynamic_pointer_cast<Material>(Assets::Load("Material", json::parse(text), error));
}

// A colour written the same way means the same colour on a material as on a light.
TEST(MaterialValues, ColoursReadAsOnEveryOtherField) {
  RegisterRenderTypes();
  World world;
  Light* light = world.CreateObject("Lamp")->AddComponent<Light>();
  // Hex 80 is 128, and 128 / 255 is 0.50196, so the hex and array forms agree within the 1e-4
  // allowed below. The two forms without alpha must come out opaque.
  const char* forms[] = {"\"#ff8000\"", "\"#ff8000ff\"", "[1, 0.50196, 0]", "[1, 0.50196, 0, 1]"};
  for (const char* form : forms) {
    std::string error;
    auto m = Inline((std::string(R"({"color": )") + form + "}").c_str(), error);
    ASSERT_TRUE(m) << form << ": " << error;
    ASSERT_TRUE(WriteObjectField(*light->gameObject(), "Light.color", json::parse(form), error))
        << error;
    EXPECT_NEAR(m->color.r, light->color.r, 1e-4) << form;
    EXPECT_NEAR(m->color.g, light->color.g, 1e-4) << form;
    EXPECT_NEAR(m->color.b, 0, 1e-4) << form;
    EXPECT_NEAR(m->color.a, 1, 1e-4) << form;
  }
}

TEST(MaterialValues, EveryFieldReadsAndMistakesNameTheKey) {
  RegisterRenderTypes();
  std::string error;
  auto m = Inline(R"({"color": "#00ff0080", "emission": [0.1, 0.2, 0.3], "transparent": true,
                      "additive": true, "unlit": true, "fog": false, "tiling": [4, 2],
                      "texture": {"name": "white", "repeat": true}})",
                  error);
  ASSERT_TRUE(m) << error;
  EXPECT_NEAR(m->color.a, 128 / 255.0f, 1e-4);
  EXPECT_FLOAT_EQ(m->emission.b, 0.3f);
  EXPECT_TRUE(m->transparent && m->additive && m->unlit && !m->fog);
  EXPECT_EQ(m->tiling, Vector2(4, 2));
  ASSERT_TRUE(m->texture);
  EXPECT_TRUE(m->texture->repeat);

  // Equal descriptions, keys in any order, are one material (so that they draw together).
  auto a = Inline(R"({"color": [0.2, 0.3, 0.4], "unlit": true})", error);
  auto b = Inline(R"({"unlit": true, "color": [0.2, 0.3, 0.4]})", error);
  auto c = Inline(R"({"unlit": true, "color": [0.2, 0.3, 0.5]})", error);
  ASSERT_TRUE(a && b && c) << error;
  // This compares pointers, not contents: a and b must be the very same object.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  // Each pair holds a description and a fragment that its error must contain, so the rest of the
  // wording may change freely.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"colour": [1, 0, 0]})", "unknown field \"colour\""},
      {R"({"color": "#ff00"})", "color: expected a colour"},
      {R"({"tiling": [1]})", "tiling: expected a 2D vector"},
      {R"({"unlit": 1})", "unlit: expected true or false"},
      {R"({"texture": "no_such_texture"})", "no_such_texture"},
  };
  for (const auto& [text, fragment] : bad) {
    // Cleared so that the message of the case before cannot satisfy the search below.
    error.clear();
    EXPECT_FALSE(Inline(text, error)) << text;
    EXPECT_NE(error.find(fragment), std::string::npos) << text << " -> " << error;
  }
}

}  // namespace
}  // namespace sw
