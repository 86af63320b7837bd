#pragma once
// The VIP dialog: the card tab sells VIP time, the function tab lists what
// VIP gives each day, the friend-reward tab holds the daily VIP box (opened
// for cash, a limited number of times a day) with the box rewards of the
// player and the friends and the bar of the VIP level the openings raise.
// A singleton popup; the VIP service building opens it.

#include <string>
#include <utility>

#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/Vip/TKColumn3CardCell.h"
#include "View/Dlg/Vip/TKColumn3InfoCell.h"
#include "View/Dlg/Vip/TKVipDlgBase.h"
#include "View/Dlg/Vip/TKVipRewardCell.h"

namespace TillKeep {

class TKNetResult;

class TKVipDlg : public TKVipDlgBase {
 public:
  /// The daily VIP box is this VIP function.
  static const int boxFuncId = 3;

  static TKVipDlg* shared();
  static bool hasShared();
  TKVipDlg();
  ~TKVipDlg() override;

  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;

  void ongetRwardActionClick(engine2d::CCObject* sender, unsigned int event) override;
  void onCharmIntroBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) override;
  void onConfirmButtonClick(engine2d::CCObject* sender, unsigned int event) override;
  void onTabBtn1Click(engine2d::CCObject* sender, unsigned int event) override;
  void onTabBtn2Click(engine2d::CCObject* sender, unsigned int event) override;
  void onTabBtn3Click(engine2d::CCObject* sender, unsigned int event) override;

  void onTabBtn1ClickHandler();
  void onTabBtn3ClickHandler();
  void hideAllContent();
  /// Draws the box panel closed, the counts and the level bar.
  void populateVipUserData();
  void changeCharmBar();
  /// Opens a box: spends its price, shows its reward, tells the server.
  void _onConfirmCashLayer();
  /// Collects the shown reward (it flies to the HUD) and closes the box.
  void updateBoxState();
  void getOpenBoxReward();
  void rewardbackFunc(engine2d::CCNode* node, void* data);
  void showRainbow(const char* member);

  TKTableViewExt<TKColumn3CardCell>* getCardTable() const { return m_cardTable; }
  TKTableViewExt<TKColumn3InfoCell>* getFuncTable() const { return m_funcTable; }
  TKTableViewExt<TKVipRewardCell>* getRewardTable() const { return m_rewardTable; }
  int getRewardIndex() const { return m_rewardIndex; }
  bool isBoxUsedUp() const { return m_boxUsedUp; }
  bool isRewardShowing() const { return m_rewardShowing; }
  /// The reward the opened box shows (item id, count).
  const std::string& getShownReward() const { return m_rewardItem; }
  int getShownRewardCount() const { return m_rewardCount; }
  /// The open tab (1 to 3; 0 before the first show).
  int getCurrentTab() const { return m_currentTab; }

 private:
  void selectTab(int tab);
  /// `before`: the VIP level and experience before the guess.
  void sendOpenBox(int price, int slot, std::pair<int, int> before);
  void showReward(const std::string& item, int count);
  void closeBoxPanel();

  static TKVipDlg* s_shared;
  TKTableViewExt<TKColumn3CardCell>* m_cardTable = nullptr;
  TKTableViewExt<TKColumn3InfoCell>* m_funcTable = nullptr;
  TKTableViewExt<TKVipRewardCell>* m_rewardTable = nullptr;
  int m_rewardIndex = 0;
  bool m_boxUsedUp = false;
  bool m_rewardShowing = false;
  int m_currentTab = 0;
  std::string m_rewardItem;
  int m_rewardCount = 0;
  // Bumped by every opening, so a late answer knows whether the reward on
  // show is still the one it answers.
  int m_openingSerial = 0;
};

}  // namespace TillKeep
