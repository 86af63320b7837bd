#pragma once
// Whether an object taken from the shop may be paid for at the moment the
// player puts it down, and the offers that make up a shortfall: materials
// bought with cash, or the missing coins bought with cash. The player's
// package and purses change at once; the game server prices every purchase
// itself and refuses what the player cannot pay, and a refused purchase is
// undone exactly (the reply's figures win over the local ones).
//
// One placement at a time waits for the player's answer to an offer: the
// object (or, for an animal, the receiving building and the animal node);
// a confirmed offer finishes it, the declined coin offer drops it.

#include <string>
#include <utility>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class ShopUtil : public engine2d::CCObject {
 public:
  static ShopUtil* shared();

  virtual TKIsoEntity* getIsoEntity() { return m_isoEntity; }
  /// Retains the new object, releases the old one.
  virtual void setIsoEntity(TKIsoEntity* entity);
  virtual bool getIsAnimalBuy() { return m_isAnimalBuy; }
  virtual void setIsAnimalBuy(bool animal) { m_isAnimalBuy = animal; }
  virtual engine2d::CCNode* getNode() { return m_node; }
  virtual void setNode(engine2d::CCNode* node);

  /// 1: the object with that id may be bought now; 0: not now (the player
  /// was told why, or offered the shortfall). Leaves the held values.
  int checkCanBuy(int itemId);
  /// Holds `entity` (a new map object) and checks its row; 0 without one.
  int checkCanBuy(TKIsoEntity* entity);
  /// Holds the receiving building and the dragged animal and checks the
  /// animal's row.
  int checkCanBuy(TKIsoEntity* entity, engine2d::CCNode* node);

  /// The material offer was confirmed: buys the shortfall (the dictionary
  /// of item id -> missing count) and finishes the held placement.
  void buyNeedSourceBack(engine2d::CCObject* shortage);
  /// The coin offer was answered: the exchange record ("coin", "point") or
  /// the text "cancel".
  void coinToCashBack(engine2d::CCObject* answer);
  /// Hands the held placement to the stage and clears the held values.
  void doBuyAct();

  /// Cash for `coinsMissing` coins at `cashToCoin` coins a cash: the
  /// nearest whole number, halves away from zero, at least 1.
  static int coinOfferCash(int coinsMissing, int cashToCoin);
  /// "id:count,id:count" as pairs, in order; entries without ":" or with an
  /// id below 1 are left out, numbers past the int range held at its ends.
  static std::vector<std::pair<int, int>> parseNeeds(const std::string& text);
  /// The sum of count x the item's cash price over the shortage dictionary.
  static int shortageCash(engine2d::CCDictionary* shortage);
  /// The answer to goods bought for `cashCharged` cash on the screen: when
  /// the server's "cost" ({"points", "coin"}) differs, the purse follows it.
  /// Figures outside 0 to kMostCharged are not taken.
  static void followPurchaseReply(int cashCharged, engine2d::CCDictionary* data);
  /// A reply's amount under `key` (a number or its text) when it lies
  /// between 0 and kMostCharged; -1 otherwise.
  static int replyAmount(engine2d::CCDictionary* data, const char* key);
  static constexpr int kMostCharged = 10000000;

 private:
  ShopUtil() = default;
  int checkMaterials(const std::string& needs);
  void offerCoins(int price, int coins);
  static void floatingMessage(const char* key);

  TKIsoEntity* m_isoEntity = nullptr;
  engine2d::CCNode* m_node = nullptr;
  bool m_isAnimalBuy = false;
};

}  // namespace TillKeep
