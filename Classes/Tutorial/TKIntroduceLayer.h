#pragma once
// The feature guides' speech bubble beside the walking guide girl: it fades
// in half a second after it is made, stays 3 s and fades out and closes (or,
// asked to stay open, stays). It reports "closeNpcTip:" and its text key on
// "TUTORIALNOTIFY": as it closes, or at once on fading in when it stays
// open. A level-up that waited for it is shown when it closes. Every
// showing is a new bubble; its maker keeps the one reference it made.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIntroduceLayer : public GameUIFactory {
 public:
  TKIntroduceLayer();
  ~TKIntroduceLayer() override;

  void setData(std::string key, bool stayOpen);

  void initialize() override;
  void onActive() override;
  void close() override;
  /// The popup base lets go of its own reference; the maker keeps its own.
  void purgePopup() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Places the bubble by tile (gx, gy) of the map, shifted by (dx, dy),
  /// and keeps it inside the window (the map follows).
  void updatePos(int gx, int gy, int dx, int dy);
  void incCounter(float dt);

  const std::string& getTipKey() const { return tipKey; }
  bool getStayOpen() const { return stayOpen; }
  bool getShowStarted() const { return showStarted; }
  engine2d::CCLabelTTF* getIntroduceTF() { return introduceTF; }
  engine2d::extension::CCScale9Sprite* getDialogBg() { return dialogBg; }

 private:
  void stopCounter();

  engine2d::CCLabelTTF* introduceTF = nullptr;
  engine2d::extension::CCScale9Sprite* dialogBg = nullptr;
  std::string tipKey;
  bool stayOpen = false;
  bool showStarted = false;
  bool counting = false;
  bool reported = false;
  int touchTicks = 0;
};

}  // namespace TillKeep
