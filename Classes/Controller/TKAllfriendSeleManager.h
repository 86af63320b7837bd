#pragma once
// Friend selection for gear sends, requests and receipts.

#include "engine2d.h"

namespace TillKeep {

class TKAllfriendSeleManager : public engine2d::CCObject {
 public:
  static TKAllfriendSeleManager* shared();

  /// Reads the gear state of the load-game "gearData" dictionary.
  void initData(engine2d::CCDictionary* gearData);
};

}  // namespace TillKeep
