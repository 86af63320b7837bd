/*
 * Runs the gear-request picker as one shared instance that holds three retained arrays: every
 * eligible friend (m_allItems), the candidates shown in the left table (m_selectItems) and the
 * chosen ones (m_selectedItems). onActive rebuilds the candidates from the session's friend lists,
 * and renderLists sizes both tables from the array counts. The row cells read players back by
 * index. Their taps call pickCandidate or deleteItemByIdx, which move a player between the two
 * arrays and redraw. A search rebuilds the candidates from m_allItems. Sending posts one request
 * and closes the dialog, and the reply refreshes the request manager.
 */
#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"

#include <cctype>

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Holds the instance handed out by shared(). purgePopup and the destructor clear it, so a later
// call builds a fresh picker.
TKAllFriendSelectLayer* s_shared = nullptr;

const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Lower-cases the text for case-insensitive search, for example "Anna" becomes "anna".
std::string lowered(std::string text) {
  // Byte by byte: only plain letters change.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void fit(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr) UIUtil::fitLabelText(label, text, false);
}

void message(const std::string& text) {
  TKShowScrollingText::create(text, CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

// Appends only the TKPlayer entries of from, in order. A null source adds nothing, and other
// object types are skipped.
void addPlayers(CCArray* to, CCArray* from) {
  for (unsigned int i = 0; from != nullptr && i < from->count(); ++i) {
    if (auto* player = dynamic_cast<TKPlayer*>(from->objectAtIndex(i))) to->addObject(player);
  }
}

// Creates and retains the array only when member is null, so repeated calls reuse the same array.
// The destructor's release balances the retain.
CCArray* freshArray(CCArray*& member) {
  if (member == nullptr) {
    member = CCArray::create();
    member->retain();
  }
  return member;
}

}  // namespace

// The picker is created lazily with new. s_shared owns that first reference until purgePopup
// releases it.
TKAllFriendSelectLayer* TKAllFriendSelectLayer::shared() {
  if (s_shared == nullptr) s_shared = new TKAllFriendSelectLayer();
  return s_shared;
}

// Reports whether a picker exists without creating one, unlike shared().
bool TKAllFriendSelectLayer::exists() { return s_shared != nullptr; }

// The three arrays are made before any layout is read, so the row lookups and the accessors never
// meet a null array.
TKAllFriendSelectLayer::TKAllFriendSelectLayer() {
  setCCBFileName("AllFriendSelectLayer.ccbi");
  setClassName("TKAllFriendSelectLayer");
  setAllowCleanOnClose(false);
  setCellOpacity(false);
  freshArray(m_selectItems);
  freshArray(m_selectedItems);
  freshArray(m_allItems);
}

TKAllFriendSelectLayer::~TKAllFriendSelectLayer() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_selectTable);
  CC_SAFE_RELEASE(m_selectedTable);
  CC_SAFE_RELEASE(m_selectItems);
  CC_SAFE_RELEASE(m_selectedItems);
  CC_SAFE_RELEASE(m_allItems);
  CC_SAFE_RELEASE(m_editBox);
  CC_SAFE_RELEASE(m_canSelectNum);
  CC_SAFE_RELEASE(m_canSelectTTF);
  CC_SAFE_RELEASE(m_selectedNum);
  CC_SAFE_RELEASE(m_selectedTTF);
  CC_SAFE_RELEASE(m_titleTTF);
  CC_SAFE_RELEASE(m_selectItemLayer);
  CC_SAFE_RELEASE(m_selectedItemLayer);
  CC_SAFE_RELEASE(m_serchLayer);
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(m_btnSendOrGet);
}

// Only the shared picker drops itself. It clears s_shared first and then releases the reference
// taken by new, which may destroy it; the destructor then finds s_shared already null.
void TKAllFriendSelectLayer::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

bool TKAllFriendSelectLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                       CCNode* node) {
  // Binds the ten named layout members. Any other name, a foreign target or a null name returns
  // false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_canSelectNum")
    bindRetainedMember(m_canSelectNum, node);
  else if (name == "m_canSelectTTF")
    bindRetainedMember(m_canSelectTTF, node);
  else if (name == "m_selectedNum")
    bindRetainedMember(m_selectedNum, node);
  else if (name == "m_selectedTTF")
    bindRetainedMember(m_selectedTTF, node);
  else if (name == "m_titleTTF")
    bindRetainedMember(m_titleTTF, node);
  else if (name == "m_selectItemLayer")
    bindRetainedMember(m_selectItemLayer, node);
  else if (name == "m_selectedItemLayer")
    bindRetainedMember(m_selectedItemLayer, node);
  else if (name == "m_serchLayer")
    bindRetainedMember(m_serchLayer, node);
  else if (name == "closeBtn")
    bindRetainedMember(closeBtn, node);
  else if (name == "m_btnSendOrGet")
    bindRetainedMember(m_btnSendOrGet, node);
  else
    return false;
  return true;
}

