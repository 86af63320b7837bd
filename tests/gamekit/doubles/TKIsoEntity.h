#pragma once
// Test doubles of the map-object kinds not built yet: each is the real view
// base under its own class name and records what was made and called.

#include <string>
#include <vector>

#include "View/Iso/TKIsoEntity.h"

namespace gamekit {

struct ViewCalls {
  std::vector<std::string> created;  // class of every view made
  int cursorItemId = 0;                                    // last TKIsoPet::initCursor
  int animalKind = -1, animalItemId = 0, animalSlot = -1;  // last pasture animal initData
};
ViewCalls& viewCalls();
void resetViewCalls();
void noteViewCreated(const char* className);

}  // namespace gamekit
