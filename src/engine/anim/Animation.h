// Plays named animation states on an object: state time, looping, events by name at set times
// and procedural poses of child transforms, with cross-fades between states. Runs in game time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace sw {

class Animation : public Behaviour {
 public:
  std::vector<AnimationState> states;
  bool playAutomatically = true;  // plays defaultState (or the first state) on Start
  std::string defaultState;

  static void Describe(TypeInfo<Animation>& t);

  // Starts the state from its beginning, at once. Playing the state that already plays goes on
  // undisturbed. False for an unknown state.
  bool Play(std::string_view name);
  // Like Play, but blends from the pose shown now to the new state over fadeLength [s].
  bool CrossFade(std::string_view name, float fadeLength = 0.2f);
  bool CrossFadeTo(std::string_view name) { return CrossFade(name); }
  void Stop();  // leaves the pose as it is

  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;
  // Name of the playing state; empty when none.
  const std::string& currentState() const;
  float time() const;            // [s] into the playing state; keeps growing over loops
  float normalizedTime() const;  // time / length: 2.5 is half way through the third loop
  AnimationState* GetState(std::string_view name);
  // Call after changing the tracks of states in code (Play notices added states and tracks):
  // resolves the child paths again.
  void Rebind();

  void Start() override;
  void Update() override;

 private:
  struct Binding {
    Ref<Transform> target;
    bool rotation = true;
    Vector3 bindPosition{0, 0, 0};
    Quaternion bindRotation{1, 0, 0, 0};
    Vector3 startPosition{0, 0, 0};  // the pose when the last cross-fade began
    Quaternion startRotation{1, 0, 0, 0};
    bool fadingOut = false;  // driven before the cross-fade, not by the new state
  };
  int FindState(std::string_view name) const;
  void EnsureBound();
  void Begin(int state);
  void FireEvents(int state, double from, double to);
  void Dispatch(const AnimationEvent& e);
  void ApplyPose();

  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> trackBinding_;  // per state, per track: binding or -1
  std::vector<uint8_t> driven_;                 // per binding, scratch of ApplyPose
  size_t boundStates_ = SIZE_MAX, boundTracks_ = 0;
  int current_ = -1;
  double time_ = 0;  // [s] unwrapped state time
  bool playing_ = false;
  bool fresh_ = false;  // events at time 0 still due
  bool fading_ = false;
  float fadeElapsed_ = 0, fadeLength_ = 0;  // [s]
  uint32_t serial_ = 0;  // bumped by Play, CrossFade and Stop: events see the state change
};

}  // namespace sw
