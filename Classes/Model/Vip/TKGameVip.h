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

  /// Fills everything from the load-game "vip_card" and "vip_cfg"
  /// dictionaries; nothing when either is null.
  void setData(engine2d::CCDictionary* card, engine2d::CCDictionary* config);
  /// Refreshes the user data from a VIP command result carrying "vip_card".
  void updateDataBase(engine2d::CCObject* result);
  /// Appends one card per entry (card id -> "value|list|cash|extra|limit[|tier]").
  void initCardDataList(engine2d::CCDictionary* cards);
  /// Appends one function per "id|max" pair.
  void initFuncDataList(engine2d::CCString* text);
  /// Appends one friend reward per four "|"-joined texts; `ids` (may be
  /// null) gives their game user ids.
  void initFriendDataList(engine2d::CCString* friends, engine2d::CCString* ids);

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
