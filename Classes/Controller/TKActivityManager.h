#pragma once
// The queue of activity popups shown after login, one at a time.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKActivityManager : public engine2d::CCObject {
 public:
  static TKActivityManager* shared();

  /// The popup of the entry `key` has closed: the next entry may show.
  virtual void finish(std::string key);
  /// Starts the queue of login activities of the shown farm.
  void start();
  /// The ten-day offer ("hasaward", "isbuy", "buyday"), null without one.
  engine2d::CCDictionary* getFarmSpecialTenData();
  /// Ends the first-recharge offer.
  void closeFirstRecharge();
  /// Whether social-network offers (connect buttons) may show.
  bool isCanShowFbRelated();
  /// The wishing-well hint of level 19.
  void firstClickWishWell();
};

}  // namespace TillKeep
