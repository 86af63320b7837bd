/*
 * Draws one row of the friend list for whichever of three tabs the session has selected, and
 * handles the row's two buttons. drawCell resets every optional part of the reused cell, then
 * draws an in-game friend, a social friend or the connect placeholder, or a nearby player, each
 * filled by fillPlayer. The visit button looks the player up again by cellIndex, hides the friend
 * layer and visits that farm. The connect button starts a login or logout and chains notification
 * observers: a successful login requests the user id, the id is bound on the server, and
 * onBindReply stores the game id, relogs in or reports an error.
 */
#include "View/Dlg/Friend/TKFriendCell2.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Ext/webimage/TKUrlSprite.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Stores the connection flag for when no settings layer exists; setFbConnected writes both copies.
bool s_fbConnected = false;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

CCSafeNotificationCenter* centre() { return CCSafeNotificationCenter::sharedNotificationCenter(); }

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

// Swaps a sprite's frame by sheet name. A null sprite or an unknown frame leaves the sprite as it
// was.
void setFrame(CCSprite* sprite, const char* name) {
  if (sprite == nullptr) return;
  CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(name);
  if (frame != nullptr) sprite->setDisplayFrame(frame);
}

// Returns null for a null list, an index out of range or an entry that is not a TKPlayer, such as
// the social tab's placeholder string.
TKPlayer* playerAt(CCArray* list, int index) {
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) return nullptr;
  return dynamic_cast<TKPlayer*>(list->objectAtIndex(static_cast<unsigned int>(index)));
}

// Matches "null" in any case, such as "NULL" or "Null", but not "nulls". Such names are shown as
// the game id.
bool isNullName(const std::string& name) {
  if (name.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != "null"[i]) return false;
  }
  return true;
}

// A tap whose touch moved far horizontally counts as a swipe, and the handlers ignore it.
bool horizontalDrag(CCObject* sender) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  return button != nullptr && button->dragFarX;
}

void message(const std::string& words) {
  TKShowScrollingText::create(words, CCPointZero, 3.0f, ccBLACK, 32.0f);
}

}  // namespace

// Reads the settings layer's flag when that layer exists, otherwise the file-level copy.
bool TKFriendCell2::fbConnected() {
  TKSettingLayer* settings = TKSettingLayer::shared();
  return settings != nullptr ? settings->getFbConnected() : s_fbConnected;
}

void TKFriendCell2::setFbConnected(bool connected) {
  s_fbConnected = connected;
  if (TKSettingLayer* settings = TKSettingLayer::shared()) settings->setFbConnected(connected);
}

