#pragma once
// The mine: a workshop of its own kind at a fixed place of every farm. A farm
// without one shows it closed; it opens at level 24, is bought once for
// coins, is built like a workshop and then digs: each of its tools dropped
// on it is one excavation, whose ore the server decides. The ore waits on
// the mine and is collected one piece per tap. Every change shows at once;
// a refused command puts the screen back.

#include <string>
#include <vector>

#include "View/Iso/TKIsoWorkshop.h"

namespace TillKeep {

class TKIsoMine : public TKIsoWorkshop {
 public:
  static TKIsoMine* create();
  TKIsoMine();
  ~TKIsoMine() override;

  /// The looks: closed (no mine on the farm), under construction,
  /// construction time over, built.
  enum MineState { kClosed = 0, kBuilding = 1, kBuildingOver = 2, kBuilt = 3 };
  /// Where every mine stands.
  static constexpr int kGridX = -38;
  static constexpr int kGridY = 51;
  static constexpr int kOverlayZ = 200;
  /// Overlay tags: the closed door, the scaffolding, the "tap me" tip.
  static constexpr int kCloseTag = 10001;
  static constexpr int kConstructionTag = 10002;
  static constexpr int kTipTag = 10003;

  bool init() override;
  void draw() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void onClick() override;
  void onFingerOver() override;
  void doToolUpAction(engine2d::CCNode* tool) override;
  engine2d::CCArray* getStatusTips() override;
  engine2d::CCArray* currentActionTools() override;
  void buyNeedSourceBack() override;
  bool canMove() override { return false; }
  void initSkin2() override;
  void onFinishedShow() override;
  void checkProduce(int itemId) override;
  void checkCollect() override;

  /// The purchase confirmation's OK: pays and sends the purchase.
  void buyMine();
  /// The confirmation's cancel and close.
  void cancelUnlockMine();
  void buySucCallBack(engine2d::CCObject* result);
  void playDirtEffect();
  /// One of the mine's tools (the ids the tap menu offered last).
  bool isRightToolItem(int itemId);
  /// Sends the excavation with the tool in m_produceItem (bought with cash
  /// when `useCash`).
  void doMineExcavation(bool useCash);
  /// The excavation's answer: its ores wait on the mine.
  void createOre(engine2d::CCObject* result);

  /// Refusals: the screen goes back to what the server kept.
  void onBuyRefused(engine2d::CCObject* response);
  void onExcavationRefused(engine2d::CCObject* response);

  int getMineState() const { return mineState; }
  bool getIsUnlocking() const { return isUnlocking; }
  engine2d::CCNode* getOverlayNode() const { return overlayNode; }
  engine2d::CCArray* getActionTools() const { return actionTools; }

 protected:
  bool isUnlocking = false;
  engine2d::CCArray* actionTools = nullptr;
  int mineState = kClosed;
  engine2d::CCNode* overlayNode = nullptr;

 private:
  struct BuyUndo {
    int coins = 0;
    int cash = 0;
  };
  std::vector<BuyUndo> m_buyUndo;
  struct DigUndo {
    int toolId = 0;
    bool useCash = false;
    int cash = 0;
  };
  std::vector<DigUndo> m_digUndo;
  /// A refused ore harvest: the ore waits on the mine again and what it
  /// gave goes back (`count` units of it from the package, the credit's
  /// figures once they landed).
  void undoOreHarvest(const TKEntity::ProducingInfo& ore, int count, TKFlownCredit* credit);
  bool friendFarmShowsMine();
};

}  // namespace TillKeep
