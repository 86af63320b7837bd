/*
 * Runs the add-friend dialog as one lazily created shared instance. It shows the player's own game
 * id with a copy button, and takes a friend id typed into an edit box and sends it to the server.
 * It lists recommended players from the session's recommendFriendList, where entries are marked
 * through a "hasAdded" flag and sent together. It also offers invite and sharing buttons that
 * depend on the channel. initialize rebuilds the list and the edit box; onActive fills texts,
 * chooses which buttons show and subscribes to the list-loaded notification; onReloadCCB drops the
 * table and box so the next build makes new ones, and purgePopup ends the shared instance.
 */
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"

#include <cstdlib>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The shared instance: null until shared() is first called, and null again after purgePopup.
TKAddFriendLayer* TKAddFriendLayer::m_pObjManager = nullptr;

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Shows a localized key as scrolling text; used for the dialog's refusals and notices.
void message(const char* key) {
  TKShowScrollingText::create(text(key), CCPointZero, 3.0f, ccBLACK, 32.0f);
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void setTitle(CCControlButton* button, const char* key, CCControlState state = CCControlStateNormal) {
  if (button != nullptr) button->setTitleForState(CCString::create(text(key)), state);
}

// The same frame goes to the normal and highlighted states, so the picture stays when the button
// is pressed. A frame that cannot be made leaves the button unchanged.
void setPicture(CCControlButton* button, const std::string& frame) {
  if (button == nullptr) return;
  CCSpriteFrame* picture = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame.c_str());
  if (picture == nullptr) return;
  button->setBackgroundSpriteFrameForState(picture, CCControlStateNormal);
  button->setBackgroundSpriteFrameForState(picture, CCControlStateHighlighted);
}

// Gives an empty string for a null entry, a missing key or a non-string value, so checks such as
// == "1" are simply false then.
std::string field(CCDictionary* entry, const char* key) {
  auto* value = entry != nullptr ? dynamic_cast<CCString*>(entry->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

}  // namespace

TKAddFriendLayer* TKAddFriendLayer::shared() {
  // Built on first use and held by the static pointer; purgePopup releases the reference taken by
  // new here.
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKAddFriendLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKAddFriendLayer::TKAddFriendLayer() {
  setCCBFileName("addFriend.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKAddFriendLayer");
}

TKAddFriendLayer::~TKAddFriendLayer() {
  // Both observers are removed so the notification centre never calls a destroyed dialog. The edit
  // box loses its delegate before the release, because something else, such as its parent layer,
  // may still hold it.
  centre()->removeObserver(this, "MFBLoginSucess");
  centre()->removeObserver(this, "MRecommendFriendListLoaded");
  CC_SAFE_RELEASE(recommendTable);
  if (editBox != nullptr) editBox->setDelegate(nullptr);
  CC_SAFE_RELEASE(editBox);
  CC_SAFE_RELEASE(googleBtn);
  CC_SAFE_RELEASE(gamecenterBtn);
  CC_SAFE_RELEASE(facebookBtn);
  CC_SAFE_RELEASE(inviteBtn);
  CC_SAFE_RELEASE(recommendBtn);
  CC_SAFE_RELEASE(copyIdBtn);
  CC_SAFE_RELEASE(addfriendIdBtn);
  CC_SAFE_RELEASE(addRecommendAllBtn);
  CC_SAFE_RELEASE(myUid);
  CC_SAFE_RELEASE(myGameIDTip);
  CC_SAFE_RELEASE(friendGameIDTip);
  CC_SAFE_RELEASE(inviteMethodTip);
  CC_SAFE_RELEASE(inviteFriendTip);
  CC_SAFE_RELEASE(invistFriendTitle);
  CC_SAFE_RELEASE(editBoxLayer);
  CC_SAFE_RELEASE(inviteLayer);
  CC_SAFE_RELEASE(recommendLayer);
  CC_SAFE_RELEASE(recommendFriendsLayer);
}

void TKAddFriendLayer::purgePopup() {
  // The static pointer is cleared only when it is this instance, so the next shared() builds a
  // fresh dialog; then the reference from shared() is dropped.
  if (m_pObjManager == this) m_pObjManager = nullptr;
  release();
}

int TKAddFriendLayer::ownGameuid() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // Gives 0 when there is no active player; the copy button then copies "0".
  return me != nullptr ? me->gameuid : 0;
}

// Looks up only the members listed here; any other name, including bound members such as inviteBtn
// or inviteLayer, gives null.
CCNode* TKAddFriendLayer::member(const std::string& name) {
  const std::pair<const char*, CCNode*> members[] = {
      {"googleBtn", googleBtn}, {"gamecenterBtn", gamecenterBtn}, {"facebookBtn", facebookBtn},
      {"copyIdBtn", copyIdBtn}, {"addfriendIdBtn", addfriendIdBtn},
      {"addRecommendAllBtn", addRecommendAllBtn}, {"myUid", myUid},
      {"inviteMethodTip", inviteMethodTip}, {"inviteFriendTip", inviteFriendTip},
      {"invistFriendTitle", invistFriendTitle}, {"editBoxLayer", editBoxLayer},
      {"recommendLayer", recommendLayer}, {"recommendFriendsLayer", recommendFriendsLayer}};
  for (const auto& m : members) {
    if (name == m.first) return m.second;
  }
  return nullptr;
}

bool TKAddFriendLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// #member turns the field name into text, so a layout name binds only when it equals the field
// name exactly. The destructor releases each member bound here.
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(googleBtn)
  TK_BIND(gamecenterBtn)
  TK_BIND(facebookBtn)
  TK_BIND(inviteBtn)
  TK_BIND(recommendBtn)
  TK_BIND(copyIdBtn)
  TK_BIND(addfriendIdBtn)
  TK_BIND(addRecommendAllBtn)
  TK_BIND(myUid)
  TK_BIND(myGameIDTip)
  TK_BIND(friendGameIDTip)
  TK_BIND(inviteMethodTip)
  TK_BIND(inviteFriendTip)
  TK_BIND(invistFriendTitle)
  TK_BIND(editBoxLayer)
  TK_BIND(inviteLayer)
  TK_BIND(recommendLayer)
  TK_BIND(recommendFriendsLayer)
#undef TK_BIND
  return false;
}