TKFriendCell2* TKFriendCell2::create() {
  auto* cell = new TKFriendCell2();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TKFriendCell2::TKFriendCell2() {
  headImgNode = TKHeadImgNode::create();
  CC_SAFE_RETAIN(headImgNode);
}

// Removes every observer this cell registered, so pending login and bind notifications stop
// reaching it once it is gone.
TKFriendCell2::~TKFriendCell2() {
  centre()->removeAllObservers(this);
  CC_SAFE_RELEASE(headImgNode);
}

bool TKFriendCell2::init() {
  // Succeeds only when both the base init and the layout read succeed.
  return TKFriendCell2Base::init() && readCcbiFile("friendcell2.ccbi");
}

// -- drawing ---------------------------------------------------------------------------

void TKFriendCell2::drawCell(int index) {
  // The table reuses cells, so every optional part is hidden and the child tagged 999 is removed
  // before a tab draws only what it needs.
  TKCellBase::drawCell(index);
  cellIndex = index;
  removeChildByTag(999, true);
  show(gamefriendbg, true);
  for (CCNode* node : {static_cast<CCNode*>(userImage), static_cast<CCNode*>(startSpr),
                       static_cast<CCNode*>(levelNum), static_cast<CCNode*>(TipListSpr),
                       static_cast<CCNode*>(friendName), static_cast<CCNode*>(friendInfoSp),
                       static_cast<CCNode*>(gofacebookBtn), static_cast<CCNode*>(gofriendBtn)}) {
    show(node, false);
  }
  if (friendInfoSp != nullptr) friendInfoSp->setScale(1.0f);
  if (gofriendBtn != nullptr) gofriendBtn->setTouchPriority(1);
  if (headImgNode == nullptr) {
    headImgNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(headImgNode);
  }
  // A reused cell never keeps the pulse of the row it drew before.
  stopAllActions();
  setScale(1.0f);
  setAnchorPoint(CCPointZero);
  TKGameSession* s = session();
  if (s == nullptr) return;
  // Tab 0 draws in-game friends and tab 1 the social list; tab 2 draws the nearby list from
  // getNearByDataBySex. Any other tab leaves only gamefriendbg visible.
  switch (s->friendListTab) {
    case 0:
      show(gofriendBtn, true);
      drawFriend(playerAt(s->getFriendListDatasource(), cellIndex));
      break;
    case 1:
      drawSocial(s->getFriendListDatasource());
      break;
    case 2:
      drawNearby(playerAt(s->getNearByDataBySex(), cellIndex));
      break;
    default:
      break;
  }
}

// Sets the portrait frame from the VIP flag. The file-level setFrame, which takes a frame name, is
// a different function, hence the TillKeep:: calls.
void TKFriendCell2::setFrame(TKPlayer* player) {
  if (headImgNode != nullptr && player != nullptr) {
    headImgNode->initFriendCellHeadImgBg(gamefriendbg, player->isVip);
  }
}

// The help mark shows when help is 1 or more. The kind icon is friendone for type 1 and friendtwo
// for every other type.
void TKFriendCell2::drawFriend(TKPlayer* player) {
  if (player == nullptr) return;
  setFrame(player);
  for (CCNode* node : {static_cast<CCNode*>(gamefriendbg), static_cast<CCNode*>(userImage),
                       static_cast<CCNode*>(startSpr), static_cast<CCNode*>(friendName),
                       static_cast<CCNode*>(levelNum)}) {
    show(node, true);
  }
  show(alreadyVisitSpr, false);
  show(TipListSpr, player->help >= 1);
  show(friendInfoSp, true);
  TillKeep::setFrame(friendInfoSp,
                     session()->getFriendType(player->gameuid) == 1 ? "friendone.png" : "friendtwo.png");
  fillPlayer(player, false);
}

// The social list may begin with the string "facebookBind" in place of a player; in that case row
// 0 becomes the connect button.
bool TKFriendCell2::isBindPlaceholder(CCArray* list) {
  if (list == nullptr || list->count() == 0) return false;
  auto* first = dynamic_cast<CCString*>(list->objectAtIndex(0));
  return first != nullptr && std::string(first->getCString()) == "facebookBind";
}

void TKFriendCell2::drawSocial(CCArray* list) {
  TKPlayer* player = playerAt(list, cellIndex);
  if (player != nullptr) setFrame(player);
  show(alreadyVisitSpr, false);
  // On the placeholder row the label reflects the current login state, and the kind icon stays
  // hidden.
  if (cellIndex == 0 && isBindPlaceholder(list)) {
    show(gofacebookBtn, true);
    TillKeep::setFrame(gamefriendbg, "ordinaryFd.png");
    show(friendName, true);
    setConnectText(TKUtilies::fbIsLogin() ? "ConnectedToFB" : "ConnectText");
    return;
  }
  if (player == nullptr) return;
  for (CCNode* node : {static_cast<CCNode*>(gofriendBtn), static_cast<CCNode*>(userImage),
                       static_cast<CCNode*>(startSpr), static_cast<CCNode*>(friendName),
                       static_cast<CCNode*>(levelNum)}) {
    show(node, true);
  }
  show(TipListSpr, player->help >= 1);
  fillPlayer(player, false);
  show(friendInfoSp, true);
  // The icon depends on whether the session counts the id as an sns friend.
  TillKeep::setFrame(friendInfoSp,
                     session()->isSnsFriend(player->gameuid) ? "friendgc.png" : "friendfb.png");
}

void TKFriendCell2::drawNearby(TKPlayer* player) {
  if (player == nullptr) return;
  setFrame(player);
  for (CCNode* node : {static_cast<CCNode*>(gamefriendbg), static_cast<CCNode*>(userImage),
                       static_cast<CCNode*>(friendName), static_cast<CCNode*>(gofriendBtn)}) {
    show(node, true);
  }
  show(startSpr, false);
  show(levelNum, false);
  bool visited = false;
  // visitedNearUids is comma-separated, so "12,40" marks players 12 and 40. Empty pieces are
  // skipped.
  std::stringstream ids(session()->visitedNearUids);
  std::string id;
  while (std::getline(ids, id, ',')) {
    if (!id.empty() && std::atoi(id.c_str()) == player->gameuid) visited = true;
  }
  show(alreadyVisitSpr, visited);
  show(friendInfoSp, true);
  fillPlayer(player, true);
}

// The name falls back to the game id when it is empty or null. For nearby players the star and
// level are hidden again, and the info icon is the frame that onDistance names for the distance
// parsed from text.
void TKFriendCell2::fillPlayer(TKPlayer* player, bool nearby) {
  std::string name = player->displayName;
  if (name.empty() || isNullName(name)) name = std::to_string(player->gameuid);
  show(startSpr, true);
  show(friendName, true);
  show(levelNum, true);
  if (userImage != nullptr) userImage->setScale(1.0f);
  if (friendName != nullptr) UIUtil::fitLabelText(friendName, name, true);
  if (levelNum != nullptr) levelNum->setString(std::to_string(player->level).c_str());
  if (nearby) {
    show(startSpr, false);
    show(levelNum, false);
    TillKeep::setFrame(friendInfoSp,
                       session()->onDistance(std::atoi(player->distance.c_str())).c_str());
  }
  if (headImgNode != nullptr) headImgNode->initFriendCellHeadImg(userImage, player, 1.0f);
  // The tutorial points at the helper's farm with a pulse.
  TKGameSession* s = session();
  // The pulse runs only for the helper's id, outside a visit, while useGuide1 is set and the
  // FriendBtn state is "Bush". drawCell stops it on the next draw.
  if (player->gameuid == TKHeadImgNode::kNpcPlayerId && !TKGameController::shared()->isVisitFriendHome() &&
      s != nullptr && s->useGuide1 != 0 &&
      TKTAConfig::shared()->getActionState("FriendBtn") == "Bush") {
    CommUtil::twinkSprite(this, 0.5f, 1.1f);
  }
}

void TKFriendCell2::setConnectText(const char* key) {
  if (friendName != nullptr) UIUtil::fitLabelText(friendName, text(key), true);
}

// -- visiting ----------------------------------------------------------------------------

void TKFriendCell2::OngofriendClick(CCObject* sender, unsigned int) {
  // A tap on the farm already shown does nothing: the neighbour while visiting, the player's own
  // farm otherwise. A player with game id 0 is matched by store uid instead.
  if (horizontalDrag(sender)) return;
  TKGameController* controller = TKGameController::shared();
  TKGameSession* s = session();
  if (s == nullptr) return;
  const bool visiting = controller->isVisitFriendHome();
  TKPlayer* shownPlayer =
      visiting ? controller->getNeighbor() : TKGameObjectManager::shared()->getActivePlayer();
  const int shown = shownPlayer != nullptr ? shownPlayer->gameuid : 0;
  const bool nearby = s->friendListTab == 2;
  TKPlayer* player =
      playerAt(nearby ? s->getNearByDataBySex() : s->getFriendListDatasource(), cellIndex);
  if (player == nullptr || player->gameuid == shown) return;
  if (visiting && player->gameuid == 0 && shownPlayer != nullptr && player->uid == shownPlayer->uid) {
    return;
  }
  // Appends a nearby visit so the row shows as visited next time. Repeat visits append the id
  // again.
  if (nearby) {
    if (!s->visitedNearUids.empty()) s->visitedNearUids += ",";
    s->visitedNearUids += std::to_string(player->gameuid);
  }
  const int gameuid = player->gameuid;
  const std::string uid = player->uid;
  TKFriendLayer2::shared()->hide();
  if (gameuid != 0) {
    // The friend type is the index: 0 gives Level12_4, 1 and 2 give Level12_2, 3 gives Level12_3
    // and 4 gives Level12_1. Other types send no event but still visit.
    static const char* const kLabels[] = {"Level12_4", "Level12_2", "Level12_2", "Level12_3",
                                          "Level12_1"};
    const int type = s->getFriendType(gameuid);
    if (type >= 0 && type <= 4) TKDevice::onUMEvent("Level12", kLabels[type]);
    controller->visitNeighbor(gameuid, "", false);
  } else {
    CCLog("visiting the farm of a player known by store id only");
    controller->visitNeighbor(0, uid, false);
  }
}

// -- connecting to the social network ----------------------------------------------------

void TKFriendCell2::OngofacebookClick(CCObject* sender, unsigned int) {
  // Ignored while already logged in. If the flag says connected, it waits for logout; otherwise it
  // waits for login success, starts the login, then waits for the connect result. The label and
  // flag are then set from the immediate login state, and a later finish is reported through the
  // observers.
  if (horizontalDrag(sender) || TKUtilies::fbIsLogin()) return;
  if (fbConnected()) {
    centre()->addObserver(this, callfuncO_selector(TKFriendCell2::onFBLogoutSucess),
                          "MFBLogoutSucess", nullptr);
    TKUtilies::fbLogout();
    setFbConnected(false);
  } else {
    centre()->addObserver(this, callfuncO_selector(TKFriendCell2::onFBLoginSucess),
                          "MFBLoginSucess", nullptr);
    TKUtilies::fbLogin();
    centre()->addObserver(this, callfuncO_selector(TKFriendCell2::onFBConnectResult),
                          "MFBFBConnectResult", nullptr);
    setFbConnected(true);
  }
  const bool loggedIn = TKUtilies::fbIsLogin();
  setConnectText(loggedIn ? "ConnectedToFB" : "ConnectText");
  setFbConnected(loggedIn);
}

void TKFriendCell2::onFBLoginSucess(CCObject* object) {
  // A notification without a true CCBool is ignored and its observer stays. On success that
  // observer is replaced by the user-id observer before the id is requested.
  auto* flag = dynamic_cast<CCBool*>(object);
  if (flag == nullptr || !flag->getValue()) return;
  centre()->removeObserver(this, "MFBLoginSucess");
  centre()->addObserver(this, callfuncO_selector(TKFriendCell2::onFBGetUserId), "MFBGetUserId",
                        nullptr);
  TKUtilies::getFBUserId();
}

void TKFriendCell2::onFBGetUserId(CCObject* object) {
  // The observer is removed first, so an empty or missing id ends the chain. A valid id is stored
  // and shown as connected, then bound on the server, and onBindReply handles the answer.
  centre()->removeObserver(this, "MFBGetUserId");
  auto* id = dynamic_cast<CCString*>(object);
  if (id == nullptr || id->length() == 0) return;
  TKStaticData::shared()->setFacebookUid(id->getCString());
  setConnectText("ConnectedToFB");
  TKNetCommand* bind = TKNetCommand::create();
  bind->setCommand("user/BindFacebookID");
  bind->add("fbUid", id->getCString());
  bind->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKFriendCell2::onBindReply), nullptr));
  bind->doSend();
}

