#pragma once
// What the doubles of the world's managers and views answer and remember:
// the unlocked arches, the gift
// count, the cells drawn for event mushroom trees, the production time of
// workshops and the fixed buildings made. Their calls go to the feature log
// ("TKMineManager::addLockedMine", "PetManger::start", ...).

#include <deque>
#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {
class TKIsoUnmoveable;
}  // namespace TillKeep

namespace gamekit {

struct WorldDoubles {
  TillKeep::TKIsoUnmoveable* orderBuilding = nullptr;
  std::string unlockBuildId;
  int giftCount = 0;
  /// Cells getActivityGarbagePosition hands out in order; (1, 1) when empty.
  std::deque<engine2d::CCPoint> garbageCells;
  int garbageCellsDrawn = 0;
  /// What every workshop view answers for getAllProductTotalTime.
  int workshopTotalTime = 0;
  /// Item ids given to initDataById of fixed buildings, in order.
  std::vector<int> unmoveableIds;
};
WorldDoubles& worldDoubles();
/// Also clears the mine manager's flags and its locked mine.
void resetWorldDoubles();

/// `calls` without the manager calls a world build or tear-down makes
/// (flags, locked buildings, manager starts and stops), for tests about the
/// steps around them.
std::vector<std::string> withoutWorldSteps(const std::vector<std::string>& calls);

}  // namespace gamekit
