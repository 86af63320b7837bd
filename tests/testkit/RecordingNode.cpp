/*
 * Filters a call log by event: an entry matches when it ends in "." plus the event, so
 * "a1.onEnter" matches onEnter but "a1.onEnterTransitionDidFinish" does not.
 */
#include "testkit/RecordingNode.h"

namespace testkit {

std::vector<std::string> eventsOf(const std::vector<std::string>& log, const std::string& event) {
  std::vector<std::string> out;
  const std::string suffix = "." + event;
  for (const std::string& e : log) {
    if (e.size() >= suffix.size() &&
        e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
      out.push_back(e);
    }
  }
  return out;
}

}  // namespace testkit
