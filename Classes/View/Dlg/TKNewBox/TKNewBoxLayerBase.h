/*
 * Declares the popup base that the layout loader fills: protected node members, do-nothing virtual
 * handlers for a subclass to override, and read-only getters. Every node member is nullptr until
 * the loader assigns it, so callers of the getters must allow for nullptr. Nodes without a typed
 * member sit in a private dictionary that a subclass cannot reach.
 */
#pragma once
// The treasure-box dialog's layout-bound base: the members of
// "TKNewBoxLayer.ccbi" and its nine callbacks.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKConfirmButton;

class TKNewBoxLayerBase : public TKPopup {
 public:
  ~TKNewBoxLayerBase() override;

  // Returns true only for a node it kept, whether in a typed member or in the dictionary.
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;

  // The empty defaults let the layout wire all nine callbacks even where a subclass handles none
  // of them; TKNewBoxLayer overrides each one.
  virtual void onAnimationBtnClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onBoxClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onCloseBtnClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onEndGetResultBtnClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onGetOneClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onMonkeyGetRewardClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onOpenContinueClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onMonkeyUseCashClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}
  virtual void onOpenOneClick(engine2d::CCObject* /*sender*/, unsigned int /*event*/) {}

  // The getters return the raw pointers without retaining them, and their names use "Normal" while
  // the members keep "nomal".
  engine2d::CCLabelTTF* getTitle() const { return m_title; }
  engine2d::CCLayer* getOpenOneLayer() const { return m_openOneLayer; }
  // The two confirm buttons are declared as TKConfirmButton, and the other buttons as plain
  // CCControlButton.
  TKConfirmButton* getOpenOneButton() const { return m_openOneBtn; }
  engine2d::CCLayer* getFiveBoxLayer() const { return m_FIveBoxLayer; }
  engine2d::CCLayer* getFiveRewardLayer() const { return m_FiveRewardLayer; }
  engine2d::CCLayer* getNextStageLayer() const { return m_nextStageLayer; }
  engine2d::CCLayer* getAnimationLayer() const { return m_animationLayer; }
  engine2d::CCLayer* getMonkeyRewardLayer() const { return m_monkeyRewardLayer; }
  engine2d::CCLayer* getNormalRewardLayer() const { return m_nomalRewardLayer; }
  engine2d::CCLayerColor* getNormalShade() const { return m_nomaColor; }
  TKConfirmButton* getMonkeyCashButton() const { return m_monkeyCashBtn; }
  engine2d::CCSprite* getMonkeySpriteIcon() const { return m_monkeySpriteIcon; }
  engine2d::CCSprite* getRewardSprite() const { return m_rewardSprite; }
  engine2d::CCLabelTTF* getRewardNum() const { return m_rewardNum; }

 protected:
  // The member names are the binding keys, because TK_BIND compares the layout's name with the
  // stringized member name. Renaming a field, including odd spellings such as m_FIveBoxLayer or
  // m_nomaColor, stops it from binding unless the layout changes too.
  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLayer* m_openOneLayer = nullptr;
  TKConfirmButton* m_openOneBtn = nullptr;
  engine2d::CCLabelTTF* m_openOneCashLb = nullptr;
  engine2d::CCLabelTTF* m_openOneDIsLb = nullptr;
  engine2d::CCLayer* m_FIveBoxLayer = nullptr;
  engine2d::CCLayer* m_FiveRewardLayer = nullptr;
  engine2d::CCLayer* m_nextStageLayer = nullptr;
  engine2d::extension::CCControlButton* m_openContinueBtn = nullptr;
  engine2d::extension::CCControlButton* m_getOneBtn = nullptr;
  engine2d::CCLayer* m_animationLayer = nullptr;
  engine2d::CCLayerColor* m_animationColor = nullptr;
  engine2d::CCSprite* m_rewardSprite = nullptr;
  engine2d::CCSprite* _rainbow = nullptr;
  engine2d::CCLabelTTF* m_rewardNum = nullptr;
  engine2d::CCLayer* m_monkeyRewardLayer = nullptr;
  engine2d::CCLayerColor* m_monkeyColor = nullptr;
  TKConfirmButton* m_monkeyCashBtn = nullptr;
  engine2d::extension::CCControlButton* m_monkeyGetRewardBtn = nullptr;
  engine2d::CCLabelTTF* m_monkeyLb2 = nullptr;
  engine2d::CCLayer* m_nomalRewardLayer = nullptr;
  engine2d::CCLayerColor* m_nomaColor = nullptr;
  engine2d::CCLabelTTF* m_nomalRewardDisLb = nullptr;
  engine2d::extension::CCControlButton* m_endGetResultBtn = nullptr;
  engine2d::CCSprite* m_monkeySpriteIcon = nullptr;

 private:
  // Every other bound node, by member name (retained).
  engine2d::CCDictionary* m_others = nullptr;
};

}  // namespace TillKeep
