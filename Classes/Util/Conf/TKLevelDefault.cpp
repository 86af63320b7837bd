/*
 * Creates and loads "Level" rows, whose id is the level number, binding their columns after the
 * base class's columns.
 */
#include "Util/Conf/TKLevelDefault.h"

namespace TillKeep {

TKLevelDefault* TKLevelDefault::create(const std::string& idText) {
  return createRow<TKLevelDefault>(idText);
}

void TKLevelDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKLevelDefault");
  v.integer("levelupexp", levelupexp, P::kBothPasses);
  v.integer("levelupexpB", levelupexpB, P::kBothPasses);
  // getLevelupexp() returns this third threshold; levelupexp and levelupexpB are loaded alongside
  // it, but that getter never reads them.
  v.integer("levelupexpC", levelupexpC, P::kBothPasses);
  v.integer("maxVisitEnergy", maxVisitEnergy, P::kBothPasses);
  v.integer("cashtocoin", cashtocoin, P::kBothPasses);
  v.list("reward", reward, rewardVec);
  v.list("rewardItem", rewardItem, rewardItemVec);
  v.list("unlockItem", unlockItem, unlockItemVec);
  v.integer("unlock", unlock, P::kBothPasses);
  v.integer("charmValue", charmValue, P::kBothPasses);
}

}  // namespace TillKeep
