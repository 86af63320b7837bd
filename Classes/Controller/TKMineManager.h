#pragma once
// The mine and the wishing well: whether the shown farm has them, and the
// locked ones placed where they are missing.

#include "engine2d.h"

namespace TillKeep {

class TKIsoMine;

class TKMineManager : public engine2d::CCNode {
 public:
  /// The one manager, made on first use and kept for the whole run.
  static TKMineManager* shared();

  /// The own farm has a mine (set when the own farm's mine is placed).
  virtual bool getHasMine() const { return hasMine; }
  virtual void setHasMine(bool has) { hasMine = has; }
  /// The own farm has the wishing well.
  virtual bool getHasWishWill() const { return hasWishWill; }
  virtual void setHasWishWill(bool has) { hasWishWill = has; }
  /// The visited friend's farm has the wishing well.
  virtual bool getNeiborHasWishWill() const { return neiborHasWishWill; }
  virtual void setNeiborHasWishWill(bool has) { neiborHasWishWill = has; }
  /// The locked mine placed last (not owned).
  virtual TKIsoMine* getMine() const { return mine; }
  virtual void setMine(TKIsoMine* view) { mine = view; }

  /// Places the locked mine (building 230025) at its fixed cell.
  void addLockedMine();
  /// Places the wishing well (240004) locked when the shown farm has none.
  void addLockedWishWell();

 protected:
  bool hasMine = false;
  bool hasWishWill = false;
  bool neiborHasWishWill = false;
  TKIsoMine* mine = nullptr;
};

}  // namespace TillKeep
