#pragma once
// The HUD: one object for the whole process, built from "gui.ccbi" and
// attached to the UI layer. It shows the level, experience, coins, cash,
// visit energy and charm, keeps its four corner groups fitted to the
// screen, hides itself around modal dialogs, is the target every flying
// reward aims at, shows the storage and energy reminders and the shop
// badges, and runs the level check behind the experience bar (the level is
// raised by the game server; the HUD asks for it and applies the answer).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "View/Dlg/TKPopup.h"

namespace engine2d {
class CCProgressTimer;
namespace extension {
class CCControlButton;
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine2d

namespace TillKeep {

class TKHeadImgNode;
class TKLevelDefault;

class Gui : public TKPopup {
 public:
  /// Experience above this is cut to it, with the level set to the cap.
  static constexpr int kExpCap = 5924371;
  static constexpr int kLevelCap = 65;
  /// Bar maxima at levels 0 and 1.
  static constexpr int kFirstBarMax = 6;
  static constexpr int kFirstEnergyMax = 8;
  static constexpr int kPopupTag = 2100;

  static Gui* shared();
  /// The HUD when one is made (never makes one).
  static Gui* peek() { return m_pObjManager; }
  /// The window rectangles of what the HUD draws now (its shown pictures,
  /// texts and buttons), for what must not hide under it.
  std::vector<engine2d::CCRect> drawnRects();
  /// Lets the HUD go (it is made again on next use): for a process that
  /// draws in a new GL context, where the old HUD's pictures are gone.
  static void purgeShared();

  Gui();
  ~Gui() override;

  // Layout contract.
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void onGameTick() override;
  void initialize() override;
  /// The HUD is never purged.
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual bool getAllGuiIsShow();
  virtual void setAllGuiIsShow(bool shown);

  /// Attaches the HUD to `layer` (loads the layout into it) and fits it.
  void show(engine2d::CCLayer* layer);
  /// Places the corner groups and the reminders for the current screen.
  void fitResolution();
  void hideAllGui();
  void showAllGui();
  void autoShowAllGui(float dt);
  /// Shows or hides the shop button (left alone while visiting) and the
  /// friend button; the int has no effect.
  void setButtonsVisible(int unused, bool visible);

  // Values.
  void updateGui(engine2d::CCObject* object);
  void updateCoinDisplay();
  void updatePointDisplay();
  void changeCharmBar();
  void updateLevel(int level);
  /// Fills a bar laid out by the bar convention: child 1 the fill, 2 the
  /// "value/max<suffix>" label, 4 a second "value/max" label, 100 the
  /// full-width reference. A maximum of 0 or less shows an empty fill.
  void updateProgressBar(engine2d::CCLayer* bar, float value, float max, const char* prefix,
                         const char* suffix);

  // Fly targets.
  /// World position of the node rewards of `kind` fly to; (0, 0) for an
  /// unknown kind or a node not laid out.
  engine2d::CCPoint getTargetPos(std::string kind);
  /// The arrival bump on the target of `kind`.
  void doTargetAction(std::string kind);
  void actionCallBack(engine2d::CCNode* node, void* kind);

  // Portrait.
  void showHeadImg();
  void updateTime(float dt);

  // Notifications.
  void addObserver();
  void onModelPopupOpenedNotified(engine2d::CCObject* object);
  void onModelPopupClosedNotified(engine2d::CCObject* object);
  void onFriendBarOpenedNotified(engine2d::CCObject* object);
  void onFriendBarClosedNotified(engine2d::CCObject* object);
  void onShopOpenedNotified(engine2d::CCObject* object);
  void onShopClosedNotified(engine2d::CCObject* object);
  void onUpdateGoHomeBtnNotified(engine2d::CCObject* object);
  void onGotoFriendHomeNotify(engine2d::CCObject* object);
  void onHasNewMsgNotify(engine2d::CCObject* object);
  void onShowGuardTime(engine2d::CCObject* object);

  // Level-up engine.
  /// Redraws the experience and energy bars; when the experience has
  /// reached the next threshold, asks the game server to raise the level.
  void updateLevelBar();
  /// The server's answer to the level-up request: the level, experience,
  /// coins, cash and package items it credited.
  void levelUpCallBack(engine2d::CCObject* result);
  void levelUpFailBack(engine2d::CCObject* result);
  bool isLevelUpPending() const { return m_bLevelUpPending; }
  /// Starts what reaching `level` opens: the truck orders, the chest, the
  /// feature guides, the lottery, the merchants' tasks and the growth fund.
  void startLevelOpenings(int level);
  /// Level 6: shows the circus building when its skin is still hidden and
  /// makes the first animal box free ("TK_ISFREE" 1).
  void revealCircus();
  static constexpr int kCircusItemId = 200017;
  void orderCarCallBack(engine2d::CCObject* result);
  void getLotteryDataBack(engine2d::CCObject* result);
  void merchantsCallBack(engine2d::CCObject* result);
  void fundCallBack(engine2d::CCObject* result);

