/*
 * Declares the board dialog's base: the nodes bound by name from its layout file, and the six
 * button handlers the layout wires to them. While the layout loads, onAssignCCBMemberVariable
 * fills each protected pointer and onResolveCCBCCControlSelector hands back the matching handler.
 * A subclass therefore only implements the six handlers and reads the nodes through the getters.
 * The destructor releases each pointer.
 */
#pragma once
// The jigsaw board dialog's layout-bound base: the members of
// "jigsawDlg.ccbi" and its six control callbacks.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKJigsawDlgBase : public TKPopup {
 public:
  TKJigsawDlgBase() = default;
  ~TKJigsawDlgBase() override;

  // These are pure virtual because the .cpp resolves the layout's button names to them, so the
  // concrete board must supply all six. The layout name "onClosedClick" reaches onCloseBtnClick.
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onLiftClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onRightClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onRestClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onReceiveClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onAskClick(engine2d::CCObject* sender, unsigned int event) = 0;

  // Called once for each named node while the layout loads. It returns true only for names this
  // class knows and only when the target is this object.
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;

  // Each getter hands back the bound pointer as it is. The pointer stays null until the layout has
  // loaded, and stays null if the layout has no node of that name.
  engine2d::CCLayer* getItemLayer() const { return itemLayer; }
  engine2d::CCLabelTTF* getTitleLb() const { return titleLb; }
  engine2d::CCLabelTTF* getCompleLb() const { return compleLb; }
  engine2d::CCLabelTTF* getTrainiglb() const { return trainiglb; }
  engine2d::CCLabelTTF* getTipLb2() const { return tipLb2; }
  engine2d::CCLabelTTF* getTipLb3() const { return tipLb3; }
  engine2d::CCLabelTTF* getTipLb4() const { return tipLb4; }
  engine2d::CCLayer* getNodeLayer() const { return m_nodeLayer; }
  engine2d::CCLabelTTF* getPageLb() const { return pageLb; }
  engine2d::extension::CCControlButton* getLiftbtn() const { return liftbtn; }
  engine2d::extension::CCControlButton* getRightbtn() const { return rightbtn; }
  engine2d::extension::CCControlButton* getClosedbtn() const { return closedbtn; }
  engine2d::extension::CCControlButton* getReceivebtn() const { return receivebtn; }
  engine2d::extension::CCControlButton* getRestbtn() const { return restbtn; }
  engine2d::CCLayer* getTipLayer() const { return tipLayer; }
  engine2d::extension::CCControlButton* getAskbtn() const { return askbtn; }
  // Index 0..4 maps to layout names start1..start5; any other index gives null instead of reading
  // past the array.
  engine2d::CCSprite* getStar(int index) const {
    return index >= 0 && index < 5 ? start[index] : nullptr;
  }
  engine2d::CCLayer* getTutorialsLayer() const { return tutorialsLayer; }
  engine2d::CCLayer* getAnimMessageLayer() const { return animMessageLayer; }
  engine2d::CCLabelTTF* getRestNeedPointLb() const { return restNeedPointLb; }
  engine2d::CCLabelTTF* getRestTextLb() const { return restTextLb; }
  engine2d::CCLayer* getRestTextLayer() const { return restTextLayer; }
  engine2d::CCLayer* getTrainigLayer() const { return trainigLayer; }
  engine2d::CCLabelTTF* getTrainigProLb() const { return trainigProLb; }
  engine2d::CCLabelTTF* getTrainigProCnt() const { return trainigProCnt; }
  engine2d::CCLabelTTF* getStepNumberLb() const { return stepNumberLb; }

 protected:
  // These are set only by onAssignCCBMemberVariable and released only in the destructor. A new
  // field needs a TK_BIND line and an entry in the destructor's list, or it stays null and is not
  // released.
  engine2d::CCLayer* itemLayer = nullptr;
  engine2d::CCLabelTTF* titleLb = nullptr;
  engine2d::CCLayer* boxlayer = nullptr;
  engine2d::CCLabelTTF* compleLb = nullptr;
  engine2d::CCLabelTTF* trainiglb = nullptr;
  engine2d::CCLabelTTF* tipLb2 = nullptr;
  engine2d::CCLabelTTF* tipLb3 = nullptr;
  engine2d::CCLabelTTF* tipLb4 = nullptr;
  engine2d::CCLayer* m_nodeLayer = nullptr;
  engine2d::CCLabelTTF* pageLb = nullptr;
  engine2d::extension::CCControlButton* liftbtn = nullptr;
  engine2d::extension::CCControlButton* rightbtn = nullptr;
  engine2d::extension::CCControlButton* closedbtn = nullptr;
  engine2d::extension::CCControlButton* receivebtn = nullptr;
  engine2d::extension::CCControlButton* restbtn = nullptr;
  engine2d::CCLayer* tipLayer = nullptr;
  engine2d::CCLabelTTF* tipLb5 = nullptr;
  engine2d::CCLabelTTF* tipLb6 = nullptr;
  engine2d::extension::CCControlButton* askbtn = nullptr;
  // The five sprites are filled from layout names start1 to start5 by the loop at the end of the
  // binder, not by TK_BIND.
  engine2d::CCSprite* start[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  engine2d::CCLabelTTF* tipComLb = nullptr;
  engine2d::CCLabelTTF* tipLb7 = nullptr;
  engine2d::CCLabelTTF* tipLb8 = nullptr;
  engine2d::CCSprite* tutorialSpr = nullptr;
  engine2d::CCLayer* tutorialsLayer = nullptr;
  engine2d::CCLayer* animMessageLayer = nullptr;
  engine2d::CCLabelTTF* restNeedPointLb = nullptr;
  engine2d::CCLabelTTF* restTextLb = nullptr;
  engine2d::CCLayer* restTextLayer = nullptr;
  engine2d::CCLayer* trainigLayer = nullptr;
  engine2d::CCLabelTTF* trainigProLb = nullptr;
  engine2d::CCLabelTTF* trainigProCnt = nullptr;
  engine2d::CCLabelTTF* stepNumberLb = nullptr;
};

}  // namespace TillKeep
