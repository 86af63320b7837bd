#pragma once
// The profile and settings dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKMsgCell;
template <class T>
class TKTableViewExt;

class TKSettingLayer : public GameUIFactory {
 public:
  /// The dialog; null while the game has none.
  static TKSettingLayer* shared();

  /// The tab the dialog opens on; returns the dialog.
  virtual TKSettingLayer* setTabIndex(int index);

  /// Whether the player connected the social network from the settings.
  bool getFbConnected() const { return fbConnected; }
  void setFbConnected(bool connected) { fbConnected = connected; }

 private:
  bool fbConnected = false;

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