SEL_CCControlHandler TKAddFriendLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onClosedClick") return cccontrol_selector(TKAddFriendLayer::onClosedClick);
  if (selector == "onRecommendClick") return cccontrol_selector(TKAddFriendLayer::onRecommendClick);
  if (selector == "onCopyIdClick") return cccontrol_selector(TKAddFriendLayer::onCopyIdClick);
  // The google and game center buttons share one handler.
  if (selector == "onGoogleClick" || selector == "onGamecenterClick") {
    return cccontrol_selector(TKAddFriendLayer::openGameStore);
  }
  if (selector == "onFacebookClick") return cccontrol_selector(TKAddFriendLayer::onFacebookClick);
  if (selector == "onAddFriendIdClick") {
    return cccontrol_selector(TKAddFriendLayer::onAddFriendIdClick);
  }
  if (selector == "onAddRecommendAllBtn") {
    return cccontrol_selector(TKAddFriendLayer::onAddRecommendAllBtn);
  }
  return nullptr;
}

// -- building and showing ----------------------------------------------------------------

void TKAddFriendLayer::initialize() {
  // Clears the typed id, rebuilds the recommended list (which clears all marks) and makes a new
  // edit box.
  inputId.clear();
  recommendItemList();
  buildEditBox();
}

void TKAddFriendLayer::buildEditBox() {
  if (editBoxLayer == nullptr) return;
  // Any earlier box is removed from the layer by tag and its reference dropped, so repeated
  // initialize calls leave exactly one box.
  editBoxLayer->removeChildByTag(kEditBoxTag, true);
  CC_SAFE_RELEASE_NULL(editBox);
  CCScale9Sprite* background = TKTextureController::shared()->createScale9Sprite("DlgEditBox.png");
  // Without the texture, a plain scale-9 sprite is used so the box can still be made.
  if (background == nullptr) background = CCScale9Sprite::create();
  background->setCapInsets(CCRect(14, 14, 1, 1));
  editBox = CCEditBox::create(CCSize(300, 65), background);
  // If the box cannot be made, the dialog has none; adding by id then reads an empty text and
  // shows the input tip.
  if (editBox == nullptr) return;
  editBox->setFontSize(21);
  editBox->setPlaceHolder(text("friendUid"));
  editBox->setMaxLength(15);
  editBox->setAnchorPoint(CCPointZero);
  editBox->setFontName("CCBackBeatRegular.ttf");
  editBox->setFontColor(ccc3(255, 63, 0));
  editBox->setTag(kEditBoxTag);
  editBox->setReturnType(kKeyboardReturnTypeDone);
  editBox->setDelegate(this);
  editBoxLayer->addChild(editBox);
  // Kept while the dialog holds the box (a reload makes a new one).
  editBox->retain();
}

