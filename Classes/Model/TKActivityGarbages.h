#pragma once
// Debris of an event (mushroom trees); its kind is its activity garbage row.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKActivityGarbages : public TKEntity {
 public:
  CREATE_FUNC(TKActivityGarbages);
  bool init() override { return true; }
  /// The item id of the tool that clears it; 0 when unknown.
  int getInputId();

  std::string subType;
  int isLock = 0;
  int spareNumber = 0;
  /// The owner has asked friends through the social network (this session).
  int hasAskedFriends = 0;

 protected:
  TKActivityGarbages() = default;
};

}  // namespace TillKeep
