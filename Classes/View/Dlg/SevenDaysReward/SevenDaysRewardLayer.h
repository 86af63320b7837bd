#pragma once
// The seven-day login reward: seven day slots, the one due claimable (days
// 1 to 6 a fixed item or cash, day 7 the herding dog), and a second page
// that explains the dog. Opened by the login greeting and the level-6
// level-up while a day is due; closing it finishes "sevenDaysAct".

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class SevenDogNode;

class SevenDaysRewardLayer : public GameUIFactory {
 public:
  /// The dialog, made on first use.
  static SevenDaysRewardLayer* shared();
  static bool hasShared();

  /// The fixed rewards of days 1 to 6 (index 0 to 5).
  static const char* const kItemIds[6];
  static const char* const kCounts[6];

  SevenDaysRewardLayer();
  ~SevenDaysRewardLayer() override;

  bool init() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Sets every day's look from the reward table and the session values.
  void onloadCommodity();

  void onRewardClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onDogClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onWenHaoClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onFanHuiClick();
  /// Takes a paid claim's figures from the server's reply item data: the
  /// seven-day record ("get" 0..7), the cash ("points") and the package
  /// counts ("package" {id: count}); values out of range are left out.
  static void takeClaimReply(engine2d::CCDictionary* data);
  /// End of a reward icon's flight: removes the icon of the tag `data` (a
  /// CCInteger, owned by the flight's callback) from the loot container.
  static void sevenBack(engine2d::CCNode* node, void* data);

  // -- for the views and tests --
  engine2d::extension::CCControlButton* getClaimButton(int day) const;
  engine2d::extension::CCControlButton* getEmptyButton(int day) const;
  engine2d::CCSprite* getTick(int day) const;
  engine2d::CCSprite* getHalo(int day) const;
  engine2d::CCSprite* getIcon(int day) const;
  engine2d::CCLabelTTF* getCountLabel(int day) const;
  engine2d::extension::CCControlButton* getCloseButton() const { return closeBtn; }
  engine2d::extension::CCControlButton* getWenHaoButton() const { return wenhaobtn; }
  engine2d::CCLayer* getRewardPage() const { return sevenLayerDis; }
  engine2d::CCLayer* getDogPage() const { return showDisLyaer; }
  SevenDogNode* getDogNode() const { return m_dog; }
  int getPageCount() const { return m_pageCount; }

 protected:
  static SevenDaysRewardLayer* s_instance;

 private:
  void showRewardPage(bool rewards);
  /// The back button's control handler: onFanHuiClick().
  void onFanHuiButton(engine2d::CCObject* sender, unsigned int controlEvent);

  engine2d::CCLabelTTF* dayLb[7] = {};
  engine2d::CCSprite* rewardbg[6] = {};
  engine2d::CCSprite* sprite[6] = {};
  engine2d::CCLabelTTF* numLb[6] = {};
  engine2d::CCSprite* right[6] = {};
  engine2d::CCSprite* light[6] = {};
  engine2d::extension::CCControlButton* rewardbtn[6] = {};
  engine2d::extension::CCControlButton* emptyBtn[6] = {};
  engine2d::extension::CCControlButton* dogbtn = nullptr;
  engine2d::CCLabelTTF* dogtext = nullptr;
  engine2d::CCLabelTTF* titleText = nullptr;
  engine2d::CCLayer* dogAinLayer = nullptr;
  engine2d::CCLayer* sevenLayerDis = nullptr;
  engine2d::CCLayer* showDisLyaer = nullptr;
  engine2d::CCLabelTTF* textLb1 = nullptr;
  engine2d::CCLabelTTF* textLb2 = nullptr;
  engine2d::CCLabelTTF* textLb3 = nullptr;
  engine2d::extension::CCControlButton* wenhaobtn = nullptr;
  engine2d::extension::CCControlButton* fanhuiBtn = nullptr;
  engine2d::extension::CCControlButton* closeBtn = nullptr;

  // Day index -> node; index 6 of both button tables is the dog's button.
  engine2d::CCSprite* m_halo[6] = {};
  engine2d::CCSprite* m_tick[6] = {};
  engine2d::CCSprite* m_background[6] = {};
  engine2d::CCSprite* m_icon[6] = {};
  engine2d::CCLabelTTF* m_count[6] = {};
  engine2d::extension::CCControlButton* m_claim[7] = {};
  engine2d::extension::CCControlButton* m_empty[7] = {};

  int m_pageCount = 0;
  SevenDogNode* m_dog = nullptr;
};

}  // namespace TillKeep
