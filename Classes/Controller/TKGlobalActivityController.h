#pragma once
// Server-wide events: the double rewards on visitor and truck orders, the
// train-order, contribution, animal-mate and invitation events. Every login
// reads the session's "openparams" (initData), decides which events are on
// and which one is the current activity, and asks the server for the data of
// those that have one ("other/ActivityBase", "other/FacebookFeedActivity").
// The event board's pages, the orders, the truck, breeding and the visiting
// characters read the values kept here. Main thread only.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKGlobalActivityController : public engine2d::CCObject {
 public:
  static TKGlobalActivityController* shared();
  TKGlobalActivityController();
  ~TKGlobalActivityController() override;

  virtual int getcanShowFirstTab() const { return m_canShowFirstTab; }
  virtual void setcanShowFirstTab(int value) { m_canShowFirstTab = value; }

  /// Reads the session's "openparams" and starts the events found on.
  void initData();

  bool hasActivity() const { return m_hasActivity; }
  bool hasFbInviteActivity() const { return m_hasFbInviteActivity; }
  bool isOrderCarDoubleReward() const { return m_orderCarDoubleReward == 1; }
  /// True while now is before the mate end time.
  bool bExistMateActivity() const;
  void addMateActMyScore(int points) { m_mateMyScore += points; }
  void setMateActRankRewardState(int state) { m_mateRankRewardState = state; }
  /// The mate rank reward of the first bound (server order) at or above
  /// `rank`; "" when none is.
  std::string getMateRewardByRank(int rank) const;
  bool canGetGlobalReward() const;
  bool canGetRankReward() const;
  /// Days and hours, or hours and minutes, left until `endTime`.
  std::string getLeftTime(int endTime) const;

  // -- requests and their replies (TKNetResult each) --
  void initTrainOderData();
  void initContributeData();
  void initMateDate();
  void initFbInviteData();
  void getTrainOrderRankList(std::string activityKey);
  void doInviteAction(std::string ids);
  void onGetTrainOrderActivityData(engine2d::CCObject* result);
  void onGetContributeActivityData(engine2d::CCObject* result);
  void onGetMateDate(engine2d::CCObject* result);
  void onGetTrainOrderRankList(engine2d::CCObject* result);
  void onGetFbInviteActivityData(engine2d::CCObject* result);
  void onFBConnectResultNotified(engine2d::CCObject* object);
  void onGetFriendListNotified(engine2d::CCObject* object);
  void onFBFriendSuccess(engine2d::CCObject* result);

  /// Back to the values after construction (a new game start in one process).
  void reset();

  // -- activity selection --
  /// "npcOrder", "trainOrder", "contributeActivity", "animalMate"; "1_SW"
  /// while none of these was ever on.
  const std::string& getActivityKind() const { return m_activityKind; }
  void setActivityKind(const std::string& kind) { m_activityKind = kind; }
  const std::string& getOrderCarKind() const { return m_orderCarKind; }
  void setHasActivity(bool on) { m_hasActivity = on; }
  void setHasFbInviteActivity(bool on) { m_hasFbInviteActivity = on; }
  int getOrderCarDoubleReward() const { return m_orderCarDoubleReward; }
  void setOrderCarDoubleReward(int value) { m_orderCarDoubleReward = value; }
  int getEndTime() const { return m_endTime; }
  void setEndTime(int time) { m_endTime = time; }
  int getOrderCarEndTime() const { return m_orderCarEndTime; }
  engine2d::CCDictionary* getLoginParams() const { return m_loginParams; }

  // -- train-order, contribution and invitation data --
  int getAwardEndTime() const { return m_awardEndTime; }
  void setAwardEndTime(int time) { m_awardEndTime = time; }
  engine2d::CCArray* getTierThresholds() const { return m_tierThresholds; }
  engine2d::CCArray* getTierRewards() const { return m_tierRewards; }
  engine2d::CCArray* getClaimedThresholds() const { return m_claimedThresholds; }
  engine2d::CCArray* getRankBrackets() const { return m_rankBrackets; }
  engine2d::CCArray* getRankRewards() const { return m_rankRewards; }
  const std::string& getAllAward() const { return m_allAward; }
  int getAllAwardLimit() const { return m_allAwardLimit; }
  void setAllAwardLimit(int limit) { m_allAwardLimit = limit; }
  int getAllTotalPoints() const { return m_allTotalPoints; }
  void setAllTotalPoints(int points) { m_allTotalPoints = points; }
  int getUserNum() const { return m_userNum; }
  void setUserNum(int num) { m_userNum = num; }
  bool isAllAwardTaken() const { return m_allAwardTaken; }
  void setAllAwardTaken(bool taken) { m_allAwardTaken = taken; }
  int getRankAwardTaken() const { return m_rankAwardTaken; }
  void setRankAwardTaken(int taken) { m_rankAwardTaken = taken; }
  int getContributed() const { return m_contributed; }
  void setContributed(int value) { m_contributed = value; }
  int getActivityItem() const { return m_activityItem; }
  int getActivityItemAwardId() const { return m_activityItemAwardId; }
  int getActivityItemAwardNum() const { return m_activityItemAwardNum; }
  engine2d::CCArray* getRankRows() const { return m_rankRows; }
  engine2d::CCDictionary* getMyRankInfo() const { return m_myRankInfo; }
  int getMyRank() const { return m_myRank; }
  void setMyRank(int rank) { m_myRank = rank; }
  const std::string& getMyRankReward() const { return m_myRankReward; }
  void setMyRankReward(const std::string& reward) { m_myRankReward = reward; }
  int getRankListTime() const { return m_rankListTime; }
  engine2d::CCArray* getInviteSuccesses() const { return m_inviteSuccesses; }
  const std::string& getSendToday() const { return m_sendToday; }

  // -- animal-mate data --
  int getMateEndTime() const { return m_mateEndTime; }
  void setMateEndTime(int time) { m_mateEndTime = time; }
  int getMateAwardEndTime() const { return m_mateAwardEndTime; }
  int getMateRankRewardState() const { return m_mateRankRewardState; }
  engine2d::CCArray* getMateRankRows() const { return m_mateRankRows; }
  engine2d::CCDictionary* getMateMyRankInfo() const { return m_mateMyRankInfo; }
  int getMateMyScore() const { return m_mateMyScore; }
  engine2d::CCArray* getMateRankBounds() const { return m_mateRankBounds; }
  engine2d::CCArray* getMateRankRewards() const { return m_mateRankRewards; }

 private:
  void sendActivity(const char* first, const char* firstValue, const char* second,
                    const char* secondValue, engine2d::SEL_CallFuncO handler);
  void requestFbInviteData();
  void clearEventArrays();
  void clearClaimFlags();
  void readRankListAll(engine2d::CCDictionary* event);

  // activity selection
  std::string m_activityKind = "1_SW";
  std::string m_orderCarKind;
  bool m_hasActivity = false;
  bool m_hasFbInviteActivity = false;
  int m_canShowFirstTab = 0;
  int m_orderCarDoubleReward = 0;
  int m_endTime = 0;
  int m_orderCarEndTime = 0;
  engine2d::CCDictionary* m_loginParams = nullptr;

  // train-order, contribution and invitation
  int m_awardEndTime = 0;
  engine2d::CCArray* m_tierThresholds = nullptr;
  engine2d::CCArray* m_tierRewards = nullptr;
  engine2d::CCArray* m_claimedThresholds = nullptr;
  engine2d::CCArray* m_rankBrackets = nullptr;
  engine2d::CCArray* m_rankRewards = nullptr;
  std::string m_allAward;
  int m_allAwardLimit = 0;
  int m_allTotalPoints = 0;
  int m_userNum = 0;
  bool m_allAwardTaken = false;
  int m_rankAwardTaken = 0;
  int m_contributed = 0;
  int m_activityItem = 0;
  int m_activityItemAwardId = 0;
  int m_activityItemAwardNum = 0;
  engine2d::CCArray* m_rankRows = nullptr;
  engine2d::CCDictionary* m_myRankInfo = nullptr;
  int m_myRank = 0;
  std::string m_myRankReward;
  int m_rankListTime = 0;
  engine2d::CCArray* m_inviteSuccesses = nullptr;
  std::string m_sendToday;

  // animal-mate
  int m_mateEndTime = 0;
  int m_mateAwardEndTime = 0;
  int m_mateRankRewardState = 0;
  engine2d::CCArray* m_mateRankRows = nullptr;
  engine2d::CCDictionary* m_mateMyRankInfo = nullptr;
  int m_mateMyScore = 0;
  engine2d::CCArray* m_mateRankBounds = nullptr;
  engine2d::CCArray* m_mateRankRewards = nullptr;
};

}  // namespace TillKeep
