#pragma once
// The view of a workshop on the farm stage: the scaffolding while it is being
// built, the machine's skeleton once it is built, and the pile of finished
// products hovering over it. Products dropped on it from the tap menu join
// its production queue; the one-second tick ripens the first product when
// its time is up; a tap on a ripe workshop harvests the oldest product. Cash
// finishes the construction or the product being made at once. Every change
// is shown at once and sent to the server; a refusal puts the screen back.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Model/TKEntity.h"
#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKBuildingDefault;
class TKCommandUndo;
class TKConstructCompleteAnimation;
class TKDBBaseDefault;
class TKFlownCredit;
class TKItemDefault;
class TKNetResult;
class TKWorkshop;
class TKWorkshopNode;
class GameTool;

class TKIsoWorkshop : public TKIsoEntity {
 public:
  static TKIsoWorkshop* create();
  TKIsoWorkshop();
  ~TKIsoWorkshop() override;

  bool init() override;
  virtual void setVisible(bool visible) override;

  // -- map-object calls --------------------------------------------------------
  void initData(TKEntity* model) override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onFingerOver() override;
  void doToolUpAction(engine2d::CCNode* tool) override;
  engine2d::CCArray* getStatusTips() override;
  engine2d::CCArray* currentActionTools() override;
  void onGameTick() override;
  int getLeftTime() override;
  int getTotalTime() override;
  void speedUpProducing(int cost) override;
  engine2d::CCObject* getCurProduct() override;
  void buyNeedSourceBack() override;
  void useLastSeedBack() override;
  bool canMove() override { return true; }
  void doRotate() override;
  bool checkRes() override;
  void rotate() override;
  void setIsOverMyContent(bool over) override;
  void harvestCallBack(engine2d::CCObject* response) override;

  // -- for the mine, the train station and the wishing well -------------------
  /// The finished scaffolding ("Machine_ConstructComplete_1_SW").
  virtual void initSkin2();
  /// The built look, after the construction was completed.
  virtual void onFinishedShow();
  /// Places the construction-complete effect.
  virtual void adjustAniPos();
  /// Tries to add the product `itemId` (the held drag tool's) to the queue.
  virtual void checkProduce(int itemId);
  /// Harvests the oldest ripe product (or says the storage is full).
  virtual void checkCollect();
  /// The footprint's end cells and corner points.
  virtual void initPos();
  virtual engine2d::CCNode* getRipeContainNode() const { return m_ripeContainNode; }

  // -- look --------------------------------------------------------------------
  bool canUpgrade();
  /// Shows the upgrade mark (tag 666 on the built skin) while canUpgrade()
  /// holds on the own farm, removes it otherwise.
  void updateUpgradeMark();
  static constexpr int kUpgradeMarkTag = 666;
  /// "Working" while products are queued, else "Close" (crown variants from
  /// upgrade level 3).
  void playBuildAnimation();
  /// Rebuilds the ripe pile from the ripe list.
  void setHarvestProduct();
  void finishPlayConstruct(engine2d::CCObject* sender);
  float calculateReduceTimeRate();
  bool isWorking();
  bool isEmpty();
  /// The first queued product ripens.
  void oneProductMature();
  void shake();
  void shaking(float dt);
  void glow();
  void stopShaking();
  void playDirtEffect();
  void displaySpeedCreatePopup();
  /// Completes the construction: level 1, the built look, the effect (the
  /// caller's `anim` when given), the experience and the server.
  void doConstructCompleteAction(bool trainLook, TKConstructCompleteAnimation* anim);

  // -- queue -------------------------------------------------------------------
  bool isFull();
  bool isRipeFull();
  bool canHarvest();
  /// Takes the front product off the pile on the screen: `reward` (the
  /// package's share) and `credit` (experience, cash) fly to the HUD.
  void collectProduct(engine2d::CCDictionary* reward, TKFlownCredit* credit);
  void collectReward(engine2d::CCDictionary* reward);
  void doubleRewardBack(engine2d::CCNode* node, void* data);
  /// A drag tool is held and it came from this view.
  bool fitTool();
  /// The held tool's product is unlocked at the player's level.
  bool fitLevel();
  bool isMaterialEnough(GameTool* tool);
  bool isLastSeed(GameTool* tool);
  /// Adds m_produceItem: input flight, queue, server (useCash 1 when the
  /// missing materials were bought).
  void doWorshopAddAction(int useCash, bool refreshMenu);
  void deleteCurrentToolMaterial(TKItemDefault* item);
  /// Appends the product to the queue, chained behind the last one.
  void productCallback(int itemId);
  void onMerchantsBack(engine2d::CCObject* response);
  /// Seconds until the whole queue is made.
  int getAllProductTotalTime();
  void speedUpCallBack(engine2d::CCObject* response);
  /// The product being made ripens now; the ones behind it start anew.
  void doSpeedUpProducing();
  void onFingerOverCell(engine2d::CCTouch* touch);
  bool containPoint2(engine2d::CCArray* cells, engine2d::CCTouch* touch);
  void resetRipeContainPosition();
  void onModelChange(engine2d::CCObject* sender);

