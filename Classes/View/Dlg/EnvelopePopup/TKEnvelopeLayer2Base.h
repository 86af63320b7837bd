#pragma once
// The binding of the envelope layout "envelopePop.ccbi" for the add-friend
// points and the gear envelopes: its thirteen members (each retained while
// held) and the button callback "onGetRewardBtnClick".

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKEnvelopeLayer2Base : public TKPopup {
 public:
  ~TKEnvelopeLayer2Base() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                                 const char* name);
  /// The envelope's one button.
  virtual void onGetRewardBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  engine2d::CCSprite* getGem() const { return gem; }
  engine2d::CCLabelTTF* getLabelTitle() const { return LabelTitle; }
  engine2d::CCLabelTTF* getLabelContent() const { return LabelContent; }
  engine2d::CCLabelTTF* getLabelGemNum() const { return LabelGemNum; }
  engine2d::CCLabelTTF* getLabelRegard() const { return LabelRegard; }
  engine2d::CCLabelTTF* getLabelGameTeam() const { return LabelGameTeam; }
  engine2d::CCLabelTTF* getLabelBtnTip() const { return LabelBtnTip; }
  engine2d::extension::CCControlButton* getBtnGetReward() const { return BtnGetReward; }

 protected:
  /// Sets the standing texts every envelope shows (title, regards, signature).
  void setStandingTexts();

  engine2d::CCNode* bigBg = nullptr;  // the backdrop (a nine-slice sprite)
  engine2d::CCSprite* envelopeBg = nullptr;
  engine2d::CCSprite* smallBg = nullptr;
  engine2d::CCSprite* numBgSp = nullptr;
  engine2d::CCSprite* rewardBgSp = nullptr;
  engine2d::CCSprite* gem = nullptr;
  engine2d::CCLabelTTF* LabelTitle = nullptr;
  engine2d::CCLabelTTF* LabelContent = nullptr;
  engine2d::CCLabelTTF* LabelGemNum = nullptr;
  engine2d::CCLabelTTF* LabelRegard = nullptr;
  engine2d::CCLabelTTF* LabelGameTeam = nullptr;
  engine2d::CCLabelTTF* LabelBtnTip = nullptr;
  engine2d::extension::CCControlButton* BtnGetReward = nullptr;
};

}  // namespace TillKeep
