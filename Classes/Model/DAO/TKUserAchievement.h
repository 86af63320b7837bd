#pragma once
// The player's progress in one achievement.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKUserAchievement : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKUserAchievement);

  virtual bool init();
  void setData(engine2d::CCDictionary* dict);

  int gameuid = 0;
  int dataId = 0;      // the achievement id
  int score = 0;       // progress
  std::string status;  // claimed-stage flags

 protected:
  TKUserAchievement() = default;
};

}  // namespace TillKeep
