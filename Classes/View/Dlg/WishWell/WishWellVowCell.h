#pragma once
// One slot of the wish dialog: the buy slot (one more slot for cash), an
// empty slot (a drop target), a wish the well is working on (count-down and
// cash speed-up) or a wish chosen in the dialog and not yet paid (removable).

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmButton;
class TKIsoWishingWell;

class WishWellVowCell : public GameUIFactory {
 public:
  static WishWellVowCell* create();
  ~WishWellVowCell() override;

  bool init() override { return true; }
  /// A plain layer: the cell's buttons take their own touches.
  void onEnter() override;
  void onExit() override;
  void purgePopup() override {}
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;

  /// Fills the cell: "buy", "empty" or the item id of a wish in progress.
  void setData(std::string type, int endTime, int index);
  /// An empty slot takes a pending wish; false (nothing changed) otherwise.
  bool updateCell(std::string itemId, int endTime, int index);
  /// The drag preview over an empty slot.
  void onFingerOver(std::string itemId, bool over);
  /// Free for a drop.
  bool canUse();
  void onGameTick() override;
  /// The speed-up price in cash: ceil(time left / "cdTime").
  int getNeedMoney();
  /// Enough cash; otherwise the recharge dialog opens on its cash page.
  bool isMoneyEnough(int cash);
  /// The slot purchase's confirmation: the price (OK) or null (cancel).
  void buyGridBack(engine2d::CCObject* answer);

  void onBuyBtn(engine2d::CCObject* sender, unsigned int event);
  void onSpeedBtn(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);

  const std::string& getCellType() const { return m_cellType; }
  int getEndTime() const { return m_endTime; }
  int getCellIndex() const { return m_cellIndex; }
  bool isInProgress() const { return m_inProgress; }
  bool isPending() const { return m_pending; }
  engine2d::CCLabelTTF* getTimeTTF() const { return m_timeTTF; }
  engine2d::CCLabelTTF* getBuyPrice() const { return m_buyPrice; }
  engine2d::CCLabelTTF* getSpeedPrice() const { return m_speedPrice; }
  TKConfirmButton* getSpeedBtn() const { return m_speedBtn; }
  engine2d::CCSprite* getIconSp() const { return m_iconSp; }
  engine2d::CCSprite* getSpeedSpr() const { return m_speedSpr; }
  engine2d::CCLayer* getBuyLayer() const { return m_buyLayer; }
  engine2d::CCLayer* getSpeedLayer() const { return m_speedLayer; }
  engine2d::extension::CCControlButton* getCloseBtn() const { return m_closeBtn; }

  /// Tag of the "isvip.png" mark and the "forFree" label on the speed-up.
  static constexpr int kVipMarkTag = 801;
  static constexpr int kFreeLabelTag = 802;

 protected:
  WishWellVowCell() = default;

 private:
  void initCell();
  static bool vipFree();
  std::string slotPrice() const;

  std::string m_cellType;
  int m_endTime = 0;
  int m_cellIndex = 0;
  bool m_inProgress = false;
  bool m_pending = false;
  TKIsoWishingWell* m_build = nullptr;
  engine2d::CCNode* m_root = nullptr;

  engine2d::CCLabelTTF* m_timeTTF = nullptr;
  engine2d::CCLabelTTF* m_buyPrice = nullptr;
  engine2d::CCLabelTTF* m_speedPrice = nullptr;
  engine2d::extension::CCControlButton* m_buyBtn = nullptr;
  TKConfirmButton* m_speedBtn = nullptr;
  engine2d::CCSprite* m_iconSp = nullptr;
  engine2d::CCSprite* m_speedSpr = nullptr;
  engine2d::CCLayer* m_buyLayer = nullptr;
  engine2d::CCLayer* m_speedLayer = nullptr;
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
};

}  // namespace TillKeep
