/*
 * Shows the session's reward envelope (title, message, and the reward's picture and count) and
 * claims it. A claim turns the "id:count" reward into a flight dictionary and hands it to
 * BuildingUtil::buildingCollect with rewardBack as the callback. It then clears the reward from
 * the session and, when there is a reward_key, asks the server for it. The answer and the flight's
 * arrival may come in either order. m_flight and m_credited record whether this claim's flight has
 * landed, m_refused stops a flight still on its way, and m_claimed keeps the reward until the
 * answer so a refusal can take back what landed and restore it.
 */
#include "View/Dlg/EnvelopePopup/EnvelopeLayer.h"

#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoUnmoveable.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The one layer; its destructor clears this pointer.
EnvelopeLayer* s_instance = nullptr;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* raw(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// A missing dictionary, a missing key and a value that is not a string all give an empty text.
std::string textAt(CCDictionary* d, const char* key) {
  auto* v = d != nullptr ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  return v != nullptr ? v->getCString() : "";
}

bool hasText(CCDictionary* d, const char* key) {
  return d != nullptr && dynamic_cast<CCString*>(d->objectForKey(key)) != nullptr;
}

// "id:count" with a decimal id and a count of at least 1.
bool splitReward(const std::string& reward, std::string& id, int& count) {
  // Example: "1001:3" gives id "1001" and count 3. "1001:0", ":3", "1:2:3", "a:3" and "1001:" are
  // refused.
  const std::size_t colon = reward.find(':');
  if (colon == std::string::npos || colon == 0 || reward.find(':', colon + 1) != std::string::npos) {
    return false;
  }
  id = reward.substr(0, colon);
  const std::string n = reward.substr(colon + 1);
  // Allowing at most 9 digits keeps the count within an int.
  if (n.empty() || id.find_first_not_of("0123456789") != std::string::npos ||
      n.find_first_not_of("0123456789") != std::string::npos || n.size() > 9) {
    return false;
  }
  count = CommUtil::toInt(n);
  return count >= 1;
}

bool isPurseRow(TKDBBaseDefault* row) {
  // Rows typed either way go to the purse, not the package.
  return row->data_type == "Account" || row->data_type == "currency";
}

// The purse key a purse row flies under: this configuration's purse rows
// are typed "currency", so the key comes from the item (cash "points", coins
// "coin", experience "exp"); a row typed with its key keeps it.
std::string purseKey(const std::string& id, TKDBBaseDefault* row) {
  if (id == "100020") return "points";
  if (id == "100021") return "coin";
  if (id == "100022") return "exp";
  return row->type;
}

}  // namespace

EnvelopeLayer* EnvelopeLayer::shared() {
  if (s_instance == nullptr) {
    s_instance = new EnvelopeLayer();
    s_instance->init();
  }
  return s_instance;
}

EnvelopeLayer::EnvelopeLayer() {
  setCCBFileName("envelopePop.ccbi");
  setClassName("EnvelopeLayer");
  setPopupTag(2437);
}

EnvelopeLayer::~EnvelopeLayer() {
  if (s_instance == this) s_instance = nullptr;
  CC_SAFE_RELEASE(m_building);
  CC_SAFE_RELEASE(gem);
  CC_SAFE_RELEASE(LabelTitle);
  CC_SAFE_RELEASE(LabelContent);
  CC_SAFE_RELEASE(LabelGemNum);
  CC_SAFE_RELEASE(LabelRegard);
  CC_SAFE_RELEASE(LabelGameTeam);
  CC_SAFE_RELEASE(LabelBtnTip);
  CC_SAFE_RELEASE(BtnGetReward);
  CC_SAFE_RELEASE(m_claimed);
  CC_SAFE_RELEASE(m_flight);
}

SEL_MenuHandler EnvelopeLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler EnvelopeLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onGetRewardBtnClick") {
    return cccontrol_selector(EnvelopeLayer::onGetRewardBtnClick);
  }
  return nullptr;
}

bool EnvelopeLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                              CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "gem") bindRetainedMember(gem, node);
  else if (name == "LabelTitle") bindRetainedMember(LabelTitle, node);
  else if (name == "LabelContent") bindRetainedMember(LabelContent, node);
  else if (name == "LabelGemNum") bindRetainedMember(LabelGemNum, node);
  else if (name == "LabelRegard") bindRetainedMember(LabelRegard, node);
  else if (name == "LabelGameTeam") bindRetainedMember(LabelGameTeam, node);
  else if (name == "LabelBtnTip") bindRetainedMember(LabelBtnTip, node);
  else if (name == "BtnGetReward") bindRetainedMember(BtnGetReward, node);
  else return false;
  return true;
}

