// The rules every map object shares: taking from a friend's farm, level
// gates, crediting the rewards that fly to the HUD, the input flights and
// the random pest of a harvest.

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKHitAnimalMananger.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoFruit.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// The level messages pass the text "5" rather than this constant.
const int kThiefMinLevel = 5;
// Tags of the UI containers holding the reward flights and the input animations.
const int kLootContainer = 2500;
const int kAnimationContainer = 1400;
const int kExpItemId = 100022;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// A floating message: at the screen centre, or over the grid cell `at`.
void say(const std::string& text, const CCPoint& at) {
  TKShowScrollingText::create(text, at, 3.0f, ccBLACK, 32.0f);
}

std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

std::string text(const char* key, const char* arg) {
  return TKLocalization::sharedLocalization()->getTextEx(key, arg);
}

// The integer of a dictionary entry holding a string; false when absent.
bool intOf(CCDictionary* dict, const char* key, int& value) {
  auto* s = dynamic_cast<CCString*>(dict->objectForKey(key));
  if (s == nullptr) {
    return false;
  }
  value = s->intValue();
  return true;
}

}  // namespace

// Checks run in order and the first failure returns false; each failure shows one floating
// message, except a missing player or session and an NPC friend. Messages about this object appear
// over its grid cell, or at (0, 0) without a model. On a farm, a seed above the player's level or
// a state of 1 or more blocks; on a fruit, a state of 1 or more with produce ready blocks.
bool TKIsoEntity::canThief() {
  TKPlayer* me = player();
  TKPlayer* friendPlayer = TKGameController::shared()->getNeighbor();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (me == nullptr || friendPlayer == nullptr || session == nullptr) {
    return false;  // not on a friend's farm
  }
  const CCPoint here = m_model != nullptr ? CCPoint(static_cast<float>(m_model->isoX),
                                                    static_cast<float>(m_model->isoY))
                                          : CCPoint(0, 0);
  if (TKGuardController::shared()->isFriendGuardingState()) {
    say(text("No_Steal_Hint"), CCPoint(0, 0));
    return false;
  }
  if (friendPlayer->isNPC()) {
    return false;
  }
  if (me->level < kThiefMinLevel) {
    say(text("thiefLevel", "5"), here);
    return false;
  }
  if (session->getFriendType(friendPlayer->gameuid) == 1) {
    say(text("notFriendOfHe"), CCPoint(0, 0));
    return false;
  }
  if (!session->isRealFriend(friendPlayer->gameuid, friendPlayer->uid)) {
    say(text("unlikeTip"), here);
    return false;
  }
  if (m_model != nullptr && m_model->buildingRow != nullptr &&
      m_model->buildingRow->unlock_level > me->level) {
    say(text("errorCode1201", "5"), here);
    return false;
  }
  if (me->visitEnergy <= 0) {
    say(text("energyNotEnough"), here);
    Gui::shared()->showEnergyRemind();
    return false;
  }
  if (m_model != nullptr && dynamic_cast<TKIsoFarm*>(this) != nullptr) {
    TKItemDefault* seed = m_model->plantId > 0 ? TKModelRows::item(m_model->plantId) : nullptr;
    if (seed != nullptr && seed->unlock_level > me->level) {
      say(text("errorCode1201", "5"), here);
      return false;
    }
    if (m_model->state >= 1) {
      say(text("stateNot"), here);
      return false;
    }
  }
  if (m_model != nullptr && dynamic_cast<TKIsoFruit*>(this) != nullptr && m_model->state >= 1 &&
      m_model->isReadyToHarvest()) {
    say(text("stateNot"), here);
    return false;
  }
  return true;
}

// Returns true when blocked, not when allowed; a missing player counts as below every level.
bool TKIsoEntity::levelCheck(int level) {
  TKPlayer* me = player();
  if (me != nullptr && me->level >= level) {
    return false;
  }
  say(text("openLevel", std::to_string(level).c_str()), CCPoint(0, 0));
  return true;
}

