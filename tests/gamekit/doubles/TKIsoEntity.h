#pragma once
// Test doubles of the map-object views: every view double binds its model
// like the real base (retained) and records what was made and called. The
// footprint is the real rule over the model's rows; the stage box is the
// node's bounding box in its parent's space.

#include <string>
#include <vector>

#include "View/Iso/TKIsoEntity.h"

namespace gamekit {

struct ViewCalls {
  std::vector<std::string> created;  // class of every view made
  int initSkin = 0;
  std::vector<const TillKeep::TKIsoEntity*> frames;  // views given onEnterFrame, in order
  std::vector<const TillKeep::TKIsoEntity*> ticks;   // views given onGameTick, in order
  std::vector<const TillKeep::TKIsoEntity*> fingerOver;  // views given onFingerOver, in order
  int cursorItemId = 0;                                    // last TKIsoPet::initCursor
  int animalKind = -1, animalItemId = 0, animalSlot = -1;  // last pasture animal initData
};
ViewCalls& viewCalls();
void resetViewCalls();
void noteViewCreated(const char* className);
/// A view double's skin counts as built once it has a skin node (setSkin).

}  // namespace gamekit