void EnvelopeLayer::setBuilding(TKIsoEntity* building) {
  // Setting the held building again does nothing. A new building is retained before the old one is
  // released.
  if (building == m_building) return;
  CC_SAFE_RETAIN(building);
  CC_SAFE_RELEASE(m_building);
  m_building = building;
}

void EnvelopeLayer::initialize() {
  // The localised title is the default, replaced by the reward's own title when it has one.
  if (LabelTitle != nullptr) LabelTitle->setString(raw("EnvelopeTitle"));
  TKGameSession* s = session();
  CCDictionary* god = s != nullptr ? s->getgodReward() : nullptr;
  // Without a reward in the session, the other labels keep their layout texts.
  if (god == nullptr) return;
  if (LabelTitle != nullptr && hasText(god, "title")) {
    UIUtil::fitlabelForHeight(LabelTitle, textAt(god, "title"));
  }
  if (LabelContent != nullptr && hasText(god, "message")) {
    UIUtil::fitlabelForHeight(LabelContent, textAt(god, "message"));
  }
  if (LabelRegard != nullptr) LabelRegard->setString(raw("EnvelopeRegard"));
  if (LabelBtnTip != nullptr) LabelBtnTip->setString(raw("GetReward"));
  if (LabelGameTeam != nullptr) LabelGameTeam->setString(raw("gameName"));
  std::string id;
  int count = 0;
  // A malformed reward, or an id the database lacks, leaves the icon and the count as laid out.
  if (!splitReward(textAt(god, "reward"), id, count)) return;
  if (TKDatabaseDefault::shared()->objectForKey(id) == nullptr) return;
  if (gem != nullptr) {
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet((id + ".png").c_str())) {
      gem->setDisplayFrame(frame);
    }
  }
  if (LabelGemNum != nullptr) {
    UIUtil::fitLabelText(LabelGemNum, "X" + CommUtil::int2String(count), false);
  }
}

// Example: "1001:3" for a goods row gives {"packageReward": {"1001": "3"}}, and for a decoration
// row gives {"decoration": {"1001": "3"}}. A purse row gives {key: "3"}, with the key from
// purseKey. A bad reward or an unknown id gives null.
CCDictionary* EnvelopeLayer::flightFor(CCDictionary* god) {
  std::string id;
  int count = 0;
  if (!splitReward(textAt(god, "reward"), id, count)) return nullptr;
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(id);
  if (row == nullptr) return nullptr;
  CCString* amount = CCString::create(CommUtil::int2String(count));
  CCDictionary* flight = CCDictionary::create();
  if (isPurseRow(row)) {
    flight->setObject(amount, purseKey(id, row));
    return flight;
  }
  CCDictionary* inner = CCDictionary::create();
  inner->setObject(amount, id);
  flight->setObject(inner, row->type == "decoration" ? "decoration" : "packageReward");
  return flight;
}

void EnvelopeLayer::onGetRewardBtnClick(CCObject*, unsigned int) {
  TKGameSession* s = session();
  CCDictionary* god = s != nullptr ? s->getgodReward() : nullptr;
  // With no reward there is nothing to claim, so the layer just closes.
  if (god == nullptr) {
    close();
    return;
  }
  god->retain();  // the session lets go below
  // A null flight skips the collection and the claim, but the feed below is still posted and the
  // reward is still cleared.
  CCDictionary* flight = flightFor(god);
  if (flight != nullptr) {
    // m_claimed keeps the reward for a refusal to undo and restore. m_flight marks which flight
    // rewardBack should treat as this claim's.
    holdRetained(m_claimed, god);
    holdRetained(m_flight, flight);
    // Both flags start clear for each claim, since the animation and the server's answer may come
    // in either order.
    m_credited = false;
    m_refused = false;
    // This extra hold is let go by rewardBack, or by whatever it hands the flight to.
    flight->retain();  // handed to rewardBack
    BuildingUtil::buildingCollect(
        m_building, flight,
        TKHandOverCall::create(this, callfuncND_selector(EnvelopeLayer::rewardBack), flight), true,
        CCPoint(0, 0));
    s->setGiftCardReward(nullptr);
    // A reward without a key is not sent: the server has nothing to match.
    if (!textAt(god, "reward_key").empty()) sendGetRewardCmd(textAt(god, "reward_key"));
  }
  // The story is posted only when title, description and image are all texts. A missing store link
  // is sent as empty.
  if (auto* feed = dynamic_cast<CCDictionary*>(god->objectForKey("fb_feed"))) {
    if (hasText(feed, "title") && hasText(feed, "description") && hasText(feed, "imgurl")) {
      const char* link = TKStaticData::shared()->stringFromKey("google_play_link");
      TKUtilies::fbPublishStory(raw("gameName"), textAt(feed, "title"),
                                textAt(feed, "description"), link != nullptr ? link : "",
                                textAt(feed, "imgurl"), "reward");
    }
  }
  // The reward leaves the session whatever happened above; only a refusal puts it back.
  s->setgodReward(nullptr);
  god->release();
  close();
}