// Same return rule; the shared unlock dialog gets the level line and featureText before it is
// shown.
bool TKIsoEntity::levelCheck_function(int level, std::string featureText) {
  TKPlayer* me = player();
  if (me != nullptr && me->level >= level) {
    return false;
  }
  TKLevelOpenLayer* dialog = TKLevelOpenLayer::shared();
  dialog->setLevelInfo(text("level_open", std::to_string(level).c_str()));
  dialog->setIntroInfo(featureText);
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  return true;
}

namespace {

// Item ids of the icons that fly for the credited reward keys; an icon's tag
// is its item id plus its amount (UIUtil::flightTag).
const int kCoinItemId = 100021;
// "point" and "points" both fly the cash icon and both credit "points".
const int kCashItemId = 100020;
// "visitEnerge" and "energy" share this icon and both credit "visitEnerge".
const int kEnergyItemId = 100034;
const int kCharmItemId = 100037;
const int kGiftCardItemId = 100036;
const int kEasterItemBase = 3000;
// The entry of a reward that lists the keys already credited: one callback
// is copied onto every icon of a reward, and each key is credited once.
const char* const kCreditedEntry = "~credited";

// Whether the reward key `key` (its icon's item `itemId`, amount `value`) is
// credited at the arrival of `icon`, and records it when so. A key is
// credited once: by the icon that stands for it, directly when there is no
// icon (null), or by any arrival when no icon of it is on its way (none
// flew, or its flight was cut short).
bool creditNow(CCDictionary* reward, CCNode* icon, const char* key, int itemId, int value) {
  auto* credited = dynamic_cast<CCDictionary*>(reward->objectForKey(kCreditedEntry));
  if (credited != nullptr && credited->objectForKey(key) != nullptr) {
    return false;
  }
  if (icon != nullptr) {
    // An icon carrying this key's own tag credits at once. An icon of another key credits this key
    // only when no sibling in its layer carries this key's tag: with exp and coin flying, the coin
    // icon landing first leaves exp to the exp icon.
    const int tag = UIUtil::flightTag(itemId, value);
    CCNode* layer = icon->getParent();
    if (icon->getTag() != tag && layer != nullptr && layer->getChildByTag(tag) != nullptr) {
      return false;  // its own icon is still on its way
    }
  }
  if (credited == nullptr) {
    credited = CCDictionary::create();
    reward->setObject(credited, kCreditedEntry);
  }
  credited->setObject(CCString::create("1"), key);
  return true;
}

// The storage notice of one kind, with the count the harvest left pending.
void showStorage(const char* kind, CCArray* pending, int current, int capacity) {
  if (pending == nullptr || pending->count() == 0) {
    Gui::shared()->showStorageLayer(kind, 0, 0);
    return;
  }
  int count = current;
  if (pending->count() >= 2) {
    auto* second = dynamic_cast<CCInteger*>(pending->objectAtIndex(1));
    count = second != nullptr ? second->getValue() : current;
  }
  pending->removeObjectAtIndex(0);
  Gui::shared()->showStorageLayer(kind, count, capacity);
}

}  // namespace

