#pragma once
// The market dialog: the stall row of the farm on screen (the player's own
// or a visited friend's) as a horizontal list of stall cells, and two
// portraits of friends whose farms the player can visit. The cells open the
// sell chooser and the stall information dialog, collect sold stalls, buy
// locked ones and, on a friend's farm, buy the friend's offers.
//
//   TKPopupManager::shared()->showPopup(TradePopup::shared(), true, nullptr, nullptr, true);

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKHeadImgNode;
class TKUserTrade;
class TradePopupItem;
template <class T>
class TKTableViewExt;

class TradePopup : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2422;
  static constexpr int kViewWidth = 1025;
  static constexpr int kViewHeight = 250;
  static constexpr int kCellWidth = 220;
  static constexpr int kCellHeight = 250;

  static TradePopup* shared();
  static TradePopup* create();
  static bool hasShared() { return m_pObjManager != nullptr; }
  /// The dialog as a popup to show.
  TKPopup* getPopup() { return this; }

  TradePopup();
  ~TradePopup() override;

  void purgePopup() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void onReloadCCB() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// Rebuilds the entries from the stall list of the farm shown.
  void getCurItemList();
  /// Makes or refreshes the list.
  void renderItemList();
  /// getCurItemList() and renderItemList(); the arguments are not used.
  void updateTradeList(TKUserTrade* trade, int index);
  /// The entry at `index`; null at or past the end.
  engine2d::CCObject* getCurTradeByIdx(int index);
  /// The cash price of the offered locked stall.
  int getBuyCellPrice();
  /// The two friend portraits.
  void updateFriendLayer(engine2d::CCObject* object);
  void onGetFriendListNotified(engine2d::CCObject* object);

  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onGotoFriBtn1(engine2d::CCObject* sender, unsigned int event);
  void onGotoFriBtn2(engine2d::CCObject* sender, unsigned int event);

  /// The entries shown (tests read them).
  engine2d::CCArray* getItems() const { return m_items; }
  TKTableViewExt<TradePopupItem>* getListView() const { return m_tableView; }
  int getFriendUid(int which) const { return which == 1 ? m_friend1Uid : m_friend2Uid; }
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;
  /// The index of the cell whose tap collected, bought or sold last
  /// (redraws after a server's answer name the entry by it).
  static void redrawIfShown();

 private:
  static TradePopup* m_pObjManager;

  void waitForFriendList(engine2d::SEL_CallFuncO selector);
  void visit(int uid);

  engine2d::CCArray* m_items = nullptr;  // retained
  TKTableViewExt<TradePopupItem>* m_tableView = nullptr;  // retained
  int m_friend1Uid = 0;
  int m_friend2Uid = 0;
  TKHeadImgNode* m_head1 = nullptr;  // retained
  TKHeadImgNode* m_head2 = nullptr;  // retained

  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_friend1Level = nullptr;
  engine2d::CCLabelTTF* m_friend2Level = nullptr;
  engine2d::CCLayer* m_friend1Layer = nullptr;
  engine2d::CCLayer* m_friend2Layer = nullptr;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::extension::CCControlButton* m_gotoFriBtn1 = nullptr;
  engine2d::extension::CCControlButton* m_gotoFriBtn2 = nullptr;
  engine2d::CCSprite* m_friendImg1 = nullptr;
  engine2d::CCSprite* m_friendImg2 = nullptr;
};

}  // namespace TillKeep
