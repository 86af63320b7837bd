/*
 * Grades an asked price against the item's highest total price into levels 0 to 4 and dresses a
 * tip sprite to match. referencePrice gives that ceiling, and calPriceLevel compares the price
 * with 60, 70, 80 and 90 percent of it. initDiscountTipSp maps a level to an image name from
 * tipNameStr, and dealWithTipSpAndLb applies that image and a label, or hides both.
 */
#include "View/Dlg/Trade/TKTradeLayerManager.h"

#include <vector>

#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKItemDefault.h"

namespace TillKeep {

using namespace engine2d;

const char* const TKTradeLayerManager::tipNameStr =
    "disTip_spe.png" "," "disTip_70.png" "," "disTip_80.png" "," "disTip_90.png";

int TKTradeLayerManager::referencePrice(int itemId, int count) {
  TKItemDefault* row = TKModelRows::item(itemId);
  if (row == nullptr) return 0;
  // maxsell_coin is cut to an int first and then multiplied in 64 bits; for example 50 times 3
  // gives 150. The product is then clamped to the int range.
  const long long reference = static_cast<long long>(static_cast<int>(row->maxsell_coin)) * count;
  // An absurd count from outside stays within the price's range.
  if (reference > 0x7fffffffLL) return 0x7fffffff;
  if (reference < -0x7fffffffLL) return -0x7fffffff;
  return static_cast<int>(reference);
}

int TKTradeLayerManager::calPriceLevel(int itemId, int price, int count) {
  const int reference = referencePrice(itemId, count);
  // Each cut truncates toward zero: with a reference of 200 the cuts are 120, 140, 160 and 180, so
  // a price of 150 is level 2. An item without a row has reference 0, so any positive price is
  // level 4.
  auto cut = [reference](double share) { return static_cast<int>(reference * share); };
  if (price < cut(0.6)) return 0;
  if (price <= cut(0.7)) return 1;
  if (price <= cut(0.8)) return 2;
  if (price <= cut(0.9)) return 3;
  return 4;
}

std::string TKTradeLayerManager::initDiscountTipSp(int level) {
  std::vector<std::string> names;
  // The list is split on every call, and a level outside 0..3 gives an empty name.
  CommUtil::splitStr(tipNameStr, ",", names);
  if (level < 0 || level >= static_cast<int>(names.size())) return std::string();
  return names[static_cast<std::size_t>(level)];
}

void TKTradeLayerManager::dealWithTipSpAndLb(int itemId, int price, int count, CCSprite* tip) {
  if (tip == nullptr) return;
  const int level = calPriceLevel(itemId, price, count);
  auto* label = dynamic_cast<CCLabelTTF*>(tip->getChildByTag(1));
  if (level >= 4) {
    tip->setVisible(false);
    if (CCNode* child = tip->getChildByTag(1)) child->setVisible(false);
    return;
  }
  tip->setVisible(true);
  const std::string frame = initDiscountTipSp(level);
  // When no frame is found, the sprite keeps the frame it already had.
  if (CCSpriteFrame* picture =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str())) {
    tip->setDisplayFrame(picture);
  }
  if (label != nullptr) {
    // Index 0 is never read, because level 0 takes the localized special-price text.
    static const char* const kShares[] = {"", "70%", "80%", "90%"};
    label->setString(level == 0 ? TKLocalization::sharedLocalization()->getRawText("spePrice")
                                : kShares[level]);
    label->setVisible(true);
  }
}

}  // namespace TillKeep
