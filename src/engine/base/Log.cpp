/*
 * Sends each written line to two independent places: the live Captures, linked from innermost to
 * outermost through previous_, and a private spdlog logger whose level decides what is printed.
 * One mutex guards the links and the appending of lines, and it is released before the logger is
 * called.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include <spdlog/spdlog.h>
#ifdef __ANDROID__
#include <spdlog/sinks/android_sink.h>
#else
#include <spdlog/sinks/stdout_color_sinks.h>
#endif

namespace sw::Log {

namespace {

std::mutex& CaptureMutex() {
  static std::mutex m;
  return m;
}

// Returns the head pointer by reference so that captures can relink it; callers hold CaptureMutex.
Capture*& Innermost() {
  static Capture* head = nullptr;
  return head;
}

// Our own logger, not spdlog's default, so nothing else in the process changes its level.
spdlog::logger& Echo() {
  static std::shared_ptr<spdlog::logger> logger = [] {
#ifdef __ANDROID__
    auto sink = std::make_shared<spdlog::sinks::android_sink_mt>("stormwing");
#else
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
#endif
    auto l = std::make_shared<spdlog::logger>("stormwing", sink);
    l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    l->set_level(spdlog::level::off);
    l->flush_on(spdlog::level::warn);
    return l;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::err;
}

}  // namespace

void Write(LogLevel level, std::string_view message) {
  {
    std::lock_guard lock(CaptureMutex());
    for (Capture* c = Innermost(); c; c = c->previous_)
      c->lines_.push_back({level, std::string(message)});
  }
  // The message is an argument rather than the format string, so braces in it are printed as they
  // stand.
  Echo().log(ToSpd(level), "{}", message);
}

void Info(std::string_view message) {
  Write(LogLevel::Info, message);
}
void Warning(std::string_view message) {
  Write(LogLevel::Warning, message);
}
void Error(std::string_view message) {
  Write(LogLevel::Error, message);
}

void SetEcho(bool echo) {
  Echo().set_level(echo ? spdlog::level::info : spdlog::level::off);
}

Capture::Capture() {
  std::lock_guard lock(CaptureMutex());
  previous_ = Innermost();
  Innermost() = this;
}

Capture::~Capture() {
  std::lock_guard lock(CaptureMutex());
  // Usually the innermost, but unlink from anywhere so an out-of-order end cannot dangle.
  for (Capture** link = &Innermost(); *link; link = &(*link)->previous_) {
    // With A, B and C begun in that order, ending B first makes C's previous_ point to A, and the
    // head stays C.
    if (*link == this) {
      *link = previous_;
      break;
    }
  }
}

bool Capture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

// Counts lines, not occurrences: "ab ab" adds one for "ab", and an empty fragment matches every
// line.
size_t Capture::Count(std::string_view fragment) const {
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace sw::Log
