#include "gamekit/doubles/TKIsoEntity.h"

namespace gamekit {
ViewCalls& viewCalls() {
  static ViewCalls calls;
  return calls;
}
void resetViewCalls() { viewCalls() = ViewCalls(); }
void noteViewCreated(const char* className) { viewCalls().created.emplace_back(className); }
}  // namespace gamekit
