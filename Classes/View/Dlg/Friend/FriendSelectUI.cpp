/*
 * Runs the friend picker as one shared dialog. The opener sets the mode, item and exclusions, and
 * onActive fills the candidates from the cached or freshly requested social-network friends plus
 * the session's life friends. The rows then call back by index to move entries between lists.
 * m_allItems is the search pool, m_selectItems the shown (possibly filtered) candidates,
 * m_selectedItems the chosen ones, and m_fbFriendItems caches social entries for the next showing.
 * Every move re-renders both tables, and onAskBtn turns the chosen entries into comma-joined id
 * lists for the mode's action before closing.
 */
#include "View/Dlg/Friend/FriendSelectUI.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKFacebookRequestResult.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The one picker that shared() hands out; purgePopup and the destructor clear it, so exists()
// tells whether the picker is alive.
FriendSelectUI* s_shared = nullptr;
// In send mode this item id gets its own message text instead of one that names the item.
constexpr int kCoinItem = 100021;

const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Yields an empty string for a null entry, a missing key or a value that is not a CCString.
std::string textOf(CCDictionary* entry, const char* key) {
  auto* value = entry != nullptr ? dynamic_cast<CCString*>(entry->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// Case folding for search; the unsigned char cast keeps bytes above 127 from reaching tolower as
// negative values.
std::string lowered(std::string text) {
  // Byte by byte: only plain letters change.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void removeFrom(CCArray* list, CCObject* entry) {
  if (list != nullptr && entry != nullptr) list->removeObject(entry, true);
}

void fit(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr) UIUtil::fitLabelText(label, text, false);
}

}  // namespace

// Created lazily and never autoreleased here, so the instance lives until purgePopup releases it.
FriendSelectUI* FriendSelectUI::shared() {
  if (s_shared == nullptr) s_shared = new FriendSelectUI();
  return s_shared;
}

bool FriendSelectUI::exists() { return s_shared != nullptr; }

int FriendSelectUI::getFbFriendsLimit() { return shared()->m_fbFriendLimit; }

void FriendSelectUI::setFbFriendsLimit(int limit) { shared()->m_fbFriendLimit = limit; }

FriendSelectUI::FriendSelectUI() {
  setCCBFileName("friendSelector.ccbi");
  setClassName("FriendSelectUI");
  setAllowCleanOnClose(false);
  setCellOpacity(false);
}

// Removing all observers keeps a late MFBFriendsList notification from reaching a freed picker;
// each bound node and each list is released once.
FriendSelectUI::~FriendSelectUI() {
  if (s_shared == this) s_shared = nullptr;
  CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  CC_SAFE_RELEASE(m_selectTable);
  CC_SAFE_RELEASE(m_selectedTable);
  CC_SAFE_RELEASE(m_allItems);
  CC_SAFE_RELEASE(m_selectItems);
  CC_SAFE_RELEASE(m_selectedItems);
  CC_SAFE_RELEASE(m_fbFriendItems);
  CC_SAFE_RELEASE(m_editBox);
  CC_SAFE_RELEASE(m_titleTTF);
  CC_SAFE_RELEASE(m_canSelectTTF);
  CC_SAFE_RELEASE(m_canSelectNum);
  CC_SAFE_RELEASE(m_selectedTTF);
  CC_SAFE_RELEASE(m_selectedNum);
  CC_SAFE_RELEASE(m_searchTxt);
  CC_SAFE_RELEASE(m_askBtnTTF);
  CC_SAFE_RELEASE(m_askBtn);
  CC_SAFE_RELEASE(touchbtn);
  CC_SAFE_RELEASE(m_selectItemLayer);
  CC_SAFE_RELEASE(m_selectedItemLayer);
  CC_SAFE_RELEASE(m_serchLayer);
  CC_SAFE_RELEASE(m_fbBtn);
}

// Only the shared instance purges itself; clearing s_shared before release lets the next shared()
// call build a new picker.
void FriendSelectUI::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

