#pragma once
// One week row of the gift box's sign-in calendar: seven day slots, each
// showing the day's reward item and its state (signed, today, missed,
// future). Tapping today signs in; tapping a missed day asks whether to make
// it up for 2 cash (TKDailySignInWarn). Both show their effect at once and
// are taken back when the server refuses them.

#include <string>
#include <vector>

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKDailySignInCell : public TKCellBase {
 public:
  static constexpr int kSlots = 7;

  static TKDailySignInCell* create();
  ~TKDailySignInCell() override;

  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int row) override;

  /// Fills the seven slots of week row `row`.
  void update(int row);
  /// Shows one slot: the day's item, date and state.
  void changeItem(int slot, const char* image, const char* day);
  /// Whether some text of `list` reads as the number `day`.
  static bool forItem(const std::vector<std::string>& list, int day);

  void onSignClick(engine2d::CCObject* sender, unsigned int event = 0);
  void onRemedyClick(engine2d::CCObject* sender, unsigned int event = 0);
  void harvestBack(engine2d::CCNode* node, void* data);

  /// The item id of a day's reward (the session's day rewards), "" for none.
  static std::string dayItem(int day);

  int getRow() const { return m_row; }
  engine2d::CCLayer* getSlotLayer(int slot) const { return layer[slot]; }
  engine2d::CCSprite* getBackground(int slot) const { return commoditybg[slot]; }
  engine2d::extension::CCControlButton* getSignButton(int slot) const { return signbtn[slot]; }
  engine2d::extension::CCControlButton* getRemedyButton(int slot) const { return remedybtn[slot]; }
  engine2d::CCSprite* getItemIcon(int slot) const { return commoditySpr[slot]; }
  engine2d::CCSprite* getTick(int slot) const { return imgokSpr[slot]; }
  engine2d::CCSprite* getLock(int slot) const { return lockSpr[slot]; }
  engine2d::CCLabelTTF* getDateLabel(int slot) const { return dateLb[slot]; }
  engine2d::CCLabelTTF* getUnlockLabel(int slot) const { return unlocklb[slot]; }

 private:
  TKDailySignInCell() = default;
  void initialize();

  int m_row = 0;
  engine2d::CCLayer* layer[kSlots] = {};
  engine2d::CCSprite* commoditybg[kSlots] = {};
  engine2d::extension::CCControlButton* signbtn[kSlots] = {};
  engine2d::extension::CCControlButton* remedybtn[kSlots] = {};
  engine2d::CCSprite* commoditySpr[kSlots] = {};
  engine2d::CCSprite* imgokSpr[kSlots] = {};
  engine2d::CCSprite* lockSpr[kSlots] = {};
  engine2d::CCLabelTTF* dateLb[kSlots] = {};
  engine2d::CCLabelTTF* unlocklb[kSlots] = {};
};

}  // namespace TillKeep
