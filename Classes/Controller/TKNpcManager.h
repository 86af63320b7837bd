#pragma once
// The farm's visitors: decides when the order visitor, the order truck, the
// postman, the banker and the gift building appear on the farm shown, builds
// their models and views, and keeps the state that the visitors, the truck,
// the service buildings and the dialogs share. One instance for the whole
// process. Main thread only.
//
// The game controller calls start() once it has placed the farm's objects
// and stop() when it stops its managers.

#include "engine2d.h"

namespace TillKeep {

class TKUserOrder;
class TKIsoUnmoveable;
class TKIsoPlayerNpc;
class TKIsoTruck;
class TKIsoEntity;
class TKPlayerNpc;
class TKTNpc;

class TKNpcManager : public engine2d::CCObject {
 public:
  /// The single instance, made on first use and never destroyed.
  static TKNpcManager* shared();
  ~TKNpcManager() override;

  // -- shared state (the setters of retained fields retain) --------------------
  virtual TKIsoUnmoveable* getorderBuilding() { return orderBuilding; }
  virtual void setorderBuilding(TKIsoUnmoveable* building) { orderBuilding = building; }
  virtual TKTNpc* getTnpc() { return Tnpc; }
  virtual void setTnpc(TKTNpc* npc) { Tnpc = npc; }
  virtual TKIsoPlayerNpc* getOrderNpc() { return OrderNpc; }
  virtual void setOrderNpc(TKIsoPlayerNpc* npc);
  virtual bool getisLeaving() { return isLeaving; }
  virtual void setisLeaving(bool leaving) { isLeaving = leaving; }
  virtual bool getcanGetReward() { return canGetReward; }
  virtual void setcanGetReward(bool can) { canGetReward = can; }
  /// The delivered truck order whose reward rides on the truck; an empty
  /// order_output means nothing is pending.
  virtual TKUserOrder* gettruckRewardData() { return truckRewardData; }
  virtual void settruckRewardData(TKUserOrder* data);
  virtual bool getGiveThankData() { return GiveThankData; }
  virtual void setGiveThankData(bool give) { GiveThankData = give; }
  virtual bool getIsFirstTruck() { return IsFirstTruck; }
  virtual void setIsFirstTruck(bool first) { IsFirstTruck = first; }
  virtual int getOrderNpcCount() { return OrderNpcCount; }
  virtual void setOrderNpcCount(int count) { OrderNpcCount = count; }
  virtual bool getNeedRender() { return NeedRender; }
  virtual void setNeedRender(bool need) { NeedRender = need; }
  virtual bool getBankerIsInit() { return BankerIsInit; }
  virtual void setBankerIsInit(bool init) { BankerIsInit = init; }

  // -- lifecycle ------------------------------------------------------------------
  /// Brings the visitors of the farm just placed and starts the one-second
  /// tick.
  void start();
  /// Clears isLeaving and stops the tick.
  void stop();
  /// Brings the order visitor once its order's cool-down has run out.
  void onGameTick(float dt);

  // -- visitors ---------------------------------------------------------------------
  /// Takes the order of a command result (when given) as the first visitor
  /// order, then places a due order visitor.
  void addOrderSuc(engine2d::CCObject* result);
  /// Creates the order visitor (the second flag is not used).
  void addNpc(bool walkIn, bool unused);
  void addTruck();
  /// 1 letters, 2 gift package, other: compensation.
  void addPostman(int kind);
  /// Sends the letter postman, or offers the thank-you-letter box.
  void doPostManAction();
  /// The compensation postman has left.
  void compensationEnd();
  /// The banker's post: a free cell beside the starting farm's sugar mill,
  /// in front of it on the screen (a post inside the mill hid him).
  static constexpr int kBankerPostX = 34;
  static constexpr int kBankerPostY = 27;
  void addBanker();

  // -- gift building -----------------------------------------------------------------
  void addGiftBuild();
  void getGiftCardReward();
  void rewardCB(engine2d::CCNode* node, void* reward);
  /// The server refused the gift: it waits in the gift building again.
  void giftRefused(engine2d::CCObject* result);
  /// The gift building (item 200010) on the stage, or null.
  TKIsoUnmoveable* _getGiftBuild();

  // -- forwarded to the visitor and the truck while they are on the map ---------------
  void clickNpc();
  void clickTruck();
  void truckRewardBack();
  void truckLeave();
  void doTruckInputAnimation(engine2d::CCArray* items);
  /// The truck exists, is on the map and is not driving.
  bool hasTruck();
  TKIsoEntity* getFootballBaby() { return footballBaby; }
  TKIsoTruck* getTruck() { return truck; }
  bool getNpcWalkIn() const { return npcWalkIn; }
  bool getCompensationSent() const { return compensationSent; }

 private:
  TKNpcManager();
  TKPlayerNpc* buildModel(const char* key, const char* type, int x, int y, int w, int h, int itemId,
                          const engine2d::CCPoint& end, const char* idle);
  void addToStage(TKIsoEntity* view);

  TKIsoUnmoveable* orderBuilding = nullptr;
  TKTNpc* Tnpc = nullptr;
  TKIsoPlayerNpc* OrderNpc = nullptr;
  bool isLeaving = false;
  bool canGetReward = false;
  TKUserOrder* truckRewardData = nullptr;
  bool GiveThankData = false;
  bool IsFirstTruck = false;
  int OrderNpcCount = 0;
  bool NeedRender = false;
  bool BankerIsInit = false;
  bool npcWalkIn = false;
  bool compensationSent = false;
  TKIsoTruck* truck = nullptr;
  TKIsoEntity* footballBaby = nullptr;
  // The gift being collected, until the server answers.
  engine2d::CCDictionary* giftCollecting = nullptr;
};

}  // namespace TillKeep
