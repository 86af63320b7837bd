#pragma once
// The wishing well (building 240004): a workshop whose queue entries carry
// one more number ("itemId:extra:time"), plus the well's own settings (what
// can be wished for, wish times, slot and upgrade prices, the cool-down).

#include "Model/TKWorkshop.h"

namespace TillKeep {

class TKWishWell : public TKWorkshop {
 public:
  CREATE_FUNC(TKWishWell);
  ~TKWishWell() override;

  /// Only true: the lists are made by setWorkInfo or setWishWellData.
  bool init() override;
  void setData(engine2d::CCDictionary* dict) override;
  /// Entries 0 to 3 are in production, later ones finished; no times are
  /// computed. Replaces the workshop's parser, also when called through a
  /// TKWorkshop pointer.
  void setWorkInfo(const std::string& text) override;
  /// Reads the well settings ("wishingWellCfg" of the load-game answer).
  void setWishWellData(engine2d::CCDictionary* settings);
  /// A wish time in hours as the well's dialogs show it: at most two
  /// decimals, no trailing zeros (3600 "1", 37800 "10.5", 3000 "0.83");
  /// "0" for none or a negative span.
  static std::string hoursText(int seconds);

  int costCoin = 0;
  engine2d::CCDictionary* openItemCounts = nullptr;
  engine2d::CCDictionary* wishingItemParts = nullptr;
  engine2d::CCDictionary* wishingTimeByIndex = nullptr;
  engine2d::CCDictionary* gridPointByIndex = nullptr;
  engine2d::CCDictionary* upgradeCoinByIndex = nullptr;
  std::string cdTime;
  int playerLevel = 0;
  std::string openItemsText;
  std::string wishingItemsText;
  std::string wishingTimesText;
  std::string gridPointsText;
  std::string upgradeCoinText;

 protected:
  TKWishWell() = default;
};

}  // namespace TillKeep
