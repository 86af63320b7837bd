#pragma once
// The gear-request picker: a modal dialog in which the player chooses the
// friends to ask for a gear. It offers the life friends and the friends of
// the second friend tab, leaves out those asked within the last day and the
// built-in friend, and allows 15 requests a day, counting those already
// sent. Confirming sends one "GearCmd" "send" naming every chosen friend;
// its reply replaces the gear-request state. One picker serves every
// opening; nothing chosen survives a closing.

#include <string>

#include "View/Dlg/Friend/TKAllFriendSelectItem.h"
#include "View/Dlg/Friend/TKAllFriendSelectedItem.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "extensions.h"

namespace TillKeep {

class TKPlayer;

class TKAllFriendSelectLayer : public GameUIFactory,
                               public engine2d::extension::CCEditBoxDelegate {
 public:
  /// Most friends chosen at once.
  static constexpr int kMostChosen = 50;
  /// The built-in friend, never offered.
  static constexpr int kNpcFriend = 3006;

  /// The picker, made on the first call; it lives until purgePopup().
  static TKAllFriendSelectLayer* shared();
  static bool exists();

  TKAllFriendSelectLayer();
  ~TKAllFriendSelectLayer() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  void onEnter() override;
  void onExit() override;

  void editBoxEditingDidBegin(engine2d::extension::CCEditBox* editBox) override;
  void editBoxEditingDidEnd(engine2d::extension::CCEditBox* editBox) override;
  void editBoxTextChanged(engine2d::extension::CCEditBox* editBox,
                          const std::string& text) override;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;

  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event);
  /// Sends the request for the chosen friends and closes at once.
  void onSendOrGetBtnClick(engine2d::CCObject* sender, unsigned int event);
  /// The reply to the request: the new gear state and the success message.
  void onSendSuccess(engine2d::CCObject* result);

  // Used by the rows.
  TKPlayer* getCurSelectItemByIdx(int row);
  TKPlayer* getCurSelectedItemByIdx(int row);
  /// A candidate row's pick: refused with the daily-limit message when the
  /// requests sent today plus the chosen reach 15.
  void pickCandidate(int row);
  void selectItemByIdx(int row);
  void deleteItemByIdx(int row);
  int getHaveSelectedCount() const;

  /// The name a row shows: the display name, or the game id when that is
  /// empty or "null".
  static std::string rowName(TKPlayer* player);
  /// Runs the search for `text` (as finishing the search field does).
  void search(const std::string& text);

  engine2d::CCArray* getAllItems() const { return m_allItems; }
  engine2d::CCArray* getSelectItems() const { return m_selectItems; }
  engine2d::CCArray* getSelectedItems() const { return m_selectedItems; }
  int getLastSelectIdx() const { return m_lastSelectIdx; }
  engine2d::CCLabelTTF* getCanSelectNum() const { return m_canSelectNum; }
  engine2d::CCLabelTTF* getSelectedNum() const { return m_selectedNum; }
  engine2d::extension::CCControlButton* getSendButton() const { return m_btnSendOrGet; }
  engine2d::extension::CCEditBox* getEditBox() const { return m_editBox; }
  TKTableViewExt<TKAllFriendSelectItem>* getSelectTable() const { return m_selectTable; }
  TKTableViewExt<TKAllFriendSelectedItem>* getSelectedTable() const { return m_selectedTable; }

 private:
  void gatherCandidates();
  void renderLists();
  void dropTables();

  TKTableViewExt<TKAllFriendSelectItem>* m_selectTable = nullptr;
  TKTableViewExt<TKAllFriendSelectedItem>* m_selectedTable = nullptr;
  engine2d::CCArray* m_selectItems = nullptr;
  engine2d::CCArray* m_selectedItems = nullptr;
  engine2d::CCArray* m_allItems = nullptr;
  engine2d::extension::CCEditBox* m_editBox = nullptr;
  int m_lastSelectIdx = 0;

  engine2d::CCLabelTTF* m_canSelectNum = nullptr;
  engine2d::CCLabelTTF* m_canSelectTTF = nullptr;
  engine2d::CCLabelTTF* m_selectedNum = nullptr;
  engine2d::CCLabelTTF* m_selectedTTF = nullptr;
  engine2d::CCLabelTTF* m_titleTTF = nullptr;
  engine2d::CCLayer* m_selectItemLayer = nullptr;
  engine2d::CCLayer* m_selectedItemLayer = nullptr;
  engine2d::CCLayer* m_serchLayer = nullptr;
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_btnSendOrGet = nullptr;
};

}  // namespace TillKeep
