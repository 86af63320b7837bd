/*
 * Declares the base of the VIP dialog as a popup whose fields hold the nodes of its layout file
 * and whose buttons call seven pure virtual handlers. The layout loader fills the protected fields
 * by name and asks for button handlers by name. A derived class supplies the handlers and reads
 * the fields directly, while outside code reaches them through member, getAgainBtn and getTabBtn.
 */
#pragma once
// The layout bindings of the VIP dialog: the three tabs and their pages,
// the box panel (closed and opened box, the reward, the open-box button),
// the VIP level bar and the close button, with the handlers of its buttons.

#include <string>

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKConfirmButton;

class TKVipDlgBase : public TKPopup {
 public:
  TKVipDlgBase() = default;
  ~TKVipDlgBase() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);
  // Each click handler is named by a layout button and must be overridden; the button passes
  // itself as sender and the control event as event.
  virtual void ongetRwardActionClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onCharmIntroBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onConfirmButtonClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onTabBtn1Click(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onTabBtn2Click(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onTabBtn3Click(engine2d::CCObject* sender, unsigned int event) = 0;

  /// The bound layout node of that name; null when none is bound.
  engine2d::CCNode* member(const std::string& name) const;
  // Null until the layout binds againBtn, and null again after releaseMembers.
  TKConfirmButton* getAgainBtn() const { return againBtn; }
  engine2d::extension::CCControlButton* getTabBtn(int tab) const;

 protected:
  /// Releases every bound member and forgets it.
  void releaseMembers();

  // Every field stays null until the layout binds a node of the same name, and goes back to null
  // when releaseMembers runs; code must check a field before use if the layout may lack that node.
  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* tabTF1 = nullptr;
  engine2d::CCLabelTTF* tabTF2 = nullptr;
  engine2d::CCLabelTTF* tabTF3 = nullptr;
  engine2d::extension::CCControlButton* tabBtn1 = nullptr;
  engine2d::extension::CCControlButton* tabBtn2 = nullptr;
  engine2d::extension::CCControlButton* tabBtn3 = nullptr;
  engine2d::CCLayer* tabLayer1 = nullptr;
  engine2d::CCLayer* tabLayer2 = nullptr;
  engine2d::CCLayer* tabLayer3 = nullptr;
  engine2d::CCLayer* contentLayer1 = nullptr;
  engine2d::CCLayer* contentLayer2 = nullptr;
  engine2d::CCLayer* contentLayer3 = nullptr;
  engine2d::CCLayer* itemLayer1 = nullptr;
  engine2d::CCLayer* itemLayer2 = nullptr;
  engine2d::CCLayer* itemLayer3 = nullptr;
  engine2d::CCLabelTTF* timeInfo = nullptr;
  engine2d::CCLabelTTF* unVipLb = nullptr;
  engine2d::CCLabelTTF* itemTitleTF = nullptr;
  engine2d::CCLayer* boxLayer = nullptr;
  engine2d::CCSprite* closeBoxSp = nullptr;
  engine2d::CCSprite* openBoxSp = nullptr;
  engine2d::CCSprite* rainbow = nullptr;
  engine2d::CCLayer* rewardLayer = nullptr;
  engine2d::extension::CCControlButton* getRewardBtn = nullptr;
  engine2d::CCLabelTTF* rewardNumLb = nullptr;
  engine2d::CCLayer* greenBigBtnLayer = nullptr;
  // Bound as a TKConfirmButton, not as a plain control button.
  TKConfirmButton* againBtn = nullptr;
  engine2d::CCLabelTTF* btnTitleTF = nullptr;
  engine2d::CCLabelTTF* cashNumTF = nullptr;
  engine2d::CCLabelTTF* openNumTF = nullptr;
  engine2d::CCLayer* levelBar = nullptr;
  // A nine-slice sprite, which keeps its corners when resized.
  engine2d::extension::CCScale9Sprite* caressprogressbar = nullptr;
  engine2d::CCLabelTTF* caressprogressTTF = nullptr;
  engine2d::CCLabelTTF* m_charmLevel = nullptr;
  engine2d::CCSprite* charmSp = nullptr;
  engine2d::CCSprite* moneyCon = nullptr;
  engine2d::extension::CCControlButton* charmIntroBtn = nullptr;
  engine2d::extension::CCControlButton* closebtn = nullptr;
};

}  // namespace TillKeep
