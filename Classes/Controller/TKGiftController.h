#pragma once
// Gifts between friends: what can be sent, what was received and requested.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKGiftController : public engine2d::CCObject {
 public:
  static TKGiftController* shared();

  /// Reads the gift lists of the load-game "gifts" dictionary.
  void initData(engine2d::CCDictionary* gifts);
  /// Replaces the continuous-gift list with the load-game "conGift" values.
  void initConGiftData(engine2d::CCDictionary* conGift);

  // -- the gift building --
  /// The gifts waiting to be collected.
  int getAllGiftsCount();
  /// Free gifts can be collected now.
  bool canGetGift();
  /// The gifts friends sent (dictionaries with "gameuid"); may be null.
  engine2d::CCArray* getReceivedGifts();
  /// The continuous gifts (dictionaries with "fgameuid" and "itemid"); may
  /// be null.
  engine2d::CCArray* getContinuousGifts();
  /// The gifts the player can send back; may be null.
  engine2d::CCArray* getSendableGifts();

  // -- the friend picker --
  /// Asks friends for the item: social-network ids and game ids, each a
  /// list joined by ",".
  void doRequestAction(const std::string& uidList, const std::string& gameuidList, int itemId);
  /// Sends the item to social-network friends (ids joined by ",").
  void doSendAction(const std::string& uidList, int itemId);
};

}  // namespace TillKeep
