/*
 * Fills one market stall record from a server dictionary. init zeroes every numeric field except
 * stallPosition, and setData never reads it, so a value set by the sell chooser survives a
 * refresh.
 */
#include "Model/DAO/TKUserTrade.h"

namespace TillKeep {

bool TKUserTrade::init() {
  gameuid = dataId = itemId = itemCnt = price = createTime = 0;
  friendUid = finishTime = putAdTime = cellType = 0;
  return true;
}

void TKUserTrade::setData(engine2d::CCDictionary* dict) {
  // A null dictionary leaves every field as it was.
  if (dict == nullptr) {
    return;
  }
  auto num = [dict](const char* key) { return dict->valueForKey(key)->intValue(); };
  gameuid = num("gameuid");
  dataId = num("dataid");
  itemId = num("itemid");
  itemCnt = num("itemcnt");
  price = num("price");
  createTime = num("create_time");
  friendUid = num("frienduid");
  finishTime = num("finish_time");
  putAdTime = num("putAdTime");
  cellType = num("cell_type");
}

}  // namespace TillKeep
