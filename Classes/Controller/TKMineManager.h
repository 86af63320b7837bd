#pragma once
// The mine and the wishing well: whether the shown farm has them, and the
// locked ones placed where they are missing.

#include "engine2d.h"

namespace TillKeep {

class TKMineManager : public engine2d::CCObject {
 public:
  static TKMineManager* shared();

  virtual bool getHasMine();
  virtual void setHasMine(bool has);
  virtual bool getHasWishWill();
  virtual void setHasWishWill(bool has);
  /// The visited friend's farm has the wishing well.
  virtual bool getNeiborHasWishWill();
  virtual void setNeiborHasWishWill(bool has);
  /// Places the locked mine (building 230025) at its fixed cell.
  void addLockedMine();
  /// Places the wishing well (240004) when it is not shown yet.
  void addLockedWishWell();
};

}  // namespace TillKeep
