#pragma once
// "showNpc": puts the newbie guide girl at a named spot or beside the
// building of an item id (made the first time, moved after), facing the
// spot's way; "showNpc:Exit" tells the tutorial ("npcExit") and sends her
// away.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAShowNpc : public TKTAction {
 public:
  static TKTAShowNpc* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;
  /// Grid point and facing of the spot.
  void initPos();

  int getGridX() const { return gridX; }
  int getGridY() const { return gridY; }
  float getFaceScaleX() const { return faceScaleX; }

 private:
  std::string lastArgs;
  std::string spot;
  int gridX = 0;
  int gridY = 0;
  float faceScaleX = 1.0f;
};

}  // namespace TillKeep
