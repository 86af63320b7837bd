#pragma once
// The travelling merchant's board: the three tasks of the current round
// (done, reached, waiting with a speed-up, or open with a give-up), the
// round's progress and its reward box, the completion view shown when a
// task was just completed, the rotating tips, and the exchange view where
// suns buy timed buffs and items. Every command is "DailyMission" with an
// "action"; what the board credits before the answer is undone when the
// server refuses that command, and the answer's figures replace the guess.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "extensions.h"

namespace TillKeep {

class TKNetResult;

class TKMerchantsUI : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2502;
  static constexpr int kSunItem = 100038;
  static constexpr int kBuffSeconds = 3600;
  static constexpr int kExchangeSlots = 9;

  static TKMerchantsUI* shared();
  static bool exists();

  TKMerchantsUI();
  ~TKMerchantsUI() override;

  /// 0 task view, 1 completion view (the mode the next showing opens in).
  virtual int getType();
  virtual void setType(int type);
  /// The mission id of the task that was just completed.
  virtual int getMissionidType();
  virtual void setMissionidType(int missionId);

  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void onGameTick() override;
  void onActive() override;
  void onClose() override;
  void initialize() override;
  void purgePopup() override;

  // -- buttons -------------------------------------------------------------------
  void onbuffClick(engine2d::CCObject* sender, unsigned int event);
  void onTrashClick(engine2d::CCObject* sender, unsigned int event);
  void onEnergyClick(engine2d::CCObject* sender, unsigned int event);
  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onOkClick(engine2d::CCObject* sender, unsigned int event);
  void onbuyBuffClick(engine2d::CCObject* sender, unsigned int event);
  void onManTipClick(engine2d::CCObject* sender, unsigned int event);
  void onLastClick(engine2d::CCObject* sender, unsigned int event);
  void onReceiveClick(engine2d::CCObject* sender, unsigned int event);
  /// A round reward's flight arrived: its icon goes.
  void harvestBack(engine2d::CCNode* node, void* data);

  // -- drawing -------------------------------------------------------------------
  /// Draws the three rows from the session's task list.
  void onTaskInformation();
  /// The round progress bar and, when a round is ready, its reward box.
  void onProgressTimer();
  void updateSunNumLb();
  void setTitleTip();
  void oncompletePopup();
  void onshowTaskPopup();

  // -- exchange ------------------------------------------------------------------
  void initItemConfig();
  void updateBuyBtn(int from, int to);
  void updateBuffBuyBtn();
  void setPre3BtnDisable();
  engine2d::CCLabelTTF* getbuyBuffNum(int k);
  engine2d::CCSprite* getwupinSpr(int k);
  engine2d::extension::CCControlButton* getbuyBtn(int k);

  /// The speed-up price of a wait of `remaining` seconds: 1 up to 2400, else 3.
  static int speedUpCost(int remaining);
  /// The number of suns held.
  static int sunCount();
  /// The player's figures of a "DailyMission" answer's data ("suns",
  /// "points", "coin", "exp", "visitEnerge") replace the screen's guess.
  static void takeFigures(engine2d::CCDictionary* data);

  // -- state, for the tests -----------------------------------------------------
  int getToggleCount() const { return m_toggleCount; }
  bool isTipsActive() const { return m_tipsActive; }
  int getTipAt(int position) const { return m_tipOrder[position]; }
  int getTipPosition() const { return m_tipPosition; }
  bool isBuffActive() const { return m_buffActive; }
  int getBuffIndex() const { return m_buffIndex; }
  int getBuffRemaining() const { return m_buffRemaining; }
  int getBuffExpiry() const { return m_buffExpiry; }
  engine2d::CCArray* getExchangeList() const { return m_exchangeList; }
  /// A bound member by name ("taskLayer"), null when the layout has none.
  engine2d::CCNode* member(const std::string& name);
  /// Row `row`'s member of a row family ("numText", "energybtn", ...).
  engine2d::CCNode* rowMember(const std::string& family, int row);

 private:
  void bindRow(const std::string& family, int row, engine2d::CCNode* node);
  void drawRow(int i);
  void completeRow(int i);
  void sendTaskCompletion(int i, bool creditOnReply);
  void boxesPulse(engine2d::CCNode* node, float high, float low);
  void showTitle(const char* key);
  void buffCountdown();
  void playAni(int itemId);
  int entryPrice(int k);
  std::string entryKey(int k);
  static void takeFigures(TKNetResult* reply);

  int m_type = 0;
  int m_missionId = 0;
  int m_toggleCount = 0;
  bool m_tipsActive = false;
  int m_tipOrder[4] = {0, 1, 2, 3};
  int m_tipPosition = 0;
  std::string m_tipKeys[4] = {"tasktip1", "tasktip2", "tasktip3", "tasktip4"};
  bool m_buffActive = false;
  int m_buffIndex = -1;
  int m_buffRemaining = 0;
  int m_buffExpiry = 0;
  int m_speedUpRow = -1;
  int m_giveUpRow = -1;
  engine2d::CCArray* m_exchangeList = nullptr;

  // Row families, index 0-2.
  engine2d::CCSprite* m_sprite[3] = {};
  engine2d::CCLabelTTF* m_taskText[3] = {};
  engine2d::CCLabelTTF* m_buff[3] = {};
  engine2d::CCLabelTTF* m_numText[3] = {};
  engine2d::CCSprite* m_right[3] = {};
  engine2d::extension::CCControlButton* m_trashbtn[3] = {};
  engine2d::CCNode* m_jiasuLayer[3] = {};
  engine2d::extension::CCControlButton* m_energybtn[3] = {};
  engine2d::CCLabelTTF* m_pointText[3] = {};
  // Every other bound member by name (retained).
  engine2d::CCDictionary* m_members = nullptr;
};

}  // namespace TillKeep
