#pragma once
// The land-expansion dialog: the price of one locked patch (three materials
// and coins, the obstacle row's "input_id"), a cash purchase of each missing
// material, and the purchase of the patch, which opens the land on the map
// at once. The game server prices both itself; a refused purchase is undone
// exactly (materials, cash, coins and the patch with its walls).
//
//   TKPopupManager::shared()->showPopup(EnlargeHome::shared(), true, nullptr, nullptr, true);
//   EnlargeHome::shared()->initData(patch);

#include <string>
#include <utility>
#include <vector>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton;
class TKisoExpaned;

class EnlargeHome : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2442;
  static constexpr int kRows = 3;

  /// The dialog, made on first use.
  static EnlargeHome* shared();
  static bool hasShared() { return s_shared != nullptr; }

  EnlargeHome();
  ~EnlargeHome() override;

  /// Remembers the patch and fills the dialog for it.
  void initData(TKisoExpaned* patch);
  /// Fills the dialog for the patch it holds.
  void initData();

  // -- dialog hooks
  void initialize() override;
  void onActive() override;
  /// Closes as every dialog does, then forgets the patch.
  void close() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// Draws row `row` (1 to 3 a material, 4 the coins) for `need` of `id`.
  void setItemData(int row, const std::string& id, int need);
  /// The confirm button is enabled while every material is met.
  void updateUpgradeBtn();
  /// True when the player's cash reaches `points`; else the recharge dialog.
  bool checkCanBuy(int points);
  /// Buys the missing quantity of material row m_buyIndex + 1 with cash.
  void _onConfirmCashLayer();
  /// Buys the patch with its materials and coins and opens the land.
  void onBossBtnClickConfirm();
  /// Reads the server's answer to a patch paid with `coins` on the screen: a
  /// different charge ("cost") is followed.
  static void readExpansionReply(int coins, engine2d::CCDictionary* data);
  /// The server took the purchase: the floating message of the new land.
  void upgradeSuccess(engine2d::CCObject* result);
  static void showSuccess();

  void onBuyBtn(engine2d::CCObject* sender, unsigned int event);
  void onConfirmClick(engine2d::CCObject* sender, unsigned int event);
  void onTipBtnClick(engine2d::CCObject* sender, unsigned int event);

  /// The price of a patch row's "input_id" pieces: the materials with their
  /// counts in order, and the coins after "coin" (-1 when none is named).
  struct Price {
    std::vector<std::pair<std::string, int>> materials;
    int coins = -1;
  };
  static Price readPrice(const std::vector<std::string>& pieces);

  // -- what the dialog holds (tests read it)
  TKisoExpaned* getPatch() const { return m_expaned; }
  int getBuyIndex() const { return m_buyIndex; }
  /// A bound layout member by its name (null when unbound).
  engine2d::CCNode* member(const std::string& name) const;

 private:
  static EnlargeHome* s_shared;

  /// The price of the patch held; false without a patch or a price list.
  bool currentPrice(Price& price) const;
  static int labelNumber(engine2d::CCLabelTTF* label);

  TKisoExpaned* m_expaned = nullptr;  // retained while held
  int m_buyIndex = 0;

  engine2d::CCLabelTTF* title = nullptr;
  engine2d::CCLabelTTF* info = nullptr;
  engine2d::CCLabelTTF* num[4] = {};
  engine2d::CCLabelTTF* price[kRows] = {};
  engine2d::CCLabelTTF* Btn_title = nullptr;
  TKConfirmButton* buyBtn[kRows] = {};
  engine2d::CCSprite* buySpr[kRows] = {};
  engine2d::CCSprite* img_ok[kRows] = {};
  engine2d::CCSprite* material[4] = {};
  engine2d::extension::CCControlButton* warnConfirmBtn = nullptr;
  engine2d::CCLayer* makeInfoLayer = nullptr;
  engine2d::CCLabelTTF* titleTTF = nullptr;
  engine2d::CCLabelTTF* makeInfoTTF = nullptr;
};

}  // namespace TillKeep
