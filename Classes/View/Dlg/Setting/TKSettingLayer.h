#pragma once
// The profile and settings dialog of the farm on screen (the own farm, or
// the friend's farm being visited), in three tabs: 1 the profile (name,
// level, charm, gender, photo album; follow state and gifts on a friend's
// farm), 2 the device settings and account buttons (own farm only), 3 the
// message board.
//
//   TKPopupManager::shared()->showPopup(TKSettingLayer::shared()->setTabIndex(1), true,
//                                       nullptr, nullptr, true);

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "extensions.h"

namespace TillKeep {

class TKMsgCell;
template <class T>
class TKTableViewExt;
class TKPlayer;
class TKHeadImgNode;
class TKNetResult;

class TKSettingLayer : public GameUIFactory, public engine2d::extension::CCEditBoxDelegate {
 public:
  /// Popup tag of the dialog.
  static constexpr int kPopupTag = 2414;
  /// Tag of the gender hint in m_userInfoLayer and of the name field in
  /// m_renameLayer.
  static constexpr int kGenderHintTag = 111;
  static constexpr int kNameEditTag = 110;
  /// The farm whose owner is not a player.
  static constexpr int kNpcGameuid = 3006;

  /// The dialog, made on first use.
  static TKSettingLayer* shared();

  TKSettingLayer();
  ~TKSettingLayer() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  void dispose() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual int getCanNotClickSetImgBtnIdx() const;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;

  /// The tab of the next activation (1 profile, 2 settings, 3 board); returns
  /// the dialog.
  virtual TKSettingLayer* setTabIndex(int index);
  int getTabIndex() const { return m_tabIndex; }

  /// Whether the player connected the social network from the settings.
  bool getFbConnected() const { return m_fbConnected; }
  void setFbConnected(bool connected) { m_fbConnected = connected; }
  bool getGpConnected() const { return m_gpConnected; }

  // -- frame and profile tab ------------------------------------------------------
  void onCloseButtonClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onTab1Click(engine2d::CCObject* sender, unsigned int controlEvent);
  void onTab2Click(engine2d::CCObject* sender, unsigned int controlEvent);
  void onTab3Click(engine2d::CCObject* sender, unsigned int controlEvent);
  void onFinishEdit(engine2d::CCObject* sender, unsigned int controlEvent);
  void onHeadImageBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onGenderSettingBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onVisitFriendClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onsendGift(engine2d::CCObject* sender, unsigned int controlEvent);

  void showComInfo();
  void showUserInfoLayer();
  void onGetFriendInfoSuc(engine2d::CCObject* object);
  void showHeaderTitles();
  void showRenameLayer();
  void changeCharmBar();
  void initHeadImgCells();
  void _initHeadImgCells(TKPlayer* player, bool album);
  void showGender();
  void dealWithVisitFriendLayer();
  void deleteFriendCmd();
  void showLeaveMsgLayer();

  // -- settings tab ---------------------------------------------------------------
  void onMusic(engine2d::CCObject* sender, unsigned int controlEvent);
  void onVoice(engine2d::CCObject* sender, unsigned int controlEvent);
  void onSetUseCashNotice(engine2d::CCObject* sender, unsigned int controlEvent);
  void onChangeLan(engine2d::CCObject* sender, unsigned int controlEvent);
  void onHelp(engine2d::CCObject* sender, unsigned int controlEvent);
  void onVersionBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onNearbyClick(engine2d::CCObject* sender, unsigned int controlEvent);
  void onFbBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onGpBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  void onGcBtnClick(engine2d::CCObject* sender, unsigned int controlEvent);

  void showSetFunLayer();
  void initData();
  void changeTextForGPS();
  void updateFbBtn();
  void onFBLoginNotified(engine2d::CCObject* object);
  void onFBLogoutNotified(engine2d::CCObject* object);
  void onFBConnectResultNotified(engine2d::CCObject* object);
  void onBindFacebook(engine2d::CCObject* result);
  void onGPLoginNotified(engine2d::CCObject* object);
  void onGPLogoutNotified(engine2d::CCObject* object);
  void onGPSetUidNotified(engine2d::CCObject* object);
  void onBindGooglePlay(engine2d::CCObject* result);
  void switchChannelLogin();
  void channelLoginSucc(engine2d::CCObject* object);

  /// Whether the announced version `announced` is newer than `installed`:
  /// false for an empty announcement; otherwise compared as plain text.
  static bool hasNewVersion(const std::string& installed, const std::string& announced);

