#pragma once
// The view of a pet; also the placement cursor of a pet being bought.

#include <string>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoPet : public TKIsoEntity {
 public:
  static TKIsoPet* create();
  /// Prepares the view as the placement cursor of pet item `itemId`.
  void initCursor(int itemId);
  /// Runs to the decoration (item id text, data id) and plays there.
  void runToPlay(const std::string& itemId, int dataId);
  /// Runs to the arch (item id text, data id) for a boat ride.
  void runToBoatPlay(const std::string& itemId, int dataId);
};

}  // namespace TillKeep
