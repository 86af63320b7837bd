#include "Model/TKUnmoveable.h"

#include <cstdlib>
#include <vector>

#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"

namespace TillKeep {

TKUnmoveable::~TKUnmoveable() { TKModelRows::releaseRow(buildingRow); }

void TKUnmoveable::setData(TKBuildingDefault* row) {
  if (row == nullptr) {
    return;
  }
  std::vector<std::string> parts;
  CommUtil::splitStr(TKModelRows::isoPosOf(row), "_", parts);
  if (!parts.empty()) {
    isoX = atoi(parts[0].c_str());
  }
  if (parts.size() > 1) {
    isoY = atoi(parts[1].c_str());
  }
  itemId = TKModelRows::idOf(row);
  TKModelRows::retainRow(row);
  TKModelRows::releaseRow(buildingRow);
  buildingRow = row;
}

}  // namespace TillKeep
