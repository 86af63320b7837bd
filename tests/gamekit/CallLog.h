#pragma once
// What a recording double has seen: one "member(arguments)" string a call,
// in order.

#include <string>
#include <utility>
#include <vector>

namespace engine2d {
class CCObject;
}

namespace gamekit {

class CallLog {
 public:
  void add(std::string call) { m_calls.push_back(std::move(call)); }
  /// A call that takes one object: "member(null)" or "member(dict)".
  void add(const char* member, const engine2d::CCObject* arg) {
    add(std::string(member) + "(" + (arg == nullptr ? "null" : "dict") + ")");
  }
  const std::vector<std::string>& calls() const { return m_calls; }
  void clear() { m_calls.clear(); }

 private:
  std::vector<std::string> m_calls;
};

}  // namespace gamekit
