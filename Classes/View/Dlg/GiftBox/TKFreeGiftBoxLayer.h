#pragma once
// The gift box: one dialog with two tabs, the monthly sign-in calendar (a
// list of week rows, the month's title and the monthly award button) and
// the reward-code page. Opened from the gift box building and from the
// HUD's code button. The sign-in state is the session's sign-in record; the
// dialog changes it at once and sends the action, and takes it back when
// the server refuses the action.

#include <string>
#include <vector>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "extensions.h"

namespace TillKeep {

class TKIsoEntity;
class TKDailySignInCell;
template <class T>
class TKTableViewExt;

class TKFreeGiftBoxLayer : public GameUIFactory,
                           public engine2d::extension::CCEditBoxDelegate {
 public:
  static constexpr int kSignInTab = 103;
  static constexpr int kCodeTab = 104;
  static constexpr int kEditBoxTag = 111;

  /// The dialog, made on the first call.
  static TKFreeGiftBoxLayer* shared();
  /// Whether the dialog exists now.
  static bool exists();

  TKFreeGiftBoxLayer();
  ~TKFreeGiftBoxLayer() override;

  /// The dialog as a popup to show.
  virtual TKPopup* getPopup() { return this; }
  /// The building the dialog was opened from (not retained; not used).
  virtual void setBuilding(TKIsoEntity* building) { m_building = building; }
  virtual TKIsoEntity* getBuilding() { return m_building; }

  void editBoxReturn(engine2d::extension::CCEditBox*) override {}

  void close() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// The row-th week row (an array of one-entry dictionaries), or null.
  engine2d::CCArray* getSiginListByIdx(int row);
  /// Enables (and pulses) the monthly award button when every day of the
  /// month is signed or made up and the award is not taken.
  void onUpdateBtn();
  /// Draws the calendar's rows again from the sign-in record.
  void redrawRows();
  /// Whether some text of `list` reads as the number `day`.
  static bool dateIamgeState(const std::vector<std::string>& list, int day);
  /// The days of a sign-in list ("3,7"; "" and "null" hold none).
  static std::vector<std::string> dayList(const std::string& list);
  /// `list` with `day` added ("" or "null" become just the day).
  static std::string addDay(const std::string& list, int day);
  /// `list` without the last entry that reads as `day`.
  static std::string removeDay(const std::string& list, int day);
  /// Takes a sign-in reply's figures: the player's cash and coins and the
  /// server's sign-in lists.
  static void takeSignInReply(engine2d::CCObject* result);
  /// Credits `count` of an item (cash, coins or a package item; a negative
  /// count takes it back).
  static void creditItem(const std::string& itemId, int count);
  /// Flies `count` of the item's icon from the screen's centre to `target`.
  static void flyReward(const std::string& itemId, int count, const char* target,
                        engine2d::CCObject* owner, engine2d::SEL_CallFuncND done);

  // Button handlers.
  void onTabBtn(engine2d::CCObject* sender, unsigned int event = 0);
  void onReceiveBtn(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void onConClick(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void onaskBtn(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void onsendBtn(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void onCloseBtn(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void harvestBack(engine2d::CCNode* node, void* data);

  // The reward-code page.
  void onCdKeyConfirmBtn(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void sucCallBack(engine2d::CCObject* result);
  void rewardAction(std::string rewards);
  /// Credits one "name:count" entry; a negative sign takes it back.
  static void _addRewardItem(std::string entry, int sign = 1);
  void _showRewardPanel();
  void _populateRewardPanel(std::string rewards);
  void _adjustRewardPosition(int count);
  void _rewardBtnClickHandler(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void _playRewardItemAction(std::string name, int count, int slot);
  void rewardDone(engine2d::CCNode* node, void* data);
  void _setCDKeyLayerVisible(bool visible);
  /// Whether `text` passes the code's form check (an ASCII letter or digit
  /// somewhere, more than 10 characters).
  static bool codeFormOk(const std::string& text);

  int getCurrentTab() const { return m_currentTab; }
  void setCurrentTab(int tab) { m_currentTab = tab; }
  const std::string& getStoredRewards() const { return m_storedRewards; }
  engine2d::extension::CCEditBox* getEditBox();
  TKTableViewExt<TKDailySignInCell>* getList() const { return m_list; }
  engine2d::CCArray* getRows() const { return m_rows; }

  // Bound members.
  engine2d::CCLabelTTF* monthLb = nullptr;
  engine2d::CCLabelTTF* forgetinfoLb = nullptr;
  engine2d::CCLayer* signInLayer = nullptr;
  engine2d::CCLayer* itemCellLayer = nullptr;
  engine2d::extension::CCControlButton* receivebtn = nullptr;
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn2 = nullptr;
  engine2d::extension::CCControlButton* m_tabBtn3 = nullptr;
  engine2d::CCLayer* cdKeyLayer = nullptr;
  engine2d::CCLabelTTF* cdKeyConfirmTTF = nullptr;
  engine2d::CCLabelTTF* addConcernTradeTTF = nullptr;
  engine2d::CCLabelTTF* CashNumTTF = nullptr;
  engine2d::extension::CCControlButton* cdKeyConfirmBtn = nullptr;
  engine2d::extension::CCControlButton* okBtn = nullptr;
  engine2d::CCSprite* m_iconImg = nullptr;
  engine2d::CCLabelTTF* m_attentioncn2TTF = nullptr;
  engine2d::extension::CCScale9Sprite* m_editBgSp = nullptr;
  engine2d::CCLayer* cdrewardLayer = nullptr;
  engine2d::CCLabelTTF* cdrewardTitleTF = nullptr;
  engine2d::CCSprite* cdrewardImg[4] = {nullptr, nullptr, nullptr, nullptr};
  engine2d::CCLabelTTF* cdrewardTF[4] = {nullptr, nullptr, nullptr, nullptr};
  engine2d::extension::CCControlButton* cdrewardBtn = nullptr;
  engine2d::CCLabelTTF* cdrewardBtnTF = nullptr;

  /// Item id handed to the friend picker by the ask and send handlers.
  std::string giftItem;

 private:
  void updateTabBtn();
  void addTabBtnPic();
  void showinstate();
  void updateItemList();
  void itemListCell();
  void onload();
  void applyChannelTexts();
  void showCodeFailure();
  void unlockCodeEntry();

  static TKFreeGiftBoxLayer* s_instance;
  int m_currentTab = kSignInTab;
  TKIsoEntity* m_building = nullptr;
  TKTableViewExt<TKDailySignInCell>* m_list = nullptr;
  engine2d::CCArray* m_rows = nullptr;
  engine2d::CCArray* m_slotIcons = nullptr;
  engine2d::CCArray* m_slotLabels = nullptr;
  std::string m_storedRewards;
};

}  // namespace TillKeep
