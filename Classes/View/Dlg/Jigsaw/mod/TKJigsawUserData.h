#pragma once
// The jigsaw player's record: the page progress of the "startGame" answer
// ("user") and the play-time and culture-point figures of the load-game
// entry "JigsawPuzzle" ("record"). Each field bears its server key's name.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKJigsawUserData : public engine2d::CCObject {
 public:
  static TKJigsawUserData* create();
  virtual bool init() { return true; }

  // -- the page shown ("user") --
  int nowstep = 1;           // the marker's square, 1 to 36
  int itemid = 0;
  std::string unlockstep;    // unlocked squares joined by ","
  int a_character = 0;       // the animal's character ("animalNature_<n>")
  int getaward = 0;          // 1 once the page's animal was received
  std::string xiyou;
  int int_a = 0;             // above 0 once the page was reset for a replay
  int passed = -1;           // 0 while the tutorial page's first steps are free

  // -- the player's figures ("record") --
  int rewardnumber = 0;      // culture points
  std::string canPlay;
  int havetimes = 0;         // play times left (may go below 0)
  std::string nexttime = "0";  // server time of the next play-time refill
  int needtime = 0;
  int allTimes = 0;          // most play times
  int numberExchange = 0;    // culture points of one exchange
  int refreshSeconds = 0;    // first step from a full stock until the refill
};

}  // namespace TillKeep
