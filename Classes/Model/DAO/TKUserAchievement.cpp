/*
 * Fills one player achievement record (id, progress and claimed-stage flags) from a server
 * dictionary; init zeroes it first.
 */
#include "Model/DAO/TKUserAchievement.h"

namespace TillKeep {

bool TKUserAchievement::init() {
  gameuid = dataId = score = 0;
  status.clear();
  return true;
}

void TKUserAchievement::setData(engine2d::CCDictionary* dict) {
  // A null dictionary leaves every field as it was.
  if (dict == nullptr) {
    return;
  }
  gameuid = dict->valueForKey("gameuid")->intValue();
  dataId = dict->valueForKey("dataid")->intValue();
  score = dict->valueForKey("score")->intValue();
  status = dict->valueForKey("status")->getCString();
}

}  // namespace TillKeep
