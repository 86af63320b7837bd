#pragma once
// Everything the server sends about the player beyond the player object and
// the map objects: tutorial state, the package, friend and album lists,
// market stalls, orders, achievements, messages, timed offers and the three
// feature objects the session owns (VIP data, the jigsaw game and the
// recharge activity). Features of every subsystem read and write the fields
// directly, so they are public.
//
// Ownership: every container, record and dictionary field the session holds
// carries one reference of the session; setters retain the new value before
// releasing the old one, and the destructor releases them all.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKGameVip;
class TKGameJigsaw;
class TKRecAcGame;
class TKUserSignIn;
class TKPlayer;
class TKUserTrade;
class TKAchievementDefault;

class TKGameSession : public engine2d::CCObject {
 public:
  CREATE_FUNC(TKGameSession);
  ~TKGameSession() override;

  virtual bool init();

  virtual engine2d::CCDictionary* getLotteryData() { return lotteryData; }
  virtual void setLotteryData(engine2d::CCDictionary* value);
  virtual engine2d::CCDictionary* getChestData() { return chestData; }
  virtual void setChestData(engine2d::CCDictionary* value);
  virtual engine2d::CCDictionary* getPeddlersData() { return peddlersData; }
  virtual void setPeddlersData(engine2d::CCDictionary* value);
  virtual engine2d::CCDictionary* getGiftMsgList() { return giftMsgList; }
  virtual void setGiftMsgList(engine2d::CCDictionary* value);
  virtual engine2d::CCDictionary* getconGiftData() { return conGiftData; }
  virtual void setconGiftData(engine2d::CCDictionary* value);
  virtual engine2d::CCObject* gettreeRate() { return treeRate; }
  virtual void settreeRate(engine2d::CCObject* value);
  virtual engine2d::CCDictionary* getThanksLetterData() { return thanksLetterData; }
  virtual void setThanksLetterData(engine2d::CCDictionary* value);
  virtual engine2d::CCDictionary* getThanksLetterDataCount() { return thanksLetterDataCount; }
  virtual void setThanksLetterDataCount(engine2d::CCDictionary* value);
  virtual engine2d::CCDictionary* getGiftCardReward() { return giftCardReward; }
  virtual void setGiftCardReward(engine2d::CCDictionary* value);
  virtual engine2d::CCArray* getpictureInfo() { return pictureInfo; }
  virtual engine2d::CCArray* getFpictureInfo() { return fpictureInfo; }
  virtual void setFpictureInfo(engine2d::CCArray* value);
  virtual engine2d::CCDictionary* getgodReward() { return godReward; }
  virtual void setgodReward(engine2d::CCDictionary* value);
  virtual TKUserSignIn* getUserSigninData() { return userSigninData; }
  virtual void setUserSigninData(TKUserSignIn* value);
  virtual int getpayback() { return payback; }
  virtual void setpayback(int value) { payback = value; }
  virtual int getShowFriendEnd() { return showFriendEnd; }
  virtual int getShowFriendId() { return showFriendId; }
  virtual engine2d::CCArray* getsendGiftArr() { return sendGiftArr; }
  virtual void setsendGiftArr(engine2d::CCArray* value);

  /// A feature guide is pending.
  bool isUserGuideStarted();
  /// The newbie tutorial runs or a newbie guide is pending.
  bool isNewbieGuideStarted();
  /// True when the item id was sent as a gift this shop visit.
  bool isSendGiftItem(int itemId);

  // Recharge package offer; all answer false or 0 on a friend's farm and
  // while the offer's data is missing.
  /// starttime <= now <= endtime.
  bool isRechargePkgVisible();
  /// The offer's end time (the caller subtracts now).
  int GetRechargePkgRemTime();
  /// Rewards the player can still take.
  int getRechargePkgRewardCount();
  /// Takes one reward (never below 0).
  void getRechargePkgReward();

  // Login and load-game data.
  /// Stores the session's part of the login user dictionary (not null).
  void setLoginData(engine2d::CCDictionary* login);
  /// Stores the load-game answer (not null); may run again on a reload.
  void setLoadGameData(engine2d::CCDictionary* load);

  // Order, trade and recharge lists.
  void initTrainOrderList(engine2d::CCDictionary* orders);
  void addAlbumPlayer(engine2d::CCDictionary* players);
  void initTradeList(engine2d::CCDictionary* stalls);
  void initOrderList(engine2d::CCDictionary* orders);
  void _initRechargeData(engine2d::CCArray* target, engine2d::CCDictionary* packages);
  void initNpcList();
  void initCarList();