void EnvelopeLayer::sendGetRewardCmd(std::string key) {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("reward/GetRewardCmd");
  command->add("reward_key", key);
  // Success goes to onClaimAnswered and failure to onClaimRefused, and both end by releasing
  // m_claimed.
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(EnvelopeLayer::onClaimAnswered), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(EnvelopeLayer::onClaimRefused), nullptr));
  command->doSend();
}

void EnvelopeLayer::rewardBack(CCNode* node, void* data) {
  auto* flight = static_cast<CCDictionary*>(data);
  if (flight == nullptr) return;
  // Only the current claim's flight is stopped; a flight from an earlier claim still lands.
  if (m_refused && flight == m_flight) {
    // Refused before it arrived: nothing lands.
    flight->release();
    if (node != nullptr) node->removeFromParentAndCleanup(true);
    return;
  }
  // Records that the reward was credited. The answer needs this before syncing the purse, and the
  // refusal needs it before taking the purse back.
  if (flight == m_flight) m_credited = true;
  // The lander is chosen in this order: a gift box, any other building, then the session's layer.
  // With none of them, the flight is just released.
  if (auto* gift = dynamic_cast<TKIsoUnmoveable*>(m_building)) {
    gift->endCollectForGiftBox(node, flight);  // releases the flight
  } else if (m_building != nullptr) {
    m_building->addValueForPlayer(node, flight);
  } else if (TKGameSession* s = session()) {
    s->layerAddValueForPlayer(node, flight);
  } else {
    flight->release();
  }
}

void EnvelopeLayer::onClaimAnswered(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  TKPlayer* player = me();
  // Before the flight has landed, the local purse does not yet hold the reward, so it is not
  // compared with the server's.
  if (data != nullptr && player != nullptr && m_credited) {
    // The server's purse over the game's own once the reward has landed.
    if (auto* points = dynamic_cast<CCString*>(data->objectForKey("points"))) {
      const int n = points->intValue();
      // Example: 120 on the device and 100 from the server, so 20 is charged and both read 100. A
      // negative or equal value changes nothing.
      if (n >= 0 && n != player->points) player->updateCashAndCoin(player->points - n, 0);
    }
  }
  // From here the claim can no longer be undone: a later refusal finds no m_claimed and returns.
  CC_SAFE_RELEASE_NULL(m_claimed);
}

void EnvelopeLayer::onClaimRefused(CCObject*) {
  TKGameSession* s = session();
  // With no claim held, the claim was either already answered or never made.
  if (m_claimed == nullptr || s == nullptr) return;
  m_refused = true;
  // What the claim gave goes out again: the purse once the flight credited
  // it, package goods and a decoration at once (the flight put them in the
  // package or the storage when it started).
  std::string id;
  int count = 0;
  TKPlayer* player = me();
  if (player != nullptr && splitReward(textAt(m_claimed, "reward"), id, count)) {
    if (TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(id)) {
      if (isPurseRow(row)) {
        // Before the flight lands, the purse never got the reward, so nothing is taken.
        if (m_credited) player->updatePlayerData(purseKey(id, row), -count);
      } else if (row->type != "decoration") {
        s->updatePackageItemCountById(id, -count);
      } else {
        player->displayDecoration(atoi(id.c_str()));
      }
    }
  }
  // The session gets the reward back unless a newer one has arrived. Releasing m_claimed
  // afterwards leaves the session's own hold.
  if (s->getgodReward() == nullptr) s->setgodReward(m_claimed);
  CC_SAFE_RELEASE_NULL(m_claimed);
}

}  // namespace TillKeep
