/*
 * Gives the time left of a fishpond cycle: the row's cycle length plus plantTime, minus now.
 */
#include "Model/TKFishpond.h"

#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"

namespace TillKeep {

int TKFishpond::getProductTimeLeft() {
  int cycle = buildingRow == nullptr ? 0 : TKModelRows::cdTimeOf(buildingRow);
  // Summed as long long before narrowing, so large times cannot overflow the int sum.
  return CommUtil::clampToInt(static_cast<long long>(cycle) + plantTime -
                              CommUtil::getCurrentTime());
}

}  // namespace TillKeep
