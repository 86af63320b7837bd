#pragma once
// The friend mailbox: everything friends did for or asked of the player, as
// mail rows down the left side of the screen, newest first and grouped by
// age in days, with a detail panel for the chosen row, the countdown of the
// 12-hour gift wait with its speed-up button and a button to the thank-you
// letter book. The farm's mailbox building and gift box open it; a tap on
// the farm closes it.
//
// A mail row is a dictionary {"type": kind, "message": the mail's record,
// "index": CCInteger position in its source list (indexed kinds only)};
// the kinds, in the order their rows are built: "thiefMessage" (thieves and
// pet visits), "thanksLetter", "addFriend", "followers", "sendGift",
// "conGift", "askForGear", "acceptGear", "askForGift".

#include <map>
#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton;
class TKNetResult;
class TKNewFriendMailItem;
template <class T>
class TKTableViewExt;

class TKNewFriendMailLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2460;
  static constexpr int kPopupContainer = 2400;
  /// The dimmed veil behind the sliding dialog.
  static constexpr int kSlideBackdropTag = 999;
  static constexpr int kRowWidth = 365;
  static constexpr int kRowHeight = 80;
  static constexpr int kGroupRowHeight = 104;
  /// Rows of one kind at most (thief messages, pet visits and letters: 5).
  static constexpr int kKindRows = 10;
  static constexpr int kFewRows = 5;
  /// Letters that can be collected a day.
  static constexpr int kLettersADay = 5;

  static TKNewFriendMailLayer* shared();
  static bool hasShared() { return s_shared != nullptr; }
  TKNewFriendMailLayer();
  ~TKNewFriendMailLayer() override;
  bool init() override { return true; }

  /// The dialog as a popup to show.
  virtual TKPopup* getPopup() { return this; }
  /// The width of the list column (what slides in and out); 0 before the
  /// layout is loaded.
  virtual float getPanelWidth();

  void close() override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void onGameTick() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  virtual int getChoosedIndex() { return choosedIndex; }
  virtual void setChoosedIndex(int index) { choosedIndex = index; }

  /// Shows the dialog sliding in from the left over a dimmed veil that
  /// covers the whole window, whatever its size and the dialogs' scale.
  void slideIn();
  /// Slides the dialog out, then closes it (a tap on the farm).
  void hide();
  void onCloseBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onConfirmBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onJumpBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onExchangeGiftBtn(engine2d::CCObject* sender, unsigned int controlEvent);

  /// Builds the rows from their sources (the "MFriendListLoaded" handler).
  void buildRows(engine2d::CCObject* unused = nullptr);
  /// Sorts the rows newest first, recomputes the day groups and reloads
  /// the list.
  void refreshItems();
  /// Hides the highlight of the chosen row's cell when it is on screen.
  void updateCell();
  /// Removes the rows of `kind` and builds the indexed kinds again from
  /// their sources.
  void resetDataIndex(const std::string& kind);
  /// The panel's buttons: 0 the confirm button, 1 the jump (and speed-up)
  /// button.
  void doClickAction(int button);

  // -- the actions by kind ----------------------------------------------------
  void confirmThiefMsg(engine2d::CCObject* message, int button);
  void confirmThanksLetter(engine2d::CCObject* message, int button);
  void confirmAddFriend(engine2d::CCObject* message, int button);
  void confirmFollowers(engine2d::CCObject* message, int button);
  void confirmSendGift(engine2d::CCObject* message, int button, int index);
  void conFirmSendCon(engine2d::CCObject* message, int button, int index);
  void doAskForGear(int button, int index);
  void doAcceptForGear(engine2d::CCObject* message, int button, int index);
  void confirmAskForGift(int button, int index);

  /// Flight landings: the mailbox building credits the reward (the gift
  /// box's look follows for gifts, building gifts and gears).
  void rewardThiefBack(engine2d::CCNode* icon, void* reward);
  void rewardGiftBack(engine2d::CCNode* icon, void* reward);
  void onGetConGiftBack(engine2d::CCNode* icon, void* reward);
  void getGearBack(engine2d::CCNode* icon, void* reward);
  /// The answer to "relation/AddGameFriendNew".
  void onSuccess(engine2d::CCObject* result);

  /// The wait after the last accepted gift runs (the copy of acceptTime).
  bool giftWaitRuns();

  engine2d::CCArray* getMailRows() { return m_mailRows; }
  engine2d::CCArray* getSpecialIndexes() { return m_specialIndexes; }
  TKTableViewExt<TKNewFriendMailItem>* getTable() { return m_table; }
  int getAcceptTimeCopy() const { return m_acceptTime; }
  bool isTicking() const { return m_ticking; }

  // The layout's members (the detail panel's are filled by the cell's
  // class-level fill operations).
  engine2d::CCLayer* m_pListLayer = nullptr;
  engine2d::CCSprite* m_pTitleBg = nullptr;
  engine2d::CCLabelTTF* m_pTitleTTF = nullptr;
  engine2d::CCLabelTTF* m_pInfo1TTF = nullptr;
  engine2d::CCLabelTTF* m_pInfo2TTF = nullptr;
  engine2d::CCLabelTTF* m_pInfo3TTF = nullptr;
  engine2d::CCLabelTTF* m_pLevelTTF = nullptr;
  engine2d::CCLayer* m_pTableViewLayer = nullptr;
  engine2d::CCLayer* m_pTipLayer = nullptr;
  engine2d::CCLayer* m_pItemsLayer = nullptr;
  engine2d::CCLayer* m_pTimeLayer = nullptr;
  engine2d::CCLabelTTF* m_pTimeTTF = nullptr;
  engine2d::CCLabelTTF* m_pCashCostTTF = nullptr;
  engine2d::extension::CCControlButton* m_pClosedBtn = nullptr;
  engine2d::extension::CCControlButton* m_pConfirmBtn = nullptr;
  engine2d::extension::CCControlButton* m_pJumpBtn = nullptr;
  engine2d::extension::CCControlButton* m_pExchangeGiftBtn = nullptr;
  TKConfirmButton* speedBgBtn = nullptr;
  engine2d::CCLabelTTF* m_pLoadingTTF = nullptr;
  engine2d::extension::CCScale9Sprite* m_pMainBg = nullptr;

 private:
  static TKNewFriendMailLayer* s_shared;

  void appendIndexed(const char* kind, engine2d::CCArray* source, int limit, int definition);
  void appendRow(const char* kind, engine2d::CCObject* message, engine2d::CCArray* source);
  void startCountdown();
  void showCountdown();
  void removeChosenRow();
  void leaveTick();
  /// Posts the mailbox building's name, which refreshes its tip.
  void notifyMailbox();
  /// Flies `reward` to the HUD, landing on `landing`; a refusal of the
  /// command the returned record goes with takes the credit back.
  engine2d::CCObject* flyReward(engine2d::CCDictionary* reward, engine2d::SEL_CallFuncND landing);
  void land(engine2d::CCNode* icon, void* reward, bool reskin);

  engine2d::CCArray* m_mailRows = nullptr;
  engine2d::CCArray* m_specialIndexes = nullptr;
  TKTableViewExt<TKNewFriendMailItem>* m_table = nullptr;
  int choosedIndex = -1;
  int m_acceptTime = 0;
  bool m_ticking = false;
  bool m_observing = false;
};

}  // namespace TillKeep
