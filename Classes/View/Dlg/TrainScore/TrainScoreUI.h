/*
 * Declares the train ranking dialog, a singleton popup on GameUIFactory that holds fetched
 * rankings in retained members between showings. The friends and all-players arrays hold the row
 * dictionaries the TrainScoreItem cells draw, m_currentList is the one the active tab shows, and
 * m_own is the player's own record. The ccbi-bound widgets are retained through
 * onAssignCCBMemberVariable and released in the destructor.
 */
#pragma once
// The train ranking: the player among friends and among all players by the
// train score the server keeps, the player's own place and movement, and a
// cash reward waiting to be collected. The rankings are fetched again after
// 1800 s, or once a full train has left since the last fetch.

#include <string>

#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/TrainScore/TrainScoreItem.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TrainScoreUI : public GameUIFactory {
 public:
  // These values serve as the tab buttons' tags and as m_currentTab's values; getTabBtn maps any
  // value other than kFriendsTab to the second button.
  static constexpr int kFriendsTab = 100;
  static constexpr int kAllTab = 101;
  // onActive fetches again once kKeepSeconds + 1 seconds have passed since the last reply that
  // held a ranking.
  static constexpr int kKeepSeconds = 1800;

  static TrainScoreUI* shared();
  static bool exists();
  TrainScoreUI();
  ~TrainScoreUI() override;

  // The building is retained, and rewardPaid makes the paid points fly from it; without one the
  // points are credited directly.
  TrainScoreUI* setBuilding(TKIsoEntity* building);
  // Only the value 1 forces the next showing to fetch; getModelDicCallBack sets it back to 0 once
  // a ranking arrives.
  virtual int getscoreChanged() { return m_scoreChanged; }
  virtual void setscoreChanged(int changed) { m_scoreChanged = changed; }

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onReloadCCB() override;
  void purgePopup() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Row `index` of the current tab's ranking, or null.
  engine2d::CCDictionary* getCurItemByIdx(int index);
  /// Hides the visit offer of every row.
  void hideVisitOffers();

  // Handles the order/OrderTrainRank reply; a reply without myRankInfo changes nothing.
  void getModelDicCallBack(engine2d::CCObject* result);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onTabBtn(engine2d::CCObject* sender, unsigned int event);
  void onRewardBtn(engine2d::CCObject* sender, unsigned int event);
  // Handles the order/OrderTrainReward reply and credits the points it names.
  void rewardPaid(engine2d::CCObject* result);

  int getCurrentTab() const { return m_currentTab; }
  engine2d::CCArray* getFriendsRanking() const { return m_friendsRanking; }
  engine2d::CCArray* getAllRanking() const { return m_allRanking; }
  engine2d::CCLabelTTF* getNumTxt() const { return m_numTxt; }
  engine2d::CCLabelTTF* getChangeNumTxt() const { return m_changeNumTxt; }
  engine2d::CCLayer* getPointLayer() const { return m_pointLayer; }
  engine2d::CCLabelTTF* getPointTxt() const { return m_pointTxt; }
  engine2d::extension::CCControlButton* getRewardBtn() const { return m_rewardBtn; }
  engine2d::extension::CCControlButton* getTabBtn(int tab) const {
    return tab == kFriendsTab ? m_tabBtn1 : m_tabBtn2;
  }
  TKTableViewExt<TrainScoreItem>* getListView() const { return m_listView; }

 private:
  void fetch();
  void initUI();
  void renderItemList();
  void refreshTabs();
  void changeMyScoreInfo(int place, engine2d::CCDictionary* row);
  bool rewardWaits();

  static TrainScoreUI* s_shared;

  TKIsoEntity* m_building = nullptr;
  int m_currentTab = kFriendsTab;
  // The first tab's scale when the layout loaded, reapplied to both tabs by refreshTabs.
  float m_tabScale = 1.0f;
  // CommUtil::getCurrentTime of the last reply that held a ranking; 0 until then.
  int m_lastFetch = 0;
  int m_scoreChanged = 0;
  bool m_fetching = false;
  // The player's record as the server sent it, except that nickName may be filled in and
  // rewardPoints is set to "0" after collecting. The friends list holds a renumbered copy of it.
  engine2d::CCDictionary* m_own = nullptr;
  engine2d::CCArray* m_friendsRanking = nullptr;
  engine2d::CCArray* m_allRanking = nullptr;
  // A retained alias of one of the two rankings, switched by renderItemList.
  engine2d::CCArray* m_currentList = nullptr;
  TKTableViewExt<TrainScoreItem>* m_listView = nullptr;

  engine2d::CCLabelTTF* m_titleTF = nullptr;
  engine2d::CCLabelTTF* m_loadingTxt = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn1 = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn2 = nullptr;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCLabelTTF* m_numTxt = nullptr;
  engine2d::CCLabelTTF* m_changeNumTxt = nullptr;
  engine2d::CCSprite* m_upImg = nullptr;
  engine2d::CCSprite* m_downImg = nullptr;
  engine2d::CCSprite* m_equalImg = nullptr;
  engine2d::CCLabelTTF* m_nameTxt = nullptr;
  engine2d::CCLabelTTF* m_scoreTxt = nullptr;
  engine2d::CCLabelTTF* m_levelTxt = nullptr;
  engine2d::CCLabelTTF* m_timeTxt = nullptr;
  engine2d::CCLayer* m_pointLayer = nullptr;
  engine2d::CCLabelTTF* m_pointTxt = nullptr;
  engine2d::CCSprite* m_pointImg = nullptr;
  engine2d::extension::CCControlButton* m_rewardBtn = nullptr;
};

}  // namespace TillKeep