SEL_MenuHandler TKAllFriendSelectLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKAllFriendSelectLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                           const char* name) {
  // Resolves only the close and send buttons; every other name yields null.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(TKAllFriendSelectLayer::onCloseBtnClick);
  if (n == "onSendOrGetBtnClick") {
    return cccontrol_selector(TKAllFriendSelectLayer::onSendOrGetBtnClick);
  }
  return nullptr;
}

// Fills the three labels with localized text and rebuilds the search field. The old box is removed
// from its layer and released before a new 400 by 44 box is made, retained and added. Without a
// search layer the labels are still filled, but no box exists, so no search can start.
void TKAllFriendSelectLayer::initialize() {
  // A reload must not leave the old search field behind.
  if (m_serchLayer != nullptr) m_serchLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_editBox);
  fit(m_canSelectTTF, raw("freegift_canSelect"));
  fit(m_selectedTTF, raw("freegift_alreadySelect"));
  fit(m_titleTTF, raw("freegift_selectFriend"));
  if (m_serchLayer == nullptr) return;
  CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite("DlgEditBox.png");
  // When the texture is missing, an empty nine-slice sprite keeps the box creatable.
  if (background == nullptr) background = CCScale9Sprite::create();
  background->setCapInsets(CCRect(14, 14, 1, 1));
  background->setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_editBox = CCEditBox::create(CCSize(400, 44), background, nullptr, nullptr);
  if (m_editBox == nullptr) return;
  m_editBox->retain();
  m_editBox->setFontSize(30);
  m_editBox->setPlaceHolder(raw("freegift_inputName"));
  m_editBox->setMaxLength(50);
  m_editBox->setFontColor(ccc3(0, 0, 0));
  m_editBox->setPosition(CCPoint(220, 15));
  m_editBox->setReturnType(kKeyboardReturnTypeDone);
  // Only editBoxReturn acts as delegate; it runs search on the typed text.
  m_editBox->setDelegate(this);
  m_serchLayer->addChild(m_editBox);
}

