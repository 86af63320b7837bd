/*
 * Declares the chosen-row cell created by the picker's second table, with the layout members it
 * binds and the player and row it last drew.
 */
#pragma once
// A chosen row of the gear-request picker: the name, the mark of the
// friend's kind and the button that puts the friend back.

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKPlayer;

class TKAllFriendSelectedItem : public TKCellBase {
 public:
  static TKAllFriendSelectedItem* create();
  ~TKAllFriendSelectedItem() override;
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  void drawCell(int row) override;
  using TKCellBase::update;
  // Fills the row from the picker's chosen list; drawCell calls it after the base cell draws.
  void update(int row);

  void onDeleteBtnClick(engine2d::CCObject* sender, unsigned int event);

  TKPlayer* getItem() const { return m_item; }
  int getIdx() const { return m_idx; }
  engine2d::CCLabelTTF* getFriendName() const { return m_friendName; }
  engine2d::CCLayer* getSpLayer() const { return m_spLayer; }

 private:
  engine2d::extension::CCScale9Sprite* m_bg = nullptr;
  engine2d::extension::CCControlButton* m_deleteBtn = nullptr;
  engine2d::CCLabelTTF* m_friendName = nullptr;
  engine2d::CCLayer* m_spLayer = nullptr;
  // Holds the player last drawn, retained by update and released by the destructor; it is null
  // after an out-of-range row.
  TKPlayer* m_item = nullptr;
  // Holds the row last drawn, which a tap passes to deleteItemByIdx.
  int m_idx = 0;
};

}  // namespace TillKeep
