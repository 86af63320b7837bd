#pragma once
// The dialog of the gift-card reward waiting in the gift building: the
// reward's icon and amount under a turning rainbow, and one button that
// claims it ("ThanksLetterCmd" "getGift"), flies it to the HUD through the
// gift building and credits it when the flight ends. A claim the server
// refuses is undone: the reward waits again and what the flight credited
// goes out again.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoUnmoveable;

class giftCardRewardDlg : public GameUIFactory {
 public:
  /// The process-wide dialog (holding a reference of its own until purgePopup).
  static giftCardRewardDlg* shared();
  /// The dialog as the popup to show.
  virtual TKPopup* getPopup() { return this; }

  giftCardRewardDlg();
  ~giftCardRewardDlg() override;

  bool init() override;
  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The claim button.
  void onRewardClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  /// The first gift building (item 200010) on the stage, or null.
  TKIsoUnmoveable* _getGiftBuild();
  /// The end of the reward's flight: the gift building credits it.
  void rewardCB(engine2d::CCNode* node, void* data);

  engine2d::CCSprite* getRainbow() const { return rainbow; }
  engine2d::CCSprite* getItemidSpr() const { return itemidSpr; }
  engine2d::CCLabelTTF* getItiemidCntLb() const { return itiemidCntLb; }
  /// The image the icon shows for a reward key ("exp" 100022, "coin"
  /// 100021, "points" 100020, an item id itself) with ".png".
  static std::string iconFor(const std::string& key);
  /// The flight dictionary of a reward entry: the pending reward itself for
  /// a purse key, {"decoration": {id: amount}} for a decoration,
  /// {"packageReward": {id: amount}} for any other item.
  static engine2d::CCDictionary* flightFor(engine2d::CCDictionary* pending,
                                           const std::string& key, const std::string& amount);

 private:
  void onClaimRefused(engine2d::CCObject* result);

  static giftCardRewardDlg* s_instance;
  engine2d::CCSprite* rainbow = nullptr;
  engine2d::CCSprite* itemidSpr = nullptr;
  engine2d::CCLabelTTF* itiemidCntLb = nullptr;
  // The claim under way: its reward (to put back on a refusal), the gift
  // building it started from (credits the reward when the building is gone
  // from the stage by the flight's end), whether the flight credited it and
  // whether the server refused it.
  engine2d::CCDictionary* m_claimed = nullptr;
  TKIsoUnmoveable* m_claimBuilding = nullptr;
  engine2d::CCDictionary* m_flight = nullptr;
  bool m_credited = false;
  bool m_refused = false;
};

}  // namespace TillKeep
