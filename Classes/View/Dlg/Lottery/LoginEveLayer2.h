#pragma once
// The slot machine's lottery: a wheel of twelve prize cells whose stop cell
// the server has drawn. A spin is armed by a free turn or paid (a VIP use,
// else a ticket, else 2 cash); the player flicks the wheel; when it stops
// the prize of the server's cell is claimed and shown on the prize button,
// which collects it (so do paying again and closing). The paid spin and the
// claim show their effect at once; a refusal by the server takes back
// exactly that command's effect.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "extensions.h"

namespace TillKeep {

class TKIsoEntity;
class TKRotateView;

class LoginEveLayer2 : public GameUIFactory {
 public:
  static constexpr int kTicketItem = 100024;
  static constexpr int kVipFunction = 7;
  static constexpr int kSpinPrice = 2;
  static constexpr int kVipMarkTag = 8080;

  static LoginEveLayer2* shared();
  static bool exists();

  LoginEveLayer2();
  ~LoginEveLayer2() override;

  /// The dialog as a popup to show.
  virtual TKPopup* getPopup() { return this; }
  /// The building the dialog credits its prizes through (not retained).
  virtual void setTKIsoEntity(TKIsoEntity* building) { isoEntity = building; }
  TKIsoEntity* getTKIsoEntity() const { return isoEntity; }

  void initialize() override;
  void onActive() override;
  void close() override;
  void onReloadCCB() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject*,
                                                           const char*) override {
    return nullptr;
  }
  void onNodeLoaded(engine2d::CCNode*, engine2d::extension::CCNodeLoader*) override {}

  void onCloseButtonClick(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void onConfirmButtonClick(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void onAskBtn(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void getRewardAction(float unused = 0);
  void getRewardActionButton(engine2d::CCObject*, unsigned int) { getRewardAction(0); }

  void refreshAgainBtn();
  void SetingCondition();
  bool canFreeReward();
  void _receiveMsg(engine2d::CCObject* message);
  void doSendCmd();
  void onSuccess(engine2d::CCObject* result);
  void onFail(engine2d::CCObject* result);
  void rewardbackFunc(engine2d::CCNode* node, void* reward);
  void _playLightsAnim(float dt);
  void _stopLights();
  void displayTile();
  void changTitle();
  void initRewardCell(std::string list);
  void setRotateData(std::string record, bool animate);
  void setLayerVisible(bool help);

  TKRotateView* getRotateView() const { return rotateView; }
  engine2d::CCArray* getPendingReward() const { return pendingReward; }
  int getTitleIndex() const { return titleIndex; }
  int getLightIndex() const { return lightIndex; }
  engine2d::CCSprite* getLitLight() const { return litLight; }
  engine2d::CCSprite* getVipMark() const { return vipMark; }

  // Bound members.
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::extension::CCControlButton* againBtn = nullptr;
  engine2d::extension::CCControlButton* getRewardBtn = nullptr;
  engine2d::CCLayer* rotatePanelCon = nullptr;
  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* rotateDescTF1 = nullptr;
  engine2d::CCLabelTTF* rotateDescTF2 = nullptr;
  engine2d::CCSprite* rewardcellCon[4] = {};
  engine2d::CCLabelTTF* rewardcellTF[4] = {};
  engine2d::CCSprite* ticketCon = nullptr;
  engine2d::CCLabelTTF* ticketTF = nullptr;
  engine2d::CCLabelTTF* cashNumTF = nullptr;
  engine2d::CCSprite* rotatelighta0Sp = nullptr;
  engine2d::CCSprite* rotatelighta1Sp = nullptr;
  engine2d::CCSprite* rotatelightb0Sp = nullptr;
  engine2d::CCSprite* rotatelightb1Sp = nullptr;
  engine2d::CCSprite* moneyCon = nullptr;
  engine2d::CCSprite* _rainbow = nullptr;
  engine2d::CCLayer* teachLayer = nullptr;
  engine2d::CCLayer* rewardLayer = nullptr;
  engine2d::CCLabelTTF* teachTF[4] = {};

 private:
  engine2d::CCDictionary* lottery();
  engine2d::CCArray* wheels();
  int ticketCount();
  void setAgainTitle(bool vip);
  void showTicketCount();

  static LoginEveLayer2* s_instance;
  TKIsoEntity* isoEntity = nullptr;
  TKRotateView* rotateView = nullptr;
  engine2d::CCArray* rewardCells = nullptr;
  engine2d::CCArray* pendingReward = nullptr;
  int titleIndex = 0;
  int lightTick = 0;
  int lightIndex = 0;
  engine2d::CCSprite* litLight = nullptr;
  bool tipsFilled = false;
  engine2d::CCSprite* vipMark = nullptr;
  // Which claim the pending prize came from: a refusal of that claim
  // cancels the prize (or takes it back when it was collected).
  int m_claimSerial = 0;
  int m_pendingClaim = 0;
};

}  // namespace TillKeep