void TKAddFriendLayer::onActive() {
  if (myGameIDTip != nullptr) myGameIDTip->setString(text("MyGameIDTip"));
  if (inviteMethodTip != nullptr) inviteMethodTip->setString(text("InviteMethodTip"));
  if (friendGameIDTip != nullptr) friendGameIDTip->setString(text("FriendGameIDTip"));
  if (invistFriendTitle != nullptr) invistFriendTitle->setString(text("invistFriendTitle"));
  if (inviteFriendTip != nullptr) {
    inviteFriendTip->setFontSize(20);
    UIUtil::fitlabelForHeight(inviteFriendTip, text("InviteFriendTip"));
  }
  if (myUid != nullptr) myUid->setString(std::to_string(ownGameuid()).c_str());
  setTitle(copyIdBtn, "copyGameIDBtnText");
  setTitle(addfriendIdBtn, "addFriendBtnText");
  setTitle(addRecommendAllBtn, "addRecommendAll");
  // Each activation subscribes recommendItemList to the list-loaded notification, so a new list in
  // the session redraws the table.
  centre()->addObserver(this, callfuncO_selector(TKAddFriendLayer::recommendItemList),
                        "MRecommendFriendListLoaded", nullptr);
  SNSPlatform* platform = SNSPlatform::shared();
  // The invite tip is shown only on the google or iOS channel.
  if (!platform->isGoogleOrIosChannal()) show(inviteFriendTip, false);
  // Channels with another way to add friends give the facebook button a picture named after the
  // SNS_CHANNEL meta data value (channel x uses x.png) and the google button wanyou2.png, hiding
  // it on channel tavi. Other channels hide all the sharing buttons and their tip.
  if (platform->hasOrtherAddFriendMothed()) {
    const std::string channel = TKUtilies::getMetaDataValue("SNS_CHANNEL");
    setPicture(facebookBtn, channel + ".png");
    setPicture(googleBtn, "wanyou2.png");
    if (channel == "tavi") show(googleBtn, false);
  } else {
    show(facebookBtn, false);
    show(googleBtn, false);
    show(inviteMethodTip, false);
    show(gamecenterBtn, false);
  }
}

void TKAddFriendLayer::onReloadCCB() {
  // The table and box belong to the old layout, so they are dropped before the base reload;
  // recommendItemList and buildEditBox make new ones on their next call.
  if (recommendLayer != nullptr && recommendLayer->getChildrenCount() > 0) {
    recommendLayer->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(recommendTable);
  CC_SAFE_RELEASE_NULL(editBox);
  GameUIFactory::onReloadCCB();
}

void TKAddFriendLayer::editBoxReturn(CCEditBox*) {}

// -- the recommended list ------------------------------------------------------------------

void TKAddFriendLayer::recommendItemList(CCObject*) {
  // Without the list layer nothing is built and no marks are cleared.
  if (recommendLayer == nullptr) return;
  // The add-all button is enabled again for the new list.
  if (addRecommendAllBtn != nullptr) {
    addRecommendAllBtn->setEnabled(true);
    setTitle(addRecommendAllBtn, "addRecommendAll", CCControlStateDisabled);
  }
  TKGameSession* s = session();
  CCArray* rows = s != nullptr ? s->recommendFriendList : nullptr;
  // Every "hasAdded" mark in the session's list (rows of entry dictionaries) is reset, so a
  // freshly shown list starts with nothing chosen.
  for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
    auto* row = dynamic_cast<CCArray*>(rows->objectAtIndex(i));
    for (unsigned int j = 0; row != nullptr && j < row->count(); ++j) {
      auto* entry = dynamic_cast<CCDictionary*>(row->objectAtIndex(j));
      if (entry != nullptr && field(entry, "hasAdded") == "1") {
        entry->setObject(CCString::create("0"), "hasAdded");
      }
    }
  }
  // The table is created, retained and added to recommendFriendsLayer once; later calls only reset
  // its properties.
  if (recommendTable == nullptr) {
    recommendTable = TKTableViewExt<TKRecommendFriendCell>::create();
    recommendTable->retain();
    recommendTable->setPosition(CCPointZero);
    if (recommendFriendsLayer != nullptr) recommendFriendsLayer->addChild(recommendTable);
  }
  // The cell count is the number of rows in the session list; no list gives zero cells.
  recommendTable->setProperty(rows != nullptr ? static_cast<int>(rows->count()) : 0,
                              kCCScrollViewDirectionHorizontal, 800, 290, 150, 285);
}

