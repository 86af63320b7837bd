#pragma once
// The windmill's friend help ("BigPinwheel"): the one controller of the
// feature. Keeps the server record, merges it with the social-network
// friends, works out who can receive and who can send, and sends the
// record's actions. Also holds the friend-choosing dialog's selection, the
// level-up tables and the invitations.
//
//   TKWinnowerController* wind = TKWinnowerController::shared();
//   wind->start(loadGame->objectForKey("BigPinwheel"));   // after every load
//   CCArray* rows = CCArray::create();
//   wind->parseTableViewData(rows);   // waiting helps first, then friends
//   wind->doSendAllAct();             // help to every marked friend

#include <map>
#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKWinnowerPlayer;

class TKWinnowerController : public engine2d::CCObject {
 public:
  /// The controller, made on first use and never freed.
  static TKWinnowerController* shared();

  // -- virtual operations (after CCObject's) ---------------------------------
  /// The social-network ids marked for invitation (may be null).
  virtual engine2d::CCArray* getInviteIdArr() { return m_inviteIds; }
  /// The friend chosen in the ask-for-help dialog; -1 for none.
  virtual int getSelectGameUid() { return m_selectGameUid; }
  virtual void setSelectGameUid(int gameUid) { m_selectGameUid = gameUid; }

  // -- the record --------------------------------------------------------------
  /// Takes a new "BigPinwheel" record. Nothing changes for a null record or
  /// outside a Google Play / iOS channel.
  void start(engine2d::CCDictionary* record);
  /// Drops the lists (send times, receive list, invited, social-network,
  /// game and non-playing friends, invitation ids) and the refresh tick.
  void stop();
  /// The refresh tick (every 1800 s while send times are known).
  void onGameTick(float dt);
  /// Reply of the refresh request: starts again from its record.
  void getDataBack(engine2d::CCObject* result);
  /// Sends "getUserActivityData" for the windmill; `back` gets the reply.
  void requestRecord(engine2d::SEL_CallFuncO back);
  /// A social-network result: the player's name and the friends who play.
  /// Posts "WINNOWER" and then "WinnowerNamesLoaded" (NotifyUtil).
  void onFBConnectResultNotified(engine2d::CCObject* result);
  /// Asks the social network for the player's friends when their names are
  /// not known yet and the player is logged in; true when it asked. The
  /// answer comes through onFBConnectResultNotified.
  bool askFBNames();
  /// Whether the social network's names have arrived since the last start.
  bool hasFBNames() const { return m_fbFriends != nullptr; }
  /// The answer to an invitation ("MFBRequestResult"): once it went out, the
  /// server's record is asked for again, as it counts the invited friends.
  void onInviteResultNotified(engine2d::CCObject* result);
  /// Reply of that request: takes the record's invited friends.
  void getInvitedBack(engine2d::CCObject* result);

  // -- lists ---------------------------------------------------------------------
  /// The "alias" of the social-network friend with that id; "" for none.
  std::string getFBName(std::string socialId);
  /// Builds the game friends (once per start) and prunes the receive list.
  void parseFriendArr();
  /// The main dialog's rows: the waiting helps, then the other game friends;
  /// rebuilds the sendable list.
  void parseTableViewData(engine2d::CCArray* out);
  /// Appends the game friends.
  void parseCheckViewData(engine2d::CCArray* out);
  /// Appends the non-playing friends and marks the first 50 for invitation.
  void parseInviteViewData(engine2d::CCArray* out);

  // -- send times and marks ------------------------------------------------------
  /// From when help may be sent to that friend again; 0 for none.
  int getSendTime(int gameUid);
  /// Nothing while the send times are absent.
  void addSendPlayer(int gameUid, int time);
  void removeSendPlayer(int gameUid);
  /// The first receive record of that friend gets the status and time 0.
  void refreshReceiveData(int gameUid, int status);
  /// Every sendable record of that friend gets the mark.
  void refreshSendAllData(int gameUid, bool mark);
  int getSendAllDataCnt();

  // -- rules -----------------------------------------------------------------------
  /// Before the end time, or for a friend whose "reserve2" is above 246.
  bool canSend(int reserve2);
  /// A waiting help (status 1, time in the future) while today's limit is not reached.
  bool canReceivePoint(TKWinnowerPlayer* record);
  int getCanReceivePointCnt();
  /// Some waiting help of a known social-network friend can be collected.
  bool canReceive();

