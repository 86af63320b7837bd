#pragma once
// One player: the owner of the running game, a visited friend, a friend in a
// list, or the game's own non-player farm (game user id 3006). It holds the
// account values of the login answer, the models of the player's map objects
// and the stored decorations, the album of head images, and the factories
// that turn world data into models and views.

#include <string>

#include "Model/TKEntity.h"

namespace TillKeep {

class TKIsoEntity;

class TKPlayer : public TKEntity {
 public:
  /// The charm never rises above this value.
  static constexpr int kMaxCharm = 48679;
  /// Game user id of the non-player farm.
  static constexpr int kNpcGameuid = 3006;

  CREATE_FUNC(TKPlayer);
  ~TKPlayer() override;

  bool init() override;
  /// Fills the account values from the login user dictionary.
  void setData(engine2d::CCDictionary* dict) override;
  virtual int getEasterExchangeCnt() { return easterExchangeCnt; }
  virtual void setEasterExchangeCnt(int count) { easterExchangeCnt = count; }

  // Account values. Each change posts "UPDATEPLAYERACOUNT".
  void updateCashAndCoin(int cash, int coins);
  /// Adds `delta` to "exp", "visitEnerge", "points", "coin" or "giftCard"
  /// (gift cards stop at 40).
  void updatePlayerData(const std::string& name, int delta);
  void updatePlayerCharm(int delta);
  int getCharm() const { return charm; }
  /// The charm level of `charmValue` (-1: the player's own charm), 1 to 30.
  int getCharmLevel(int charmValue);
  bool playerPointIsEnough(int amount) const { return points >= amount; }
  bool playerCoinIsEnough(int amount) const { return coin >= amount; }
  bool isNPC() const { return gameuid == kNpcGameuid; }
  void setFriendVip() { friendVip = 1; }
  /// Adds `delta` to easter-egg counter `kind` (1 to 5).
  void addEasterEgg(int kind, int delta);

  // Map objects.
  void addBuilding(TKEntity* model);
  TKEntity* getBuilding(int dataId);
  int getMaxDataId();
  int getBuildingCount(int itemId);
  void removeTKIsoEntity(TKIsoEntity* view, bool removeModel);
  void dispose();
  void recoverDecoration(int itemId, int dataId);
  int displayDecoration(int itemId);
  int getDecorationInOwnCount(int itemId);
  engine2d::CCDictionary* getDecorationOwn() { return decorationOwn; }

  // Factories and world lists.
  TKEntity* createTKEntityByType(const std::string& type);
  TKIsoEntity* createTKIsoEntityByType(const std::string& type);
  TKEntity* createTKEntityByItemId(int itemId);
  TKIsoEntity* createTKIsoEntityByItemId(int itemId);
  TKIsoEntity* createTKIsoAnimalByItemId(int itemId);
  TKIsoEntity* createTKIsoPetByItemId(int itemId);
  /// One model from a server entry, or null (logged) for an unknown item.
  TKEntity* _initTKEntity(engine2d::CCObject* entry);
  void initBuildings(engine2d::CCDictionary* world);
  void initGarbages(engine2d::CCDictionary* cleared);
  void initActivityGarbages(engine2d::CCDictionary* entries);

  // Queries over the package, the friend lists and the configuration.
  /// Animals of the item on the farm: pasture feed entries, pet-house
  /// slots and the animal house's count.
  int getAnimalCount(int itemId);
  /// getAnimalCount for an animal item, else getBuildingCount.
  int getBuyableItemCount(int itemId);
  /// The row's coin cost plus its per-owned addition; 0 without a row.
  int _getItemCoinPrice(int itemId);
  /// The price of the next one, after the row's price steps.
  int getBuyableItemCoinPrice(int itemId);
  /// The row's price-step list (level, count, price groups), or null.
  engine2d::CCArray* getItemStepBy(int itemId);
  /// Position of the last price step reached at the active player's level.
  int getItemStepByIndex(int itemId);
  /// The shop limit, or the count threshold of the current price step.
  int getShopItemLimitById(int itemId);
  /// True when planting `amount` uses the last seeds and no plot grows it.
  bool isLastSeed(const std::string& seedId, int amount);
  /// Warns about every seed of `items` (id text -> amount text) that would
  /// run out; true when a warning was shown.
  bool isLastSeed(engine2d::CCNode* view, engine2d::CCDictionary* items);
  /// The address of the player's social-network picture; empty without an id.
  std::string getFacebookPictureUrl();
  /// A new autoreleased array of the models of the stage's views of the item
  /// (matched by their building row, else their garbage row).
  engine2d::CCArray* getBuildingByItemId(const std::string& itemIdText);
  /// The first view on the stage whose model's building row is the item; null
  /// while a friend's farm is shown.
  TKIsoEntity* getStorageById(int itemId);

  // Album and head images.
  void setAlbumData(engine2d::CCDictionary* album);
  engine2d::CCDictionary* getImageList();
  engine2d::CCDictionary* getDeleteList();
  int getIconIndex() const { return iconIndex; }
  void setIconIndex(int index) { iconIndex = index; }
  /// Address of the head image of size 0 to 3; empty for another size.
  std::string getHeadImgUrl(int size);
  std::string getNearHeadImgUrl(int size, const std::string& version);

  engine2d::CCArray* entityList = nullptr;
  engine2d::CCArray* garbageList = nullptr;
  engine2d::CCArray* activityGarbageList = nullptr;
  engine2d::CCDictionary* decorationOwn = nullptr;
  int friendVip = 0;
  std::string uid;
  std::string gamecenterId;
  std::string facebookId;
  int help = 0;
  int coin = 0;
  int isVip = 0;
  int exp = 0;
  int createTime = 0;
  int accountUpdateTime = 0;
  int pwUpdateTime = 0;
  int mapIncremental = 0;
  int itemIncremental = 0;
  int followTime = 0;
  int sex = 0;
  int points = 0;
  std::string lang;
  /// The farm's open fishponds ("id:time" entries), from its world.
  std::string fishpondText;
  int authcode = 0;
  int isAccess = 0;
  int socialXpBad = 0;
  int socialXpGood = 0;
  std::string displayName;
  std::string photoUrl = "7";
  int lastLoginTime = 0;
  int loginDay = 0;
  int expireTime = 0;
  int vipLevel = 0;
  int buffExpireTime = 0;
  int materialMax = 0;
  int seedMax = 0;
  int visitEnergy = 0;
  int isNewDay = 0;
  int energyTime = 0;
  int reserveValue1 = 0;
  int reserveValue2 = 0;
  std::string reserveText3;
  int charm = 0;
  int giftCard = 0;
  std::string snsName;
  std::string easterEggs;
  int easterExchangeCnt = 0;
  int friendAddTime = 0;
  int offerWall = 0;
  std::string distance;
  std::string photoIndex;
  int iconIndex = -1;
  engine2d::CCDictionary* imageList = nullptr;
  engine2d::CCDictionary* deleteList = nullptr;

 protected:
  TKPlayer() = default;

 private:
  std::string headImgUrl(int size, const std::string& version);
};

}  // namespace TillKeep
