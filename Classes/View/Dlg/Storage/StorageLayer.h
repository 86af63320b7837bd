#pragma once
// The storage dialog of the two barns (the silo holds the crops, the barn
// the materials): a list page with what the storage holds and how full it
// is, and an upgrade page that raises the capacity by one step of 25 for
// three materials. A missing material is bought on its own with cash; the
// upgrade pays what is still missing in cash. Both change the package, the
// purse and the capacity at once; the game server prices each step itself,
// a refused purchase or upgrade is undone exactly and the reply's figures
// win over the screen's.
//
//   StorageLayer::shared()->setSeedStorage()->setNormalLayer()->setBuilding(silo);
//   TKPopupManager::shared()->showPopup(StorageLayer::shared(), true, nullptr, nullptr, true);

#include <string>
#include <utility>
#include <vector>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class StorageItem;
class TKConfirmButton;
class TKIsoEntity;
template <class T>
class TKTableViewExt;

class StorageLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2433;
  static constexpr int kSeedStorage = 1;
  static constexpr int kMaterialStorage = 2;
  static constexpr int kListPage = 1;
  static constexpr int kUpgradePage = 2;
  static constexpr int kStep = 25;
  static constexpr int kMost = 750;
  static constexpr int kListWidth = 840;
  static constexpr int kListHeight = 330;
  static constexpr int kRowHeight = 120;

  /// The dialog, made on first use.
  static StorageLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }

  StorageLayer();
  ~StorageLayer() override;

  // -- opening: each answers the dialog
  /// The seed storage (the silo) or the material storage (the barn).
  StorageLayer* setSeedStorage();
  StorageLayer* setMaterialStorage();
  /// Opens on the list of items.
  StorageLayer* setNormalLayer();
  /// Opens on the upgrade page.
  StorageLayer* setUpgradeLayer();
  /// The barn the dialog is about (its look follows the storage level).
  StorageLayer* setBuilding(TKIsoEntity* building);

  // -- dialog hooks
  void initialize() override;
  void onActive() override;
  /// Closes as every dialog does and lets the barn go.
  void close() override;
  void onReloadCCB() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// Draws the page of the moment.
  void updateLayer();
  /// Rebuilds the rows of the list, the fill bar and the capacity texts.
  void updateItemList();
  /// Hands the rows to the list view (made on first use).
  void renderItemList();
  /// Draws the three materials of the next step.
  void updateUpgradeLayer();
  /// Draws material row `index` (1 to 3).
  void changeUpgradeItem(int index, const std::string& id, int have, int need, bool enough);
  /// The total cash of the step and the taps the upgrade button needs.
  void updateUpgradeBtn();
  /// True when the player's cash reaches `points`; else the recharge dialog.
  bool checkCanBuy(int points);
  /// The row of entries ({item id: count}) the list's cell `row` shows.
  engine2d::CCArray* getCurListByIdx(int row);

  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onStoragebtn(engine2d::CCObject* sender, unsigned int event);
  void onBuyBtn(engine2d::CCObject* sender, unsigned int event);
  void onUpgradeBtn(engine2d::CCObject* sender, unsigned int event);
  void onTipBtnClick(engine2d::CCObject* sender, unsigned int event);

  // -- what the dialog holds (tests read it)
  int getStorageType() const { return m_storageType; }
  int getLayerType() const { return m_layerType; }
  bool isListDirty() const { return m_isListDirty != 0; }
  const std::string& getUpgradeStr() const { return m_upgradeStr; }
  engine2d::CCArray* getItemRows() const { return m_itemRows; }
  engine2d::CCArray* getUpgradeItemIds() const { return m_upgradeItemIds; }
  TKIsoEntity* getBuilding() const { return m_building; }
  TKTableViewExt<StorageItem>* getListView() const { return m_tableView; }
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

  /// The requirement text of the step that follows a capacity: the three
  /// materials of the kind, each capacity / 25 times; empty when the
  /// capacity cannot grow any more.
  static std::string requirementFor(int kind, int capacity);
  /// Reads the server's answer to an upgrade of `kind` for which the screen
  /// charged `points` cash and took `taken` of the materials: the next
  /// step's requirement ("data") replaces the storage's, a different charge
  /// ("cost") or take ("used") is followed, and the level-up message floats.
  static void readUpgradeReply(int kind, int points,
                               const std::vector<std::pair<std::string, int>>& taken,
                               engine2d::CCDictionary* data);
  /// "id:count,id:count" as (id text, count) pairs in order; pieces without
  /// ":" are left out.
  static std::vector<std::pair<std::string, int>> parseRequirement(const std::string& text);

 private:
  static StorageLayer* s_shared;

  int capacity() const;
  int storedCount() const;
  std::string& sessionRequirement() const;
  int buildingItemId() const;
  void resetConfirmButtons();
  void setBtnBackground(const char* frame);
  void analytics(const std::string& suffix);
  static int labelNumber(engine2d::CCLabelTTF* label);

  int m_storageType = 0;
  int m_layerType = 0;
  int m_isListDirty = 0;
  std::string m_upgradeStr;
  engine2d::CCArray* m_itemRows = nullptr;        // retained
  engine2d::CCArray* m_upgradeItemIds = nullptr;  // retained
  TKIsoEntity* m_building = nullptr;              // retained until the dialog closes
  TKTableViewExt<StorageItem>* m_tableView = nullptr;  // retained

  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::CCLayer* progressBar = nullptr;
  engine2d::extension::CCControlButton* storagebtn = nullptr;
  engine2d::CCLayer* itemLayer = nullptr;
  engine2d::CCLayer* upgradeLayer = nullptr;
  TKConfirmButton* upgradeBtn = nullptr;
  engine2d::CCLabelTTF* upgradeTF = nullptr;
  TKConfirmButton* buyBtn[3] = {};
  engine2d::CCSprite* buySpr[3] = {};
  engine2d::CCNode* buyAllSpr = nullptr;
  engine2d::extension::CCScale9Sprite* img[3] = {};
  engine2d::CCLabelTTF* numTxt[3] = {};
  engine2d::CCLabelTTF* pointTxt[3] = {};
  engine2d::CCLabelTTF* pointAllTxt = nullptr;
  engine2d::CCLabelTTF* m_progressInfo = nullptr;
  engine2d::CCSprite* img_ok[3] = {};
  engine2d::CCLayer* makeInfoLayer = nullptr;
  engine2d::CCLabelTTF* titleTTF = nullptr;
  engine2d::CCLabelTTF* makeInfoTTF = nullptr;
};

}  // namespace TillKeep
