#pragma once
// The stall information dialog: one own offer on sale (item, count, price),
// advertised anew (free outside the advert cool-down, 1 cash during it) or
// cancelled for 1 cash, the goods going back to the package. It returns to
// the market dialog when it is done.
//
//   TKPopupManager::shared()->showPopup(TradeInfoPopup::shared()->setClickId(2), true,
//                                       nullptr, nullptr, true);

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton;
class TKUserTrade;

class TradeInfoPopup : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2434;
  static constexpr int kImageTag = 120;

  static TradeInfoPopup* shared();
  static bool hasShared() { return m_pObjManager != nullptr; }
  TradeInfoPopup();
  ~TradeInfoPopup() override;

  /// The stall position shown.
  TradeInfoPopup* setClickId(int position);

  void purgePopup() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void onGameTick() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// The advert part: running, free or paid.
  void refreshNews();
  /// Cancels the sale (1 cash).
  void _onConfirmCashLayer();

  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onPublishBtn(engine2d::CCObject* sender, unsigned int event);
  void onBuyCdBtn(engine2d::CCObject* sender, unsigned int event);
  void onAddBtn(engine2d::CCObject* sender, unsigned int event);
  void onDeleteBtn(engine2d::CCObject* sender, unsigned int event);

  int getClickId() const { return m_clickId; }
  TKUserTrade* getTrade() const { return m_trade; }
  bool getAdvertise() const { return m_advertise; }
  engine2d::CCNode* member(const std::string& name) const;

 private:
  static TradeInfoPopup* m_pObjManager;

  int cooldownLeft() const;
  void backToMarket();

  int m_clickId = 0;
  TKUserTrade* m_trade = nullptr;  // retained
  int m_cdStart = 0;
  int m_cdLength = 300;
  bool m_advertise = false;

  engine2d::CCLabelTTF* m_titleTxT = nullptr;
  engine2d::CCLayer* m_publishLayer = nullptr;
  engine2d::extension::CCControlButton* m_publishBtn = nullptr;
  engine2d::CCSprite* m_publishImg = nullptr;
  engine2d::CCLabelTTF* m_publishInfo = nullptr;
  engine2d::CCLayer* m_cdTimeLayer = nullptr;
  engine2d::extension::CCControlButton* m_buyCdBtn = nullptr;
  engine2d::CCLabelTTF* m_cdTimeInfo = nullptr;
  engine2d::CCLabelTTF* m_cdTime = nullptr;
  engine2d::CCLabelTTF* m_buyCdPrice = nullptr;
  engine2d::CCLabelTTF* m_priceTxT = nullptr;
  engine2d::CCLabelTTF* m_countTxT = nullptr;
  TKConfirmButton* m_addBtn = nullptr;
  TKConfirmButton* m_deleteBtn = nullptr;
  engine2d::CCLabelTTF* deletePrice = nullptr;
  engine2d::CCLayer* speedLayer = nullptr;
  engine2d::CCSprite* rightImage = nullptr;
  engine2d::CCLabelTTF* m_cdTimeInfoTwo = nullptr;
};

}  // namespace TillKeep
