#pragma once
// The peddler's greeting: the service time left counts down, his button
// leads on to the wish chooser, another to the page about him. Opening it
// the first time activates the service with one free day.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class PeddlersBeginUI : public GameUIFactory {
 public:
  static PeddlersBeginUI* shared();
  /// Puts the peddler (mirrored, waiting) into `layer`, replacing all in it.
  static void placePeddler(engine2d::CCNode* layer);
  /// The countdown text of `end` (server seconds) at the time now, or empty
  /// once it is over.
  static std::string countdownText(int end);

  PeddlersBeginUI();
  ~PeddlersBeginUI() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onGameTick() override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  void onOkClick(engine2d::CCObject* sender, unsigned int event);
  void onPedBtnClick(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCLabelTTF* getHiLabel() const { return hiLabel; }
  engine2d::CCLabelTTF* getTimeInfoLb() const { return timeInfoLb; }
  engine2d::extension::CCControlButton* getOkbtn() const { return okbtn; }
  engine2d::CCLayer* getNpcLayer() const { return npcLayer; }
  int getEndTime() const { return m_endTime; }

 private:
  static PeddlersBeginUI* s_shared;
  int m_endTime = 0;
  bool m_shown = false;
  engine2d::CCLabelTTF* hiLabel = nullptr;
  engine2d::CCLabelTTF* timeInfoLb = nullptr;
  engine2d::extension::CCControlButton* okbtn = nullptr;
  engine2d::CCLayer* npcLayer = nullptr;
};

}  // namespace TillKeep
