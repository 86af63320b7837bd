/*
 * Shows the gift-card reward that the session holds and claims it with one click. onActive reads
 * the first entry of the session's pending reward into the icon and the count label. onRewardClick
 * sends the claim, starts the flight to the gift building, clears the session's reward and closes
 * the dialog. The claim's reward, building and flight stay in members so that rewardCB, which ends
 * the flight, and onClaimRefused, the command's fail callback, agree on what happened. A refusal
 * that arrives before landing drops the flight, and one that arrives after landing takes the
 * credited amount back.
 */
#include "View/Dlg/giftCardReward/giftCardRewardDlg.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Item id that _getGiftBuild looks up on the stage.
constexpr int kGiftBuildingId = 200010;

// May be null, and each caller in this file checks it before use.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// The first entry of the pending reward: (key, amount); false when none.
bool firstEntry(CCDictionary* reward, std::string& key, std::string& amount) {
  if (reward == nullptr) return false;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(reward, element) {
    key = element->getStrKey();
    auto* text = dynamic_cast<CCString*>(element->getObject());
    // A value that is not a CCString counts as "0", so the label reads "x0" and the claim sends
    // "key:0".
    amount = text != nullptr ? text->getCString() : "0";
    // Returns inside the loop, so only the entry that iteration reaches first is used, even when
    // the dictionary holds more.
    return true;
  }
  return false;
}
}  // namespace

giftCardRewardDlg* giftCardRewardDlg::s_instance = nullptr;

// Made and init'ed on the first call. The reference from new belongs to the dialog itself and is
// dropped by purgePopup.
giftCardRewardDlg* giftCardRewardDlg::shared() {
  if (s_instance == nullptr) {
    s_instance = new giftCardRewardDlg();
    s_instance->init();
  }
  return s_instance;
}

giftCardRewardDlg::giftCardRewardDlg() {
  setCCBFileName("giftCardFRewardDlg.ccbi");
  setClassName("giftCardRewardDlg");
  setPopupTag(2497);
}

giftCardRewardDlg::~giftCardRewardDlg() {
  // Clears the singleton only while it still points here, so a newer instance is not lost.
  if (s_instance == this) s_instance = nullptr;
  // The three widgets bound from the layout and the three claim members are each released here.
  CC_SAFE_RELEASE(rainbow);
  CC_SAFE_RELEASE(itemidSpr);
  CC_SAFE_RELEASE(itiemidCntLb);
  CC_SAFE_RELEASE(m_claimed);
  CC_SAFE_RELEASE(m_claimBuilding);
  CC_SAFE_RELEASE(m_flight);
}

bool giftCardRewardDlg::init() { return true; }

void giftCardRewardDlg::initialize() {}

void giftCardRewardDlg::close() { TKPopup::close(); }

// Only the current singleton drops its reference, so a repeat call does nothing. Clearing
// s_instance first makes the next shared() build a fresh dialog.
void giftCardRewardDlg::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

bool giftCardRewardDlg::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  // Any other target or name binds nothing and returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "rainbow") {
    bindRetainedMember(rainbow, node);
  } else if (name == "itemidSpr") {
    bindRetainedMember(itemidSpr, node);
  } else if (name == "itiemidCntLb") {
    bindRetainedMember(itiemidCntLb, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler giftCardRewardDlg::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onRewardClick") {
    return cccontrol_selector(giftCardRewardDlg::onRewardClick);
  }
  return nullptr;
}

std::string giftCardRewardDlg::iconFor(const std::string& key) {
  if (key == "exp") return "100022.png";
  if (key == "coin") return "100021.png";
  if (key == "points") return "100020.png";
  return key + ".png";
}

CCDictionary* giftCardRewardDlg::flightFor(CCDictionary* pending, const std::string& key,
                                           const std::string& amount) {
  // A key with no database row takes this branch too, and it copies the whole pending dictionary,
  // every entry and not just the first.
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(key);
  if (row == nullptr || key == "exp" || key == "coin" || key == "points") {
    // The purse keys fly as they are.
    // (A copy: the collect flow marks what it credited in the dictionary,
    // and the pending reward is kept as it is in case the claim is refused.)
    CCDictionary* flight = CCDictionary::create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(pending, element) {
      flight->setObject(element->getObject(), element->getStrKey());
    }
    return flight;
  }
  CCDictionary* inner = CCDictionary::create();
  inner->setObject(CCString::create(amount), key);
  CCDictionary* flight = CCDictionary::create();
  // Example: key "5001" with amount "3" and a decoration row gives {"decoration": {"5001": "3"}};
  // any other row type gives {"packageReward": {"5001": "3"}}.
  flight->setObject(inner, row->type == "decoration" ? "decoration" : "packageReward");
  return flight;
}

void giftCardRewardDlg::onActive() {
  std::string key;
  std::string amount;
  if (!firstEntry(session() != nullptr ? session()->getGiftCardReward() : nullptr, key, amount)) {
    // Nothing waits: an empty dialog whose button does nothing.
    key = "";
    amount = "0";
  }
  // An empty key leaves whatever frame the layout or an earlier showing set.
  if (itemidSpr != nullptr && !key.empty()) {
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet(iconFor(key).c_str())) {
      itemidSpr->setDisplayFrame(frame);
    }
  }
  if (itiemidCntLb != nullptr) {
    itiemidCntLb->setFontSize(25);
    UIUtil::fitlabelForHeight(itiemidCntLb, "x" + amount);
  }
  if (rainbow != nullptr) {
    // Stopped first, so each activation runs one endless rotation instead of stacking another one.
    rainbow->stopAllActions();
    rainbow->runAction(CCRepeatForever::create(CCSequence::create(
        CCRotateTo::create(2.0f, 180.0f), CCRotateTo::create(2.0f, 360.0f), nullptr)));
  }
}

