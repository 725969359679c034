// The data of one animation state, as scene and template files describe it: timing, the events
// it fires and an optional procedural pose of child transforms.
#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace sw {

struct AnimationKey {
  float t = 0;             // [s] from the start of the state
  Vector3 value{0, 0, 0};  // local Euler angles [deg] or local position [m]
  static void Describe(RecordBuilder<AnimationKey>& r);
};

// Keys of one property of one transform, linearly interpolated (rotations by Slerp).
struct AnimationTrack {
  std::string path;                   // child path from the animated object; empty: itself
  std::string property = "rotation";  // "rotation" or "position"
  std::vector<AnimationKey> keys;     // in time order
  static void Describe(RecordBuilder<AnimationTrack>& r);
};

// Calls `method` on the animated object's components when the state's time passes `time`.
struct AnimationEvent {
  float time = 0;  // [s]
  std::string method;
  // Passed as the receiver's parameter type wants: the text itself, or read as int, float or
  // bool, or an object path; nothing when the method takes no parameter.
  std::string argument;
  static void Describe(RecordBuilder<AnimationEvent>& r);
};

struct AnimationState {
  std::string name;
  float length = 1;  // [s]
  bool loop = false;
  float speed = 1;  // playback rate, >= 0
  std::vector<AnimationEvent> events;
  std::vector<AnimationTrack> tracks;
  static void Describe(RecordBuilder<AnimationState>& r);
};

}  // namespace sw
