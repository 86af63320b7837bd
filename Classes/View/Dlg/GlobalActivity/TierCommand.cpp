/*
 * Applies and reverses the local effects of reward-tier and contribution commands, and sends those
 * commands. credit maps a reward onto the player's purse, package or stored decorations, and its
 * Credit result is kept in a TierCommand built by make. claim or contribute then sends the request
 * with that object as handler. onPaid copies the server's figures over the local ones, and
 * onRefused reverses the credit plus the claimed threshold or the contribution. Both finish by
 * redrawing the page when one was given.
 */
#include "View/Dlg/GlobalActivity/TierCommand.h"

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/GlobalActivity/FBInviteActivityLayer.h"
#include "View/Dlg/Shop/ShopUI.h"

namespace TillKeep {

using namespace engine2d;

namespace {

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }

// Accepts a CCString or a CCInteger and returns its text. Any other type, or a missing key, sets
// *found to false and returns "".
std::string textAt(CCDictionary* dict, const char* key, bool* found) {
  CCObject* value = dict != nullptr ? dict->objectForKey(key) : nullptr;
  *found = value != nullptr;
  if (auto* s = dynamic_cast<CCString*>(value)) return s->getCString();
  if (auto* n = dynamic_cast<CCInteger*>(value)) return std::to_string(n->getValue());
  *found = false;
  return "";
}

}  // namespace

// The sign lets the same path add (1) or take back (-1). For example, credit("coins", 5, -1)
// rewrites item to "100021", sets flyKind to "coin", applies updatePlayerData("coin", -5) and
// returns kPurse.
TierCommand::Credit TierCommand::credit(std::string* item, int count, int sign,
                                        std::string* flyKind) {
  *flyKind = "storage";
  TKPlayer* player = me();
  const int delta = sign * count;
  const char* purse = nullptr;
  if (*item == "points" || *item == "100020") {
    *flyKind = "point";
    *item = "100020";
    purse = "points";
  } else if (*item == "coins" || *item == "100021") {
    *flyKind = "coin";
    *item = "100021";
    purse = "coin";
  } else if (*item == "exp" || *item == "100022") {
    *flyKind = "exp";
    *item = "100022";
    purse = "exp";
  }
  // Purse items need the player. Without one, nothing is credited and the result is kNothing, so
  // uncredit later does nothing either.
  if (purse != nullptr) {
    if (player == nullptr) return kNothing;
    player->updatePlayerData(purse, delta);
    return kPurse;
  }
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(*item);
  // Items missing from the catalogue, or whose id is not a positive number, are not credited.
  if (row == nullptr || CommUtil::toInt(*item) <= 0) return kNothing;
  TKGameSession* s = session();
  // Tickets and gear go to the package like other items, but they keep their own flight kind.
  if (row->data_type == "ticket" || row->data_type == "gear") {
    *flyKind = row->data_type;
  } else if (row->type == "decoration") {
    if (player == nullptr) return kNothing;
    const int id = CommUtil::toInt(*item);
    // Each unit is handled one at a time. Adding calls recoverDecoration, and taking back calls
    // displayDecoration.
    for (int i = 0; i < count; ++i) {
      if (sign > 0) {
        player->recoverDecoration(id, 0);
      } else {
        player->displayDecoration(id);
      }
    }
    ShopUI::shared()->refreshItemData();
    return kDecoration;
  }
  if (s == nullptr) return kNothing;
  s->updatePackageItemCountById(*item, delta);
  return kPackage;
}

// The page is retained here and released in the destructor, so redraw and setHeldCount in the
// callbacks act on a live page.
TierCommand* TierCommand::make(const std::string& rewardItem, int rewardCount, Credit how,
                               FBInviteActivityLayer* page) {
  auto* pending = new TierCommand();
  pending->autorelease();
  pending->m_rewardItem = rewardItem;
  pending->m_rewardCount = rewardCount;
  pending->m_how = how;
  CC_SAFE_RETAIN(page);
  pending->m_page = page;
  return pending;
}

void TierCommand::send(TKNetCommand* command) {
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TierCommand::onPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TierCommand::onRefused), nullptr));
  command->doSend();
}

void TierCommand::claim(const std::string& kind, const std::string& threshold,
                        const std::string& rewardItem, int rewardCount, Credit how,
                        FBInviteActivityLayer* page) {
  TierCommand* pending = make(rewardItem, rewardCount, how, page);
  pending->m_threshold = threshold;
  TKNetCommand* command = TKNetCommand::create();
  // The invitation event sends the threshold as an int "key". Every other kind sends it as a
  // string inside activityParams. Any kind other than "contributeActivity" is sent as
  // TrainOrderActivity.
  if (kind == "fbInvite") {
    command->setCommand("other/FacebookFeedActivity");
    command->add("action", "getAward");
    command->add("key", CommUtil::toInt(threshold));
  } else {
    command->setCommand("other/ActivityBase");
    command->add("activitykey",
                 kind == "contributeActivity" ? "ContributeActivity" : "TrainOrderActivity");
    command->add("action", "getSelfAward");
    CCDictionary* params = CCDictionary::create();
    params->setObject(CCString::create(threshold), "key");
    command->add("activityParams", params);
  }
  pending->send(command);
}

