#pragma once
// The limited-time animal sale: two special alpacas, each sold for cash from
// a stock the server counts down for all players. The dialog asks the
// server for the offer ("getUserDailyMission") each time it is shown and
// then at the interval the server gives; it shows both animals as animated
// skeletons, the stock and price of each and the time until the sale ends.
// A purchase takes the price at once and gives it back when the server
// refuses; the animal joins the animal house with the server's character,
// and the server's cash and stock figures replace the dialog's own.

#include <string>

#include "View/Dlg/Limit/gen/TKLimitDlgBase.h"

namespace TillKeep {

class TKLimitDlg : public TKLimitDlgBase {
 public:
  static constexpr int kPopupTag = 2494;
  /// The first animal's tap area (the layout's tag).
  static constexpr int kFirstAnimalTag = 1001;
  /// The farm grid the view turns to when an animal is bought.
  static constexpr int kHouseGridX = 36, kHouseGridY = 85;

  /// The dialog, made on the first call; the static reference owns it.
  static TKLimitDlg* shared();
  static bool hasShared() { return s_instance != nullptr; }

  TKLimitDlg();
  ~TKLimitDlg() override;

  bool init() override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  void onCloseBtnClick(engine2d::CCObject* sender = nullptr,
                       unsigned int controlEvent = 0) override;
  void onSoldOneClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;
  void onSoldTwoClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;
  void onEmptyClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;

  // -- timers (the elapsed time is not used) --
  /// Asks the server for the offer.
  void onRefresh(float elapsed = 0);
  void onStartAni(float elapsed = 0);
  void onStartAniTwo(float elapsed = 0);
  void onStartAniEnd(float elapsed = 0);
  void unVisible(float elapsed = 0);
  void showAnimalBook(float elapsed = 0);

  /// The offer's reply (TKNetResult): stores what it holds and redraws.
  void sucCallBack(engine2d::CCObject* result);
  /// Reads the offer out of a reply's result data; false (nothing changed)
  /// when it has no "data" object.
  bool readOffer(engine2d::CCDictionary* resultData);
  /// Stocks, time left and the buy buttons from the stored offer.
  void onLoadFont();
  /// The footer: the world-wide number and the run's days from the offer.
  void showFooter();
  /// Buys one animal: checks cash and the house's room, takes the price,
  /// tells the server, closes the dialog and turns the animal book.
  void onBuyAinClick(int price, std::string itemId);
  /// The purchase's reply (TKNetResult) on the dialog: the stock left, the
  /// buttons enabled again.
  void sucBuyCallBack(engine2d::CCObject* result);
  /// The purchase's reply on the farm: the server's cash, the animal with
  /// the server's character into the house.
  static void applyPurchase(engine2d::CCObject* result);

  /// The time-left text of `left` seconds: hours below a day, else days.
  static std::string timeLeftText(int left);

  const std::string& getEndTime() const { return m_endTime; }
  const std::string& getNumberConfig() const { return m_numberConfig; }
  const std::string& getItemId1() const { return m_itemId1; }
  const std::string& getItemId2() const { return m_itemId2; }
  const std::string& getPrice1() const { return m_price1; }
  const std::string& getPrice2() const { return m_price2; }
  const std::string& getStock1() const { return m_stock1; }
  const std::string& getStock2() const { return m_stock2; }
  const std::string& getRefreshInterval() const { return m_refreshInterval; }
  /// The run's advertised length in days ("days" of the reply).
  const std::string& getDays() const { return m_days; }
  engine2d::CCSprite* getPriceIcon1() const { return m_priceIcon1; }
  engine2d::CCSprite* getPriceIcon2() const { return m_priceIcon2; }
  /// The seconds between refreshes the dialog uses (never below 1).
  int refreshSeconds() const;

 private:
  static TKLimitDlg* s_instance;
  void soldClick(TKConfirmButton* button, const std::string& price, const std::string& itemId);
  void setBuyButtonsEnabled(bool enabled);
  void showAnimal(engine2d::CCLayer* layer, const char* name, float x, bool mirrored);
  void stopTimers();

  std::string m_endTime;
  std::string m_numberConfig;
  std::string m_itemId1;
  std::string m_itemId2;
  std::string m_price1;
  std::string m_price2;
  std::string m_stock1;
  std::string m_stock2;
  std::string m_refreshInterval;
  std::string m_days;
  engine2d::CCSprite* m_priceIcon1 = nullptr;
  engine2d::CCSprite* m_priceIcon2 = nullptr;
};

}  // namespace TillKeep
