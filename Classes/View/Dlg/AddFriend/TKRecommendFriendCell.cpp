/*
 * Draws one row of the add-friend dialog's recommended list from the session's recommendFriendList
 * and hands its button press to the dialog. drawCell records the row index, looks up that row's
 * first dictionary through entryOfRow, and fills the name, level and add mark from its string
 * fields; onAddBtn1 later passes the stored index and the cell to
 * TKAddFriendLayer::addRecommendFriend. The four layout members are bound by name while the ccbi
 * file is read, and released in the destructor.
 */
#include "View/Dlg/AddFriend/TKRecommendFriendCell.h"

#include <cctype>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Util/UIUtil.h"
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Gives "" when the entry is null, the key is missing, or its value is not a CCString, so callers
// never see a null string.
std::string field(CCDictionary* entry, const char* key) {
  auto* value = entry != nullptr ? dynamic_cast<CCString*>(entry->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// True only for exactly four characters spelling null in any case, e.g. "NULL" or "Null"; "nulls"
// or "" give false.
bool isNullName(const std::string& name) {
  if (name.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != "null"[i]) return false;
  }
  return true;
}

}  // namespace

// Each row of the session list is itself an array whose element 0 is the player's dictionary; a
// missing session or list, an index out of range, an empty row or a non-dictionary first element
// all give null.
CCDictionary* TKRecommendFriendCell::entryOfRow(int index) {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  CCArray* rows = s != nullptr ? s->recommendFriendList : nullptr;
  if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->count())) return nullptr;
  auto* row = dynamic_cast<CCArray*>(rows->objectAtIndex(static_cast<unsigned int>(index)));
  if (row == nullptr || row->count() == 0) return nullptr;
  return dynamic_cast<CCDictionary*>(row->objectAtIndex(0));
}

// On a failed init the cell is deleted and null returned; otherwise the caller gets an
// autoreleased cell it must retain to keep.
TKRecommendFriendCell* TKRecommendFriendCell::create() {
  auto* cell = new TKRecommendFriendCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TKRecommendFriendCell::~TKRecommendFriendCell() {
  CC_SAFE_RELEASE(friendName1);
  CC_SAFE_RELEASE(levelNum1);
  CC_SAFE_RELEASE(addBtn1);
  CC_SAFE_RELEASE(m_pChooseSpr);
}

// The ccbi file is only read once the base cell has initialised; either failing makes create
// return null.
bool TKRecommendFriendCell::init() {
  return TKCellBase::init() && readCcbiFile("recommendFriendcell.ccbi");
}

bool TKRecommendFriendCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                      CCNode* node) {
  // Only calls aimed at this cell with one of the four known names are claimed (true); everything
  // else returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "friendName1") {
    bindRetainedMember(friendName1, node);
  } else if (name == "levelNum1") {
    bindRetainedMember(levelNum1, node);
  } else if (name == "addBtn1") {
    bindRetainedMember(addBtn1, node);
  } else if (name == "m_pChooseSpr") {
    bindRetainedMember(m_pChooseSpr, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKRecommendFriendCell::onResolveCCBCCControlSelector(CCObject* target,
                                                                          const char* name) {
  if (target == this && name != nullptr && std::string(name) == "onAddBtn1") {
    return cccontrol_selector(TKRecommendFriendCell::onAddBtn1);
  }
  return nullptr;
}

void TKRecommendFriendCell::drawCell(int index) {
  // Stored before anything else so onAddBtn1 reports this row even when the row turns out to be
  // empty.
  rowIndex = index;
  TKCellBase::drawCell(index);
  CCDictionary* entry = entryOfRow(index);
  // A row past the end of the list (after an add-all) draws nothing.
  for (CCNode* node : {static_cast<CCNode*>(friendName1), static_cast<CCNode*>(levelNum1),
                       static_cast<CCNode*>(addBtn1)}) {
    if (node != nullptr) node->setVisible(entry != nullptr);
  }
  // The mark is hidden before the early return so an empty row never shows a leftover mark from a
  // reused cell.
  if (m_pChooseSpr != nullptr) m_pChooseSpr->setVisible(false);
  if (entry == nullptr) return;
  std::string name = field(entry, "displayname");
  // A missing, empty or "null" display name falls back to the player's gameuid as the shown name.
  if (name.empty() || isNullName(name)) name = field(entry, "gameuid");
  if (friendName1 != nullptr) UIUtil::fitLabelText(friendName1, name, true);
  if (levelNum1 != nullptr) levelNum1->setString(field(entry, "level").c_str());
  // The mark shows only when hasAdded is exactly "1"; any other value, or none, leaves it hidden.
  if (m_pChooseSpr != nullptr) m_pChooseSpr->setVisible(field(entry, "hasAdded") == "1");
}

void TKRecommendFriendCell::onAddBtn1(CCObject*, unsigned int) {
  // The dialog decides what toggling means; this cell only supplies its row and itself.
  TKAddFriendLayer::shared()->addRecommendFriend(rowIndex, this);
}

}  // namespace TillKeep
