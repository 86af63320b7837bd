#pragma once
// Free gifts between friends: the items that may be asked for or sent, the
// gifts friends sent, friends' requests, building gifts, and the wait of
// 12 hours after an accepted gift. The one place that sends "GiftCmd",
// "ConGiftCmd" and the mailbox's "GearCmd" answers. Every operation changes
// the lists at once and sends its command; a refused command is undone
// (its record put back, the wait's start restored) and an answer's figures
// are taken over the screen's.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKNetCommand;
class TKNetResult;

class TKGiftController : public engine2d::CCObject {
 public:
  /// Seconds after an accepted gift before the next one can be accepted.
  static constexpr int kGiftWait = 43200;
  /// Cash that ends the wait.
  static constexpr int kSpeedUpCash = 2;
  /// Runs when the command it went with was refused (or dropped unsent).
  using Undo = std::function<void(TKNetResult*)>;

  static TKGiftController* shared();
  TKGiftController();
  ~TKGiftController() override;

  /// Reads the load-game "gifts" dictionary; null does nothing.
  void initData(engine2d::CCDictionary* gifts);
  /// Replaces the building gifts with the load-game "conGift" values; null
  /// does nothing.
  void initConGiftData(engine2d::CCDictionary* conGift);

  /// A received gift waits and the 12 hours after the last one are over.
  bool canGetGift();
  /// Gifts waiting on the farm's gift box: the god reward (when older than
  /// the last login), the gift-card rewards and the received gifts.
  int getAllGiftsCount();

  void doRequestAction(std::string uids, std::string gameuids, int itemId);
  void doSendAction(std::string uids, int itemId);
  /// Accepts the received gift at `index`: the wait starts again now.
  /// `alsoUndo` runs too when the server refuses.
  void doAcceptAction(int index, const Undo& alsoUndo = nullptr);
  void doDeleteReciveAction(int index, const Undo& alsoUndo = nullptr);
  void doDeleteRequestAction(int index, const Undo& alsoUndo = nullptr);
  void doAgreeRequest(int index, const Undo& alsoUndo = nullptr);
  /// Ends the wait (its start moves 43200 s back).
  void doSpeedUpAction(const Undo& alsoUndo = nullptr);
  void doGetConGiftCmd(int index, const Undo& alsoUndo = nullptr);
  void doDeleteGearRequest(int index, const Undo& alsoUndo = nullptr);
  void doAgreeSendGear(int index, const Undo& alsoUndo = nullptr);
  void doGiveupGet(int index, const Undo& alsoUndo = nullptr);
  void doGetGear(int index, const Undo& alsoUndo = nullptr);

  /// The lists as the farm's buildings read them (never null).
  engine2d::CCArray* getReceivedGifts() { return giftRecive; }
  engine2d::CCArray* getContinuousGifts() { return conGiftList; }
  engine2d::CCArray* getSendableGifts() { return giftList; }

  /// Sets acceptTime for a command; the number to undo it with.
  int moveAcceptTime(int time);
  /// Takes back one command's change of acceptTime, whatever the order in
  /// which the refusals of several come.
  void undoAcceptTime(int change);
  /// The command of that change was answered.
  void settleAcceptTime(int change);

  std::string giftSendUids;
  std::string giftRequestUids;
  int acceptTime = 0;
  engine2d::CCArray* giftRecive = nullptr;
  engine2d::CCArray* giftRequest = nullptr;
  engine2d::CCArray* giftList = nullptr;
  engine2d::CCArray* conGiftList = nullptr;

 private:

  /// Removes the element at `index` of `list` and sends `command` built from
  /// it (when it is a dictionary); a refusal puts the element back and runs
  /// `alsoUndo`, an answer runs `onReply`.
  bool removeAndSend(engine2d::CCArray* list, int index,
                     const std::function<TKNetCommand*(engine2d::CCDictionary*)>& build,
                     const Undo& alsoUndo, const Undo& onReply = nullptr);

  /// The acceptTime changes not answered yet: (number, the value before).
  std::vector<std::pair<int, int>> m_acceptChanges;
  int m_lastAcceptChange = 0;
};

}  // namespace TillKeep
