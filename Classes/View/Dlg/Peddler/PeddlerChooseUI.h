#pragma once
// The peddler's wish chooser: two tabs (crops, products) list the items he
// can look for, two to a row with the player's stock of each; picking one
// and confirming sends him off to search for it.

#include <string>

#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class PeddlerChooseItem;

class PeddlerChooseUI : public GameUIFactory {
 public:
  static constexpr int kCropTab = 100;
  static constexpr int kProductTab = 101;

  static PeddlerChooseUI* shared();

  PeddlerChooseUI();
  ~PeddlerChooseUI() override;

  void close() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onGameTick() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The entries of list row `row` (null past the end).
  engine2d::CCArray* getCurListByIdx(int row);
  /// Marks the entry (item id -> stock) as the chosen one.
  void updateRightLayer(engine2d::CCDictionary* entry);

  void updateTabBtn();
  void updateItemList();
  void renderItemList();

  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onTabBtn(engine2d::CCObject* sender, unsigned int event);
  void onAddBtn(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCArray* getItemRows() const { return m_itemList; }
  int getCurTab() const { return m_curTab; }
  const std::string& getChoosedId() const { return m_choosedId; }
  TKTableViewExt<PeddlerChooseItem>* getTableView() const { return m_tableView; }
  engine2d::extension::CCControlButton* getTabBtn(int i) const {
    return i == 0 ? m_tabBtn0 : m_tabBtn1;
  }
  engine2d::extension::CCControlButton* getAddBtn() const { return m_addBtn; }
  engine2d::CCLabelTTF* getTimeTxt() const { return m_timeTxt; }
  engine2d::CCSprite* getChoosedImg() const { return m_choosedImg; }

 private:
  static PeddlerChooseUI* s_shared;
  void setTexts();

  engine2d::CCArray* m_itemList = nullptr;
  int m_curTab = kCropTab;
  std::string m_choosedId;
  int m_endTime = 0;
  TKTableViewExt<PeddlerChooseItem>* m_tableView = nullptr;
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn0 = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn1 = nullptr;
  engine2d::extension::CCControlButton* m_addBtn = nullptr;
  engine2d::CCLabelTTF* m_titleTxt = nullptr;
  engine2d::CCLabelTTF* m_timeTxt = nullptr;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCSprite* m_choosedImg = nullptr;
};

}  // namespace TillKeep
