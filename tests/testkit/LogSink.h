#pragma once
// Captures the lines written through CCLog while it is alive.

#include <string>
#include <vector>

namespace testkit {

class LogSink {
 public:
  /// echo=false keeps expected noise out of the test output.
  explicit LogSink(bool echo = false);
  ~LogSink();
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  /// Number of captured lines containing `needle`.
  int count(const std::string& needle) const;
  bool contains(const std::string& needle) const { return count(needle) > 0; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace testkit
