/*
 * Places a fixed building from its row's "iso_pos" text ("x_y"; a missing part keeps the old
 * coordinate), records the row's id, and keeps the row retained until destruction.
 */
#include "Model/TKUnmoveable.h"

#include <cstdlib>
#include <vector>

#include "Model/TKModelRows.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"

namespace TillKeep {

TKUnmoveable::~TKUnmoveable() { CC_SAFE_RELEASE(ownedRow_); }

void TKUnmoveable::setData(TKBuildingDefault* row) {
  if (row == nullptr) {
    return;
  }
  std::vector<std::string> parts;
  CommUtil::splitStr(TKModelRows::isoPosOf(row), "_", parts);
  if (!parts.empty()) {
    isoX = CommUtil::toInt(parts[0]);
  }
  if (parts.size() > 1) {
    isoY = CommUtil::toInt(parts[1]);
  }
  itemId = TKModelRows::idOf(row);
  assignRetained(ownedRow_, row);
  buildingRow = row;
}

}  // namespace TillKeep
