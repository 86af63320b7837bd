#pragma once
// The newbie tutorial's speech dialog: a large speech box with the speaker's
// picture (the guide girl, or the neighbour for the speaker "Bush") and a
// text. Any tap after its first half second closes it; closing reports
// "closeIntroTip:" and the text key on "NEW_TUTORIALNOTIFY".

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIntroGirlNode;
class TKBushNode;

class TKNewbieIntroLayer : public GameUIFactory {
 public:
  static const int kPopupTag = 2463;

  static TKNewbieIntroLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }
  TKNewbieIntroLayer();
  ~TKNewbieIntroLayer() override;

  void setData(std::string key, std::string speaker);

  void initialize() override;
  void onActive() override;
  void close() override;
  void purgePopup() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void incCounter(float dt);

  const std::string& getTipKey() const { return tipKey; }
  const std::string& getSpeaker() const { return speaker; }
  int getTouchTicks() const { return touchTicks; }
  engine2d::CCLabelTTF* getIntroduceTF() { return introduceTF; }
  engine2d::CCLayer* getNpcLayer() { return npcLayer; }
  engine2d::CCLayer* getTipBgLayer() { return tipBgLayer; }
  TKIntroGirlNode* getGirlNode() { return girlNode; }
  TKBushNode* getBushNode() { return bushNode; }

 private:
  static TKNewbieIntroLayer* s_shared;
  // Set by a close, cleared by the next showing: one report per showing.
  bool closeReported = false;

  engine2d::CCLabelTTF* introduceTF = nullptr;
  engine2d::CCLayer* npcLayer = nullptr;
  engine2d::CCLayer* tipBgLayer = nullptr;
  std::string tipKey;
  std::string speaker;
  TKIntroGirlNode* girlNode = nullptr;
  TKBushNode* bushNode = nullptr;
  int touchTicks = 0;
};

}  // namespace TillKeep
