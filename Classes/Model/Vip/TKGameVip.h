#pragma once
// The VIP data of the running game: the offered cards, the VIP functions
// with their use limits, friends' VIP rewards and the player's counters.

#include "engine2d.h"

namespace TillKeep {

class TKVipCardData;
class TKVipUserData;

class TKGameVip : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKGameVip);
  ~TKGameVip() override;

  virtual bool init();

  // Each list (and the user data) is created on first use.
  engine2d::CCArray* getCardDataList();
  engine2d::CCArray* getFuncDataList();
  engine2d::CCArray* getFriendDataList();
  TKVipUserData* getUserData();

  /// The first card with the id, or null.
  TKVipCardData* getCardData(int cardId);
  /// Removes the first card with the id, if any.
  void removeCardData(int cardId);
  /// The use limit of the first function with the id; 0 when not listed.
  int getFuncMax(int funcId);
  int getFuncUsed(int funcId);
  void addFuncUsed(int funcId);
  /// True while the VIP end time lies ahead of the server clock.
  bool isVip();
  /// VIP, the function listed, and uses left.
  bool isFuncAvailable(int funcId);

  int boxFuncId = 3;
  bool cardBought = false;
  engine2d::CCArray* friendDataList = nullptr;
  TKVipUserData* userData = nullptr;
  engine2d::CCArray* cardDataList = nullptr;
  engine2d::CCArray* funcDataList = nullptr;

 protected:
  TKGameVip() = default;
};

}  // namespace TillKeep