  // Merchant missions.
  void onloadDataMerchants(engine2d::CCDictionary* data);
  void merchantsCallBack(engine2d::CCObject* result);
  void onMerchantsRefreshTaks();
  void publicMerchants(int missionId);
  void doTaskMerchantsUI(std::string missionId, int count, std::string isComplete);
  bool isTaskComplete(std::string missionId, int count, std::string isComplete);

  // Package, shop limits and shop unlocks.
  int getShopItemLimitById(const std::string& itemId);
  int getShopItemLimitById(int itemId);
  int getItemCountInPackageById(engine2d::CCString* itemId);
  int getItemCountInPackageById(const std::string& itemId);
  int getItemCountInPackageById(int itemId);
  void updatePackageItemCountById(const std::string& itemId, int delta);
  void updatePackageItemCountById(int itemId, int delta);
  void updatePackageItemCountById(engine2d::CCString* itemId, engine2d::CCInteger* delta);
  bool packageItemIsEnough(const std::string& itemId, int needed);
  bool packageItemIsEnough(int itemId, int needed);
  int getCropItemNum();
  int getMaterialItemNum();
  int _getItemNum(engine2d::CCDictionary* package);
  std::string packageToStr();
  engine2d::CCArray* getSortPackageItems(engine2d::CCDictionary* package);
  engine2d::CCArray* getSortedArray(engine2d::CCArray* items, const std::string& key);
  void addToUnlockItems(engine2d::CCArray* items);
  void setUnlockItemsInShop();
  engine2d::CCArray* getUnlockItemsInshop() { return unlockItemsInshop; }
  int isSaleItem(int itemId);
  bool hasSaleItem();
  int getStorageLevel(int itemId);
  int getCashToCoinNum();

  // Reward dictionaries.
  engine2d::CCDictionary* createRewardDict(std::string id, int amount);
  void layerAddValueForPlayer(engine2d::CCNode* icon, void* data);

  // Friend lists and friend queries.
  void initFriendList(engine2d::CCObject* result);
  void refreshFriendList(engine2d::CCDictionary* life, engine2d::CCDictionary* game,
                         engine2d::CCDictionary* gc, engine2d::CCDictionary* fb,
                         engine2d::CCDictionary* follower, engine2d::CCDictionary* apply);
  void refreshFriendList2(engine2d::CCDictionary* life, engine2d::CCDictionary* game,
                          engine2d::CCDictionary* gc, engine2d::CCDictionary* fb,
                          engine2d::CCDictionary* follower,
                          engine2d::CCDictionary* ignored = nullptr);
  void clearFriendList();
  void _addPlayers(engine2d::CCDictionary* players, engine2d::CCArray* target);
  void addPlayer(TKPlayer* player, engine2d::CCArray* target);
  bool isInTKPlayerList(engine2d::CCArray* players, int gameuid);
  void sortFriend();
  engine2d::CCArray* sortFriend2(engine2d::CCArray* players);
  engine2d::CCArray* sortPlayersByLevelAndHelp(engine2d::CCArray* players);
  void sortPlayersByLevel2(engine2d::CCArray* players);
  bool isFbFriend(int gameuid);
  bool isSnsFriend(int gameuid);
  bool isNewspaperFriend(int gameuid);
  bool isRealFriend(int gameuid, const std::string& unused);
  bool isFriend(int gameuid, const std::string& channelUid);
  bool isChannalFriend(const std::string& uid);
  int getFriendType(int gameuid);
  std::string getFacebookId(int gameuid);
  TKPlayer* getFacebookPlayer(int gameuid);
  TKPlayer* getAlbumPlayer(int gameuid);
  void addFriendPlayer(TKPlayer* player);
  void deleteFriendPlayer(int gameuid);
  void addCareList(TKPlayer* player, int alsoLifeFriend);
  void removeCareList(TKPlayer* player, int unused);
  void updateNeedHelpFrind(int gameuid);
  void setChannalFriendProperty(TKPlayer* player);
  engine2d::CCArray* getFriendListDatasource();
  int getFriend5Count();
  bool isReachFriendLimit();
  void initFriendInfoList(engine2d::CCObject* result);
  engine2d::CCDictionary* getFriInfoDic() { return friInfoDic; }
  void removeNoFBfriend(engine2d::CCObject* /*unused*/) {}
  void onSuccessAddFriend(engine2d::CCObject* result);

