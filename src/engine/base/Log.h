// The debug log. Game code writes diagnostics here only; tests capture it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// Whether lines are echoed to stderr (the app's --log). Off by default: with echo off nothing is
// printed, errors included, so tests stay quiet; captures receive lines either way.
void SetEcho(bool echo);

struct Line {
  LogLevel level;
  std::string text;
};
// Keeps every line written while it lives; for tests and the runner. Captures nest: every live
// capture receives each line, so an outer one (a test fixture) still sees what an inner one saw.
// Reading lines() while another thread writes is not safe.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Write(LogLevel, std::string_view);
  std::vector<Line> lines_;
  Capture* previous_ = nullptr;
};
void Write(LogLevel level, std::string_view message);
}  // namespace Log

}  // namespace sw