// Drops one reference on reward at the end and removes the icon, so a caller must retain the
// dictionary before each call. Every key found and credited overwrites target, so the last match
// drives the HUD action: exp and coin together give "coin". "football" and "decoration" only set
// target and credit nothing.
void TKIsoEntity::addValueForPlayer(CCNode* icon, void* data) {
  auto* reward = static_cast<CCDictionary*>(data);
  TKPlayer* me = player();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  std::string target;
  if (reward != nullptr && me != nullptr) {
    // Each package item shows its storage notice by type; tickets and gear set the target, which
    // later keys may overwrite.
    if (auto* package = dynamic_cast<CCDictionary*>(reward->objectForKey("packageReward"))) {
      CCArray* keys = package->allKeys();
      for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
        auto* key = static_cast<CCString*>(keys->objectAtIndex(i));
        TKItemDefault* row = TKModelRows::item(key->getCString());
        if (row == nullptr) {
          continue;
        }
        if (row->type == "ticket" || row->type == "gear") {
          target = "ticket";
        }
        if (row->type == "crop") {
          showStorage("crop", session != nullptr ? session->cropTotalQueue : nullptr,
                      session != nullptr ? session->getCropItemNum() : 0, me->seedMax);
        } else if (row->type == "machine") {
          showStorage("machine", session != nullptr ? session->materialTotalQueue : nullptr,
                      session != nullptr ? session->getMaterialItemNum() : 0, me->materialMax);
        } else {
          Gui::shared()->showStorageLayer(row->type, 0, 0);
        }
      }
    }
    int value = 0;
    // creditNow guards every credit, so several icons of one reward landing in turn still credit
    // each key once.
    if (intOf(reward, "exp", value) && creditNow(reward, icon, "exp", kExpItemId, value)) {
      me->updatePlayerData("exp", value);
      if (icon == nullptr) {
        // Credited without its flight: the exp icon still on its way goes.
        if (CCNode* loot = UIUtil::getContainerByTag(kLootContainer)) {
          if (CCNode* flown = loot->getChildByTag(UIUtil::flightTag(kExpItemId, value))) {
            flown->removeFromParentAndCleanup(true);
          }
        }
      }
      target = "exp";
    }
    if (intOf(reward, "coin", value) && creditNow(reward, icon, "coin", kCoinItemId, value)) {
      me->updatePlayerData("coin", value);
      target = "coin";
    }
    if (intOf(reward, "point", value) && creditNow(reward, icon, "point", kCashItemId, value)) {
      me->updatePlayerData("points", value);
      target = "point";
    }
    if (intOf(reward, "visitEnerge", value) &&
        creditNow(reward, icon, "visitEnerge", kEnergyItemId, value)) {
      me->updatePlayerData("visitEnerge", value);
      target = "visitEnerge";
    }
    if (intOf(reward, "energy", value) && creditNow(reward, icon, "energy", kEnergyItemId, value)) {
      me->updatePlayerData("visitEnerge", value);
      target = "visitEnerge";
    }
    if (intOf(reward, "charm", value) && creditNow(reward, icon, "charm", kCharmItemId, value)) {
      me->updatePlayerCharm(value);
      target = "charm";
    }
    if (intOf(reward, "points", value) && creditNow(reward, icon, "points", kCashItemId, value)) {
      me->updatePlayerData("points", value);
      target = "point";
    }
    if (intOf(reward, "football", value)) {
      target = "football";
    }
    if (intOf(reward, "giftcard", value) &&
        creditNow(reward, icon, "giftcard", kGiftCardItemId, value)) {
      me->updatePlayerData("giftCard", value);
      target = "giftcard";
    }
    if (intOf(reward, "decoration", value)) {
      target = "shop";
    }
    if (intOf(reward, "easteractreward", value) &&
        creditNow(reward, icon, "easteractreward", kEasterItemBase, value)) {
      me->addEasterEgg(value, 1);
      target = "easteract";
    }
  }
  CC_SAFE_RELEASE(reward);
  if (icon != nullptr) {
    icon->removeFromParentAndCleanup(true);
  }
  Gui::shared()->doTargetAction(target);
}

// Reads the same credited entry that creditNow writes.
bool TKIsoEntity::isRewardCredited(CCDictionary* reward, const char* key) {
  auto* credited =
      reward != nullptr ? dynamic_cast<CCDictionary*>(reward->objectForKey(kCreditedEntry))
                        : nullptr;
  return credited != nullptr && credited->objectForKey(key) != nullptr;
}

// A key marked here is skipped by creditNow, so a later landing credits it no more.
void TKIsoEntity::markRewardCredited(CCDictionary* reward, const char* key) {
  if (reward == nullptr) return;
  auto* credited = dynamic_cast<CCDictionary*>(reward->objectForKey(kCreditedEntry));
  if (credited == nullptr) {
    credited = CCDictionary::create();
    reward->setObject(credited, kCreditedEntry);
  }
  credited->setObject(CCString::create("1"), key);
}