// Toggles an entry's mark after the same already-friend and full-list checks as adding by id. Both
// checks come before the toggle, so they also stop unmarking. The cell's choose sprite follows the
// new state: a "0" mark becomes "1" and the sprite shows.
void TKAddFriendLayer::addRecommendFriend(int row, TKRecommendFriendCell* cell) {
  CCDictionary* entry = TKRecommendFriendCell::entryOfRow(row);
  TKGameSession* s = session();
  if (entry == nullptr || s == nullptr) return;
  const int gameuid = std::atoi(field(entry, "gameuid").c_str());
  if (s->isFriend(gameuid, "")) {
    message("friAlready");
    return;
  }
  if (s->isReachFriendLimit()) {
    message("FriendListFullTip");
    return;
  }
  const bool marked = field(entry, "hasAdded") == "1";
  entry->setObject(CCString::create(marked ? "0" : "1"), "hasAdded");
  if (cell != nullptr && cell->getChooseSprite() != nullptr) {
    cell->getChooseSprite()->setVisible(!marked);
  }
}

void TKAddFriendLayer::onAddRecommendAllBtn(CCObject*, unsigned int) {
  TKGameSession* s = session();
  CCArray* rows = s != nullptr ? s->recommendFriendList : nullptr;
  if (rows == nullptr) return;
  // This is the room left under kFriendLimit after getFriend5Count; zero or less means nothing is
  // sent.
  const int limit = kFriendLimit - s->getFriend5Count();
  CCArray* ids = CCArray::create();
  CCArray* dropped = CCArray::create();
  // Takes marked, not-yet-friend ids in list order until the room is used up, and drops a row from
  // the session list when any of its ids is sent. For example, with room 2, a row A holding two
  // marked entries and a row B holding one: both of A's ids go, B's entry is skipped and keeps its
  // mark, and only A is removed.
  for (unsigned int i = 0; i < rows->count(); ++i) {
    auto* row = dynamic_cast<CCArray*>(rows->objectAtIndex(i));
    for (unsigned int j = 0; row != nullptr && j < row->count(); ++j) {
      auto* entry = dynamic_cast<CCDictionary*>(row->objectAtIndex(j));
      if (entry == nullptr || field(entry, "hasAdded") != "1") continue;
      if (static_cast<int>(ids->count()) >= limit) continue;
      if (s->isFriend(std::atoi(field(entry, "gameuid").c_str()), "")) continue;
      CCObject* id = entry->objectForKey("gameuid");
      // Entries without a gameuid are skipped.
      if (id == nullptr) continue;
      ids->addObject(id);
      if (!dropped->containsObject(row)) dropped->addObject(row);
    }
  }
  if (ids->count() == 0) return;
  // Rows are removed before the request is sent, whatever the server answers.
  rows->removeObjectsInArray(dropped);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("relation/AddFriendActivity");
  command->add("action", "addAll");
  command->add("fgameuids", ids);
  // The friend list is asked for again once the server made the friends,
  // so the friend bar shows them.
  command->setSuccessCallback(CCCallFuncO::create(
      TKGameController::shared(), callfuncO_selector(TKGameController::reloadFriendList), nullptr));
  command->doSend();
  // Shown as soon as the request is sent.
  TKShowScrollingText::sendLetterAction(text("addFriendSuccess"), CCPointZero);
  // The list shows the rows left (the marks of the others stay).
  if (recommendTable != nullptr) {
    recommendTable->setProperty(static_cast<int>(rows->count()), kCCScrollViewDirectionHorizontal,
                                800, 290, 150, 285);
  }
}

// -- adding by id ----------------------------------------------------------------------------

