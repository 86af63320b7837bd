#pragma once
// What a recording double has seen: one "member(arguments)" string a call,
// in order.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine2d {
class CCObject;
}

namespace gamekit {

class CallLog {
 public:
  CallLog() { logs().push_back(this); }
  CallLog(const CallLog& other) : m_calls(other.m_calls) { logs().push_back(this); }
  CallLog& operator=(const CallLog&) = default;
  ~CallLog() { logs().erase(std::find(logs().begin(), logs().end(), this)); }

  /// Empties every log of the process (a fuzz target, whose rounds would
  /// otherwise grow the logs for as long as it runs).
  static void clearAll() {
    for (CallLog* log : logs()) log->clear();
  }

  void add(std::string call) { m_calls.push_back(std::move(call)); }
  /// A call that takes one object: "member(null)" or "member(dict)".
  void add(const char* member, const engine2d::CCObject* arg) {
    add(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
  }
  const std::vector<std::string>& calls() const { return m_calls; }
  void clear() { m_calls.clear(); }

 private:
  static std::vector<CallLog*>& logs() {
    static auto* all = new std::vector<CallLog*>();  // outlives every log
    return *all;
  }

  std::vector<std::string> m_calls;
};

}  // namespace gamekit
