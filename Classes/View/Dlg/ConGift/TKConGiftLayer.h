#pragma once
// Gifts for charm: on a friend's farm the player buys a decoration with cash
// and sends it to the farm's owner. The dialog lists the giftable
// decorations in two tabs, four to a row (TKColumn4GiftCell); tapping one
// opens the send panel (the friend's name, the item, its price, the charm it
// brings, a note and a "private" check box); the send button pays, sends
// the gift with its note and flies the charm to the HUD. The server moves
// the cash, the charm, the friend's gift and the board note in one request;
// a refusal puts the cash and the charm back.

#include <string>

#include "View/Dlg/ConGift/TKConGiftLayerBase.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

namespace TillKeep {

class TKColumn4GiftCell;
class TKPlayer;

class TKConGiftLayer : public TKConGiftLayerBase,
                       public engine2d::extension::CCEditBoxDelegate {
 public:
  static constexpr int kEditBoxTag = 99;

  static TKConGiftLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }

  TKConGiftLayer();
  ~TKConGiftLayer() override;

  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  void onCheckBoxClick(engine2d::CCObject* sender, unsigned int event) override;
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onCloseSubLayerClick(engine2d::CCObject* sender, unsigned int event) override;
  void onSendBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onTab1Click(engine2d::CCObject* sender, unsigned int event) override;
  void onTab2Click(engine2d::CCObject* sender, unsigned int event) override;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;
  virtual int gettabIndex() { return m_tabIndex; }
  virtual void settabIndex(int index) { m_tabIndex = index; }

  /// Item ids (CCString) of list row `row`, up to four; null past the end.
  engine2d::CCArray* getCurListByIdx(int row);
  bool isSendLayerVisiable();
  /// Shows or hides the send panel, filled for `itemId`.
  void updateSendlayerVisiable(bool show, std::string itemId);
  /// The giftable decorations of the current tab, cheapest first.
  engine2d::CCArray* getSellArr();
  /// Pays and sends the gift (the confirming tap).
  void _onConfirmCashLayer();

  int getPrice() const { return m_price; }
  int getCharm() const { return m_charm; }
  int getSelectedItemId() const { return m_itemId; }
  const std::string& getMessage() const { return m_message; }
  engine2d::CCArray* getRows() const { return m_rows; }
  engine2d::CCLayer* getSendLayer() const { return m_sendLayer; }
  engine2d::CCSprite* getOkSprite() const { return oKSprite; }
  engine2d::CCLabelTTF* getCheckBoxLb() const { return m_checkBoxLb; }
  TKConfirmButton* getSendBtn() const { return m_sendBtn; }
  engine2d::extension::CCControlButton* getTab1Btn() const { return m_tab1Btn; }
  engine2d::extension::CCControlButton* getTab2Btn() const { return m_tab2Btn; }
  engine2d::CCLabelTTF* getCashNum() const { return m_cashNum; }
  engine2d::CCLabelTTF* getCharmNum() const { return m_charmNum; }
  TKTableViewExt<TKColumn4GiftCell>* getTableView() const { return m_tableView; }

 private:
  static TKConGiftLayer* s_shared;
  void initTableView();
  void initEditbox();
  void playAni(const std::string& itemId, int count);
  void selectTab(int index);

  int m_tabIndex = 1;
  TKTableViewExt<TKColumn4GiftCell>* m_tableView = nullptr;
  engine2d::CCArray* m_rows = nullptr;
  engine2d::extension::CCEditBox* m_editBox = nullptr;
  int m_price = 0;
  int m_charm = 0;
  int m_itemId = 0;
  std::string m_message;
};

}  // namespace TillKeep
