#pragma once
// The charm-ranking dialog: three tabs (friends, nearby players, this
// week's overall ranking) with a list of rank rows each, the player's own
// record (last week's with its reward to claim, else this week's), the
// reward table of six rank tiers, last week's champion and the days left in
// the week, and a help page in place of the list. Its data is the charm
// ranking controller's; the lists of the friends' and nearby tabs are asked
// again after 54000 s.

#include <string>

#include "View/Dlg/CharmRank/TKCharmRankItem.h"
#include "View/Dlg/CharmRank/TKCharmRankLayerBase.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

namespace TillKeep {

class TKCharmRankLayer : public TKCharmRankLayerBase {
 public:
  static constexpr int kFriendsTab = 100;
  static constexpr int kNearbyTab = 101;
  static constexpr int kWeekTab = 102;
  static constexpr int kPopupTag = 2483;

  /// The dialog, made on first use.
  static TKCharmRankLayer* shared();
  /// Whether the dialog exists now.
  static bool exists();
  TKCharmRankLayer();
  ~TKCharmRankLayer() override;

  void onEnter() override;
  void onExit() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;

  void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onTabBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onHelpBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onReciveBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

  /// The rank record at `index` of the shown list, or null.
  engine2d::CCObject* getCurItemByIdx(int index);
  int getCurrentTabIndex() const { return m_currentTabIndex; }
  int getShownRank() const { return m_shownRank; }
  engine2d::CCArray* getCurRankList() const { return m_curRankList; }
  TKTableViewExt<TKCharmRankItem>* getTableView() const { return m_tableView; }

  void renderItemLayer();
  void updateRankInfo(engine2d::CCObject* unused);
  void updateUserRankInfo(engine2d::CCObject* unused);
  void updateLastRankInfo(engine2d::CCObject* unused);
  void updateTabBtn();
  void bindRewardInfo();
  void updateLastRewardState();
  void updateCurrentRewardState();
  /// "id:count,..." of a reward text: its items, then each catalogued
  /// animal as "id:1".
  std::string getRewardIDAndNumStr(std::string reward);
  void bindRewardNumInfo(std::string entries, engine2d::CCLabelTTF* label1,
                         engine2d::CCLabelTTF* label2, engine2d::CCSprite* picture2);
  /// The readable text of a reward: count and name of each item and animal.
  std::string getRewardTxt(std::string reward);
  void playAnimal(std::string reward);
  void rewardbackFunc(engine2d::CCNode* node, void* data);
  /// The claim's answers: the server's figures (and its animal) are taken;
  /// a refusal asks the own records again, which offer the claim anew.
  void onAwardPaid(engine2d::CCObject* result);
  void onAwardRefused(engine2d::CCObject* result);

 private:
  void showOwnRecord(engine2d::CCDictionary* record);

  static TKCharmRankLayer* s_shared;

  int m_currentTabIndex = kWeekTab;
  TKTableViewExt<TKCharmRankItem>* m_tableView = nullptr;
  engine2d::CCArray* m_curRankList = nullptr;
  int m_shownRank = 0;
};

}  // namespace TillKeep