  /// Farm-name field (built in code); null off the profile tab of the own farm.
  engine2d::extension::CCEditBox* getNameEditBox() const { return m_nameEditBox; }
  engine2d::CCSprite* getGpsMark() const { return m_gpsMark; }
  /// Layout members, for the HUD's and the tests' look at the dialog.
  engine2d::CCLayer* getUserInfoLayer() const { return m_userInfoLayer; }
  engine2d::CCLayer* getRenameLayer() const { return m_renameLayer; }
  engine2d::CCLayer* getSetFunLayer() const { return m_setFunLayer; }
  engine2d::CCLayer* getLeaveMsgLayer() const { return m_leaveMsgLayer; }
  engine2d::CCLayer* getNamedLayer() const { return m_namedLayer; }
  engine2d::CCLayer* getVisitFriendLayer() const { return visitFriendLayer; }
  engine2d::CCLayer* getHeadImgLayer() const { return m_headImgLayer; }
  engine2d::extension::CCControlButton* getTabButton(int tab) const {
    return tab == 1 ? m_tab1Btn : tab == 2 ? m_tab2Btn : tab == 3 ? m_tab3Btn : nullptr;
  }
  engine2d::extension::CCControlButton* getSendGiftBtn() const { return m_sendGiftBtn; }
  engine2d::CCLabelTTF* getFarmNameLb() const { return farmNameLb; }
  engine2d::CCLabelTTF* getLevelTxt() const { return levelTxt; }
  engine2d::CCLayer* getLevelBarLayer() const { return levelBarLayer; }
  engine2d::CCSprite* getMusicLine() const { return m_musicLine; }
  engine2d::CCSprite* getUseCashLine() const { return m_useCashLine; }
  engine2d::CCLabelTTF* getNewVersionLb() const { return newVersion; }
  engine2d::extension::CCControlButton* getVersionBtn() const { return versionBtn; }
  engine2d::CCSprite* getGenderSp() const { return m_genderSp; }
  engine2d::CCLabelTTF* getNameLb() const { return m_nameLb; }
  engine2d::extension::CCScale9Sprite* getNameBgSp() const { return m_nameBgSp; }
  /// The header's titles over the friend counts: 1 all friends, 2 mutual, 3 followers.
  engine2d::CCLabelTTF* getHeaderTitle(int i) const {
    return i == 1 ? tipLb2 : i == 2 ? tipLb3 : i == 3 ? tipLb4 : nullptr;
  }

  /// Replies to the rename: the server's name stands; a refusal puts the
  /// previous name back.
  void onFarmNameChanged(engine2d::CCObject* result);
  void onFarmNameRefused(engine2d::CCObject* result);
  /// Replies to the unfollow: a refusal puts the farm back into the lists.
  void onUnfollowAnswered(engine2d::CCObject* result);
  void onUnfollowRefused(engine2d::CCObject* result);

  /// Facebook account connected; also read and written by the friend bar.
  bool m_fbConnected = false;

 protected:
  static TKSettingLayer* m_pObjManager;

  int m_tabIndex = 2;
  bool m_gpConnected = false;
  int m_canNotClickSetImgBtnIdx = -1;
  engine2d::CCArray* m_headImgNodes = nullptr;
  TKHeadImgNode* m_portraitNode = nullptr;
  engine2d::extension::CCEditBox* m_nameEditBox = nullptr;
  engine2d::CCSprite* m_gpsIcon = nullptr;
  engine2d::CCSprite* m_gpsMark = nullptr;

