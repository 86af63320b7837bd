#pragma once
// The chest dialog: shows the chest's three possible rewards and opens it
// (free, or for 3 cash) or, when closed without opening, throws it away
// ("reward/RewardBoxCmd" "open" / "clear"). Its completion callback tells
// the chest how it ended: a boolean object (true: opened, false: thrown
// away) or nothing (finished). A player short of cash for a paid chest is
// sent to the recharge dialog and keeps the chest.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;
class TKChestOpening;

class CashChestUI : public GameUIFactory {
 public:
  /// The price of a paid opening, in cash.
  static constexpr int kPrice = 3;

  static CashChestUI* shared();
  static bool hasShared() { return m_pObjManager != nullptr; }
  static CashChestUI* create();

  CashChestUI();
  ~CashChestUI() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onClose() override;
  void purgePopup() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Whether the opening is paid (set before each show).
  void setPaid(bool paid);
  bool isPaid() const { return paid; }
  /// 1 when the herding dog found the chest (a shake); the next show draws
  /// the dog and sets it back to 0.
  void setDogFound(int found);
  int getDogFound() const { return dogFound; }
  /// Keeps the chest and the completion callback (both retained) for the
  /// next show; clears the opening flag.
  void show(TKIsoEntity* chest, engine2d::CCCallFuncO* done);

  void onBuyBtn(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  /// Opens a paid chest: the cash is taken at once and the command sent.
  void _onConfirmCashLayer();
  /// The opening was refused: the chest counts as taken and ends.
  void onfail(TKChestOpening* opening);
  /// Throws the chest away on the server; the record is marked taken on
  /// the answer.
  void removeBoxInMap();

  TKIsoEntity* getChest() const { return m_chest; }
  engine2d::CCCallFuncO* getCallback() const { return m_callback; }
  bool isOpening() const { return m_opening; }
  engine2d::CCNode* member(const std::string& name);

 protected:
  static CashChestUI* m_pObjManager;

 private:
  /// Opens the chest: the reveal, the command ("useCash" as given), the
  /// record marked taken.
  void openChest(int cash);
  void setChest(TKIsoEntity* chest);
  void runCallback(engine2d::CCObject* result);

  bool paid = false;
  int dogFound = 0;
  bool m_opening = false;
  /// Closed to buy cash: the chest stays.
  bool m_keepChest = false;
  /// The last show was on a friend's farm (the friend's chest record).
  bool m_friendFarm = false;
  TKIsoEntity* m_chest = nullptr;
  engine2d::CCCallFuncO* m_callback = nullptr;

  engine2d::CCLabelTTF* m_titleTTF = nullptr;
  engine2d::CCLabelTTF* m_pTitleTTF = nullptr;
  engine2d::extension::CCControlButton* m_buyBtn = nullptr;
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::CCLabelTTF* m_pointTTF = nullptr;
  engine2d::CCSprite* m_pPointSpr = nullptr;
  engine2d::CCLabelTTF* m_BtnInfoTTF = nullptr;
  engine2d::CCLabelTTF* m_pFreeBtnInfoTTF = nullptr;
  engine2d::CCSprite* m_pRewardItem[3] = {};
  engine2d::CCLabelTTF* m_pRewardCount[3] = {};
  engine2d::CCLayer* herdingDog = nullptr;
  engine2d::CCLayer* dogLayer = nullptr;
};

}  // namespace TillKeep
