#pragma once
// The train on the farm stage, a workshop-type map object with a fixed
// 17 x 5 footprint. A new player's train is locked: a tap offers to repair
// it for coins, which buys the building; it is then built like a workshop,
// and once finished it stands at the station carrying train orders, leaves
// when its cargo is loaded or its orders are given up, stays away and comes
// back. Its own clock (once a second) gives the orders up when the loading
// window is over and brings the train back when the next one is due.

#include <string>

#include "View/Iso/TKIsoWorkshop.h"

namespace TillKeep {

class TKTrainNode;

class TKIsoTrain : public TKIsoWorkshop {
 public:
  /// The looks, by skin name (the working train has the empty name).
  static const char* const kLockedLook;        // "Train_Idle_1_SW"
  static const char* const kConstructionLook;  // "Train_construction_1_SW"
  static const char* const kCompleteLook;      // "Train_ConstructComplete_1_SW"
  /// Seconds a train takes cargo after its start time.
  static constexpr int kOrderWindow = 54000;
  /// Seconds of one drive (leaving or coming back).
  static constexpr float kDriveSeconds = 8.0f;
  /// Grid x the train drives to when it leaves, jumps to once gone, and
  /// starts from when it comes back.
  static constexpr int kLeaveGridX = 70;
  static constexpr int kAwayGridX = -45;
  static constexpr int kBackGridX = -35;

  static TKIsoTrain* create();
  ~TKIsoTrain() override;

  bool init() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void onClick() override;
  engine2d::CCArray* getStatusTips() override;
  bool canMove() override { return false; }
  void initSkin2() override;
  void onFinishedShow() override;
  void adjustAniPos() override;
  /// The stage's ticks: construction state while it is built, then the
  /// train's own clock.
  void onGameTick() override;
  void onEnterFrame() override;

  /// The train's clock, once a second.
  virtual void onGameTick(float dt);
  /// Every frame: keeps the drawing order right while the train drives.
  virtual void onEnterFrame(float dt);
  /// No cargo box is left to fill.
  virtual bool isFull();

  /// Leaves the station: state 3 with full cargo, 2 with the orders given up.
  void trainLeave(int state);
  /// Comes back to the station.
  void trainBack();
  /// The repair, once the player agreed.
  void unlockTrain();
  void cancelUnlockTrain();
  void buySucCallBack(engine2d::CCObject* result);
  /// The server refused the repair: the coins and cash come back and the
  /// train is locked again.
  void buyFailCallBack(engine2d::CCObject* result);
  void giveUpSuccess(engine2d::CCObject* result);
  void giveUpFailed(engine2d::CCObject* result);
  void leaveComplete(engine2d::CCObject* sender);
  void backComplete(engine2d::CCObject* sender);

  /// Keeps `row` (retained) as long as the view: a row made for the train.
  void keepRow(TKBuildingDefault* row);

  TKTrainNode* getTrainNode() const { return m_trainNode; }
  TKConstructCompleteAnimation* getConstructNode() const { return m_constructNode; }
  bool isAway() const { return m_away; }
  bool isMoving() const { return m_moving; }
  bool isUnlockPending() const { return m_unlockPending; }
  bool isGiveUpPending() const { return m_giveUpPending; }

 protected:
  TKIsoTrain() = default;

 private:
  // Puts a look's node on the skin node (e: 4 for the train, 3 for the
  // completion effect).
  void placeLookNode(engine2d::CCNode* skin, engine2d::CCNode* node, float width, float height,
                     int e);
  void onTrainModelChange(engine2d::CCObject* sender);
  engine2d::CCPoint gridPoint(int x, int y) const;

  TKTrainNode* m_trainNode = nullptr;
  TKConstructCompleteAnimation* m_constructNode = nullptr;
  bool m_away = false;
  bool m_moving = false;
  bool m_unlockPending = false;
  bool m_giveUpPending = false;
  // What the repair took, given back when the server refuses it.
  int m_paidCoins = 0;
  int m_paidCash = 0;
  TKBuildingDefault* m_ownRow = nullptr;
  // A refused give-up is not asked again before this time.
  long long m_giveUpRetryAt = 0;
};

}  // namespace TillKeep
