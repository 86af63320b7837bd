#pragma once
// The view of one animal walking in a pasture.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoPastureAnimal : public TKIsoEntity {
 public:
  static TKIsoPastureAnimal* create();
  /// Binds the animal of item `itemId` to its model.
  void initData(int kind, int itemId, int slot, TKEntity* model);

  /// Index of the pasture's stand point the animal holds (0 in a new view).
  virtual int getSrcIdx() const { return srcIdx; }
  virtual void setSrcIdx(int index) { srcIdx = index; }

 protected:
  int srcIdx = 0;
};

}  // namespace TillKeep
