#pragma once
// A page of the thank-you letter book: a gift box (its picture, name, the
// letters it costs and its two possible gifts), the cover with the player's
// letter count, or the end page. A tap on a gift page exchanges letters for
// the box: after a confirmation, or with too few letters after the shortage
// dialog by paying 3 cash per missing letter. The letters and cash are taken
// at once and given back when the server refuses the exchange; the server's
// figures replace the page's own when it accepts.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKThanksLetterItem : public GameUIFactory {
 public:
  static TKThanksLetterItem* create();

  bool init() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void initialize() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void purgePopup() override {}

  virtual engine2d::extension::CCControlButton* getCellButton() { return cellButton; }
  virtual void setCellButton(engine2d::extension::CCControlButton* button);

  /// Loads the page layout into `cell` (non-modal, tag 2450), scale 1.
  void newThanksLetterItem(engine2d::CCNode* cell);
  /// A gift entry (dictionary), the cover "ThkTopPage" or the end page
  /// "ThkTrailerPage" (text); null shows the gift layer as it was.
  void setThanksLetterItem(engine2d::CCObject* content);
  /// The tap on this page (the book dispatches it).
  void onCellClick();

  // Callbacks of the confirmation and the shortage dialog.
  void confirmOk();
  void cancelBack();
  void warnOkback(engine2d::CCObject* sender = nullptr);
  void warncancelBack(engine2d::CCObject* sender = nullptr);
  /// Takes the letters (and the cash already spent) and sends the exchange.
  void doGetGiftAction(bool useCash);
  /// The server's answer: the gift becomes the pending gift-card reward.
  void cmdCallBack(engine2d::CCObject* result);

  int getGiftType() const { return m_giftType; }
  /// True while the page is marked pressed (cell button priority 1).
  bool isPressed();
  void setPressed(bool pressed);

  engine2d::CCLayer* getTrailerLayer() const { return TrailerLayer; }
  engine2d::CCLayer* getNormalLayer() const { return normalLayer; }
  engine2d::CCLabelTTF* getNameLabel() const { return name; }
  engine2d::CCLabelTTF* getCountLabel() const { return count; }
  engine2d::CCLabelTTF* getPointCntLabel() const { return pointCnt; }
  engine2d::CCLabelTTF* getTotalInfoLabel() const { return totalInfo; }
  engine2d::CCSprite* getPackageImg() const { return packageImg; }
  engine2d::CCSprite* getItemImage01() const { return itemImage01; }
  engine2d::CCSprite* getItemImage02() const { return itemImage02; }

  /// The cash a missing letter costs.
  static constexpr int kCashPerLetter = 3;
  static constexpr int kMaxLetters = 40;

 private:
  ~TKThanksLetterItem() override;
  void displayerReward(const std::string& reward);
  int needCount();
  static void showBook();

  engine2d::extension::CCControlButton* cellButton = nullptr;
  engine2d::CCLayer* TrailerLayer = nullptr;
  engine2d::CCLayer* normalLayer = nullptr;
  engine2d::CCLabelTTF* name = nullptr;
  engine2d::CCLabelTTF* info01 = nullptr;
  engine2d::CCLabelTTF* info02 = nullptr;
  engine2d::CCLabelTTF* info03 = nullptr;
  engine2d::CCLabelTTF* count = nullptr;
  engine2d::CCLabelTTF* pointCnt = nullptr;
  engine2d::CCLabelTTF* totalInfo = nullptr;
  engine2d::CCSprite* packageImg = nullptr;
  engine2d::CCSprite* itemImage01 = nullptr;
  engine2d::CCSprite* itemImage02 = nullptr;
  int m_giftType = 0;
  // The cash spent on missing letters by the exchange about to be sent.
  int m_cashSpent = 0;
};

}  // namespace TillKeep
