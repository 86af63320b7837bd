#pragma once
// The view of one animal in a pasture: hungry, growing or ready, shown by
// its skeleton; fed and harvested while the feed or harvest tool is dragged
// over it, sped up with cash, and walking between the pasture's free stand
// points while it grows. Each feed, harvest and speed-up carries its own
// undo: a refused command puts back what that command changed alone, and a
// reply's figures (feed time, price charged) replace the screen's guess.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKAnimalDefault;
class TKItemDefault;
class TKIsoPasture;
class TKSpineNode;

class TKNetResult;

class TKIsoPastureAnimal : public TKIsoEntity {
 public:
  static TKIsoPastureAnimal* create();
  ~TKIsoPastureAnimal() override;

  bool init() override;
  void onFingerOver() override;
  void onGameTick() override;
  void speedUpProducing(int cash) override;
  /// The shortage warning's purchase of the missing food.
  void buyNeedSourceBack() override;

  /// Index of the pasture's stand point the animal holds.
  virtual int getSrcIdx() const { return srcIdx; }
  virtual void setSrcIdx(int index) { srcIdx = index; }

  /// Binds the animal at `itemIndex` of its pasture, of item `itemId`, fed at
  /// `feedTime` (0 hungry), to its model (retained).
  void initData(int itemIndex, int itemId, int feedTime, TKEntity* model);
  using TKIsoEntity::initData;

  /// 0 hungry, 1 growing, 2 ready.
  int getState();
  bool isHarvestable();
  bool isFeedable();
  bool isProducing();
  int remainHarvestTime();
  bool needSpeSolve();
  /// The tap rectangle in the animal layer (the same object on every call).
  engine2d::CCRect* getRect();

  bool canHarvest();
  void showHarvestProgressBar();
  void doHarvest();
  void onFinishedHarvest(engine2d::CCNode* node, void* data);
  /// Feeds the animal; `price` the cash the screen took for bought food.
  void doFeed(bool useCash, int price = 0);
  void _doFeedUseCash();
  void _doFeedUseCashSuc(engine2d::CCObject* sender);
  void _doFeedUseCashFail(engine2d::CCObject* /*sender*/) {}
  int getSpeedPoint();
  void randWalk();
  engine2d::CCPoint findDesPoint();
  void walkToDesPoint(engine2d::CCPoint& point);
  void walkCallBack();
  void newbieAction();


  int getPastureDataId() const { return m_pastureDataId; }
  void setPastureDataId(int dataId) { m_pastureDataId = dataId; }
  TKIsoPasture* getPasture() { return m_pasture; }
  void setPasture(TKIsoPasture* pasture) { m_pasture = pasture; }
  int getItemIndex() const { return m_itemIndex; }
  int getAnimalItemId() const { return m_animalItemId; }
  int getFeedTime() const { return m_feedTime; }
  void setFeedTime(int feedTime);
  int getGrowSeconds() const { return m_growSeconds; }
  TKSpineNode* getSpineNode() { return m_spineNode; }
  TKAnimalDefault* getAnimalRow() { return m_animalRow; }
  TKItemDefault* getProductRow() { return m_productRow; }
  int getShownState() const { return m_shownState; }
  bool getCanWalk() const { return m_canWalk; }
  bool getIsWalking() const { return m_isWalking; }
  int getDestIdx() const { return m_destIdx; }
  float getWalkSpeed() const { return m_walkSpeed; }
  void setWalkSpeed(float speed) { m_walkSpeed = speed; }

 protected:
  void flyInput(const std::string& entry);

  int m_pastureDataId = 0;
  TKIsoPasture* m_pasture = nullptr;
  int m_itemIndex = 0;
  int m_animalItemId = 0;
  int m_feedTime = 0;
  int m_growSeconds = 0;
  TKSpineNode* m_spineNode = nullptr;
  TKAnimalDefault* m_animalRow = nullptr;
  TKItemDefault* m_productRow = nullptr;
  int srcIdx = 0;
  engine2d::CCRect* m_hitRect = nullptr;
  float m_walkSpeed = 30.0f;
  int m_destIdx = 0;
  int m_shownState = 0;
  bool m_canWalk = true;
  bool m_isWalking = false;
  engine2d::CCPoint m_destPoint;
  bool m_guideSpeedUp = false;

 private:
  class Feeding;
  class Harvest;
  // The feeding the animal shows (null when hungry), made for a feed time
  // the screen did not feed itself.
  Feeding* currentFeeding();
  void setFeeding(Feeding* feeding);
  void sendHarvest(Harvest* harvest);
  // Each command's own undo, run by its fail callback, and its reply.
  void undoFeed(Feeding* feeding, bool useCash, int price);
  void onFeedReply(Feeding* feeding, TKNetResult* result);
  void undoHarvest(Harvest* harvest);
  void onHarvestReply(Harvest* harvest, TKNetResult* result);
  void undoSpeedUp(Feeding* feeding, int cash);
  void onSpeedUpReply(Feeding* feeding, int cash, int spedTime, TKNetResult* result);

  // The feeding the commands act on; shared with the commands on their way.
  Feeding* m_feeding = nullptr;
};

}  // namespace TillKeep