  // -- actions -----------------------------------------------------------------------
  /// Collects the helps of those friends (game ids as texts): flies one send
  /// item per friend from `from` and sends "receive". A refusal takes back
  /// the counter, the records and the reward.
  void giveWinnowerReward(engine2d::CCArray* gameUids, engine2d::CCPoint from);
  /// End of a reward flight: credits the reward.
  void rewardbackFunc(engine2d::CCNode* node, void* reward);
  /// Sends help to every marked friend ("sendall" and a social request).
  void doSendAllAct();
  /// The invited friends (an empty array while they are absent).
  engine2d::CCArray* getFriendListDic();
  /// The social-network friends who do not play (may be null).
  engine2d::CCArray* getNoFriendData() { return m_noFriends; }
  /// Adds the friends of a "MFBFriendsList" result to the non-playing friends.
  void onGetFBAppFriendList(engine2d::CCObject* result);
  void addToInviteData(std::string socialId);
  void removeFormInviteData(std::string socialId);
  /// Sends the invitations; the invited leave the non-playing friends.
  void doInviteAct();

  // -- per-level tables (level 1 upwards) --------------------------------------------
  int getLevelUpCashNeed();
  int getLevelUpFriendNeed(int level);
  int getLevelUpMaterialCnt();
  int getLevelUpDailyLimit(int level);
  /// The daily limit becomes the next level's (run just before a level-up).
  void refreshDailyLimit();

  // -- fields ----------------------------------------------------------------------------
  int getReceivedToday() const { return m_receivedToday; }
  void setReceivedToday(int count) { m_receivedToday = count; }
  int getDailyLimit() const { return m_dailyLimit; }
  void setDailyLimit(int limit) { m_dailyLimit = limit; }
  int getEndTime() const { return m_endTime; }
  void setEndTime(int time) { m_endTime = time; }
  /// The windmill's level ("tint_b" + 1).
  int getLevel() const { return m_level; }
  void setLevel(int level) { m_level = level; }
  /// Set when the player has been helped ("str_a").
  bool isAskedForHelp() const { return m_askedForHelp; }
  void setAskedForHelp(bool asked) { m_askedForHelp = asked; }
  /// The item id of the help reward and icons ("100020" by default).
  std::string getSendItem() const { return m_sendItem; }
  void setSendItem(const std::string& item) { m_sendItem = item; }
  /// Game user id (text) -> server time (text) from which help may be sent.
  engine2d::CCDictionary* getSendTimes() { return m_sendTimes; }
  engine2d::CCArray* getReceiveList() { return m_receiveList; }
  /// {"id", "alias"} per social-network friend who plays.
  engine2d::CCArray* getFBFriends() { return m_fbFriends; }
  engine2d::CCArray* getSendableList() { return m_sendableList; }
  engine2d::CCArray* getGameFriends() { return m_gameFriends; }
  std::string getOwnFBName() const { return m_ownFBName; }
  /// True while the refresh tick is scheduled.
  bool isRefreshScheduled() const { return m_tickScheduled; }

 private:
  TKWinnowerController();
  void parseReceiveData(engine2d::CCObject* receiveList);
  void sendPinwheel(const char* action, engine2d::CCObject* list, class TKCommandUndo* undo);
  TKWinnowerPlayer* receiveRecord(int gameUid);

  // A receive record as it was before it was marked collected.
  struct ReceiveBefore {
    int gameUid;
    int status;
    int time;
  };

  int m_receivedToday = 0;
  int m_dailyLimit = 0;
  int m_endTime = 0;
  int m_level = 1;
  bool m_askedForHelp = false;
  std::string m_sendItem = "100020";
  int m_selectGameUid = -1;
  engine2d::CCDictionary* m_sendTimes = nullptr;
  engine2d::CCArray* m_invitedFriends = nullptr;
  engine2d::CCArray* m_receiveList = nullptr;
  engine2d::CCArray* m_fbFriends = nullptr;
  engine2d::CCArray* m_sendableList = nullptr;
  engine2d::CCArray* m_gameFriends = nullptr;
  engine2d::CCArray* m_noFriends = nullptr;
  engine2d::CCArray* m_inviteIds = nullptr;
  std::string m_ownFBName;
  bool m_tickScheduled = false;
  bool m_observingConnect = false;
  bool m_observingInvite = false;
  /// The record's invited friends ("str_d") become the invited list.
  void takeInvited(engine2d::CCDictionary* record);
  std::map<int, ReceiveBefore> m_receiveBefore;
};

}  // namespace TillKeep
