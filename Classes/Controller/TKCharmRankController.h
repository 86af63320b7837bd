#pragma once
// The charm ranking's keeper: this week's overall list, the friends' and
// nearby players' lists, last week's list, the player's own records of both
// weeks, last week's reward state, the week's end and the reward tiers. It
// sends the "CharmRank" requests, keeps their replies and says so by
// notification ("MsgCharmRankUpdate", "MsgMyCharmRankUpdate",
// "MsgLastRankUpdate"); this week's list opens the ranking dialog.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKCharmRankController : public engine2d::CCObject {
 public:
  /// Seconds a fetched list is drawn again without asking the server.
  static constexpr int kFreshSeconds = 54000;

  static TKCharmRankController* shared();
  TKCharmRankController();
  ~TKCharmRankController() override;

  // Requests; each does nothing while the game has no charm ranking.
  void getAllRankData();
  void getUserRankData();
  void getLastWeekRankData();
  void getFriendRankData();
  /// The nearby players' list (the nearby tab's fetch).
  void getWeekRankData();

  // Reply handlers (a TKNetResult each).
  void onGetAllRankData(engine2d::CCObject* result);
  void onGetFriendRankData(engine2d::CCObject* result);
  void onGetWeekRankData(engine2d::CCObject* result);
  void onGetLastRankData(engine2d::CCObject* result);
  void onGetUserRankData(engine2d::CCObject* result);

  /// Whole days left until `endTime` (0 for a day or less).
  int getLeftDays(int endTime);
  /// Reads the reward tiers of the load-game "CharmRank" dictionary.
  void initRewardConfigData(engine2d::CCDictionary* charmRank);
  /// The reward text ("item" text, then "-" and the "animal" text when it
  /// has one) of the tier that holds `rank`; "" when none does.
  std::string getCharmRankByRank(int rank);
  void updateAwardState(int state);
  /// Back to the state after construction: no lists, records, tiers or
  /// fetch times.
  void reset();

  int getWeekEnd() const { return m_weekEnd; }
  void setWeekEnd(int end) { m_weekEnd = end; }
  int getAwardState() const { return m_awardState; }
  engine2d::CCArray* getWeekRankList() const { return m_weekRankList; }
  engine2d::CCArray* getFriendRankList() const { return m_friendRankList; }
  engine2d::CCArray* getNearbyRankList() const { return m_nearbyRankList; }
  engine2d::CCArray* getLastWeekRankList() const { return m_lastWeekRankList; }
  engine2d::CCDictionary* getMyLastWeekInfo() const { return m_myLastWeekInfo; }
  engine2d::CCDictionary* getMyWeekInfo() const { return m_myWeekInfo; }
  void setMyLastWeekInfo(engine2d::CCDictionary* record);
  void setMyWeekInfo(engine2d::CCDictionary* record);
  engine2d::CCArray* getAwardRankKeys() const { return m_awardRankKeys; }
  engine2d::CCArray* getAwardRewards() const { return m_awardRewards; }
  int getWeekFetchTime() const { return m_weekFetchTime; }
  void setWeekFetchTime(int time) { m_weekFetchTime = time; }
  int getNearbyFetchTime() const { return m_nearbyFetchTime; }
  void setNearbyFetchTime(int time) { m_nearbyFetchTime = time; }
  int getFriendFetchTime() const { return m_friendFetchTime; }
  void setFriendFetchTime(int time) { m_friendFetchTime = time; }
  /// The week's charm of the player ("score" of this week's record; 0
  /// before one came).
  int getMyWeekScore() const;

 private:
  bool enabled() const;
  void send(const char* action, engine2d::SEL_CallFuncO handler, bool range, int end,
            bool location);
  bool readList(engine2d::CCObject* result, engine2d::CCArray* target);

  int m_weekEnd = 0;
  int m_awardState = 0;
  engine2d::CCArray* m_weekRankList = nullptr;
  engine2d::CCArray* m_friendRankList = nullptr;
  engine2d::CCArray* m_nearbyRankList = nullptr;
  engine2d::CCArray* m_lastWeekRankList = nullptr;
  engine2d::CCDictionary* m_myLastWeekInfo = nullptr;
  engine2d::CCDictionary* m_myWeekInfo = nullptr;
  engine2d::CCArray* m_awardRankKeys = nullptr;
  engine2d::CCArray* m_awardRewards = nullptr;
  int m_weekFetchTime = 0;
  int m_nearbyFetchTime = 0;
  int m_friendFetchTime = 0;
};

}  // namespace TillKeep
