#pragma once
// The wishing well's wish dialog: the well's slots (one WishWellVowCell
// each, plus a buy slot), a row of 14 wishable items that the player drags
// onto free slots, the star level with its wish time, and the well's
// skeleton. The wish button pays the pending wishes' coins and hands them to
// the well, which sends them; a second button opens the upgrade dialog. On a
// friend's farm the dialog only shows.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoWishingWell;
class TKWorkshopNode;
class WishWellVowCell;

class WishWellVowPopup : public GameUIFactory {
 public:
  static constexpr int kInputs = 14;
  static constexpr int kStars = 5;
  static constexpr int kMaxSlots = 4;
  // Not 2467: that tag names a layer of the popup layer (the help dialog's),
  // whose place the dialog would find taken.
  static constexpr int kPopupTag = 2469;
  /// Skeleton states of the well (TKWorkshopNode's numbering).
  static constexpr int kSpineClosed = 8;
  static constexpr int kSpineWorking = 9;

  static WishWellVowPopup* shared();
  static bool hasShared() { return s_shared != nullptr; }

  WishWellVowPopup();
  ~WishWellVowPopup() override;

  /// The well shown (retained).
  TKIsoWishingWell* getBuild() const { return m_build; }
  void setBuild(TKIsoWishingWell* well);

  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  void close() override;
  void onGameTick() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  void initCell();
  void initInputCell();
  void initStarLevel();
  bool isWorking();
  void setSpineNodeState();

  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void onInputBtn(engine2d::CCObject* button);
  void onFingerOver(engine2d::CCTouch* touch);
  bool isRectTouchInside(engine2d::CCNode* node, engine2d::CCTouch* touch);
  void doToolUpAction(engine2d::CCTouch* touch);
  void clearCursor();

  /// A slot cell's pending wish went: its coins leave the total.
  void updateWishItemDic(int slotTag);
  /// A slot cell accepted a speed-up of `cashCost`.
  void doSpeedAct(int slotIndex, int cashCost);

  void onVowBtn(engine2d::CCObject* sender, unsigned int event);
  void onAskBtn(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);

  // -- what tests and the cells read -------------------------------------------
  engine2d::CCDictionary* getWishItemDic() const { return m_wishItemDic; }
  int getNeedCoin() const { return m_needCoin; }
  engine2d::CCSprite* getDragIcon() const { return m_dragIcon; }
  TKWorkshopNode* getSpineNode() const { return m_spineNode; }
  engine2d::CCLayer* getCellLayer() const { return m_cellLayer; }
  engine2d::CCArray* getInputArray() const { return m_inputArray; }
  engine2d::CCArray* getStarArray() const { return m_starArray; }
  engine2d::extension::CCControlButton* getVowBtn() const { return m_vowBtn; }
  engine2d::extension::CCControlButton* getUpdateBtn() const { return m_updateBtn; }
  engine2d::CCLabelTTF* getStarInfo() const { return m_starInfo; }
  engine2d::CCLabelTTF* getLabel(const std::string& member) const;
  engine2d::CCLayer* getTipLayer() const { return m_tipLayer; }
  /// The slot cell with tag `slot` in the cell layer, or null.
  WishWellVowCell* cellAt(int slot) const;
  /// The persisted setting that ends the first-use hint.
  static const char* const kFirstOpenKey;

 private:
  static WishWellVowPopup* s_shared;
  /// The first free slot cell and its position in the cell layer.
  WishWellVowCell* firstFreeCell(int* position);
  bool hasDragCursor() const;

  TKIsoWishingWell* m_build = nullptr;
  engine2d::CCArray* m_inputArray = nullptr;
  engine2d::CCArray* m_starArray = nullptr;
  engine2d::CCDictionary* m_wishItemDic = nullptr;
  int m_needCoin = 0;
  engine2d::CCSprite* m_dragIcon = nullptr;
  TKWorkshopNode* m_spineNode = nullptr;

  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* m_starInfo = nullptr;
  engine2d::CCLabelTTF* m_btnTitle1 = nullptr;
  engine2d::CCLabelTTF* m_btnTitle2 = nullptr;
  engine2d::CCLabelTTF* m_tipInfo = nullptr;
  engine2d::CCSprite* m_starIcons[kStars] = {};
  engine2d::CCSprite* m_inputIcons[kInputs] = {};
  engine2d::extension::CCControlButton* m_inputBtns[kInputs] = {};
  engine2d::extension::CCControlButton* m_vowBtn = nullptr;
  engine2d::extension::CCControlButton* m_updateBtn = nullptr;
  engine2d::CCLayer* m_cellLayer = nullptr;
  engine2d::CCLayer* m_spineLayer = nullptr;
  engine2d::CCLayer* m_tipLayer = nullptr;
};

}  // namespace TillKeep
