/*
 * Declares the cell that WishWellUnlockPopup makes once per unlock material; callers use create,
 * then setData, and the getters read back what setData computed or the layout bound.
 */
#pragma once
// One material of the wishing well's unlock dialog: its icon, held /
// needed, and the cash that buys the missing count.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmButton;
class TKIsoWishingWell;

class WishWellUnlockCell : public GameUIFactory {
 public:
  static WishWellUnlockCell* create();
  ~WishWellUnlockCell() override;

  bool init() override { return true; }
  void onEnter() override;
  void onExit() override;
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  void setData(TKIsoWishingWell* well, int itemId);
  void onBuyBtn(engine2d::CCObject* sender, unsigned int event);
  /// Buys the missing count.
  void _onConfirmCashLayer();

  int getItemId() const { return m_itemId; }
  int getHaveCount() const { return m_haveCount; }
  int getNeedCount() const { return m_needCount; }
  int getBuyPrice() const { return m_buyPrice; }
  engine2d::CCLabelTTF* getNum() const { return m_num; }
  engine2d::CCLabelTTF* getPrice() const { return m_price; }
  engine2d::CCSprite* getImgOk() const { return m_imgOk; }
  TKConfirmButton* getBuyBtn() const { return m_buyBtn; }

 protected:
  // Protected so that cells are made through create, which runs init and autoreleases.
  WishWellUnlockCell() = default;

 private:
  // Stored as given; the cell takes no reference of its own to the well.
  TKIsoWishingWell* m_build = nullptr;
  int m_itemId = 0;
  int m_haveCount = 0;
  int m_needCount = 0;
  // Cash for the missing count, set by setData; 0 when nothing is missing.
  int m_buyPrice = 0;
  // Root of the loaded layout; stays null until the first setData.
  engine2d::CCNode* m_root = nullptr;

  engine2d::CCSprite* m_material = nullptr;
  engine2d::CCLabelTTF* m_num = nullptr;
  engine2d::CCLabelTTF* m_price = nullptr;
  engine2d::CCSprite* m_buySpr = nullptr;
  TKConfirmButton* m_buyBtn = nullptr;
  engine2d::CCSprite* m_imgOk = nullptr;
};

}  // namespace TillKeep
