#pragma once
// The event board: four tabs over one content area into which the page of
// the running server-wide event places itself. Tab 100 is the order double
// rewards' page, 101 the own tiers (or the mate information), 102 the
// all-players goal (or the mate ranking), 103 the last event's result. What
// each tab shows follows the global activity state; the board keeps the last
// page of each kind it made.
//
//   GlobalActivityLayer* board = GlobalActivityLayer::shared();
//   board->setBuilding(building);
//   TKPopupManager::shared()->showPopup(board, true, nullptr, nullptr, true);
//
// One object for the life of the process: purgePopup frees nothing.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKIsoEntity;

class GlobalActivityLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2452;
  /// The tabs' tags.
  static constexpr int kFirstTab = 100;
  static constexpr int kTiersTab = 101;
  static constexpr int kGoalTab = 102;
  static constexpr int kLastTab = 103;

  /// The kinds of page the board makes, one held page each.
  enum PageKind {
    kNpcOrderPage = 0,  // the order double rewards
    kInvitePage,        // the invitation event's own tiers
    kTiersPage,         // the train-order / contribution own tiers
    kGoalPage,          // the all-players goal and ranking
    kLastResultPage,    // the ended event's result
    kMateInfoPage,      // the animal-mate information
    kMateRankPage,      // the animal-mate ranking
    kPageKinds
  };

  static GlobalActivityLayer* shared();
  ~GlobalActivityLayer() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  /// Does nothing: the board lives for the rest of the process.
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  /// The building that opened the board (not held).
  virtual TKIsoEntity* getBuilding() const { return m_building; }
  virtual void setBuilding(TKIsoEntity* building) { m_building = building; }

  /// The board as the popup to show.
  TKPopup* getPopup() { return this; }
  /// Chooses the tab for an opening from the animal-mate side: the
  /// information, or the ranking once the mating time is over.
  void setTabIndex();

  int getTabIndex() const { return m_tab; }
  /// The last page of `page`'s kind the board made (null for none).
  GameUIFactory* getPage(int page) const;
  engine2d::extension::CCControlButton* getTabButton(int index) const;
  engine2d::CCLabelTTF* getTitleLabel() const { return m_titleTF; }
  engine2d::CCLabelTTF* getNoEventLabel() const { return m_noEvent; }
  engine2d::CCLayer* getDetailLayer() const { return m_detailLayer; }

  void onTabBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int controlEvent);

  /// Makes the page of `page`'s kind inside the content area, with the
  /// activity kind text `kind` for the pages that take one; null when that
  /// page cannot be made.
  GameUIFactory* createPage(int page, const std::string& kind);

 private:
  GlobalActivityLayer();
  void updateTabBtn();
  void renderLayer();
  /// createPage, then the page held as the last one of its kind.
  void showPage(int page, const std::string& kind);
  void setNoEvent(bool shown);
  /// The tab the board opens on for the events that run now.
  int openingTab() const;
  /// Whether the "Event results" tab can be chosen: an ended train-order or
  /// contribution event whose goal was reached, while its rewards can still
  /// be claimed.
  static bool resultsOpen();

  TKIsoEntity* m_building = nullptr;
  int m_tab = kTiersTab;

  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn[4] = {nullptr, nullptr, nullptr, nullptr};
  engine2d::CCLabelTTF* m_titleTF = nullptr;
  engine2d::CCLabelTTF* m_noEvent = nullptr;
  engine2d::CCLayer* m_detailLayer = nullptr;

  GameUIFactory* m_pages[kPageKinds] = {};
};

}  // namespace TillKeep