void TKFriendCell2::onFBConnectResult(CCObject* object) {
  centre()->removeObserver(this, "MFBFBConnectResult");
  // The controller sends the bind and friend command for the notification object, with onBindReply
  // as the reply handler.
  TKGameController::shared()->sendBindAndFriendCommand(
      object, CCCallFuncO::create(this, callfuncO_selector(TKFriendCell2::onBindReply), nullptr));
}

void TKFriendCell2::onFBLogoutSucess(CCObject*) {
  // Clears the stored social id and game id and resets the label.
  setConnectText("ConnectText");
  TKStaticData::shared()->setFacebookUid("");
  TKStaticData::shared()->setGameuid(0);
  centre()->removeObserver(this, "MFBLogoutSucess");
}

void TKFriendCell2::onBindReply(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data == nullptr) return;
  // Codes 1 to 4 are success: the returned game id is stored; 3 and 4 force a relogin, while 1 and
  // 2 show the binding message. The first entry of the full friend list is then removed and the
  // layer refreshed. Any other code shows the text keyed by msg, resets the label and logs out.
  const int code = data->valueForKey("code")->intValue();
  if (code >= 1 && code <= 4) {
    TKStaticData::shared()->setGameuid(data->valueForKey("gameuid")->intValue());
    if (code >= 3) {
      TKGameController::shared()->relogin(true);
    } else {
      message(text("bindingSuccess"));
    }
    TKGameSession* s = session();
    if (s != nullptr && s->allFriendList != nullptr && s->allFriendList->count() > 0) {
      s->allFriendList->removeObjectAtIndex(0);
    }
    TKFriendLayer2::shared()->refresh();
    return;
  }
  message(text(data->valueForKey("msg")->getCString()));
  setConnectText("ConnectText");
  TKUtilies::fbLogout();
}

}  // namespace TillKeep