void TierCommand::contribute(int count, int eventItem, const std::string& rewardItem,
                             int rewardCount, Credit how, FBInviteActivityLayer* page) {
  TierCommand* pending = make(rewardItem, rewardCount, how, page);
  pending->m_contribution = true;
  pending->m_count = count;
  pending->m_eventItem = eventItem;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "ContributeActivity");
  command->add("action", "ContributeItem");
  CCDictionary* params = CCDictionary::create();
  // Only the count goes to the server. eventItem is kept to match the package reply and to return
  // the items on refusal.
  params->setObject(CCString::create(std::to_string(count)), "num");
  command->add("activityParams", params);
  pending->send(command);
}

TierCommand::~TierCommand() { CC_SAFE_RELEASE(m_page); }

// Credits are taken back with sign -1 only when something was credited and the count is positive.
void TierCommand::uncredit() {
  if (m_how == kNothing || m_rewardCount <= 0) return;
  std::string item = m_rewardItem;
  std::string kind;
  credit(&item, m_rewardCount, -1, &kind);
}

void TierCommand::onPaid(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr) return;
  CCDictionary* data = reply->getResultData();
  // Falls back to the reply's raw data when there is no result dictionary.
  if (data == nullptr) data = dynamic_cast<CCDictionary*>(reply->getData());
  if (data == nullptr) return;
  bool found = false;
  // The purse as the server holds it.
  if (TKPlayer* player = me()) {
    const struct {
      const char* key;
      int held;
    } purse[] = {{"points", player->points}, {"coin", player->coin}, {"exp", player->exp}};
    for (const auto& f : purse) {
      const std::string value = textAt(data, f.key, &found);
      if (!found) continue;
      // The difference from the held amount is computed in long long and clamped. For example, a
      // server coin of "250" against 300 held gives updatePlayerData("coin", -50).
      const long long delta = static_cast<long long>(CommUtil::toInt(value)) - f.held;
      if (delta != 0) player->updatePlayerData(f.key, CommUtil::clampToInt(delta));
    }
  }
  // Package counts as the server holds them.
  auto* package = dynamic_cast<CCDictionary*>(data->objectForKey("package"));
  TKGameSession* s = session();
  bool heldChanged = false;
  int held = 0;
  if (package != nullptr && s != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(package, element) {
      const std::string id = element->getStrKey();
      TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(id);
      if (row != nullptr && row->type == "decoration") continue;  // kept as stored decorations
      const std::string value = textAt(package, id.c_str(), &found);
      if (!found) continue;
      const int count = CommUtil::toInt(value);
      // Only the difference is applied, so an item already at the server's count is left
      // untouched.
      const int delta = count - s->getItemCountInPackageById(id);
      if (delta != 0) s->updatePackageItemCountById(id, delta);
      // Remembers the server's count of the contributed event item so the page's held count can
      // show it.
      if (m_contribution && CommUtil::toInt(id) == m_eventItem) {
        heldChanged = true;
        held = count;
      }
    }
  }
  if (m_contribution) {
    const std::string userNum = textAt(data, "userNum", &found);
    if (found) state()->setUserNum(CommUtil::toInt(userNum));
    const std::string total = textAt(data, "totalPoints", &found);
    if (found) state()->setAllTotalPoints(CommUtil::toInt(total));
    // Paid items make the player one who contributed (the all-players
    // reward asks for that).
    if (m_count > 0) state()->setContributed(1);
    if (m_page != nullptr && heldChanged) m_page->setHeldCount(held);
  }
  if (m_page != nullptr) m_page->redraw();
}

// Reverses the credit first. A contribution then puts its items back in the package and lowers
// "userNum" and "totalPoints" by the same count. A tier claim instead removes its threshold from
// the claimed list.
void TierCommand::onRefused(CCObject*) {
  uncredit();
  TKGlobalActivityController* s = state();
  if (m_contribution) {
    if (TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession()) {
      session->updatePackageItemCountById(m_eventItem, m_count);
    }
    s->setUserNum(s->getUserNum() - m_count);
    s->setAllTotalPoints(s->getAllTotalPoints() - m_count);
    if (m_page != nullptr) m_page->contributionRefused(m_count);
    return;
  }
  if (CCArray* claimed = s->getClaimedThresholds()) {
    // Walks from the end and removes only the first match it finds, so a threshold listed twice
    // loses one entry.
    for (unsigned int i = claimed->count(); i-- > 0;) {
      auto* entry = dynamic_cast<CCString*>(claimed->objectAtIndex(i));
      if (entry != nullptr && m_threshold == entry->getCString()) {
        claimed->removeObjectAtIndex(i);
        break;
      }
    }
  }
  if (m_page != nullptr) m_page->redraw();
}

}  // namespace TillKeep
