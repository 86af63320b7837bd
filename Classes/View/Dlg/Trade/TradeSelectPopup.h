#pragma once
// The sell chooser: the goods of the silo or the barn (two tabs, two items
// a row); the player picks one, sets the count and the total price on two
// sliders, may advertise the offer and puts it on sale at the stall it was
// opened for. The offer shows at once and the goods leave the package; a
// refused sale puts both back.
//
//   TKPopupManager::shared()->showPopup(TradeSelectPopup::shared()->setDataId(1), true,
//                                       nullptr, nullptr, true);

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton;
class TradeSelectItem;
template <class T>
class TKTableViewExt;

class TradeSelectPopup : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2435;
  static constexpr int kSiloTab = 100;
  static constexpr int kBarnTab = 101;
  static constexpr int kMostItems = 10;
  static constexpr int kCountSlider = 1;
  static constexpr int kPriceSlider = 2;

  static TradeSelectPopup* shared();
  static TradeSelectPopup* create();
  static bool hasShared() { return m_pObjManager != nullptr; }
  TradeSelectPopup();
  ~TradeSelectPopup() override;

  /// The stall position the offer goes to.
  TradeSelectPopup* setDataId(int position);

  void purgePopup() override;
  void initialize() override;
  void onActive() override;
  void onReloadCCB() override;
  void onGameTick() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  void updateTabBtn();
  void addTabBtnPic();
  /// The rows of the current tab: its goods in pairs, empty ones left out.
  void updateItemList();
  void renderItemList();
  /// The row array of the list's cell `row`; null past the end.
  engine2d::CCArray* getCurListByIdx(int row);
  /// Chooses the item of a one-entry dictionary {item id: count}.
  void updateRightLayer(engine2d::CCDictionary* item);
  /// Enables the sale button as asked and keeps count and price in range.
  void updateRightTopBtn(bool enable);
  void updateRightTopTTF();
  /// The advert part: free or in the cool-down.
  void refreshNews();
  /// Whether the touch is on a slider (its track or knob).
  bool isRectTouchInside(engine2d::CCNode* track, engine2d::CCNode* knob, engine2d::CCTouch* touch);

  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onTabBtn(engine2d::CCObject* sender, unsigned int event);
  void onPublishBtn(engine2d::CCObject* sender, unsigned int event);
  void onAddBtn(engine2d::CCObject* sender, unsigned int event);

  // -- what the dialog holds (tests read and set it)
  int getDataId() const { return m_dataId; }
  int getTab() const { return m_tab; }
  engine2d::CCArray* getRows() const { return m_rows; }
  const std::string& getChosenItem() const { return m_chosenItem; }
  int getCount() const { return m_count; }
  int getMaxCount() const { return m_maxCount; }
  int getPrice() const { return m_price; }
  int getUnitPrice() const { return m_unitPrice; }
  int getMaxUnitPrice() const { return m_maxUnitPrice; }
  bool getAdvertise() const { return m_advertise; }
  bool isPaidAdvert() const { return m_paidAdvert; }
  float getTrackLeft() const { return m_trackLeft; }
  float getTrackWidth() const { return m_trackWidth; }
  engine2d::CCNode* member(const std::string& name) const;

 private:
  static TradeSelectPopup* m_pObjManager;

  void setTexts();
  int cooldownLeft() const;
  float trackFraction(float x) const;
  float knobFraction(engine2d::CCNode* knob) const;
  float touchX(engine2d::CCNode* track, engine2d::CCTouch* touch) const;

  int m_dataId = 0;
  int m_tab = kSiloTab;
  engine2d::CCArray* m_rows = nullptr;  // retained
  TKTableViewExt<TradeSelectItem>* m_tableView = nullptr;  // retained
  std::string m_chosenItem;
  int m_count = 0;
  int m_maxCount = 0;
  int m_unitPrice = 0;
  int m_maxUnitPrice = 0;
  int m_price = 0;
  bool m_advertise = false;
  bool m_paidAdvert = false;
  int m_cdStart = 0;
  int m_cdLength = 300;
  float m_trackLeft = 0;
  float m_trackWidth = 0;
  float m_knobHalf = 0;
  int m_dragTarget = 0;
  bool m_dragging = false;

  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn0 = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn1 = nullptr;
  TKConfirmButton* m_addBtn = nullptr;
  engine2d::CCLabelTTF* m_titleTxt = nullptr;
  engine2d::CCLabelTTF* m_titleInfo = nullptr;
  engine2d::CCLabelTTF* m_numTxT = nullptr;
  engine2d::CCLabelTTF* m_priceTxT = nullptr;
  engine2d::CCLayer* m_publishLayer = nullptr;
  engine2d::extension::CCControlButton* m_publishBtn = nullptr;
  engine2d::CCSprite* m_publishImg = nullptr;
  engine2d::CCLabelTTF* m_publishInfo = nullptr;
  engine2d::CCLayer* m_cdTimeLayer = nullptr;
  engine2d::extension::CCControlButton* m_buyCdBtn = nullptr;
  engine2d::CCLabelTTF* m_cdTimeInfo = nullptr;
  engine2d::CCLabelTTF* m_cdTime = nullptr;
  engine2d::CCLabelTTF* m_buyCdPrice = nullptr;
  engine2d::CCLabelTTF* m_cdTimeInfoTwo = nullptr;
  engine2d::CCLayer* chooseRightLayer = nullptr;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCSprite* m_sellNumBgSp = nullptr;
  engine2d::CCSprite* m_sellPriceBgSp = nullptr;
  engine2d::CCSprite* m_sellNumCircleSp = nullptr;
  engine2d::CCSprite* m_sellPriceCircleSp = nullptr;
  engine2d::CCSprite* m_sellNumArrowSp = nullptr;
  engine2d::CCSprite* m_sellPriceArrowSp = nullptr;
  engine2d::CCSprite* m_standSp = nullptr;
  engine2d::CCSprite* m_sellItemSp = nullptr;
  engine2d::CCSprite* m_discountTipSp = nullptr;
  engine2d::CCLayer* m_maskLayer = nullptr;
  engine2d::CCLabelTTF* m_maskInfoLb = nullptr;
  engine2d::CCLabelTTF* m_sellNumInfo = nullptr;
  engine2d::CCLabelTTF* m_sellPriceInfo = nullptr;
  engine2d::CCLayer* m_pCountLayer = nullptr;
};

}  // namespace TillKeep
