/*
 * Fills one order-board record from a server dictionary. init zeroes the numbers and empties the
 * item and reward texts; setData reads the numbers through intValue and keeps the two lists as raw
 * text.
 */
#include "Model/DAO/TKUserOrder.h"

namespace TillKeep {

bool TKUserOrder::init() {
  gameuid = dataId = orderType = createTime = coolTime = helped = helpedUid = 0;
  orderInput.clear();
  orderOutput.clear();
  return true;
}

void TKUserOrder::setData(engine2d::CCDictionary* dict) {
  // A null dictionary leaves every field as it was.
  if (dict == nullptr) {
    return;
  }
  auto num = [dict](const char* key) { return dict->valueForKey(key)->intValue(); };
  gameuid = num("gameuid");
  dataId = num("dataid");
  orderType = num("order_type");
  orderInput = dict->valueForKey("order_input")->getCString();
  orderOutput = dict->valueForKey("order_output")->getCString();
  createTime = num("create_time");
  coolTime = num("cool_time");
  helped = num("helped");
  helpedUid = num("helped_uid");
}

}  // namespace TillKeep
