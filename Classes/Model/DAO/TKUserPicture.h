#pragma once
// One page of the animal album: which animals of the page were collected.

#include "engine2d.h"

namespace TillKeep {

class TKAchievementDefault;

class TKUserPicture : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKUserPicture);
  ~TKUserPicture() override;

  virtual bool init();
  /// Reads the page; `collected` is emptied and refilled.
  void setData(engine2d::CCDictionary* dict);
  /// Marks the animal `itemId` of the page as collected ("1").
  void update(int itemId);
  /// True when entry `index` of `collected` reads as a positive number.
  bool hasGetIndex(int index);

  int pictureId = 0;
  int superAnimal = 0;
  int getReward1 = 0;
  int getReward2 = 0;
  engine2d::CCArray* collected = nullptr;  // CCString flags, one per animal
  TKAchievementDefault* achievementRow = nullptr;

 protected:
  TKUserPicture() = default;
};

}  // namespace TillKeep
