#pragma once
// The wishing well's unlock dialog: the materials that open the well, one
// WishWellUnlockCell each with how many the player holds (a missing one can
// be bought on its cell), and the unlock button, which pays in cash for
// whatever is still missing, takes the materials and asks the well to open.

#include <string>
#include <utility>
#include <vector>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmButton;
class TKIsoWishingWell;

class WishWellUnlockPopup : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2468;

  static WishWellUnlockPopup* shared();
  static bool hasShared() { return s_shared != nullptr; }

  WishWellUnlockPopup();
  ~WishWellUnlockPopup() override;

  /// The well the dialog opens (retained).
  TKIsoWishingWell* getBuild() const { return m_build; }
  void setBuild(TKIsoWishingWell* well);

  void initialize() override {}
  void onActive() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// The cash of the materials still missing, shown on the unlock button.
  void updateAllPrice();
  void onBuyBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onTipBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  /// Pays, takes the materials and opens the well.
  void _onConfirmCashLayer();

  /// The unlock materials in list order: (item id, needed count).
  std::vector<std::pair<int, int>> materials() const;
  int getAllPrice() const { return m_allPrice; }
  engine2d::CCArray* getItemIdArray() const { return m_itemIdArray; }
  engine2d::CCLayer* getCellLayer() const { return m_cellLayer; }
  engine2d::CCLayer* getMakeInfoLayer() const { return m_makeInfoLayer; }
  engine2d::CCLabelTTF* getBtnTitle2() const { return m_btnTitle2; }
  engine2d::CCLabelTTF* getTitleTTF() const { return m_titleTTF; }
  TKConfirmButton* getConfirmBtn() const { return m_confirmBtn; }

 private:
  static WishWellUnlockPopup* s_shared;

  TKIsoWishingWell* m_build = nullptr;
  engine2d::CCArray* m_itemIdArray = nullptr;
  int m_allPrice = 0;

  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_info = nullptr;
  engine2d::CCLabelTTF* m_btnTitle1 = nullptr;
  engine2d::CCLabelTTF* m_btnTitle2 = nullptr;
  TKConfirmButton* m_confirmBtn = nullptr;
  engine2d::CCLayer* m_cellLayer = nullptr;
  engine2d::CCLayer* m_makeInfoLayer = nullptr;
  engine2d::CCLabelTTF* m_titleTTF = nullptr;
  engine2d::CCLabelTTF* m_makeInfoTTF = nullptr;
};

}  // namespace TillKeep