  // Layout members (retained while bound).
  engine2d::CCLabelTTF* titleTxt = nullptr;
  engine2d::extension::CCControlButton* m_tab1Btn = nullptr;
  engine2d::extension::CCControlButton* m_tab2Btn = nullptr;
  engine2d::extension::CCControlButton* m_tab3Btn = nullptr;
  engine2d::CCLayer* m_userInfoLayer = nullptr;
  engine2d::CCLayer* m_renameLayer = nullptr;
  engine2d::CCLayer* m_namedLayer = nullptr;
  engine2d::CCLayer* visitFriendLayer = nullptr;
  engine2d::CCLayer* m_setFunLayer = nullptr;
  engine2d::CCLabelTTF* farmNameLb = nullptr;
  engine2d::CCLabelTTF* m_nameLb = nullptr;
  engine2d::CCLabelTTF* m_gameidLb = nullptr;
  engine2d::CCLabelTTF* m_gameUidInfo = nullptr;
  engine2d::extension::CCScale9Sprite* m_nameBgSp = nullptr;
  engine2d::CCLabelTTF* levelTxt = nullptr;
  engine2d::CCLayer* levelBarLayer = nullptr;
  engine2d::CCLabelTTF* caressprogressTTF = nullptr;
  engine2d::CCLabelTTF* m_weekCharm = nullptr;
  engine2d::CCLayer* m_charmBar = nullptr;
  engine2d::CCLabelTTF* tipLb1 = nullptr;
  engine2d::CCLabelTTF* tipLb2 = nullptr;
  engine2d::CCLabelTTF* tipLb3 = nullptr;
  engine2d::CCLabelTTF* tipLb4 = nullptr;
  engine2d::CCLabelTTF* tipLb2Num = nullptr;
  engine2d::CCLabelTTF* tipLb3Num = nullptr;
  engine2d::CCLabelTTF* tipLb4Num = nullptr;
  engine2d::CCSprite* m_pPortraitImage = nullptr;
  engine2d::extension::CCScale9Sprite* m_pPortraitImageBg = nullptr;
  engine2d::CCLayer* m_headImgLayer = nullptr;
  engine2d::CCSprite* m_genderSp = nullptr;
  engine2d::CCSprite* m_genderSettingSp = nullptr;
  engine2d::extension::CCControlButton* m_genderSettingBtn = nullptr;
  engine2d::extension::CCControlButton* m_sendGiftBtn = nullptr;
  engine2d::extension::CCControlButton* musicBtn = nullptr;
  engine2d::extension::CCControlButton* voiceBtn = nullptr;
  engine2d::CCSprite* m_musicLine = nullptr;
  engine2d::CCSprite* m_voiceLine = nullptr;
  engine2d::CCLabelTTF* m_musicLb = nullptr;
  engine2d::CCLabelTTF* m_voiceLb = nullptr;
  engine2d::CCLabelTTF* m_langLb = nullptr;
  engine2d::CCLabelTTF* m_helpLb = nullptr;
  engine2d::extension::CCControlButton* changeLan = nullptr;
  engine2d::extension::CCControlButton* helpBtn = nullptr;
  engine2d::CCSprite* langSpr = nullptr;
  engine2d::extension::CCControlButton* m_useCashBtn = nullptr;
  engine2d::CCSprite* m_useCashLine = nullptr;
  engine2d::CCLabelTTF* m_useCashLb = nullptr;
  engine2d::CCLabelTTF* m_useCashLb2 = nullptr;
  engine2d::CCLabelTTF* version = nullptr;
  engine2d::CCLabelTTF* newVersion = nullptr;
  engine2d::extension::CCControlButton* versionBtn = nullptr;
  engine2d::extension::CCControlButton* nearbyBtn = nullptr;
  engine2d::extension::CCControlButton* fbBtn = nullptr;
  engine2d::extension::CCControlButton* gpBtn = nullptr;
  engine2d::extension::CCControlButton* gcBtn = nullptr;
  engine2d::CCSprite* facebookBtn_bg = nullptr;
  engine2d::CCSprite* sns_pf_btn_bg = nullptr;

 private:
  /// Sets the three tab backgrounds, `selected` (1..3) the selected one.
  void selectTab(int selected);
  /// Whether the farm on screen is a friend's.
  static bool visiting();
  /// Shows the own farm's name in the header (its id while it has none).
  void showOwnName();

  /// The name before the rename the server has not answered yet.
  std::string m_nameBeforeRename;
  /// The farm of the unfollow the server has not answered yet (retained), and
  /// whether it was a life friend.
  TKPlayer* m_unfollowed = nullptr;
  bool m_unfollowedLife = false;

  // Message-board tab
 public:
  /// Shows the board of the farm on screen (tab 3): the poll stops on the
  /// own farm, the board is fetched and listed when it arrives.
  void showMsgTab();
  /// Leaves tab 3: its body hidden, a pending board reply no longer listed.
  void hideMsgTab();
  /// The board's message record at `index`, or null.
  engine2d::CCObject* getCurrentMsg(int index);
  /// Lists the session's message list again (after a deletion).
  void refreshMsg();
  /// The list with `count` rows (made on first use) shown and reloaded.
  void initTableView(int count);
  void renderItemList();
  /// The new-message badge: the poll's count on the own farm, else hidden.
  void showMsgBadge();
  void onGetMsgSuc(engine2d::CCObject* object);
  void onRefreshMsgSuc(engine2d::CCObject* object);
  void onLeaveMsgBtnClick(engine2d::CCObject* sender, unsigned int event);
  void onRefreshBtnClick(engine2d::CCObject* sender, unsigned int event);
  /// Binds a layout node of the tab by member name (retained); false for
  /// other names.
  bool bindMsgTabMember(const char* memberName, engine2d::CCNode* node);
  /// Releases the tab's nodes, list and messages (the dialog's destructor).
  void disposeMsgTab();
  engine2d::CCArray* getMsgArray() const { return m_msgArray; }
  TKTableViewExt<TKMsgCell>* getMsgTable() const { return m_msgTable; }

 protected:
  engine2d::CCLayer* m_leaveMsgLayer = nullptr;
  engine2d::CCLayer* m_msgItemLayer = nullptr;
  engine2d::CCLabelTTF* m_noOneLeaveMsgLb = nullptr;
  engine2d::extension::CCControlButton* m_refreshBtn = nullptr;
  engine2d::CCSprite* m_msgTip = nullptr;
  engine2d::CCLabelTTF* m_msgLb = nullptr;
  TKTableViewExt<TKMsgCell>* m_msgTable = nullptr;  // child of m_msgItemLayer
  engine2d::CCArray* m_msgArray = nullptr;  // retained
};

}  // namespace TillKeep