  // Nearby players and friend portraits.
  /// Sends "user/Location" with the request type and the device location;
  /// only "getNear" waits for the answer (onNearListSuc).
  void OnNearCmd(std::string type);
  /// Rebuilds nearPlayerList from a "getNear" answer (without the own
  /// player) and shows it on the friend bar, or the empty-list label.
  void onNearListSuc(engine2d::CCObject* result);
  /// Null unless the friend bar shows the nearby tab (2); then
  /// nearPlayerList, or with a sex filter set a new array of its players of
  /// that sex.
  engine2d::CCArray* getNearByDataBySex();
  /// The distance badge picture: "friend100.png" up to 100999, "friend200"
  /// up to 200999, "friend300" up to 300999, else "friend400".
  std::string onDistance(int distance);
  /// A new portrait node of the player: frame, picture (tag 100), mask,
  /// name ("Farmer" for an unknown player) and the thank-letter badge.
  engine2d::CCNode* createFriendImgNode(int gameuid);
  /// The charm a building gift is worth: its cash price / 5 (0 without a
  /// building row).
  int calSendCharmNum(int buildingItemId);

  // Market stalls and visitor purchases.
  engine2d::CCArray* getTradelist();
  engine2d::CCArray* getTrainOrderlist();
  void removeNeighborData();
  int nextFBTradeCellFriends();
  void addNewFBTradeCell();
  void addLockedTradeCell();
  void addNewTradeCell(const std::string& kind);
  int nextBuyLockTradeCellPrice();
  void updateTradeList(TKUserTrade* trade, int index);
  bool canGetTradeReward();
  bool friendHasTrade();
  engine2d::CCArray* getNpcBuyState();
  bool isNpcBuy(int dataId);
  void updateNpcBuyState(int dataId);

  // Achievement progress and home level.
  void updateAchievementOnRes(engine2d::CCDictionary* item);
  bool checkStatus(TKAchievementDefault* row, const std::string& status, int progress);
  bool canGetAchievementReward();
  int getHomeLevel();

  // Player messages and profile accessors.
  void onInitPlayerMessage(engine2d::CCDictionary* board);
  void addPlayerMessage(const std::string& text, bool isPrivate);
  void updatePlayerMessage(engine2d::CCDictionary* confirmation);
  void removePlayerMessage(int id);
  engine2d::CCArray* getMsgArray() { return msgArray; }
  void clearMsg();
  void updatePicture(int pictureId);
  engine2d::CCDictionary* getImageList();
  engine2d::CCDictionary* getDeleteList();
  std::string getHeadImgUrl(int size);
  int getIconIndex();
  void setIconIndex(int index);
  std::string getUserName();
  int getUserExp();
  int getUserLevel();
  int getUserGameUid();
  int getUserSex();

