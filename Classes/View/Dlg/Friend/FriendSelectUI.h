#pragma once
// The friend picker: a modal dialog in which the player chooses up to 50
// friends for one action, chosen by the opener through the mode: "ask" a
// gift item of friends, "send" friends a gift item, "invite" social-network
// friends to a social event, "winnower" invite social-network friends who do
// not play yet. The candidates (the social-network friends and the player's
// life friends) stand on the left with a search field, the chosen on the
// right. One picker serves every opener; the social-network list is asked
// once and reused (except in mode "winnower").

#include <string>

#include "View/Dlg/Friend/FriendSelectItem.h"
#include "View/Dlg/Friend/FriendSelectedItem.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "extensions.h"

namespace TillKeep {

class TKPlayer;

class FriendSelectUI : public GameUIFactory, public engine2d::extension::CCEditBoxDelegate {
 public:
  /// Most friends chosen at once.
  static constexpr int kMostChosen = 50;

  /// The picker, made on the first call (mode "ask", limit 200).
  static FriendSelectUI* shared();
  static bool exists();
  /// The social friend-list limit of the picker (the login's
  /// "fbFriendsLimit" sets it).
  static int getFbFriendsLimit();
  static void setFbFriendsLimit(int limit);

  FriendSelectUI();
  ~FriendSelectUI() override;

  // Set by the opener before each showing.
  std::string m_mode = "ask";
  int m_itemId = 0;
  std::string m_excludeUids;
  int m_fbFriendLimit = 200;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void editBoxEditingDidBegin(engine2d::extension::CCEditBox* editBox) override;
  void editBoxEditingDidEnd(engine2d::extension::CCEditBox* editBox) override;
  void editBoxTextChanged(engine2d::extension::CCEditBox* editBox,
                          const std::string& text) override;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;
  void onEnter() override;
  void onExit() override;

  // Used by the rows.
  engine2d::CCObject* getCurSelectItemByIdx(int row);
  engine2d::CCObject* getCurSelectedItemByIdx(int row);
  void selectItemByIdx(int row);
  void deleteItemByIdx(int row);

  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onSelectAllBtn(engine2d::CCObject* sender, unsigned int event);
  void onAskBtn(engine2d::CCObject* sender, unsigned int event);
  void onFbBtnClick(engine2d::CCObject* sender, unsigned int event);
  /// "MFBFriendsList": the social-network friends (a TKFacebookRequestResult).
  void onFBFriendsList(engine2d::CCObject* result);

  /// The name a row shows for an entry: a social friend's "name", a life
  /// friend's display name or, when that is empty or "null", its game id.
  static std::string entryName(engine2d::CCObject* entry);
  /// Runs the search for `text` (as finishing the search field does).
  void search(const std::string& text);

  engine2d::CCArray* getAllItems() const { return m_allItems; }
  engine2d::CCArray* getSelectItems() const { return m_selectItems; }
  engine2d::CCArray* getSelectedItems() const { return m_selectedItems; }
  engine2d::CCArray* getFbFriendItems() const { return m_fbFriendItems; }
  bool isFbListLoaded() const { return m_fbListLoaded; }
  int getLastSelectIdx() const { return m_lastSelectIdx; }
  engine2d::CCLabelTTF* getAskBtnTTF() const { return m_askBtnTTF; }
  engine2d::CCLabelTTF* getCanSelectNum() const { return m_canSelectNum; }
  engine2d::CCLabelTTF* getSelectedNum() const { return m_selectedNum; }
  engine2d::extension::CCControlButton* getFbBtn() const { return m_fbBtn; }
  engine2d::extension::CCEditBox* getEditBox() const { return m_editBox; }
  TKTableViewExt<FriendSelectItem>* getSelectTable() const { return m_selectTable; }
  TKTableViewExt<FriendSelectedItem>* getSelectedTable() const { return m_selectedTable; }

 private:
  void renderSelectList();
  void renderSelectedList();
  void setButtonLabel();
  void moveToChosen(unsigned int count);
  static bool excluded(const std::string& excludeUids, const std::string& uid);

  TKTableViewExt<FriendSelectItem>* m_selectTable = nullptr;
  TKTableViewExt<FriendSelectedItem>* m_selectedTable = nullptr;
  bool m_fbListLoaded = false;
  engine2d::CCArray* m_allItems = nullptr;
  engine2d::CCArray* m_selectItems = nullptr;
  engine2d::CCArray* m_selectedItems = nullptr;
  engine2d::CCArray* m_fbFriendItems = nullptr;
  engine2d::extension::CCEditBox* m_editBox = nullptr;
  int m_lastSelectIdx = 0;

  engine2d::CCLabelTTF* m_titleTTF = nullptr;
  engine2d::CCLabelTTF* m_canSelectTTF = nullptr;
  engine2d::CCLabelTTF* m_canSelectNum = nullptr;
  engine2d::CCLabelTTF* m_selectedTTF = nullptr;
  engine2d::CCLabelTTF* m_selectedNum = nullptr;
  engine2d::CCLabelTTF* m_searchTxt = nullptr;
  engine2d::CCLabelTTF* m_askBtnTTF = nullptr;
  engine2d::extension::CCControlButton* m_askBtn = nullptr;
  engine2d::extension::CCControlButton* touchbtn = nullptr;
  engine2d::CCLayer* m_selectItemLayer = nullptr;
  engine2d::CCLayer* m_selectedItemLayer = nullptr;
  engine2d::CCLayer* m_serchLayer = nullptr;
  engine2d::extension::CCControlButton* m_fbBtn = nullptr;
};

}  // namespace TillKeep
