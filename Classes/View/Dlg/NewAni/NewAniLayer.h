#pragma once
// The zoo-animal house dialog (the house's tap opens it on the own farm):
// a list page with every zoo animal the player owns, four to a row, by kind
// (pig, rabbit, alpaca, horse) and adults first, the count against the
// house's room (level x 3 + 6), and entries to the animal book and the
// jigsaw; and an upgrade page that raises the storage level by one for the
// materials of that level (each needed level + 1 times). A missing material
// is bought on its own with cash; the level-up pays what is still missing.
// Both change the package, the purse and the level at once; the game server
// prices each itself, and a refused purchase or level-up is undone exactly.
//
//   TKPopupManager::shared()->showPopup(NewAniLayer::shared()->setBuilding(house), true,
//                                       nullptr, nullptr, true);

#include <string>

#include "Ext/webview/CCWebView.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class NewAniCell;
class TKConfirmButton;
class TKIsoEntity;
class TKNewAnimalHouse;
template <class T>
class TKTableViewExt;

class NewAniLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2433;
  static constexpr int kListPage = 1;
  static constexpr int kUpgradePage = 2;
  static constexpr int kMaterialRows = 4;
  static constexpr int kListWidth = 737;
  static constexpr int kListHeight = 360;
  static constexpr int kRowHeight = 180;

  static NewAniLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }

  NewAniLayer();
  ~NewAniLayer() override;

  /// The house the dialog shows (kept until the next); answers the dialog.
  NewAniLayer* setBuilding(TKIsoEntity* house);

  // -- dialog hooks
  void initialize() override;
  void onActive() override;
  void onReloadCCB() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  /// Claims the touch and closes an open animal bubble.
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// Every own zoo animal as a one-entry dictionary {"rowId:dataId": model},
  /// by kind, adults before the young, most pettings first (then the
  /// higher row id; equal ones keep the stage's order).
  engine2d::CCArray* getNewAniArray();
  /// The entries of list row `row` (up to four), or null.
  engine2d::CCArray* getCurListByIdx(int row);
  /// Moves the open bubble to row `row` (-1: none).
  void setSelectedCellIdx(int row);
  int getSelectedCellIdx() const { return m_selectedRow; }
  /// Draws the dialog again while its layout exists.
  void refreshItem();
  void renderItemList();
  void updateLayer();
  void setCommonText();

  // -- the upgrade page
  void updateUpgradeLayer();
  /// Draws material row `index` (0 to 3).
  void changeUpgradeItem(int index, const std::string& itemId, int have, int need, bool enough);
  /// The total of the visible prices.
  void updateUpgradeBtn();
  /// True when the player's cash reaches `cost`; else the recharge dialog.
  bool checkCanBuy(int cost);
  /// The server's answer to a level-up.
  void upgradeSuccess(engine2d::CCObject* result);

  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onSwitchBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onBuyBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onUpgradeBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onTipBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onBookBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onPuzzleClick(engine2d::CCObject* sender, unsigned int event);
  /// Shows the animal FAQ page in place of the list (built on the first
  /// tap), or hides it again.
  void onTipClick(engine2d::CCObject* sender, unsigned int event);
  void onShowCompleted() override;
  void onClose() override;

  // -- what the dialog holds (tests read it)
  int getPageMode() const { return m_pageMode; }
  int getHouseLevel() const { return m_houseLevel; }
  TKIsoEntity* getBuilding() const { return m_house; }
  engine2d::CCArray* getRows() const { return m_rows; }
  const std::string& getMaterialList() const { return m_materialList; }
  TKTableViewExt<NewAniCell>* getListView() const { return m_listView; }
  /// The FAQ page's web view (null until its first showing).
  engine2d::extension::CCWebView* getWebView() const { return m_webView; }
  /// The FAQ page's address: the game web server's animal FAQ in the
  /// player's language.
  static std::string faqUrl();
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

 private:
  static NewAniLayer* s_shared;

  TKNewAnimalHouse* houseModel() const;
  void resetConfirmButtons();
  void setTipTTF();

  TKTableViewExt<NewAniCell>* m_listView = nullptr;  // retained
  int m_pageMode = kListPage;
  int m_houseLevel = 0;
  int m_selectedRow = -1;
  std::string m_materialList;
  TKIsoEntity* m_house = nullptr;  // retained
  engine2d::CCArray* m_rows = nullptr;         // retained
  engine2d::CCArray* m_materialIds = nullptr;  // retained

  engine2d::CCLayer* itemLayer = nullptr;
  engine2d::CCLayer* upgradeLayer = nullptr;
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::extension::CCControlButton* switchBtn = nullptr;
  TKConfirmButton* upgradeBtn = nullptr;
  engine2d::extension::CCControlButton* bookBtn = nullptr;
  engine2d::extension::CCControlButton* puzzleBtn = nullptr;
  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* progressInfo = nullptr;
  engine2d::CCLabelTTF* upgradeTF = nullptr;
  engine2d::CCNode* buyAllSpr = nullptr;
  engine2d::CCLabelTTF* pointAllTxt = nullptr;
  engine2d::CCLayer* buyLayer[kMaterialRows] = {};
  TKConfirmButton* buyBtn[kMaterialRows] = {};
  engine2d::CCLabelTTF* pointTxt[kMaterialRows] = {};
  engine2d::CCSprite* checkMarkSp[kMaterialRows] = {};
  engine2d::extension::CCScale9Sprite* img[kMaterialRows] = {};
  engine2d::CCLabelTTF* numTxt[kMaterialRows] = {};
  engine2d::CCLayer* makeInfoLayer = nullptr;
  engine2d::CCLabelTTF* titleTTF = nullptr;
  engine2d::CCLabelTTF* makeInfoTTF = nullptr;
  engine2d::CCLayer* m_nomalLayer = nullptr;
  engine2d::CCLayer* m_tipLayer = nullptr;
  engine2d::extension::CCControlButton* faqBtn = nullptr;
  bool m_firstTip = true;
  engine2d::extension::CCWebView* m_webView = nullptr;  // retained
};

}  // namespace TillKeep
