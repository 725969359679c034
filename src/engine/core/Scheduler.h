// The world's timed work: routines (the coroutines components start, each waiting for the next
// frame, some game or real time, the end of the frame or another routine) and invokes (calls
// after a delay, once or repeating). The world runs it after Update and again at the end of
// the frame; what belongs to a destroyed or inactive component is dropped there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace sw {

class Component;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine up to its first wait; 0 when it did not start (an inactive owner).
  uint64_t StartRoutine(Component& owner, Routine&& r);
  void StopRoutines(const Component& owner);
  void StopRoutine(const Component& owner, uint64_t id);
  void AddInvoke(Component& owner, std::string name, std::function<void()> fn, float delay,
                 float rate);
  void CancelInvokes(const Component& owner, std::string_view name);
  bool IsInvoking(const Component& owner, std::string_view name) const;

  // Wakes what is due: after Update (endOfFrame false: routines and invokes) or at the end of
  // the frame (routines waiting for it).
  void Run(bool endOfFrame);
  // Ends every routine and invoke (the world going).
  void Clear();

 private:
  struct RoutineEntry;
  struct InvokeEntry;
  bool ResumeRoutine(RoutineEntry& e);

  World& world_;
  uint64_t nextRoutineId_ = 1;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
};

}  // namespace sw
