#pragma once
// A character visiting the farm: the order visitor (asks for one item and
// pays a reward), the postman (letters, gift packages, compensation), the
// banker (growth fund) and the travelling peddler. Shown as a skeleton with
// a tip bubble, walked along routes of grid cells on the map grid's A*
// paths; a tap opens the character's dialog. The order visitor completes or
// refuses its order with the server.

#include <string>

#include <vector>

#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKWalkRoute.h"

namespace TillKeep {

class TKNpcSpinNode;
class TKPlayerNpc;
class TKUserOrder;

class TKIsoPlayerNpc : public TKIsoEntity {
 public:
  static TKIsoPlayerNpc* create();
  ~TKIsoPlayerNpc() override;

  bool init() override;
  void drawIsoGrid() override;
  void initSkin() override;
  void dispose() override;
  bool checkOver(int gx, int gy) override;
  using TKIsoEntity::checkOver;
  void onClick() override;
  void onEnterFrame() override;
  void onGameTick() override;
  void buyNeedSourceBack() override;
  void useLastSeedBack() override;
  void getIsoRect(TKRect& rect) override;

  virtual bool getIsMoving() { return IsMoving; }
  virtual void setIsMoving(bool moving) { IsMoving = moving; }
  virtual bool getisNewUserNpc() { return isNewUserNpc; }
  virtual void setisNewUserNpc(bool value) { isNewUserNpc = value; }

  // -- kinds ----------------------------------------------------------------------
  bool isOrderNpc();
  bool isPostman();
  bool isBanker();
  bool isPeddlerNpc();
  bool isFootballNpc();
  TKPlayerNpc* getNpcModel();

  // -- animation and tip ------------------------------------------------------------
  /// Plays the kind's idle animation.
  void npcIdle();
  /// Plays a skeleton state (see TKNpcSpinNode).
  void playState(int state, bool loop);
  void initNpcTip();
  void npcHappy();

  // -- arrival and departure ---------------------------------------------------------
  void npcAppear(int state, int scaleX);
  void appearCompleteFunc();
  void npcStateOver(engine2d::CCObject* object);
  void onCompleteFunc();
  void destroySelf();

  // -- the order --------------------------------------------------------------------
  void completeOrderAction(int useCash);
  void giveReward(const std::string& output);
  void addBonus(float dt);
  void finishSuc(engine2d::CCObject* result);
  void finishFail(engine2d::CCObject* result);
  void deleteOrderAction();
  void deletefinishSuc(engine2d::CCObject* result);

  // -- postman -----------------------------------------------------------------------
  void doPostLetterAction();
  void doPostPackageAction();
  void doPostCompensationAction();
  void setPostmanScaleX();

  // -- peddler (driven by the peddler manager) --------------------------------------
  void peddlersGo(bool resetEnd);
  void peddlersRest();
  void peddlersBack();
  void BackComplete();

  // -- banker -------------------------------------------------------------------------
  void bankerback();
  void stopBankerFunc();
  void bankerLeave();
  void leaveBankerFunc();

  TKNpcSpinNode* getSpinNode() { return spinNode; }
  int getTipBlinkTicks() const { return tipBlinkTicks; }
  int getBankerLeaveTime() const { return bankerLeaveTime; }
  bool getIsLetterPost() const { return isLetterPost; }
  bool getIsCompensationPost() const { return isCompensationPost; }

 protected:
  TKIsoPlayerNpc() = default;

 private:
  /// The cell under the view's position.
  void cellUnderView(int& x, int& y);
  void runRoute(int fromX, int fromY, const std::vector<TKWalkRoute::Leg>& legs,
                engine2d::SEL_CallFunc done);
  TKUserOrder* firstOrder();
  void afterOrderReply(engine2d::CCObject* result);

  bool IsMoving = false;
  bool isNewUserNpc = false;
  int tipBlinkTicks = 20;
  TKNpcSpinNode* spinNode = nullptr;
  bool isLetterPost = false;
  bool isCompensationPost = false;
  engine2d::CCDictionary* bonusReward = nullptr;
  int bankerLeaveTime = 0;
  bool footballTipShown = false;
  // What a completed order took and gave, for putting it back when the
  // server refuses the completion.
  std::string pendingItem;
  int pendingTaken = 0;
  std::string pendingOutput;
};

}  // namespace TillKeep
