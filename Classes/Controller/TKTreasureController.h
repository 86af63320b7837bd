#pragma once
// The circus's treasure-box game as the server reports it: the rewards of
// the boxes opened so far ("item id:count" entries, box 1 first; "monkey"
// for the box the monkey came out of), whether a game is started with no
// box open, whether the monkey stopped it, and the box the server picked
// after the monkey (LastOpenType % 10). Sends the game's four "CircusCmd"
// actions and tells the treasure-box dialog by notification when a reply
// has been read ("canOpenTreasureState", "showTreasureReward",
// "randomReward"); the game screen's mask covers the wait ("ShowMaskLayer"
// before a send, "HideMaskLayer" first in the answer).
//
// The dialog takes a step's price off the player's cash before it asks for
// the step and names it (`charged`): the server's "cost" replaces it, and a
// refused step gives it back.
//
//   TKTreasureController::share()->parseBoxDetailData(circusData);  // load game
//   TKTreasureController::share()->costCashServices(1, 3);

#include <functional>
#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKNetCommand;

class TKTreasureController : public engine2d::CCObject {
 public:
  /// Made on first use; never freed.
  static TKTreasureController* share();
  ~TKTreasureController() override;

  virtual bool getOpenMonkey() { return OpenMonkey; }
  virtual void setOpenMonkey(bool value) { OpenMonkey = value; }
  virtual bool getStart() { return Start; }
  virtual void setStart(bool value) { Start = value; }
  virtual int getLastOpenType() { return LastOpenType; }
  virtual void setLastOpenType(int value) { LastOpenType = value; }

  /// Reads a box-detail record: "boxDetail" ("" none, "start", or the
  /// entries joined by ",") and "lastOpenType". Null, or no string
  /// "boxDetail", changes nothing.
  void parseBoxDetailData(engine2d::CCDictionary* data);

  /// "startOpenBox" with "openType".
  void costCashServices(int openType, int charged = 0);
  /// "openOneBox" for box `index` ("reset" 1 pays for the monkey's box).
  void openTreasureServices(int index, bool reset, int charged = 0);
  /// "randomAward": the server picks a reward after the monkey.
  void randomSerives();
  /// "getBoxAward": the collection, sent without a mask. A refusal puts the
  /// game's record back as it was sent and runs `refused` (what the screen
  /// handed out goes back); the answer's data goes to `answered`. `owner`
  /// is kept alive until then.
  void getRewardServices(int getType, engine2d::CCObject* owner = nullptr,
                         std::function<void()> refused = std::function<void()>(),
                         std::function<void(engine2d::CCDictionary*)> answered =
                             std::function<void(engine2d::CCDictionary*)>());

  void onCostCashComplete(engine2d::CCObject* result);
  void onOpenTreasureComplete(engine2d::CCObject* result);
  void onRandomComplete(engine2d::CCObject* result);

  /// Entry `index` (0-based), "" outside the list.
  std::string getRewardInfoByIndex(int index);
  /// The last entry, "" for none.
  std::string getOpenReward();
  int getRewardCount();
  bool existRewardData();
  /// Exactly five entries.
  bool isAllReward();
  void clearRewardData();
  /// The box that may be opened now: 1 after the start, -1 without entries,
  /// the monkey's box after the monkey, else the next box.
  int getOpenCurrentBoxIndex();
  /// Whether the rewards (after the monkey only the picked one) may be
  /// collected: every zoo animal among them needs room in the zoo-animal
  /// house; each animal that fits marks the next animal view as the
  /// circus's.
  bool canGetReward(bool monkeyOnly);
  /// The item id of an entry ("item:count"), 0 for none.
  static int itemOf(const std::string& entry);
  /// The count of an entry, 0 for none.
  static int countOf(const std::string& entry);

  bool OpenMonkey = false;
  bool Start = false;
  int LastOpenType = 1;

 protected:
  TKTreasureController();

 private:
  // Sends `command` with the mask, the cash the caller took (`charged`) and
  // `success` as the reader of its answer.
  void send(TKNetCommand* command, int charged, engine2d::SEL_CallFuncO success);
  // The reply's "data" dictionary, or null.
  static engine2d::CCDictionary* replyData(engine2d::CCObject* result);

  engine2d::CCArray* rewardList = nullptr;
};

}  // namespace TillKeep