  // Buttons and visiting mode.
  void updateGohomeBtn();
  void doOnGameTick();
  void updateActivityBtn(int kind, bool show);
  void showSpecialAct();
  void showLimitAct();
  /// Shows the limited sale's icon group on the own farm from level 10
  /// while the login names a sale, else hides it; a group that appears
  /// starts pulsing and shows the time left.
  void updateLimitBuyLayer();
  void updateFirstRechargeBtn(bool on);
  void disableCdKeyBtn(float dt);
  /// Whether the ten-day offer's button shows (before the caller's `show`).
  bool tenDayOfferVisible();
  void onShopBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onFriendBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onAddCoinBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onAddPointBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onGoHomeBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onfansLikeBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onVisitFriendClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onEnergyAddClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onSpecialActTwoClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onCdKeyBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onSavaCenterBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onGrowthClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onZelkBuyClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onZelkPRClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onHeadImgClicked(engine2d::CCObject* sender, unsigned int controlEvent);
  void onRewardListBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onRechargePkgClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onRedCardClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onLimitIconClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onRechargeActClick(engine2d::CCObject* sender, unsigned int controlEvent);
  /// Reads the texts that follow the language again.
  void refreshTxt();
  /// The recharge activity's group: shown while the offer runs and can be
  /// bought (from level 6), with its end time; answers whether it shows.
  /// An ended offer hides the group only when `hideWhenOver`.
  bool showRechargeActivity(bool hideWhenOver);
  /// The gift-package group: shown while the session's offer is in its
  /// window on the player's own farm.
  void showRechargePkgLayer();
  void refreshRechargeActivityTime();
  /// Fills the visiting bar for the visited friend.
  void updateVisitFriendLayer();
  void addFriendCallback(engine2d::CCObject* result);
  /// A refused follow request may be tried again.
  void addFriendFailBack(engine2d::CCObject* result);
  bool isAddFriendPending() const { return m_bAddFriendPending; }
  bool isFollowShown() const { return m_bFollowShown; }

  // Notices.
  void onLevelInfoBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onCharmInfoBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void showLevelTip();
  void hideLevelTip();
  void showCharmTip();
  void hideCharmTip();
  bool canShowSpeTip();
  void showUnlockItemTip();
  void hideUnlockItemTip();
  void showShopSpeTip();
  void showFullStorageLayer(std::string kind);
  void showStorageLayer(std::string kind, int count, int capacity);
  void disPoseStorageLb();
  void remindLayerCB(engine2d::CCNode* node);
  void onUpgradeBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void showEnergyRemind();
  void onUpdateEnergyClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void showGilter();
  /// The achievement banner: title and text over a filling plate with two
  /// medals sliding apart; a new banner replaces the one shown.
  void showAchieveTipAni(const char* title, const char* text);
  void destroyAchieveTip();
  engine2d::CCNode* getAchieveTip() const { return m_pAchieveTip; }
  /// Announces a completed achievement once per player (whole ids in the
  /// stored list).
  void showAchievementFinishLayer(int achievementId, int count);
  /// Whether `list` (ids joined by ",") holds `achievementId` as a whole id.
  static bool announcedListHas(const std::string& list, int achievementId);
  /// Writes the limited sale's remaining time into `limitEndTime`.
  void showLimitEndTime();

  /// The text of the limited sale's time left (`left` seconds): hours
  /// within a day either way, else days.
  static std::string limitTimeText(int left);

  // Test seams: a trace of the calls other parts of the game make on the
  // HUD, and fixed fly-target points for tests that draw no HUD.
  using CallTrace = std::function<void(const std::string&)>;
  static void setCallTrace(CallTrace trace);
  static void setTargetOverride(const std::string& kind, const engine2d::CCPoint& point);
  static void clearTargetOverrides();

  float getResolutionRateValue() const { return m_fResolutionRate; }
  /// The world y of the lowest drawn part of the HUD's top bars (level,
  /// portrait, coins, cash, energy): boards opened over the map stay below
  /// it. The window's height while no HUD is on screen.
  static float topBarsBottom();
  /// The node of a bound member by its layout name (null when unbound).
  engine2d::CCNode* getMember(const std::string& name) const;
  size_t getBoundMemberCount() const { return m_members.size(); }
  static const std::vector<std::string>& memberNames();
  static const std::vector<std::string>& callbackNames();

  // The slide-in backdrop's rectangle in the panel's own units: 1024 x
  // (panel height + 768) from the panel's corner, widened on each side and
  // heightened by what the window shows beyond 1024 x 768 at the popup scale.
  static engine2d::CCRect slideBackdropRect(const engine2d::CCSize& window, float popupScale,
                                            float panelHeight);

 private:
  static Gui* m_pObjManager;
  engine2d::CCNode* targetOf(const std::string& kind, bool forAction) const;
  engine2d::CCLabelTTF* label(const char* name) const;
  engine2d::CCNode* node(const char* name) const { return getMember(name); }
  void showMember(const char* name, bool visible);
  bool isShown(const char* name) const;
  void fillEnergyBar(int value, int max);
  /// Shows a feature's dialog through the popup manager (nothing when the
  /// feature has none).
  static void showDialog(TKPopup* dialog, bool modal);
  /// The slide-in from below of the shop (2402) or the friend bar (2401)
  /// with its dark backdrop.
  void slideIn(int childTag, int backdropTag, const engine2d::CCPoint& restingPoint);

  std::map<std::string, engine2d::CCNode*> m_members;
  TKHeadImgNode* m_pHeadImgNode = nullptr;
  bool m_bAllGuiIsShow = true;
  float m_fResolutionRate = 1.0f;
  engine2d::CCPoint m_oShopSlideFrom;
  engine2d::CCPoint m_oFriendBarSlideFrom;
  std::map<std::string, float> m_mapTargetScale;
  std::string m_sBlinkingButton;
  bool m_bAddFriendPending = false;
  bool m_bFollowShown = false;
  bool m_bLevelUpPending = false;
  std::string m_sStorageFullKind;
  int m_nStorageUpgradeKind = 0;
  bool m_bStorageFullShowing = false;
  engine2d::CCNode* m_pAchieveTip = nullptr;
};

}  // namespace TillKeep
