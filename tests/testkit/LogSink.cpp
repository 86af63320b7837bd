/*
 * Sets stderr echo and installs a CCLog hook that appends each line to lines_. The destructor
 * removes the hook and turns echo back on, whatever it was before.
 */
#include "testkit/LogSink.h"

#include "platform/CCCommon.h"

namespace testkit {

LogSink::LogSink(bool echo) {
  engine2d::CCLogSetEchoToStderr(echo);
  engine2d::CCLogSetHook([this](const std::string& line) { lines_.push_back(line); });
}

LogSink::~LogSink() {
  engine2d::CCLogSetHook({});
  engine2d::CCLogSetEchoToStderr(true);
}

int LogSink::count(const std::string& needle) const {
  int n = 0;
  for (const auto& l : lines_) {
    if (l.find(needle) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace testkit