  /// The oldest speed-up still waiting for its answer is refused: that one
  /// is undone.
  void onSpeedUpRefused(engine2d::CCObject* response);
  /// The completion was refused: the scaffolding comes back.
  void onBuildRefused(engine2d::CCObject* response);

  /// The view's model as a workshop, or null.
  TKWorkshop* getWorkshop();
  TKItemDefault* getProduceItem() const { return m_produceItem; }
  void setProduceItem(TKItemDefault* item) { m_produceItem = item; }
  TKBuildingDefault* getBuildingDef() const { return m_buildingDef; }
  engine2d::CCNode* getRipeNode() const { return m_ripeNode; }
  bool isRipeShown() const { return m_ripeShown; }
  /// Whether the pile of ready products, drawn over the map, covers a point
  /// given in world coordinates.
  bool isRipePileAt(const engine2d::CCPoint& world);
  TKConstructCompleteAnimation* getCompleteAnim() const { return m_completeAnim; }
  TKWorkshopNode* getWorkshopNode() const { return m_workshopNode; }
  const engine2d::CCPoint& getGridPoint() const { return m_gridPoint; }
  /// The skeleton state shown now (TKWorkshopNode's numbering), -1 for none.
  int getShownState() const { return m_shownState; }
  const std::string& getSkinName() const { return m_skinName; }

  /// Set by the mine while an excavation is under way.
  static bool m_dirtEnabled;
  /// The pile's ten slots: position and scale.
  static engine2d::CCPoint ripeSlotPosition(int slot);
  static float ripeSlotScale(int slot);
  /// Production seconds of `row` (20 for the guide's product while the
  /// newbie guide runs).
  static int productSeconds(TKItemDefault* row);

 protected:
  void showSkeleton(int state, bool loop);
  void sendCommand(class TKNetCommand* command, engine2d::SEL_CallFuncO success,
                   engine2d::SEL_CallFuncO fail);
  void flyInput(engine2d::CCArray* entries);
  // Position of the ripe product `k` (oldest 0) in the server's work list.
  int workIndexOfRipe(int k);
  int workIndexOfProducing(int k);
  // The products behind position `first` of the queue start one after the
  // other from `start`.
  void rechain(size_t first, int start);

  TKItemDefault* m_produceItem = nullptr;
  TKBuildingDefault* m_buildingDef = nullptr;
  engine2d::CCNode* m_ripeContainNode = nullptr;
  engine2d::CCNode* m_ripeNode = nullptr;
  engine2d::CCPoint m_gridPoint;
  bool m_ripeShown = false;
  int m_shakeTicks = 0;
  int m_shakeIndex = 0;
  TKConstructCompleteAnimation* m_completeAnim = nullptr;
  TKWorkshopNode* m_workshopNode = nullptr;
  int m_endGridX = 0;
  int m_endGridY = 0;
  engine2d::CCPoint m_leftCorner;
  engine2d::CCPoint m_rightCorner;
  engine2d::CCPoint m_topCorner;
  engine2d::CCPoint m_bottomCorner;
  engine2d::CCSprite* m_glowSprite = nullptr;
  bool m_finishedShowPending = false;
  int m_shownState = -1;
  // The sprite the scaffolding shows (without ".png").
  std::string m_skinName;

  // Each optimistic command carries its own undo (TKCommandUndo); these
  // are what a later undo must know of an earlier one's product, by the
  // product's serial (see tagged()).
  // Products whose add was refused: a refused harvest does not bring them back.
  std::set<int> m_refusedProducts;
  // Products whose speed-up was refused after they were harvested on screen:
  // a refused harvest puts them back into the queue at this start.
  std::map<int, int> m_unripened;
  // The speed-ups waiting for their answers, oldest first (retained).
  std::vector<TKCommandUndo*> m_speedUps;
  int tagged(TKEntity::ProducingInfo& info);
  // The end of the product's making.
  int endOf(const TKEntity::ProducingInfo& info);
  void forgetSpeedUp(TKCommandUndo* undo);
  void undoAdd(int serial, const std::vector<std::pair<int, int>>& taken);
  void undoHarvest(const TKEntity::ProducingInfo& product, int count, TKFlownCredit* credit);
  void undoSpeedUp(int serial, int start, int cash);
  void undoBuildSpeedUp(int placeTime, int cash);
  // The reply's "speed_cash": the screen charged `charged`.
  void takeSpeedUpPrice(int charged, TKNetResult* result);
  // Puts `product` at the front of the queue at its own start.
  void requeue(TKEntity::ProducingInfo product);
  // The construction's experience, its flight and its refusal (retained).
  TKFlownCredit* m_buildCredit = nullptr;
  // The time factor the model's work list was read with, and whether the
  // queue changed here since (then the list read at load is stale).
  float m_parsedRate = 1.0f;
  bool m_queueTouched = false;
  void reparseIfRateChanged();
};

}  // namespace TillKeep
