// Timed sequences as C++20 coroutines. A routine belongs to the component that starts it and
// is resumed by the world's scheduler after Update:
//
//   Routine LevelManager::OnLevelStatus() {
//     co_await WaitForSeconds(2.0f);   // game time: time scale 0 holds it
//     ...
//   }
//   RoutineHandle status = StartCoroutine(OnLevelStatus());
//   StopCoroutine(status);              // ends it at its next wait
//
// Keep temporaries with destructors out of co_await expressions (no lambdas with captures, no
// strings): the GCC 12 we build with destroys such temporaries twice. The awaitables below
// are trivially destructible for that reason; to wait for a condition, poll it:
//   while (!op->isDone) co_await NextFrame();
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace sw {

enum class WaitKind : uint8_t { NextFrame, GameTime, RealTime, EndOfFrame, Routine };

struct WaitState {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;    // relative until the scheduler turns it into a deadline
  uint64_t childId = 0;  // WaitKind::Routine
};
static_assert(std::is_trivially_destructible_v<WaitState>);

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// Names a started routine, for StopCoroutine; a default one (or one that was refused, as on an
// inactive object) names none.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

namespace detail {
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = state; }
  void await_resume() const noexcept {}
};
// Starts a nested routine on the current owner and returns its id (for `co_await Routine`).
uint64_t StartNested(Routine&& r);
}  // namespace detail

// Waits this many seconds of game time (scaled).
inline detail::WaitAwaiter WaitForSeconds(float s) {
  return {WaitState{WaitKind::GameTime, s, 0}};
}
// Waits real time, for menus and overlays that run while game time stands still.
inline detail::WaitAwaiter WaitForSecondsRealtime(float s) {
  return {WaitState{WaitKind::RealTime, s, 0}};
}
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return {WaitState{WaitKind::EndOfFrame, 0, 0}};
}
inline detail::WaitAwaiter NextFrame() {
  return {WaitState{WaitKind::NextFrame, 0, 0}};
}
// co_await Wait(StartedRoutine()) - waits for a nested routine of the same owner to finish.
inline detail::WaitAwaiter Wait(Routine&& child) {
  return {WaitState{WaitKind::Routine, 0, detail::StartNested(std::move(child))}};
}

}  // namespace sw