// Does nothing when refused or empty. The credit is retained for landCredit, which releases it,
// and its figures are the reward the flying icons stand for.
void TKIsoEntity::flyCredit(TKFlownCredit* credit) {
  if (credit == nullptr || credit->refused || credit->figures()->count() == 0) return;
  credit->retain();  // handed to landCredit
  BuildingUtil::buildingCollect(
      this, credit->figures(),
      TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::landCredit), credit), true,
      CCPoint(0, 0));
}

// A credit refused after take-off only removes the icon. Otherwise the figures get the reference
// addValueForPlayer drops, and the credit loses the one flyCredit took.
void TKIsoEntity::landCredit(CCNode* icon, void* data) {
  auto* credit = static_cast<TKFlownCredit*>(data);
  if (credit == nullptr) return;
  if (!credit->refused) {
    credit->figures()->retain();  // handed to addValueForPlayer
    addValueForPlayer(icon, credit->figures());  // lands the icon
  } else if (icon != nullptr) {
    icon->removeFromParentAndCleanup(true);
  }
  credit->release();
}

// Walks a retained list of "item:count" entries: each arrival removes the animation icon tagged
// for the head entry, drops that entry and flies the rest with this same callback, so the list's
// one reference passes along the chain and is released at its end. ["101:3", "102:1"] removes the
// icon tagged flightTag(101, 3), then flies "102:1".
void TKIsoEntity::buildInputBack(CCNode* /*icon*/, void* data) {
  auto* inputs = static_cast<CCArray*>(data);
  if (inputs == nullptr) {
    return;
  }
  auto* first = inputs->count() > 0 ? dynamic_cast<CCString*>(inputs->objectAtIndex(0)) : nullptr;
  std::vector<std::string> parts;
  if (first != nullptr) {
    CommUtil::splitStr(first->getCString(), ":", parts);
  }
  if (parts.size() < 2) {
    inputs->release();  // an entry without a count ends the chain
    return;
  }
  const int tag = UIUtil::flightTag(TKModelRows::atoiText(parts[0].c_str()),
                                     TKModelRows::atoiText(parts[1].c_str()));
  if (CCNode* animations = UIUtil::getContainerByTag(kAnimationContainer)) {
    if (CCNode* sunk = animations->getChildByTag(tag)) {
      sunk->removeFromParentAndCleanup(true);
    }
  }
  inputs->removeObjectAtIndex(0);
  // Without a model the chain stops here and the list is released.
  if (inputs->count() > 0 && m_model != nullptr) {
    BuildingUtil::buildingInput(
        this, inputs,
        TKHandOverCall::create(this, callfuncND_selector(TKIsoEntity::buildInputBack), inputs));
    return;
  }
  inputs->release();
}

// A "randReward" with both "item_id" and "num" becomes a one-entry dictionary {item_id: num},
// handed with this object to the hit-animal manager; if either is missing, nothing is added.
void TKIsoEntity::harvestCallBack(CCObject* response) {
  auto* data = dynamic_cast<CCDictionary*>(response);
  auto* reward =
      data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("randReward")) : nullptr;
  if (reward == nullptr) {
    return;
  }
  auto* itemId = dynamic_cast<CCString*>(reward->objectForKey("item_id"));
  CCObject* num = reward->objectForKey("num");
  if (itemId == nullptr || num == nullptr) {
    return;
  }
  CCDictionary* pest = CCDictionary::create();
  pest->setObject(num, itemId->getCString());
  TKHitAnimalMananger::shared()->addAnimal(this, pest);
}

void TKIsoEntity::doToolUpAction(CCNode* /*tool*/) { say(text("putInRightPlace"), CCPoint(0, 0)); }

}  // namespace TillKeep