bool FriendSelectUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  // Names not listed here are reported as unbound by returning false; each bound node is released
  // in the destructor.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_titleTTF")
    bindRetainedMember(m_titleTTF, node);
  else if (name == "m_canSelectTTF")
    bindRetainedMember(m_canSelectTTF, node);
  else if (name == "m_canSelectNum")
    bindRetainedMember(m_canSelectNum, node);
  else if (name == "m_selectedTTF")
    bindRetainedMember(m_selectedTTF, node);
  else if (name == "m_selectedNum")
    bindRetainedMember(m_selectedNum, node);
  else if (name == "m_searchTxt")
    bindRetainedMember(m_searchTxt, node);
  else if (name == "m_askBtnTTF")
    bindRetainedMember(m_askBtnTTF, node);
  else if (name == "m_askBtn")
    bindRetainedMember(m_askBtn, node);
  else if (name == "touchbtn")
    bindRetainedMember(touchbtn, node);
  else if (name == "m_selectItemLayer")
    bindRetainedMember(m_selectItemLayer, node);
  else if (name == "m_selectedItemLayer")
    bindRetainedMember(m_selectedItemLayer, node);
  else if (name == "m_serchLayer")
    bindRetainedMember(m_serchLayer, node);
  else if (name == "m_fbBtn")
    bindRetainedMember(m_fbBtn, node);
  else
    return false;
  return true;
}

SEL_MenuHandler FriendSelectUI::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler FriendSelectUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(FriendSelectUI::onCloseBtn);
  if (n == "onSelectAllBtn") return cccontrol_selector(FriendSelectUI::onSelectAllBtn);
  if (n == "onAskBtn") return cccontrol_selector(FriendSelectUI::onAskBtn);
  if (n == "onFbBtnClick") return cccontrol_selector(FriendSelectUI::onFbBtnClick);
  return nullptr;
}

// Clearing m_fbListLoaded makes the next onActive request the social list again instead of reusing
// the cache.
void FriendSelectUI::initialize() {
  m_fbListLoaded = false;
  fit(m_canSelectTTF, raw("freegift_canSelect"));
  fit(m_selectedTTF, raw("freegift_alreadySelect"));
  fit(m_titleTTF, raw("freegift_selectFriend"));
  // The search box is built once and stays retained, so later initialize calls skip this block; a
  // missing DlgEditBox.png falls back to an empty nine-slice sprite.
  if (m_editBox == nullptr && m_serchLayer != nullptr) {
    CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite("DlgEditBox.png");
    if (background == nullptr) background = CCScale9Sprite::create();
    background->setCapInsets(CCRect(14, 14, 1, 1));
    background->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_editBox = CCEditBox::create(CCSize(400, 44), background, nullptr, nullptr);
    if (m_editBox != nullptr) {
      m_editBox->retain();
      m_editBox->setFontSize(30);
      m_editBox->setPlaceHolder(raw("freegift_inputName"));
      m_editBox->setMaxLength(50);
      m_editBox->setFontColor(ccc3(0, 0, 0));
      m_editBox->setPosition(CCPoint(220, 15));
      m_editBox->setReturnType(kKeyboardReturnTypeDone);
      m_editBox->setDelegate(this);
      m_serchLayer->addChild(m_editBox);
    }
  }
}

void FriendSelectUI::onEnter() {
  GameUIFactory::onEnter();
  // Touch on both tables follows the dialog being on screen; tables not yet created are skipped.
  for (TKTableView* table : {m_selectTable != nullptr ? m_selectTable->getTableView() : nullptr,
                             m_selectedTable != nullptr ? m_selectedTable->getTableView()
                                                        : nullptr}) {
    if (table != nullptr) table->setTouchEnabled(true);
  }
}

void FriendSelectUI::onExit() {
  for (TKTableView* table : {m_selectTable != nullptr ? m_selectTable->getTableView() : nullptr,
                             m_selectedTable != nullptr ? m_selectedTable->getTableView()
                                                        : nullptr}) {
    if (table != nullptr) table->setTouchEnabled(false);
  }
  GameUIFactory::onExit();
}

