// Builds objects from scene and template files (JSON with comments):
//
//   { "objects": [ { "name": "Heli", "tag": "Enemy", "active": true, "layer": 0,
//                    "position": [0, 50, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "Rigidbody", "mass": 2 } ],
//                    "children": [ ... ] },
//                  { "template": "soldier", "name": "PatrolBot", "position": [5, 0, 5] } ] }
//
// A component's keys other than "type" (and "enabled") are its described fields. A string
// starting with "/" in a reference field is a path from the file's top-level objects; any other
// string names a template. A template file holds one object (the same shape, without the
// "objects" list). Any mistake stops the load with one message naming the file, the object
// path and the field; nothing of a failed load stays in the world.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

class World;
class GameObject;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// text with control characters (a NUL in a key, say) written as \u00XX, so that a message
// prints in full.
std::string Printable(std::string_view text);
// A name, path or value from a file as a message echoes it: printable, and cut after limit
// characters with how many more there were, so a name of millions of characters cannot bury the
// message (or fill a disk with the log).
std::string Shown(std::string_view text, size_t limit = 200);

struct LoadedObjects {
  std::vector<GameObject*> roots;
};

// Reads a scene file and creates its objects in world (not awake yet: call
// World::AwakeObjects(result.roots)). Throws SceneError.
LoadedObjects LoadSceneFile(World& world, const std::string& path);
// The same from text (tests); fileName is used in messages.
LoadedObjects LoadSceneText(World& world, const std::string& text, const std::string& fileName);

// The template of that name (data/templates/<name>.json), loaded once per world. Throws.
GameObject& LoadTemplate(World& world, const std::string& name);

}  // namespace sw