// Removes both tables from their layers and releases them, leaving the pointers null. The next
// renderLists then creates new tables on the reloaded layout.
void TKAllFriendSelectLayer::dropTables() {
  if (m_selectItemLayer != nullptr && m_selectItemLayer->getChildrenCount() > 0) {
    m_selectItemLayer->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(m_selectTable);
  if (m_selectedItemLayer != nullptr && m_selectedItemLayer->getChildrenCount() > 0) {
    m_selectedItemLayer->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(m_selectedTable);
}

// After a layout reload the search field is rebuilt and the old tables are dropped. The arrays are
// kept until the next onActive.
void TKAllFriendSelectLayer::onReloadCCB() {
  GameUIFactory::onReloadCCB();
  initialize();
  dropTables();
}

// Touch is enabled on entry and disabled on exit, before the base exit runs, for whichever tables
// exist.
void TKAllFriendSelectLayer::onEnter() {
  GameUIFactory::onEnter();
  for (TKTableView* table : {m_selectTable != nullptr ? m_selectTable->getTableView() : nullptr,
                             m_selectedTable != nullptr ? m_selectedTable->getTableView()
                                                        : nullptr}) {
    if (table != nullptr) table->setTouchEnabled(true);
  }
}

void TKAllFriendSelectLayer::onExit() {
  for (TKTableView* table : {m_selectTable != nullptr ? m_selectTable->getTableView() : nullptr,
                             m_selectedTable != nullptr ? m_selectedTable->getTableView()
                                                        : nullptr}) {
    if (table != nullptr) table->setTouchEnabled(false);
  }
  GameUIFactory::onExit();
}

// Rebuilds all three arrays from scratch, so no earlier search or choice survives.
void TKAllFriendSelectLayer::gatherCandidates() {
  m_selectItems->removeAllObjects();
  m_selectedItems->removeAllObjects();
  m_allItems->removeAllObjects();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (session != nullptr) {
    // A friend in both lists is offered twice.
    addPlayers(m_allItems, session->lifeFriendList);
    addPlayers(m_allItems, session->snsFriendList);
  }
  CCArray* asked = TKAllfriendSeleManager::shared()->getsendGameuidsArr();
  // The scan runs from the end, so removing index i never shifts an entry that is still to be
  // checked.
  for (int i = static_cast<int>(m_allItems->count()) - 1; i >= 0; --i) {
    auto* player = static_cast<TKPlayer*>(m_allItems->objectAtIndex(i));
    bool drop = player->gameuid == kNpcFriend;
    // A player is dropped when its id equals the integer value of any CCString in the manager's
    // sent-id array; entries of other types are ignored. For example, with ids "12" and "40" and
    // friends 12, 3006 and 55, only 55 remains.
    for (unsigned int k = 0; !drop && asked != nullptr && k < asked->count(); ++k) {
      auto* id = dynamic_cast<CCString*>(asked->objectAtIndex(k));
      drop = id != nullptr && CommUtil::toInt(id->getCString()) == player->gameuid;
    }
    if (drop) m_allItems->removeObjectAtIndex(i, true);
  }
  // The candidates start as every eligible friend.
  m_selectItems->addObjectsFromArray(m_allItems);
}

// Each opening starts with nothing chosen, the full candidate list, an empty search field and the
// ask-gift title. m_lastSelectIdx is reset so the first render does not scroll.
void TKAllFriendSelectLayer::onActive() {
  m_lastSelectIdx = 0;
  gatherCandidates();
  renderLists();
  if (m_editBox != nullptr) m_editBox->setText("");
  if (m_btnSendOrGet != nullptr) {
    m_btnSendOrGet->setTitleForState(CCString::create(raw("freegift_askGift")),
                                     CCControlStateNormal);
  }
}

// Updates both counts and resizes both tables from the arrays. Each table is created on its first
// call after a layout load, and its cells read their players back through getCurSelectItemByIdx
// and getCurSelectedItemByIdx.
void TKAllFriendSelectLayer::renderLists() {
  const int shown = static_cast<int>(m_selectItems->count());
  if (m_canSelectNum != nullptr) m_canSelectNum->setString(std::to_string(shown).c_str());
  if (m_selectItemLayer != nullptr) {
    if (m_selectTable == nullptr) {
      m_selectTable = TKTableViewExt<TKAllFriendSelectItem>::create();
      m_selectTable->retain();
      m_selectTable->setPosition(CCPoint(20, -15));
      m_selectItemLayer->addChild(m_selectTable);
    }
    m_selectTable->setProperty(shown, kCCScrollViewDirectionVertical, 438, 255, 438, 85);
    // The offset steps by 85 per row from the end. With 10 candidates left and a pick at row 5 it
    // is -(10-1-5)*85 = -340. Picks at rows 0 to 2 keep the table's own offset.
    if (m_lastSelectIdx >= 3 && m_selectTable->getTableView() != nullptr) {
      // Keeps the place where the player picked in view.
      m_selectTable->getTableView()->setContentOffset(
          CCPoint(0, -static_cast<float>(shown - 1 - m_lastSelectIdx) * 85));
    }
  }
  const int chosen = static_cast<int>(m_selectedItems->count());
  if (m_selectedNum != nullptr) m_selectedNum->setString(std::to_string(chosen).c_str());
  if (m_selectedItemLayer != nullptr) {
    if (m_selectedTable == nullptr) {
      m_selectedTable = TKTableViewExt<TKAllFriendSelectedItem>::create();
      m_selectedTable->retain();
      m_selectedTable->setPosition(CCPoint(25, -5));
      m_selectedItemLayer->addChild(m_selectedTable);
    }
    m_selectedTable->setProperty(chosen, kCCScrollViewDirectionVertical, 296, 310, 296, 55);
  }
}

// Out-of-range rows give null, which the rows treat as having no player.
TKPlayer* TKAllFriendSelectLayer::getCurSelectItemByIdx(int row) {
  if (row < 0 || row >= static_cast<int>(m_selectItems->count())) return nullptr;
  return static_cast<TKPlayer*>(m_selectItems->objectAtIndex(row));
}

TKPlayer* TKAllFriendSelectLayer::getCurSelectedItemByIdx(int row) {
  if (row < 0 || row >= static_cast<int>(m_selectedItems->count())) return nullptr;
  return static_cast<TKPlayer*>(m_selectedItems->objectAtIndex(row));
}

int TKAllFriendSelectLayer::getHaveSelectedCount() const {
  return static_cast<int>(m_selectedItems->count());
}

// The pick is allowed while the requests sent today plus those chosen now stay below kDailyLimit.
// With a limit of 15, 10 sent and 4 chosen, one more pick is allowed and brings the total to 15;
// the next pick shows the workshopStar_4 text with the limit filled in.
void TKAllFriendSelectLayer::pickCandidate(int row) {
  const int limit = TKAllfriendSeleManager::kDailyLimit;
  if (TKAllfriendSeleManager::shared()->getsendTimes() + getHaveSelectedCount() < limit) {
    selectItemByIdx(row);
    return;
  }
  message(TKLocalization::sharedLocalization()->getTextEx("workshopStar_4",
                                                         std::to_string(limit).c_str()));
}

// Moves the candidate at row to the end of the chosen list. An out-of-range row, or a chosen list
// already at kMostChosen, does nothing. The entry is added before it is removed, so the chosen
// array holds it before the candidate array lets go.
void TKAllFriendSelectLayer::selectItemByIdx(int row) {
  if (row < 0 || row >= static_cast<int>(m_selectItems->count()) ||
      getHaveSelectedCount() >= kMostChosen) {
    return;
  }
  CCObject* entry = m_selectItems->objectAtIndex(row);
  m_selectedItems->addObject(entry);
  m_selectItems->removeObjectAtIndex(row, true);
  m_lastSelectIdx = row;
  renderLists();
}

// Puts a chosen friend back at the end of the candidate list, not at its old place. The redraw
// still scrolls by the m_lastSelectIdx of the last pick.
void TKAllFriendSelectLayer::deleteItemByIdx(int row) {
  if (row < 0 || row >= getHaveSelectedCount()) return;
  CCObject* entry = m_selectedItems->objectAtIndex(row);
  m_selectItems->addObject(entry);
  m_selectedItems->removeObjectAtIndex(row, true);
  renderLists();
}

// For example, an empty name with game id 42 gives "42".
std::string TKAllFriendSelectLayer::rowName(TKPlayer* player) {
  if (player == nullptr) return "";
  const std::string& name = player->displayName;
  return name.empty() || name == "null" ? std::to_string(player->gameuid) : name;
}

// Case-insensitive substring search over m_allItems. The candidates become those whose display
// name, or game id when the name is empty, contains the lowered text. For example, "an" finds
// "Anna" and "Dan", and an empty text matches everyone. Unlike rowName, a name of "null" is
// matched as that word.
void TKAllFriendSelectLayer::search(const std::string& text) {
  m_selectItems->removeAllObjects();
  const std::string wanted = lowered(text);
  for (unsigned int i = 0; i < m_allItems->count(); ++i) {
    auto* player = static_cast<TKPlayer*>(m_allItems->objectAtIndex(i));
    const std::string name =
        player->displayName.empty() ? std::to_string(player->gameuid) : player->displayName;
    if (lowered(name).find(wanted) != std::string::npos) m_selectItems->addObject(player);
  }
  // A chosen friend never comes back through a search.
  for (unsigned int i = 0; i < m_selectedItems->count(); ++i) {
    m_selectItems->removeObject(m_selectedItems->objectAtIndex(i), true);
  }
  renderLists();
}

void TKAllFriendSelectLayer::editBoxEditingDidBegin(CCEditBox*) {}
void TKAllFriendSelectLayer::editBoxEditingDidEnd(CCEditBox*) {}
void TKAllFriendSelectLayer::editBoxTextChanged(CCEditBox*, const std::string&) {}

// A null box or null text searches with an empty string, which restores every unchosen friend.
void TKAllFriendSelectLayer::editBoxReturn(CCEditBox* editBox) {
  const char* text = editBox != nullptr ? editBox->getText() : nullptr;
  search(text != nullptr ? text : "");
}

// Does nothing when nobody is chosen. Otherwise it joins the chosen ids with commas, for example
// "12,40,55", and closes right after doSend without waiting for the reply.
void TKAllFriendSelectLayer::onSendOrGetBtnClick(CCObject*, unsigned int) {
  if (m_selectedItems->count() == 0) return;
  std::string ids;
  for (unsigned int i = 0; i < m_selectedItems->count(); ++i) {
    if (!ids.empty()) ids += ",";
    ids += std::to_string(static_cast<TKPlayer*>(m_selectedItems->objectAtIndex(i))->gameuid);
  }
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand("GearCmd");
  cmd->add("action", "send");
  cmd->add("fgameuid", ids);
  cmd->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKAllFriendSelectLayer::onSendSuccess), nullptr));
  cmd->doSend();
  close();
}

// A reply without result data is ignored. Otherwise the data reinitialises the request manager,
// which supplies the sent count and ids for the next opening.
void TKAllFriendSelectLayer::onSendSuccess(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data == nullptr) return;
  TKAllfriendSeleManager::shared()->initData(data);
  message(raw("freegift_sendSuccess"));
}

void TKAllFriendSelectLayer::onCloseBtnClick(CCObject*, unsigned int) { close(); }

}  // namespace TillKeep
