#include "DemoRegistry.h"

#include <algorithm>

namespace demo {

namespace {

// Built on first use, so registrations in other files may run in any order.
std::vector<Entry>& registry() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

const std::vector<Entry>& entries() {
  std::vector<Entry>& list = registry();
  std::stable_sort(list.begin(), list.end(),
                   [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return list;
}

Registration::Registration(const char* name, SceneMaker make) {
  registry().push_back(Entry{name, make});
}

}  // namespace demo