TKIsoUnmoveable* giftCardRewardDlg::_getGiftBuild() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return nullptr;
  CCArray* found = stage->getEntitiesByItemId(kGiftBuildingId);
  if (found == nullptr || found->count() == 0) return nullptr;
  // Also null when the first entity found is not a TKIsoUnmoveable.
  return dynamic_cast<TKIsoUnmoveable*>(found->objectAtIndex(0));
}

void giftCardRewardDlg::onRewardClick(CCObject*, unsigned int) {
  TKGameSession* s = session();
  CCDictionary* pending = s != nullptr ? s->getGiftCardReward() : nullptr;
  TKIsoUnmoveable* building = _getGiftBuild();
  std::string key;
  std::string amount;
  // With no session reward, no gift building on the stage or an empty reward, the click does
  // nothing and the dialog stays open.
  if (pending == nullptr || building == nullptr || !firstEntry(pending, key, amount)) return;

  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ThanksLetterCmd");
  // Sends the player's giftCard field, or 0 without an active player. The reward goes as
  // "key:amount", e.g. "coin:50".
  command->add("count", me != nullptr ? me->giftCard : 0);
  command->add("action", "getGift");
  command->add("reward", key + ":" + amount);
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(giftCardRewardDlg::onClaimRefused), nullptr));

  CCDictionary* flight = flightFor(pending, key, amount);
  // Each member retains the new object before releasing the old one, so storing the same object
  // again cannot free it. This reference also keeps the reward alive once the session's slot is
  // cleared below.
  pending->retain();
  CC_SAFE_RELEASE(m_claimed);
  m_claimed = pending;
  building->retain();
  CC_SAFE_RELEASE(m_claimBuilding);
  m_claimBuilding = building;
  flight->retain();
  CC_SAFE_RELEASE(m_flight);
  m_flight = flight;
  // Both flags restart for each claim, and rewardCB and onClaimRefused act on them only for the
  // flight stored in m_flight.
  m_credited = false;
  m_refused = false;

  // The flight starts at the icon's world position, or at the origin when the icon has no parent.
  CCPoint from(0, 0);
  if (itemidSpr != nullptr && itemidSpr->getParent() != nullptr) {
    from = itemidSpr->getParent()->convertToWorldSpace(itemidSpr->getPosition());
  }
  flight->retain();  // handed to rewardCB
  BuildingUtil::buildingCollect(
      building, flight,
      TKHandOverCall::create(this, callfuncND_selector(giftCardRewardDlg::rewardCB), flight), true,
      from);
  // Cleared before sending so that the same reward cannot be claimed twice; onClaimRefused puts it
  // back.
  s->setGiftCardReward(nullptr);
  command->doSend();
  close();
}

void giftCardRewardDlg::rewardCB(CCNode* node, void* data) {
  // A flight from an earlier claim compares unequal to m_flight, so it skips both the refusal
  // check and the fallback building.
  auto* flight = static_cast<CCDictionary*>(data);
  if (flight == nullptr) return;
  if (m_refused && flight == m_flight) {
    // The server refused the claim before the flight ended: nothing lands.
    flight->release();
    if (node != nullptr) node->removeFromParentAndCleanup(true);
    return;
  }
  // The building on the stage now, else the one the claim started from (a
  // building moved off the stage during the flight still credits the
  // reward the server pays).
  TKIsoUnmoveable* building = _getGiftBuild();
  if (building == nullptr && flight == m_flight) building = m_claimBuilding;
  if (building == nullptr) {
    flight->release();
    if (node != nullptr) node->removeFromParentAndCleanup(true);
    return;
  }
  // Marked before crediting, so a refusal that arrives later knows the amount must be taken back.
  if (flight == m_flight) m_credited = true;
  building->addValueForPlayer(node, flight);  // releases the flight
  // The skin is reset only for a building that is still in the scene tree.
  if (building->getParent() != nullptr) building->resetGiftBuildSkin();
}

void giftCardRewardDlg::onClaimRefused(CCObject*) {
  TKGameSession* s = session();
  // With no claim held, or a refusal already handled (m_claimed is cleared below), there is
  // nothing to undo.
  if (m_claimed == nullptr || s == nullptr) return;
  // Set first, so rewardCB drops a flight that is still in the air instead of landing it.
  m_refused = true;
  std::string key;
  std::string amount;
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (m_credited && me != nullptr && firstEntry(m_claimed, key, amount)) {
    // What the flight credited goes out again.
    const int n = CCString::create(amount)->intValue();
    if (key == "points") {
      me->updatePlayerData("points", -n);
    } else if (key == "coin" || key == "exp") {
      me->updatePlayerData(key, -n);
    } else if (TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(key)) {
      if (row->type != "decoration") s->updatePackageItemCountById(key, -n);
    }
  }
  // A reward the session received after the click is kept; the refused reward goes back only into
  // an empty slot.
  if (s->getGiftCardReward() == nullptr) s->setGiftCardReward(m_claimed);
  // Releasing here makes a second refusal stop at the guard above.
  CC_SAFE_RELEASE_NULL(m_claimed);
  if (m_claimBuilding != nullptr && m_claimBuilding->getParent() != nullptr) {
    m_claimBuilding->resetGiftBuildSkin();
  }
}

}  // namespace TillKeep