// Exact match against a comma-separated id list. For excludeUids "a,b" and uid "b", the first pass
// compares "a", moves start past the comma, then matches "b". An empty list excludes nothing.
bool FriendSelectUI::excluded(const std::string& excludeUids, const std::string& uid) {
  if (excludeUids.empty()) return false;
  size_t start = 0;
  // The <= lets a trailing comma produce one final empty id instead of ending the loop early.
  while (start <= excludeUids.size()) {
    const size_t comma = excludeUids.find(',', start);
    const std::string id =
        excludeUids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (id == uid) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

void FriendSelectUI::onActive() {
  m_lastSelectIdx = 0;
  if (m_fbBtn != nullptr) {
    // The connect button is offered only when social features may be shown and the player is not
    // logged in.
    const bool offer = TKActivityManager::shared()->isCanShowFbRelated() && !TKUtilies::fbIsLogin();
    m_fbBtn->setVisible(offer);
    if (offer) {
      m_fbBtn->setTitleForState(CCString::create(raw("facebook-CONNECT")), CCControlStateNormal);
      m_fbBtn->setTitleForState(CCString::create(raw("facebook-CONNECT")),
                                CCControlStateHighlighted);
    }
  }
  if (touchbtn != nullptr) touchbtn->setTouchPriority(0);
  if (m_selectedItemLayer != nullptr) m_selectedItemLayer->setTouchPriority(0);
  // Cached path: candidates are rebuilt from m_fbFriendItems minus the current exclusions, and the
  // chosen list is emptied. Life friends stored there are TKPlayer objects, so they fail the
  // dictionary cast here and are added again below.
  if (m_fbListLoaded && m_mode != "winnower") {
    m_selectItems->removeAllObjects();
    m_selectedItems->removeAllObjects();
    m_allItems->removeAllObjects();
    for (unsigned int i = 0; i < m_fbFriendItems->count(); ++i) {
      auto* entry = dynamic_cast<CCDictionary*>(m_fbFriendItems->objectAtIndex(i));
      if (entry == nullptr || excluded(m_excludeUids, textOf(entry, "uid"))) continue;
      m_allItems->addObject(entry);
      m_selectItems->addObject(entry);
    }
  } else {
    // Fresh path: all four lists are replaced, and with a social login the friend list is
    // requested. onFBFriendsList fills the lists when MFBFriendsList arrives. Winnower asks for
    // friends who do not play and keeps m_fbListLoaded false, so each showing asks again.
    for (CCArray** list : {&m_selectItems, &m_selectedItems, &m_allItems, &m_fbFriendItems}) {
      CC_SAFE_RELEASE(*list);
      *list = CCArray::create();
      (*list)->retain();
    }
    if (TKUtilies::fbIsLogin()) {
      if (m_mode == "winnower") {
        m_fbListLoaded = false;
        TKUtilies::getNoFBAppFriendList(m_fbFriendLimit);
      } else {
        TKUtilies::getFBAppFriendList(m_fbFriendLimit);
      }
      CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
          this, callfuncO_selector(FriendSelectUI::onFBFriendsList), "MFBFriendsList", nullptr);
    }
  }
  // Life friends, each once: never the built-in friend nor the player.
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  CCArray* life = session != nullptr ? session->lifeFriendList : nullptr;
  for (unsigned int i = 0; life != nullptr && i < life->count(); ++i) {
    auto* friendPlayer = dynamic_cast<TKPlayer*>(life->objectAtIndex(i));
    if (friendPlayer == nullptr || friendPlayer->gameuid == TKPlayer::kNpcGameuid ||
        (me != nullptr && friendPlayer->gameuid == me->gameuid)) {
      continue;
    }
    // Removing before adding keeps each life friend at most once per list, even when
    // m_fbFriendItems still holds it from an earlier showing.
    for (CCArray* list : {m_selectItems, m_allItems, m_fbFriendItems}) {
      removeFrom(list, friendPlayer);
      list->addObject(friendPlayer);
    }
  }
  // Both tables and the button label are refreshed, and the search box is emptied to match the
  // unfiltered candidate list.
  renderSelectList();
  renderSelectedList();
  setButtonLabel();
  if (m_editBox != nullptr) m_editBox->setText("");
}

void FriendSelectUI::onFBFriendsList(CCObject* result) {
  // Winnower results are never marked loaded, so the cached path of onActive never reuses them.
  if (m_mode != "winnower") m_fbListLoaded = true;
  // Creates the lists here if the notification arrives before onActive has made them.
  if (m_selectItems == nullptr) {
    for (CCArray** list : {&m_selectItems, &m_selectedItems, &m_allItems, &m_fbFriendItems}) {
      if (*list == nullptr) {
        *list = CCArray::create();
        (*list)->retain();
      }
    }
  }
  if (auto* friends = dynamic_cast<TKFacebookRequestResult*>(result)) {
    for (const _TKFriendInfoEntity& info : friends->getFriendList()) {
      // Excluded ids are dropped; each kept friend becomes one dictionary shared by the candidate,
      // pool and cache lists.
      if (excluded(m_excludeUids, info.uid)) continue;
      CCDictionary* entry = CCDictionary::create();
      entry->setObject(CCString::create(info.userName), "name");
      entry->setObject(CCString::create(info.uid), "uid");
      m_selectItems->addObject(entry);
      m_allItems->addObject(entry);
      m_fbFriendItems->addObject(entry);
    }
  }
  renderSelectList();
  renderSelectedList();
  // Unsubscribes after one delivery; onActive subscribes again when it requests a new list.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MFBFriendsList");
}

void FriendSelectUI::renderSelectList() {
  const int count = m_selectItems != nullptr ? static_cast<int>(m_selectItems->count()) : 0;
  if (m_canSelectNum != nullptr) m_canSelectNum->setString(std::to_string(count).c_str());
  if (m_selectItemLayer == nullptr) return;
  // The table is created on the first render and retained; later renders only pass the new count
  // to setProperty.
  if (m_selectTable == nullptr) {
    m_selectTable = TKTableViewExt<FriendSelectItem>::create();
    m_selectTable->retain();
    m_selectTable->setPosition(CCPoint(20, -15));
    m_selectItemLayer->addChild(m_selectTable);
  }
  m_selectTable->setProperty(count, kCCScrollViewDirectionVertical, 438, 255, 438, 85);
  // Scroll trace with 85 per row, as passed to setProperty: count 10 and a pick at row 4 give y =
  // -(10 - 1 - 4) * 85 = -425. Picks in rows 0 to 2 leave the offset untouched here.
  if (m_lastSelectIdx >= 3 && m_selectTable->getTableView() != nullptr) {
    // Keeps the place where the player picked in view.
    m_selectTable->getTableView()->setContentOffset(
        CCPoint(0, -static_cast<float>(count - 1 - m_lastSelectIdx) * 85));
  }
}

void FriendSelectUI::renderSelectedList() {
  const int count = m_selectedItems != nullptr ? static_cast<int>(m_selectedItems->count()) : 0;
  if (m_selectedNum != nullptr) m_selectedNum->setString(std::to_string(count).c_str());
  if (m_selectedItemLayer == nullptr) return;
  if (m_selectedTable == nullptr) {
    m_selectedTable = TKTableViewExt<FriendSelectedItem>::create();
    m_selectedTable->retain();
    m_selectedTable->setPosition(CCPoint(25, -5));
    m_selectedItemLayer->addChild(m_selectedTable);
  }
  m_selectedTable->setProperty(count, kCCScrollViewDirectionVertical, 296, 310, 296, 55);
}

// Modes send and ask offer to choose all and act when nothing is chosen, since onAskBtn then
// chooses by itself; winnower and any unknown mode keep freegift_send.
void FriendSelectUI::setButtonLabel() {
  const bool none = m_selectedItems == nullptr || m_selectedItems->count() == 0;
  const char* key = "freegift_send";
  if (m_mode == "send") {
    key = none ? "freegift_selectAllandSend" : "freegift_send";
  } else if (m_mode == "ask") {
    key = none ? "freegift_selectAllandAsk" : "freegift_askGift";
  } else if (m_mode == "invite") {
    key = "EventFriend_Title";
  }
  fit(m_askBtnTTF, raw(key));
}

CCObject* FriendSelectUI::getCurSelectItemByIdx(int row) {
  if (m_selectItems == nullptr || row < 0 || row >= static_cast<int>(m_selectItems->count())) {
    return nullptr;
  }
  return m_selectItems->objectAtIndex(row);
}

CCObject* FriendSelectUI::getCurSelectedItemByIdx(int row) {
  if (m_selectedItems == nullptr || row < 0 || row >= static_cast<int>(m_selectedItems->count())) {
    return nullptr;
  }
  return m_selectedItems->objectAtIndex(row);
}

// A pick is ignored once kMostChosen (50) entries are chosen, or when the row lies outside the
// shown candidates.
void FriendSelectUI::selectItemByIdx(int row) {
  if (m_selectItems == nullptr || row < 0 || row >= static_cast<int>(m_selectItems->count()) ||
      static_cast<int>(m_selectedItems->count()) >= kMostChosen) {
    return;
  }
  CCObject* entry = m_selectItems->objectAtIndex(row);
  // Held across the moves so the entry survives its removal from the candidate list whatever the
  // arrays do with their references.
  entry->retain();
  m_selectedItems->addObject(entry);
  removeFrom(m_allItems, entry);
  m_selectItems->removeObjectAtIndex(row, true);
  entry->release();
  // The label depends only on whether anything is chosen, so it changes only when the count goes
  // from 0 to 1.
  if (m_selectedItems->count() == 1) setButtonLabel();
  m_lastSelectIdx = row;
  renderSelectList();
  renderSelectedList();
}

// Returns a chosen entry to the end of the candidate and pool lists, not to its former place.
void FriendSelectUI::deleteItemByIdx(int row) {
  if (m_selectedItems == nullptr || row < 0 ||
      row >= static_cast<int>(m_selectedItems->count())) {
    return;
  }
  CCObject* entry = m_selectedItems->objectAtIndex(row);
  entry->retain();
  m_selectItems->addObject(entry);
  m_allItems->addObject(entry);
  m_selectedItems->removeObjectAtIndex(row, true);
  entry->release();
  // The label resets only when the last chosen entry leaves.
  if (m_selectedItems->count() == 0) setButtonLabel();
  renderSelectList();
  renderSelectedList();
}

// Moves up to count entries from the front of the shown candidates, stopping early if they run
// out; each moved entry also leaves the search pool.
void FriendSelectUI::moveToChosen(unsigned int count) {
  for (unsigned int i = 0; i < count && m_selectItems->count() > 0; ++i) {
    CCObject* entry = m_selectItems->objectAtIndex(0);
    entry->retain();
    m_selectedItems->addObject(entry);
    removeFrom(m_allItems, entry);
    m_selectItems->removeObjectAtIndex(0, true);
    entry->release();
  }
}

// Fills the chosen list up to kMostChosen. With 60 shown and 10 chosen, 40 move from the front and
// 20 stay. With 30 shown and 10 chosen, all 30 move and both candidate lists are emptied,
// including pool entries a search had hidden.
void FriendSelectUI::onSelectAllBtn(CCObject*, unsigned int) {
  if (m_selectItems == nullptr) return;
  const unsigned int shown = m_selectItems->count();
  const unsigned int chosen = m_selectedItems->count();
  if (shown + chosen > static_cast<unsigned int>(kMostChosen)) {
    moveToChosen(kMostChosen - chosen);
  } else {
    moveToChosen(shown);
    m_selectItems->removeAllObjects();
    m_allItems->removeAllObjects();
  }
  renderSelectList();
  renderSelectedList();
}

std::string FriendSelectUI::entryName(CCObject* entry) {
  if (auto* player = dynamic_cast<TKPlayer*>(entry)) {
    const std::string& name = player->displayName;
    return name.empty() || name == "null" ? std::to_string(player->gameuid) : name;
  }
  return textOf(dynamic_cast<CCDictionary*>(entry), "name");
}

// Case-insensitive substring match over the pool, kept in pool order. Empty text matches every
// pool entry, and chosen entries never appear because they are not in the pool.
void FriendSelectUI::search(const std::string& text) {
  if (m_selectItems == nullptr) return;
  m_selectItems->removeAllObjects();
  const std::string wanted = lowered(text);
  for (unsigned int i = 0; i < m_allItems->count(); ++i) {
    CCObject* entry = m_allItems->objectAtIndex(i);
    if (lowered(entryName(entry)).find(wanted) != std::string::npos) m_selectItems->addObject(entry);
  }
  renderSelectList();
  renderSelectedList();
}

void FriendSelectUI::editBoxEditingDidBegin(CCEditBox*) {}
void FriendSelectUI::editBoxEditingDidEnd(CCEditBox*) {}
void FriendSelectUI::editBoxTextChanged(CCEditBox*, const std::string&) {}

void FriendSelectUI::editBoxReturn(CCEditBox* editBox) {
  const char* text = editBox != nullptr ? editBox->getText() : nullptr;
  // A null box or null text searches for the empty string, which brings back all candidates.
  search(text != nullptr ? text : "");
}

// With nothing chosen, the button acts on the shown candidates: 70 shown means the first 50 are
// chosen; 30 shown means all 30, and both candidate lists are cleared. With none shown and none
// chosen it returns and the dialog stays open.
void FriendSelectUI::onAskBtn(CCObject*, unsigned int) {
  if (m_selectItems == nullptr) return;
  if (m_selectedItems->count() == 0) {
    const unsigned int shown = m_selectItems->count();
    if (shown == 0) return;
    if (shown > static_cast<unsigned int>(kMostChosen)) {
      moveToChosen(kMostChosen);
    } else {
      moveToChosen(shown);
      m_selectItems->removeAllObjects();
      m_allItems->removeAllObjects();
    }
  }
  // An item without a catalogue row is named by nothing.
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(m_itemId);
  const std::string itemName = row != nullptr ? raw(row->name.c_str()) : "";
  CCArray* ids = CCArray::create();
  std::string uidList;
  std::string gameuidList;
  // Life friends contribute game ids and social friends their uid strings; the uid objects are
  // also gathered for the social-network post.
  for (unsigned int i = 0; i < m_selectedItems->count(); ++i) {
    CCObject* entry = m_selectedItems->objectAtIndex(i);
    if (auto* player = dynamic_cast<TKPlayer*>(entry)) {
      gameuidList += std::to_string(player->gameuid) + ",";
    } else if (auto* social = dynamic_cast<CCDictionary*>(entry)) {
      if (auto* uid = dynamic_cast<CCString*>(social->objectForKey("uid"))) {
        ids->addObject(uid);
        uidList += std::string(uid->getCString()) + ",";
      }
    }
  }
  // Drops the trailing comma, so two ids give "1,2"; an empty list stays empty.
  if (!uidList.empty()) uidList.pop_back();
  if (!gameuidList.empty()) gameuidList.pop_back();
  TKLocalization* loc = TKLocalization::sharedLocalization();
  std::string message;
  // Only ask passes the game ids. Send and invite pass only social uids. Winnower calls no
  // controller and only builds the invite text with the player's game id, or 0 without an active
  // player.
  if (m_mode == "ask") {
    TKGiftController::shared()->doRequestAction(uidList, gameuidList, m_itemId);
    message = loc->getTextEx("freegift_comfirmCellMsg", itemName.c_str());
  } else if (m_mode == "send") {
    TKGiftController::shared()->doSendAction(uidList, m_itemId);
    message = m_itemId == kCoinItem
                  ? std::string(raw("freegift_giftRequestCoinMsg"))
                  : loc->getTextEx("freegift_giftRequestMsg", itemName.c_str());
  } else if (m_mode == "invite") {
    TKGlobalActivityController::shared()->doInviteAction(uidList);
    message = raw("EventFriend_Request");
  } else if (m_mode == "winnower") {
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    message = std::string(raw("inviteinfo")) + raw("MyGameIDTip") + ":" +
              std::to_string(me != nullptr ? me->gameuid : 0);
  }
  TKStaticData* settings = TKStaticData::shared();
  // Counted on every confirm, whatever the mode.
  settings->setInt("send_gift_times", settings->getInt("send_gift_times", 0) + 1);
  // The social-network post is made only when at least one social friend is chosen.
  if (ids->count() > 0) TKUtilies::postFBSelectedFriendList(ids, message);
  close();
}

void FriendSelectUI::onFbBtnClick(CCObject*, unsigned int) {
  // When already logged in, the click does nothing and the picker stays open.
  if (TKUtilies::fbIsLogin()) return;
  TKUtilies::fbLogin();
  close();
}

void FriendSelectUI::onCloseBtn(CCObject*, unsigned int) { close(); }

}  // namespace TillKeep