  int isNew = 0;
  bool merchantsPopupDeferred = false;
  std::string guideInfo;
  int userGuidePending1 = 0;
  int newbieGuidePending1 = 0;
  int userGuidePending2 = 0;
  int userGuidePending3 = 0;
  int newbieGuidePending2 = 0;
  std::string guideInfo1;
  int useGuide1 = 0;
  /// Guide chapters the level-up dialog opens: the windmill (level 7), the
  /// peddler's donkey (level 14) and the train (level 18).
  int isWindMillGuide = 0;
  int isDonkeyGuide = 0;
  int isTrainGuide = 0;
  int orderCarTouchCount = 0;
  std::string openparams;
  engine2d::CCDictionary* payActivityData = nullptr;
  std::string seedMaterial;
  std::string freightMaterial;
  engine2d::CCDictionary* shopItemLimit = nullptr;
  int albumIsOpen = 0;
  int paylevel = 0;
  engine2d::CCDictionary* cropPackage = nullptr;
  engine2d::CCDictionary* materialPackage = nullptr;
  engine2d::CCDictionary* ticketPackage = nullptr;
  engine2d::CCDictionary* fishPackage = nullptr;
  int checkPackage = 0;
  engine2d::CCDictionary* signInAwardImages = nullptr;
  engine2d::CCArray* lifeFriendList = nullptr;
  engine2d::CCArray* gameFriendList = nullptr;
  engine2d::CCArray* gcFriendList = nullptr;
  engine2d::CCArray* fbFriendList = nullptr;
  engine2d::CCArray* allFriendList = nullptr;
  engine2d::CCArray* needHelpFriendList = nullptr;
  engine2d::CCArray* followerList = nullptr;
  engine2d::CCArray* friendApplyList = nullptr;
  engine2d::CCArray* recommendFriendList = nullptr;
  engine2d::CCArray* userAchievementList = nullptr;
  engine2d::CCArray* rechargeCashList = nullptr;
  engine2d::CCArray* rechargeCoinList = nullptr;
  engine2d::CCArray* cropTotalQueue = nullptr;
  engine2d::CCArray* materialTotalQueue = nullptr;
  int adCdStart = 0;
  int pointTime = 0;
  int achievementTipId = 0;
  int lastAchievementTipId = 0;
  int achievementStage = 0;
  std::string trainOrderReward;
  std::string friendTrainOrderReward;
  int trainOrderStart = 0;
  int friendTrainOrderStart = 0;
  bool hasMine = false;
  engine2d::CCArray* orderList = nullptr;
  engine2d::CCArray* npcOrderList = nullptr;
  engine2d::CCArray* unlockItemList = nullptr;
  engine2d::CCArray* unlockItemsInshop = nullptr;
  engine2d::CCDictionary* packageBuyItems = nullptr;
  engine2d::CCDictionary* deReward = nullptr;
  engine2d::CCDictionary* lotteryData = nullptr;
  engine2d::CCDictionary* chestData = nullptr;
  int friendRewardCount = 0;
  int gearCnt = 0;
  engine2d::CCArray* expressPriceList = nullptr;
  engine2d::CCDictionary* peddlersData = nullptr;
  engine2d::CCDictionary* giftMsgList = nullptr;
  engine2d::CCDictionary* conGiftData = nullptr;
  engine2d::CCObject* treeRate = nullptr;
  engine2d::CCDictionary* thanksLetterData = nullptr;
  engine2d::CCDictionary* thanksLetterDataCount = nullptr;
  engine2d::CCDictionary* giftCardReward = nullptr;
  engine2d::CCArray* pictureInfo = nullptr;
  engine2d::CCArray* fpictureInfo = nullptr;
  engine2d::CCDictionary* godReward = nullptr;
  int rawFbFriendsCnt = -1;
  int fbFriendCount = -1;
  int fbTradeCellCount = 0;
  int newPetSource = 0;
  bool freeGiftBoxPending = false;
  /// Set by a make-up day: the gift box reopens on its sign-in tab.
  bool reopenSignInTab = false;
  TKUserSignIn* userSigninData = nullptr;
  int sevenDayLastDay = 0;
  int sevenDayToday = 0;
  int sevenDayGet = 0;
  std::string growthFundGet;
  int growthFundBuyLevel = 0;
  int growthFundClose = 0;
  engine2d::CCArray* growthFundList = nullptr;
  int payback = 0;
  int charmRankOpen = 0;
  int showFriendEnd = 0;
  int showFriendId = 0;
  engine2d::CCArray* sendGiftArr = nullptr;
  TKRecAcGame* rechargeActivity = nullptr;
  int merchantIndex = 0;
  engine2d::CCArray* merchantList = nullptr;
  engine2d::CCArray* merchantTaskList = nullptr;
  engine2d::CCDictionary* merchantItemConfig = nullptr;
  int merchantFinishedCount = 0;
  int merchantFinishTimes = 0;
  int merchantBuffId = -1;
  int merchantBuffExpireTime = 0;
  bool npcOrderDone = false;
  TKGameVip* vip = nullptr;
  TKGameJigsaw* jigsaw = nullptr;
  engine2d::CCArray* albumPlayerList = nullptr;
  int friendListTab = 0;
  engine2d::CCArray* friend5List = nullptr;
  engine2d::CCArray* snsFriendList = nullptr;
  engine2d::CCArray* nearPlayerList = nullptr;
  std::string goneFriendUids;
  /// The game user ids visited from the friend bar's nearby tab, joined by
  /// "," (grows with every such visit).
  std::string visitedNearUids;
  engine2d::CCArray* followerList2 = nullptr;
  int followerCount = 0;
  engine2d::CCDictionary* npcBuyState = nullptr;
  engine2d::CCArray* tradelist = nullptr;
  engine2d::CCArray* friendTradelist = nullptr;
  engine2d::CCArray* trainOrderlist = nullptr;
  engine2d::CCArray* friendTrainOrderlist = nullptr;
  engine2d::CCDictionary* saleItems = nullptr;
  engine2d::CCDictionary* channalFriendDict = nullptr;
  engine2d::CCDictionary* friInfoDic = nullptr;
  engine2d::CCArray* msgArray = nullptr;
  engine2d::CCDictionary* rechargePkgData = nullptr;
  std::string limitActivity;

 protected:
  TKGameSession() = default;

 private:
  // The offer's data while the own farm is shown, else null.
  engine2d::CCDictionary* rechargePkgOnOwnFarm();
};

}  // namespace TillKeep