int TKAddFriendLayer::checkedFriendId(const std::string& input, int own) {
  // Rejects text with no digit, text equal to the own id, and anything shorter than four
  // characters. strtol then reads leading digits and stops at the first other character, and
  // values outside 1..2147483647 give 0. Examples: "12ab" passes the length check and gives 12,
  // "abc123" reads as 0 and is rejected, and "0000" is rejected.
  if (input.find_first_of("0123456789") == std::string::npos) return 0;
  if (input.empty() || input == std::to_string(own) || input.size() < 4) return 0;
  const long value = std::strtol(input.c_str(), nullptr, 10);
  if (value < 1 || value > 2147483647L) return 0;
  return static_cast<int>(value);
}

void TKAddFriendLayer::onAddFriendIdClick(CCObject*, unsigned int) {
  // The typed text is kept in inputId; an invalid id shows the input tip before any session check.
  inputId = editBox != nullptr && editBox->getText() != nullptr ? editBox->getText() : "";
  const int id = checkedFriendId(inputId, ownGameuid());
  if (id == 0) {
    message("inputFriendUidTip");
    return;
  }
  TKGameSession* s = session();
  if (s == nullptr) return;
  if (s->isFriend(id, "")) {
    message("friAlready");
    return;
  }
  if (s->isReachFriendLimit()) {
    message("FriendListFullTip");
    return;
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("relation/AddGameFriendNew");
  command->add("type", "life");
  command->add("fgameuid", id);
  // The session's onSuccessAddFriend handles the server's success answer.
  command->setSuccessCallback(
      CCCallFuncO::create(s, callfuncO_selector(TKGameSession::onSuccessAddFriend), nullptr));
  command->doSend();
}

// -- copying, sharing, the store's features, closing ------------------------------------------

void TKAddFriendLayer::onCopyIdClick(CCObject*, unsigned int) {
  // Records an event through TKDevice, then copies the own game id to the clipboard.
  TKDevice::onUMEvent("Level5", "Level5_7");
  message("IDCopy");
  TKDevice::clipboardSetText(std::to_string(ownGameuid()));
}

void TKAddFriendLayer::onFacebookClick(CCObject*, unsigned int) {
  // Outside the google and iOS channels, the platform's own invite is used instead of a facebook
  // post.
  if (!SNSPlatform::shared()->isGoogleOrIosChannal()) {
    SNSPlatform::shared()->inviteFriend();
    return;
  }
  TKDevice::onUMEvent("Level5", "Level5_8");
  // Already logged in means the story is posted at once; otherwise the dialog waits for the login
  // notification, which onLoginForShare handles.
  if (TKUtilies::fbIsLogin()) {
    publishStory();
    return;
  }
  centre()->addObserver(this, callfuncO_selector(TKAddFriendLayer::onLoginForShare),
                        "MFBLoginSucess", nullptr);
  TKUtilies::fbLogin();
}

void TKAddFriendLayer::onLoginForShare(CCObject*) {
  // Unsubscribes first so a later login does not post again; the destructor also removes this
  // observer if no login arrives.
  centre()->removeObserver(this, "MFBLoginSucess");
  publishStory();
}

void TKAddFriendLayer::publishStory() {
  TKLocalization* texts = TKLocalization::sharedLocalization();
  TKStaticData* settings = TKStaticData::shared();
  // The body text carries the own game id. The link and the picture come from static data, the
  // picture being the feed base URL plus feed_addme.png.
  const std::string own = std::to_string(ownGameuid());
  TKUtilies::fbPublishStory(text("gameName"), text("IDFeedTitle"),
                            texts->getTextEx("IDFeedBody", own.c_str()),
                            settings->stringFromKey("google_play_link"),
                            std::string(settings->stringFromKey("feed_pic_url_base")) + "feed_addme.png",
                            "sharedGameIdByFB");
  message("shareSend");
}

void TKAddFriendLayer::openGameStore(CCObject*, unsigned int) {
  // Does nothing on the google and iOS channels.
  if (!SNSPlatform::shared()->isGoogleOrIosChannal()) SNSPlatform::shared()->addWanyouFriend();
}

void TKAddFriendLayer::onRecommendClick(CCObject*, unsigned int) {}

void TKAddFriendLayer::onClosedClick(CCObject* sender, unsigned int event) {
  // After the base close handling, buttons are shown again through UIUtil::setButtonsVisible.
  GameUIFactory::onCloseButtonClick(sender, event);
  UIUtil::setButtonsVisible(15, true);
}

}  // namespace TillKeep
