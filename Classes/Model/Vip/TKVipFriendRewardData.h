#pragma once
// A VIP reward a friend received, as listed to the player.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKVipFriendRewardData : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKVipFriendRewardData);
  virtual bool init() { return true; }

  int gameuid = 0;
  std::string entryText;
  std::string friendName;
  std::string rewardIcon;   // picture name without ".png"
  std::string rewardCount;  // shown after "x"

 protected:
  TKVipFriendRewardData() = default;
};

}  // namespace TillKeep
