#pragma once
// The tutorial animation dialog: a title and a looping schematic animation.
// Its close button appears once the animation has played through; closing
// reports "closeAniDlg:" and the animation name on "NEW_TUTORIALNOTIFY".

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKTutorialNode;

class TKShowAniDlgLayer : public GameUIFactory {
 public:
  static const int kPopupTag = 2462;

  static TKShowAniDlgLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }
  TKShowAniDlgLayer();
  ~TKShowAniDlgLayer() override;

  void setData(std::string& aniName, std::string& titleKey);

  void initialize() override;
  void onActive() override;
  void close() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  void showAnimation();
  void spineCallBack(engine2d::CCObject* sender);
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);

  const std::string& getAniName() const { return aniName; }
  const std::string& getTitleKey() const { return titleKey; }
  engine2d::extension::CCControlButton* getCloseBtn() { return closeBtn; }
  engine2d::CCLayer* getAnimationLayer() { return animationLayer; }
  engine2d::CCLabelTTF* getIntroTitle() { return introTitle; }
  TKTutorialNode* getTutorialNode() { return tutorialNode; }

 private:
  static TKShowAniDlgLayer* s_shared;
  // Set by a close, cleared by the next showing: one report per showing.
  bool closeReported = false;

  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::CCLayer* animationLayer = nullptr;
  engine2d::CCLabelTTF* introTitle = nullptr;
  std::string aniName;
  std::string titleKey;
  TKTutorialNode* tutorialNode = nullptr;
};

}  // namespace TillKeep
