#pragma once
// The recharge dialog: the game's shop for currency. Tab 0 lists the cash
// packages and tab 1 the coin packages the server sent with the farm (the
// session's lists), tab 2 three energy packs sold for cash.
//
// A package bought with real money goes to the store's payment sheet
// (TKPay::purchase); the store's payment report to the game server credits
// it, and the game learns the balance by logging in again once the player
// answers the after-payment question. Coins sold for cash, the coin
// shortfall offer and the energy packs are paid in cash through the game
// server: the screen changes at once, the reply's figures replace the
// screen's, and a refusal takes back exactly the refused purchase.
//
//   TKPopupManager::shared()->showPopup(TKRechargeLayer::setShowCash(), true, nullptr,
//                                       nullptr, true);
//   TKRechargeLayer::showLackCoin(price - player->coin);

#include <string>

#include "View/Dlg/Recharge/TKRechargeLayerBase.h"

namespace TillKeep {

class TKRechargeLayer : public TKRechargeLayerBase {
 public:
  /// The energy packs: cash price and energy of pack 1, 2 and 3.
  static constexpr int kEnergyPrice[kPacks] = {12, 16, 24};
  static constexpr int kEnergyAmount[kPacks] = {8, 12, 24};
  static constexpr int kTag = 2485;

  static TKRechargeLayer* shared();
  /// Whether the dialog exists (shared() makes it).
  static bool hasShared();

  /// Stores the tab the next showing opens (0 cash, 1 coin, 2 energy) and
  /// returns the dialog.
  TKRechargeLayer* setTabIndex(int tab);
  /// The dialog on its cash tab, to show.
  static TKRechargeLayer* setShowCash();
  /// The dialog on its coin tab, to show.
  static TKRechargeLayer* setShowCoin();
  /// Shows the dialog on the coin tab through the popup queue.
  void showCoin();
  /// Offers the `missingCoins` coins the player lacks for cash at the
  /// level's rate (at least 1 cash); nothing for no coins or no rate.
  static void showLackCoin(int missingCoins);

  /// Tells who opens the dialog (the HUD's cash button); nothing reads it.
  bool getisOpenInGui() const { return m_isOpenInGui; }
  void setisOpenInGui(bool fromGui) { m_isOpenInGui = fromGui; }

  // Popup hooks.
  void onActive() override;
  void onClose() override;
  void initialize() override;
  void purgePopup() override;

  // Layout handlers.
  void OnCellClick1(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void OnCellClick2(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void OnCellClick3(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void OnCellClick4(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void OnCellClick5(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void OnCellClick6(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onCloseButtonClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onEnergyAddClick1(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onEnergyAddClick2(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onEnergyAddClick3(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onSubClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onTabBtn1Click(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onTabBtn2Click(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onTabBtn3Click(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onOfferWallBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

  // The tabs.
  void onTabBtn1ClickHandler();
  void onTabBtn2ClickHandler();
  void onTabBtn3ClickHandler();
  void onTabBtnClickHandler();
  void hideAllContent();
  void updateTitleTF();
  void populateRechargeData();
  /// Lays package `record` into cell `cell` with picture number `picture`.
  void populateCell(int cell, int picture, engine2d::CCArray* record,
                    const engine2d::CCPoint points[10]);
  void updateEnergyLT();

  // The purchases.
  void onCellClickConfirm(int index);
  void _doPayment(const std::string& unitKey);
  void resetgame();
  void callexchangecoinconfirm(engine2d::CCObject* sender);
  void callcancel(engine2d::CCObject* sender);
  void callCash2Coin(engine2d::CCObject* sender);
  void onEnergyAddClick(engine2d::CCObject* sender, unsigned int controlEvent = 0);
  void _onConfirmCashLayer();
  /// Shows the after-payment question once the store's payment sheet is
  /// done (at once when the store's sheet is not a dialog of the game).
  void askAfterPayment();
  void waitForPaymentSheet(float dt);
  /// Whether the after-payment question waits for the store's sheet.
  bool isWaitingForPaymentSheet() const { return m_waitingForSheet; }

  /// Element `index` of a package record: as text ("" when missing), as a
  /// number (0 when missing or not a number).
  static std::string _getCashDataStr(engine2d::CCArray* record, int index);
  static double _getCashDataInt(engine2d::CCArray* record, int index);
  /// Cash for `coins` at `rate` coins a cash: rounded half away from zero,
  /// at least 1; 0 when there is no rate or nothing to buy.
  static int lackCoinCash(int coins, int rate);
  /// The order text of a store purchase: device uid, gameuid, unit key,
  /// amount, server time, joined by ":".
  static std::string orderText(const std::string& unitKey, const std::string& amount);

  int getCurrentTab() const { return m_curTab; }
  int getEnergyPack() const { return m_energyPack; }
  int getLastCellIndex() const { return m_lastCell; }
  engine2d::CCArray* getPackageList() const { return m_packages; }
  engine2d::CCArray* getSelectedPackage() const { return m_selected; }
  int getLackCoins() const { return m_lackCoins; }
  int getLackCoinPrice() const { return m_lackPrice; }

  /// Tells every opening (the tab, or -1 - coins for a shortfall offer);
  /// tests follow the ways into the dialog through it. Null for none.
  static void setEntryListener(void (*listener)(int tab, int lackCoins));

 private:
  TKRechargeLayer();
  ~TKRechargeLayer() override;

  // Ticks the dialog's wait for the payment sheet, on the director's
  // scheduler.
  class PaymentSheetWait : public engine2d::CCObject {
   public:
    static PaymentSheetWait* create(TKRechargeLayer* dialog);
    void stop();
    void tick(float dt);

   private:
    TKRechargeLayer* m_dialog = nullptr;
  };

  void stopWaitingForSheet();
  void addGlitters(engine2d::CCArray* layers, float divisor);
  void cellClicked(int cell);
  void energyClicked(int pack, engine2d::CCObject* sender);

  int m_curTab = 0;
  engine2d::CCArray* m_packages = nullptr;  // not owned
  engine2d::CCArray* m_selected = nullptr;  // not owned
  int m_lastCell = 0;
  int m_lackPrice = 0;
  int m_lackCoins = 0;
  engine2d::CCArray* m_cellGlitters = nullptr;
  engine2d::CCArray* m_cells = nullptr;
  engine2d::CCArray* m_energyGlitters = nullptr;
  engine2d::CCArray* m_energyPrices = nullptr;
  engine2d::CCArray* m_energyAmounts = nullptr;
  int m_energyPack = 1;
  bool m_isOpenInGui = false;
  bool m_waitingForSheet = false;
  PaymentSheetWait* m_sheetWait = nullptr;
};

}  // namespace TillKeep
