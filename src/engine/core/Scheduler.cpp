/*
 * Resumes coroutines and fires delayed calls for the components of one world. StartRoutine takes
 * over a coroutine frame and runs it at once; ResumeRoutine then copies the wait left in the
 * promise into the entry, and Run compares the entries with the world's clock. Owners are kept as
 * handles and resolved again before a wake or a call. Stop and cancel calls only mark entries, and
 * Run erases the marked ones after its loops, because a callback may start or stop work in the
 * middle of a pass.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/World.h"

namespace sw {

namespace {
// Absorbs rounding in summed frame times: a clock at 1.99999995 already meets a deadline of 2.0.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// Held by unique_ptr, so a reference to an entry survives growth of the list while its routine
// runs. Once done is set, h is empty.
struct Scheduler::RoutineEntry {
  uint64_t id = 0;
  Handle owner;
  Component* ownerPtr = nullptr;
  Routine::Handle h;
  WaitKind kind = WaitKind::NextFrame;
  double wakeAt = 0;
  int64_t frame = 0;
  uint64_t waitingFor = 0;
  bool running = false;
  bool stop = false;
  bool done = false;
};

struct Scheduler::InvokeEntry {
  Handle owner;
  std::string name;
  std::function<void()> fn;
  double due = 0;
  // Above 0 the call repeats at this interval; otherwise it fires once.
  float rate = -1;
  bool dead = false;
};

Scheduler::Scheduler(World& world) : world_(world) {}

Scheduler::~Scheduler() {
  Clear();
}

void Scheduler::Clear() {
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
  invokes_.clear();
}

// After release() the frame belongs to this function, so every path must store or destroy it. The
// id is returned even when the routine already finished during its first run.
uint64_t Scheduler::StartRoutine(Component& owner, Routine&& r) {
  Routine::Handle h = r.release();
  if (!h) return 0;
  if (owner.destroyed_ || !owner.gameObject_->activeInHierarchy_) {
    Log::Warning("StartCoroutine on an inactive object " + owner.gameObject_->path() +
                 " is ignored");
    h.destroy();
    return 0;
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = owner.handle();
  e->ownerPtr = &owner;
  e->h = h;
  RoutineEntry* entry = e.get();
  routines_.push_back(std::move(e));
  ResumeRoutine(*entry);  // runs up to its first wait, as engines do
  return entry->id;
}

// Returns true while the routine still waits, false once it is finished.
bool Scheduler::ResumeRoutine(RoutineEntry& e) {
  // Saved and restored because a routine can start another one while it runs.
  Component* previous = world_.runningOwner_;
  world_.runningOwner_ = e.ownerPtr;
  e.running = true;
  auto& promise = e.h.promise();
  bool escaped = false;
  try {
    e.h.resume();
  } catch (...) {
    // Only where a routine's body cannot catch for itself (the browser build catches in few
    // files, see cmake/Web.cmake): its frame stopped mid-step and is never resumed or destroyed.
    promise.error = std::current_exception();
    escaped = true;
  }
  e.running = false;
  world_.runningOwner_ = previous;
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      ReportHookError(*e.ownerPtr, "routine", ex.what());
    } catch (...) {
      ReportHookError(*e.ownerPtr, "routine", "unknown exception");
    }
    promise.error = nullptr;
    e.stop = true;
  }
  if (escaped) {
    e.h = {};
    e.done = true;
    return false;
  }
  // A stop requested from inside the running routine takes effect here, now that the frame is
  // suspended and may be destroyed.
  if (e.h.done() || e.stop) {
    e.h.destroy();
    e.h = {};
    e.done = true;
    return false;
  }
  WaitState& w = promise.wait;
  e.kind = w.kind;
  e.frame = world_.time_.frameCount;
  switch (w.kind) {
    case WaitKind::GameTime:
      // Turns the relative wait into a deadline: 2 seconds requested at time 10.5 wakes at 12.5.
      e.wakeAt = world_.time_.time + w.seconds;
      break;
    case WaitKind::RealTime:
      e.wakeAt = world_.time_.unscaledTime + w.seconds;
      break;
    case WaitKind::Routine:
      e.waitingFor = w.childId;
      break;
    default:
      break;
  }
  return true;
}

void Scheduler::Run(bool endOfFrame) {
  // Indexed, with the size read each time, because a resumed routine may append entries. Those are
  // visited in this same pass: one waiting for the next frame stays asleep, but one waiting zero
  // seconds wakes.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.done || e.running) continue;
    auto* owner = static_cast<Component*>(objects::Resolve(e.owner));
    // An inactive owner ends the routine for good; it does not resume on reactivation.
    if (!owner || owner->destroyed_ || !owner->gameObject_->activeInHierarchy_ || e.stop) {
      e.h.destroy();
      e.h = {};
      e.done = true;
      continue;
    }
    bool wake = false;
    switch (e.kind) {
      case WaitKind::EndOfFrame:
        wake = endOfFrame;
        break;
      case WaitKind::NextFrame:
        wake = !endOfFrame && world_.time_.frameCount > e.frame;
        break;
      case WaitKind::GameTime:
        wake = !endOfFrame && world_.time_.time + kTimeEpsilon >= e.wakeAt;
        break;
      case WaitKind::RealTime:
        wake = !endOfFrame && world_.time_.unscaledTime + kTimeEpsilon >= e.wakeAt;
        break;
      case WaitKind::Routine: {
        // An id that is no longer listed, or 0 from a refused start, counts as finished, so the
        // parent goes on. A child sits after its parent in the list, so a child ending in this
        // pass releases the parent in a later one.
        wake = !endOfFrame;
        for (auto& other : routines_)
          if (other->id == e.waitingFor && !other->done) wake = false;
        break;
      }
    }
    if (wake) ResumeRoutine(*routines_[i]);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->done; });

  if (endOfFrame) return;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    InvokeEntry* e = invokes_[i].get();
    if (e->dead) continue;
    auto* owner = static_cast<Component*>(objects::Resolve(e->owner));
    // Unlike routines, invokes keep firing while their owner is inactive; only destruction ends
    // them.
    if (!owner || owner->destroyed_) {
      e->dead = true;
      continue;
    }
    if (world_.time_.time + kTimeEpsilon < e->due) continue;
    // Settled before the call, so a one-shot no longer counts as invoking inside its own function.
    // Repeats advance from the old due time, which avoids drift, and fire once per pass: due 1.0
    // with rate 0.5 at time 2.2 fires in this pass and the next two.
    if (e->rate > 0)
      e->due += e->rate;
    else
      e->dead = true;
    auto fn = e->fn;  // the call may cancel (and so free) this entry's function
    world_.Guard(*owner, e->name.empty() ? "Invoke" : e->name.c_str(), [&] { fn(); });
  }
  std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& e) { return e->dead; });
}

void Scheduler::StopRoutines(const Component& owner) {
  for (auto& e : routines_) {
    if (e->done || e->owner != owner.handle()) continue;
    if (e->running) {
      e->stop = true;  // ends when it next waits
    } else {
      e->h.destroy();
      e->h = {};
      e->done = true;
    }
  }
}

void Scheduler::StopRoutine(const Component& owner, uint64_t id) {
  for (auto& e : routines_) {
    if (e->id != id || e->done || e->owner != owner.handle()) continue;
    if (e->running) {
      e->stop = true;
    } else {
      e->h.destroy();
      e->h = {};
      e->done = true;
    }
  }
}

void Scheduler::AddInvoke(Component& owner, std::string name, std::function<void()> fn, float delay,
                          float rate) {
  auto e = std::make_unique<InvokeEntry>();
  e->owner = owner.handle();
  e->name = std::move(name);
  e->fn = std::move(fn);
  // A negative delay counts as zero.
  e->due = world_.time_.time + std::max(0.0f, delay);
  e->rate = rate;
  invokes_.push_back(std::move(e));
}

// An empty name matches every invoke of the owner.
void Scheduler::CancelInvokes(const Component& owner, std::string_view name) {
  for (auto& e : invokes_)
    if (e->owner == owner.handle() && (name.empty() || e->name == name)) e->dead = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
  for (auto& e : invokes_)
    if (!e->dead && e->owner == owner.handle() && (name.empty() || e->name == name)) return true;
  return false;
}

}  // namespace sw
