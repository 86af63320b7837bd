#pragma once
// The jigsaw game's model, owned by the game session: the player's record and
// the animal pages (load-game entry "JigsawPuzzle" and its refreshes), the
// shown page's progress and its 36 square rows ("startGame" answer), and the
// values the board and its purchase confirmation share.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKCanPlayData;
class TKJigsawUserData;

class TKGameJigsaw : public engine2d::CCObject {
 public:
  static TKGameJigsaw* create();
  ~TKGameJigsaw() override;
  virtual bool init();

  /// Index in the can-play list of the page the board shows (-1 before the
  /// first opening).
  virtual int getAniIndex() { return AniIndex; }
  virtual void setAniIndex(int value) { AniIndex = value; }
  /// The shown page's locked squares joined by ",", as the board computed.
  virtual std::string getLockList() { return LockList; }
  virtual void setLockList(const std::string& value) { LockList = value; }
  /// Cash price of buying every square of `LockList`.
  virtual int getNeedPoint() { return NeedPoint; }
  virtual void setNeedPoint(int value) { NeedPoint = value; }
  /// The board tutorial's counter (0 to 3).
  virtual int getTutorialJigSaw() { return TutorialJigSaw; }
  virtual void setTutorialJigSaw(int value) { TutorialJigSaw = value; }

  // -- refresh and play times --
  /// Reads a "JigsawPuzzle" dictionary ("record", "canPlay"); null does nothing.
  void setData(engine2d::CCDictionary* data);
  /// Asks the server for the play times ("refreshTimes").
  void refLastTimes();
  void onNetRefCmdSucc(engine2d::CCObject* result);
  /// Asks the server for the whole record ("getUserActivityData").
  void refCmd();
  void sucCallBack(engine2d::CCObject* result);
  /// The play-time refill moment has come (`nexttime` - now below 1).
  bool isRefCommand();
  /// Seconds until the refill, 0 when past.
  int refNeedTime();
  int getHavetimesCnt();
  /// One play time less; what is left (never below 0).
  int unaddHavetimes();
  int getMaxTiems();
  int getXuyangzhi();
  TKJigsawUserData* getUserData();

  // -- pages and squares --
  engine2d::CCArray* getCanPlayDataList();
  engine2d::CCArray* getConfigDataList();
  int getPageCnt();
  /// The animal of page `page` (from 0); "" for no such page.
  std::string getAnimalId(int page);
  void setComple(int page);
  /// Reads the "startGame" answer's "config" and "user"; does nothing when
  /// either is null.
  void setDataTwo(engine2d::CCDictionary* config, engine2d::CCDictionary* user);
  /// Takes a move's answer from the server: the page ("user") and the
  /// player's figures ("record"), each when present.
  void takeReply(engine2d::CCDictionary* data);
  int getNowStep();
  /// Puts the marker on `square`.
  void addNowStep(int square);
  std::string getUnLockStepList();
  void addUnLockStepList(int square);
  int getUnlockCnt();
  int getCoinNum(int square);
  int getPointNum(int square);
  std::string getExp(int square);
  /// One reward "item:count" drawn by weight from the square's first-arrival
  /// ("rp1", `first`) or other list; "" when the list has no triple or no
  /// weight.
  std::string getReward(int square, bool first);
  int getAnimalCharacter();
  int getAward();
  void setAward();
  std::string getXiYou();
  /// The page back to square 1 for a replay.
  void dataBaseRest();
  bool isRest();

  // -- culture points --
  std::string getTrainingCultureCnt();
  int addTrainingCulture(int square);
  int subtractionTr(int points);
  /// Exchanges the culture points pay for (500 each).
  int getDuiHuangSetpCnt();

 protected:
  int AniIndex = -1;
  std::string LockList;
  int NeedPoint = 0;
  int TutorialJigSaw = 0;

 private:
  TKCanPlayData* square(int number);
  void readUser(engine2d::CCDictionary* user);
  void readRecord(engine2d::CCDictionary* record);
  TKJigsawUserData* m_userData = nullptr;
  engine2d::CCArray* m_canPlayList = nullptr;
  engine2d::CCArray* m_configList = nullptr;
};

}  // namespace TillKeep
