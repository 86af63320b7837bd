#pragma once
// The resource-shortage warning: a modal dialog listing the items a player
// lacks for an action, offering to buy them with cash or to ask friends for
// them. The entity form answers the asking map object (buyNeedSourceBack
// after a purchase, useLastSeedBack after the last-resource notice); the
// callback form runs the callbacks it was given. One instance serves the
// game.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TKWarnLayer : public GameUIFactory {
 public:
  static constexpr int kAreas = 4;
  static constexpr int kCells = 12;

  static TKWarnLayer* shared();
  TKWarnLayer();
  ~TKWarnLayer() override;

  bool init() override;
  void purgePopup() override;

  /// Entity form: `lackDict` maps item id text to the missing amount text.
  /// With `buyWithCash` the price is shown and confirming buys; without it
  /// the dialog only tells that the last of a resource goes.
  void show(TKIsoEntity* entity, engine2d::CCDictionary* lackDict, bool buyWithCash,
            bool pushAndShow);
  /// Callback form: `cash` below 1 takes the price from the configuration.
  void show(engine2d::CCDictionary* lackDict, int cash, engine2d::CCCallFuncO* onBuy,
            engine2d::CCCallFuncO* onCancel, bool buyWithCash);
  /// Called with the missing items of every show (tests follow the warnings
  /// through it); null for none.
  static void setShowListener(void (*listener)(engine2d::CCDictionary* lackDict));
  /// Would start an SMS purchase of the shortfall; there is none, so false:
  /// callers go on to their own shortfall handling.
  static bool checkAndBuySms(int missingCash);
  /// The asking object is the order-car service building (200003).
  bool isOrderCar();

  // Layout.
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void onActive() override;
  void initialize() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  void onCloseClick(engine2d::CCObject* sender, unsigned int event);
  void onBuyClick(engine2d::CCObject* sender, unsigned int event);
  void onFortumoPayClick(engine2d::CCObject* sender, unsigned int event);
  void onAskGiftClick(engine2d::CCObject* sender, unsigned int event);

  void parseLackItems(engine2d::CCDictionary* lackDict);
  /// The cash of every missing item: amount x "cash_cost" (items without a
  /// row or a price count 0).
  int calculateTotalNeedCash();
  /// Shows `count` kinds (at most six: the first six of a longer list) in
  /// the area for that count.
  void adjustPositon(int count, engine2d::CCArray* items);
  void clearFunction();

  engine2d::CCDictionary* getLackDict() const { return m_pLackDict; }
  TKIsoEntity* getEntity() const { return m_pEntity; }
  bool getBuyWithCash() const { return m_bBuyWithCash; }
  bool getSmsPayShown() const { return m_bSmsPayShown; }
  engine2d::CCArray* getAskList() const { return m_pAskList; }
  /// The price the dialog asks (0 without buy mode).
  int getPrice() const { return m_price; }
  engine2d::CCNode* member(const std::string& name);
  /// Area `area` (0..3): its layer, pictures and labels.
  engine2d::CCLayer* getItemLayer(int area) const;
  engine2d::CCArray* getCellGroup(int area) const { return m_pCellGroups[area]; }
  engine2d::CCArray* getLabelGroup(int area) const { return m_pLabelGroups[area]; }

 protected:
  void showPrice(int price);
  // Hands the dialog to the popup manager; it is filled as it comes up.
  void present(bool pushAndShow);
  // Shows the missing items, the price and the offers of the last show.
  void fill();

  static TKWarnLayer* m_pObjManager;

  engine2d::CCLayer* m_itemLayers[kAreas] = {};
  engine2d::CCSprite* m_cash = nullptr;
  engine2d::CCSprite* m_cells[kCells] = {};
  engine2d::CCLabelTTF* m_titleTF = nullptr;
  engine2d::CCLabelTTF* m_infoTF = nullptr;
  engine2d::CCLabelTTF* m_itemNameTFs[kCells] = {};
  engine2d::CCLabelTTF* m_genericTF2 = nullptr;
  engine2d::extension::CCControlButton* m_fortumoPayBtn = nullptr;
  engine2d::extension::CCControlButton* m_warnConfirmBtn = nullptr;
  engine2d::extension::CCControlButton* m_askGiftBtn = nullptr;

  engine2d::CCDictionary* m_pLackDict = nullptr;  // retained while shown
  TKIsoEntity* m_pEntity = nullptr;
  bool m_bBuyWithCash = false;
  bool m_bSmsPayShown = false;
  int m_price = 0;
  bool m_callbackForm = false;
  int m_callbackCash = 0;
  bool m_fillPending = false;
  engine2d::CCArray* m_pCellGroups[kAreas] = {};
  engine2d::CCArray* m_pLabelGroups[kAreas] = {};
  engine2d::CCCallFuncO* m_pOkCallback = nullptr;
  engine2d::CCCallFuncO* m_pCancelCallback = nullptr;
  engine2d::CCArray* m_pAskList = nullptr;
};

}  // namespace TillKeep
