/*
 * Advances a state on an unwrapped clock, fires the events that the clock passed and writes
 * interpolated keys into child transforms. Play and CrossFade resolve track paths through
 * EnsureBound before Begin switches the state; Update then runs clock, events and pose in that
 * order. Tracks of different states that move the same property of the same transform share a
 * binding, which lets a fade find what the old state moved. Event receivers may switch states in
 * the middle of Update, so the event loop and Update compare serial_ with a copy taken earlier and
 * give up when it differs.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace sw {

namespace {

constexpr double kMaxLoopsPerFrame = 64;  // a stall never fires an event thousands of times

// Returns the key at or before t and, in u, how far t lies towards the next one. Keys must be
// sorted and not empty, which EnsureBound sees to. With keys at 0, 1 and 3, t = 1.5 gives the key
// at 1 and u = 0.25. Outside the keys u is 0, so the end key holds.
const AnimationKey* Segment(const std::vector<AnimationKey>& keys, float t, float& u) {
  // Of several keys at the same time the last one wins at that time, so two keys at t = 1 make a
  // jump.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const AnimationKey& k) { return v < k.t; });
  if (next == keys.begin()) {
    u = 0;
    return &keys.front();
  }
  if (next == keys.end()) {
    u = 0;
    return &keys.back();
  }
  const AnimationKey* a = &*(next - 1);
  u = next->t > a->t ? (t - a->t) / (next->t - a->t) : 0;
  return a;
}

Vector3 EvalPosition(const AnimationTrack& track, float t) {
  float u;
  const AnimationKey* a = Segment(track.keys, t, u);
  // The test on u also guards the read of a + 1: at the last key there is no next one, and u is 0
  // there.
  return u > 0 ? Lerp(a->value, (a + 1)->value, u) : a->value;
}

Quaternion EvalRotation(const AnimationTrack& track, float t) {
  float u;
  const AnimationKey* a = Segment(track.keys, t, u);
  return u > 0 ? Slerp(Euler(a->value), Euler((a + 1)->value), u) : Euler(a->value);
}

// Unreadable numbers become 0, and an Int stops at the first character that is no digit, so "3.7"
// arrives as 3. A Bool is true for "true" and "1" alone.
Arg ArgumentFor(ArgKind kind, const std::string& text, const Component& owner) {
  switch (kind) {
    case ArgKind::None:
      return {};
    case ArgKind::Int:
      return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    case ArgKind::Float:
      return std::strtof(text.c_str(), nullptr);
    case ArgKind::Bool:
      return text == "true" || text == "1";
    case ArgKind::String:
      return text;
    case ArgKind::Object:
      return Ref<GameObject>(owner.world().Find(text));
  }
  return {};
}

}  // namespace

void AnimationKey::Describe(RecordBuilder<AnimationKey>& r) {
  r.Field("t", &AnimationKey::t).Field("value", &AnimationKey::value);
}

void AnimationTrack::Describe(RecordBuilder<AnimationTrack>& r) {
  r.Field("path", &AnimationTrack::path)
      .Field("property", &AnimationTrack::property)
      .Field("keys", &AnimationTrack::keys);
}

void AnimationEvent::Describe(RecordBuilder<AnimationEvent>& r) {
  r.Field("time", &AnimationEvent::time)
      .Field("method", &AnimationEvent::method)
      .Field("argument", &AnimationEvent::argument);
}

void AnimationState::Describe(RecordBuilder<AnimationState>& r) {
  r.Field("name", &AnimationState::name)
      .Field("length", &AnimationState::length)
      .Field("loop", &AnimationState::loop)
      .Field("speed", &AnimationState::speed)
      .Field("events", &AnimationState::events)
      .Field("tracks", &AnimationState::tracks);
}

void Animation::Describe(TypeInfo<Animation>& t) {
  t.Field("states", &Animation::states)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("defaultState", &Animation::defaultState)
      .Method("Play", &Animation::Play)
      .Method("CrossFade", &Animation::CrossFadeTo)
      .Method("Stop", &Animation::Stop);
}

int Animation::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer goes stale when states grows or is reassigned.
AnimationState* Animation::GetState(std::string_view name) {
  int i = FindState(name);
  return i < 0 ? nullptr : &states[i];
}

const std::string& Animation::currentState() const {
  static const std::string none;
  return playing_ ? states[current_].name : none;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ && states[current_].name == name;
}

float Animation::time() const {
  return playing_ ? static_cast<float>(time_) : 0.0f;
}

float Animation::normalizedTime() const {
  if (!playing_ || states[current_].length <= 0) return 0;
  return static_cast<float>(time_ / states[current_].length);
}

void Animation::Rebind() {
  // No state count equals SIZE_MAX, so EnsureBound cannot return early. The rebuilt bindings take
  // the pose of this moment as their rest pose.
  boundStates_ = SIZE_MAX;
  EnsureBound();
}

// Resolves tracks to bindings, and skips the work while the numbers of states and tracks are
// unchanged. Edits that keep both numbers therefore need Rebind.
void Animation::EnsureBound() {
  size_t tracks = 0;
  for (const AnimationState& st : states) tracks += st.tracks.size();
  if (boundStates_ == states.size() && boundTracks_ == tracks) return;
  boundStates_ = states.size();
  boundTracks_ = tracks;
  bindings_.clear();
  trackBinding_.assign(states.size(), {});
  for (size_t s = 0; s < states.size(); ++s) {
    for (AnimationTrack& track : states[s].tracks) {
      // Segment does a binary search, so order matters; the stable sort keeps keys of equal time
      // as listed.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const AnimationKey& a, const AnimationKey& b) { return a.t < b.t; });
      int index = -1;
      const bool rotation = track.property == "rotation";
      Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
      if (!rotation && track.property != "position") {
        Log::Error("Animation on " + gameObject()->path() + ", state \"" + states[s].name +
                   "\": unknown property \"" + track.property + "\"");
      } else if (!target) {
        Log::Error("Animation on " + gameObject()->path() + ", state \"" + states[s].name +
                   "\": no child \"" + track.path + "\"");
      } else if (!track.keys.empty()) {
        // Reuse the binding if another track already moves this property of this transform: two
        // states rotating the same arm share one, while a position track on that arm gets its own.
        for (size_t b = 0; b < bindings_.size() && index < 0; ++b)
          if (bindings_[b].target.get() == target && bindings_[b].rotation == rotation)
            index = static_cast<int>(b);
        if (index < 0) {
          Binding b;
          b.target = target;
          b.rotation = rotation;
          b.bindPosition = b.startPosition = target->localPosition();
          b.bindRotation = b.startRotation = target->localRotation();
          index = static_cast<int>(bindings_.size());
          bindings_.push_back(b);
        }
      }
      // Unusable tracks push -1 too, which keeps this list parallel to the state's tracks.
      trackBinding_[s].push_back(index);
    }
  }
  driven_.assign(bindings_.size(), 0);
}

// Leaves fading_ to the caller: Play clears it first, CrossFade sets it.
void Animation::Begin(int state) {
  current_ = state;
  time_ = 0;
  playing_ = true;
  fresh_ = true;
  ++serial_;
}

bool Animation::Play(std::string_view name) {
  int i = FindState(name);
  if (i < 0) return false;
  EnsureBound();
  if (playing_ && i == current_) return true;
  fading_ = false;
  Begin(i);
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  int i = FindState(name);
  if (i < 0) return false;
  EnsureBound();
  if (playing_ && i == current_) return true;
  if (fadeLength <= 0) return Play(name);
  for (Binding& b : bindings_) {
    // A fade that interrupts another keeps the old marks, so what the state before last moved
    // still finds its way back to rest.
    if (!fading_) b.fadingOut = false;
    if (Transform* t = b.target.get()) {
      // Starting from the live transforms, not from the old state's keys, avoids a jump when a
      // half-finished fade is interrupted.
      b.startPosition = t->localPosition();
      b.startRotation = t->localRotation();
    }
  }
  if (playing_)
    for (int b : trackBinding_[current_])
      if (b >= 0) bindings_[b].fadingOut = true;
  fading_ = true;
  fadeElapsed_ = 0;
  fadeLength_ = fadeLength;
  Begin(i);
  return true;
}

void Animation::Stop() {
  playing_ = false;
  fading_ = false;
  current_ = -1;
  // Tells a FireEvents loop further up the stack to stop when a receiver calls this.
  ++serial_;
}

void Animation::Start() {
  if (!playAutomatically || states.empty()) return;
  const std::string& name = defaultState.empty() ? states.front().name : defaultState;
  if (!Play(name))
    Log::Error("Animation on " + gameObject()->path() + ": no state \"" + name + "\"");
}

void Animation::Update() {
  if (!playing_) return;
  const float dt = Time::deltaTime();
  if (fading_) fadeElapsed_ += dt;
  const int state = current_;
  const uint32_t serial = serial_;
  const AnimationState& s = states[state];
  const double from = time_;
  // A negative speed counts as 0, so the clock stands still instead of running back.
  time_ += static_cast<double>(dt) * std::max(s.speed, 0.0f);
  FireEvents(state, from, time_);
  if (serial != serial_) return;  // an event switched states; the new one poses next frame
  ApplyPose();
  // Cleared after the pose, so the last frame of a fade is still drawn with full weight and parts
  // going back to rest arrive there exactly.
  if (fading_ && fadeElapsed_ >= fadeLength_) fading_ = false;
  // A state that does not loop ends here, after its events up to the length have fired and its
  // final pose is set; the transforms then stay as they are.
  if (!s.loop && time_ >= s.length) {
    playing_ = false;
    current_ = -1;
  }
}

void Animation::FireEvents(int state, double from, double to) {
  const AnimationState& s = states[state];
  if (s.events.empty()) {
    fresh_ = false;
    return;
  }
  const uint32_t serial = serial_;
  const double len = s.length;
  // Each pass through the state is a window (a, b] of its local time; a pass that starts at the
  // top includes 0.
  auto fire = [&](double a, double b, bool fromTop) {
    for (const AnimationEvent& e : s.events) {
      const double t = e.time;
      if ((fromTop ? t >= a : t > a) && t <= b) {
        Dispatch(e);
        if (serial != serial_) return false;
      }
    }
    return true;
  };
  const bool wasFresh = fresh_;
  // Cleared before firing, because a receiver that starts a state sets it again and that must
  // survive.
  fresh_ = false;
  if (!s.loop || len <= 0) {
    // Events placed beyond a positive length do not fire.
    fire(from, std::min(to, len > 0 ? len : to), wasFresh);
    return;
  }
  double first = std::floor(from / len), last = std::floor(to / len);
  // Drops the oldest passes after a long stall: at length 0.5, a step from 0 to 100 s has last =
  // 200 and starts at pass 136.
  if (last - first > kMaxLoopsPerFrame) first = last - kMaxLoopsPerFrame;
  for (double c = first; c <= last; ++c) {
    const double top = c * len;
    const double a = std::max(from, top) - top, b = std::min(to, top + len) - top;
    // A pass entered during this step includes time 0. If the previous step ended exactly on the
    // top, it already fired that event, and top > from is false now, so it does not fire twice.
    const bool fromTop = (c == first && wasFresh) || top > from;
    if (!fire(a, b, fromTop)) return;
  }
}

// Calls the method on each component that has it, even if an earlier receiver switched the state.
// A refused argument or an exception is logged and the next component still gets its call.
void Animation::Dispatch(const AnimationEvent& e) {
  GameObject* go = gameObject();
  const auto& components = go->components();
  // Index loop: a receiver may add components.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    const MethodInfo* m = c->type() ? c->type()->FindMethod(e.method) : nullptr;
    if (!m) continue;
    Arg arg = ArgumentFor(m->arg, e.argument, *this);
    try {
      if (!m->invoke(*m, static_cast<void*>(c), arg))
        Log::Error("Animation event " + e.method + " on " + go->path() + ": argument \"" +
                   e.argument + "\" does not fit");
    } catch (const std::exception& ex) {
      Log::Error("Animation event " + e.method + " on " + go->path() + ": " + ex.what());
    }
  }
}

void Animation::ApplyPose() {
  if (bindings_.empty()) return;
  // Weight of the new state: 0.05 s into a fade of 0.2 s it is 0.25.
  const float w = fading_ && fadeLength_ > 0 ? Clamp01(fadeElapsed_ / fadeLength_) : 1.0f;
  const AnimationState& s = states[current_];
  // Loops wrap the clock; other states hold at their length even if the last step overshot it.
  const float t = static_cast<float>(s.loop && s.length > 0 ? std::fmod(time_, s.length)
                                                            : std::min<double>(time_, s.length));
  std::fill(driven_.begin(), driven_.end(), 0);
  // Tracks added since the last binding have no entry yet and are left out.
  const size_t bound = std::min(s.tracks.size(), trackBinding_[current_].size());
  for (size_t i = 0; i < bound; ++i) {
    const int bi = trackBinding_[current_][i];
    if (bi < 0) continue;
    Binding& b = bindings_[bi];
    Transform* target = b.target.get();
    if (!target) continue;
    driven_[bi] = 1;
    if (b.rotation) {
      Quaternion q = EvalRotation(s.tracks[i], t);
      target->SetLocalRotation(w < 1 ? Slerp(b.startRotation, q, w) : q);
    } else {
      Vector3 p = EvalPosition(s.tracks[i], t);
      target->SetLocalPosition(w < 1 ? Lerp(b.startPosition, p, w) : p);
    }
  }
  if (!fading_) return;
  // What the old state moved and the new one does not goes back to its rest pose.
  for (size_t bi = 0; bi < bindings_.size(); ++bi) {
    Binding& b = bindings_[bi];
    Transform* target = b.target.get();
    if (driven_[bi] || !b.fadingOut || !target) continue;
    if (b.rotation)
      target->SetLocalRotation(Slerp(b.startRotation, b.bindRotation, w));
    else
      target->SetLocalPosition(Lerp(b.startPosition, b.bindPosition, w));
  }
}

}  // namespace sw
