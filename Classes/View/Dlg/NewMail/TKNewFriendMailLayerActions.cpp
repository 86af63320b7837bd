// The friend mailbox's two panel buttons, by mail kind: what each sends,
// flies to the HUD and removes. Every action changes the screen at once; a
// refused command puts back what it removed and takes back what its flight
// credited.

#include <memory>

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Controller/TKNpcManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;

namespace {

const int kMailboxBuilding = 200012;
const int kGiftBox = 200010;
const int kAnimalHouse = 220051;
const char* const kCreditKey = "mailCredit";

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Gives the text stored under key, or an empty string when the dictionary is null or the value is
// missing or not a CCString; intAt below works the same way and gives 0 in those cases.
std::string textAt(CCDictionary* dict, const char* key) {
  auto* s = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return s != nullptr ? s->getCString() : "";
}
int intAt(CCDictionary* dict, const char* key) {
  auto* s = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return s != nullptr ? s->intValue() : 0;
}

/// What one flight credited, to be taken back when its command is refused.
struct MailCredit {
  bool refused = false;
  bool landed = false;
  int charm = 0;
  int giftcard = 0;
  std::vector<std::pair<std::string, int>> package;  // applied as the flight starts
  int decoration = 0;                                  // put into storage as it starts

  // Running it twice has no further effect. Charm and gift cards come back only if the flight has
  // landed, because landing is what credits them. If the refusal comes first, land drops the icon
  // instead. Package items and the decoration are applied when the flight starts, so they are
  // taken back in either case.
  void refuse() {
    if (refused) return;
    refused = true;
    TKPlayer* player = me();
    if (landed && player != nullptr) {
      if (charm != 0) player->updatePlayerCharm(-charm);
      if (giftcard != 0) player->updatePlayerData("giftCard", -giftcard);
    }
    TKGameSession* s = session();
    for (const auto& item : package) {
      if (s != nullptr) s->updatePackageItemCountById(item.first, -item.second);
    }
    if (decoration != 0 && player != nullptr) player->displayDecoration(decoration);
  }
};
using Credits = std::vector<std::shared_ptr<MailCredit>>;

/// The credit record a reward dictionary carries to its landing.
class MailCreditRef : public CCObject {
 public:
  std::shared_ptr<MailCredit> credit;
};

TKGameIsoStageLayer* stage() { return TKGameController::shared()->getIsoStage(); }

// Gives the first entity on the stage with this item id, or null when there is no stage or no such
// entity.
TKIsoEntity* firstOnFarm(int itemId) {
  TKGameIsoStageLayer* st = stage();
  CCArray* found = st != nullptr ? st->getEntitiesByItemId(itemId) : nullptr;
  return found != nullptr && found->count() > 0 ? dynamic_cast<TKIsoEntity*>(found->objectAtIndex(0))
                                                : nullptr;
}

void floating(const char* key) {
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText(key), CCPoint(0, 0),
                              3.0f, ccc3(0, 0, 0), 32.0f);
}

TKNetCommand* command(const char* name) {
  TKNetCommand* cmd = TKNetCommand::create();
  cmd->setCommand(name);
  return cmd;
}

bool isItem(const std::string& id) {
  return dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(id)) != nullptr;
}

/// A copy of a dictionary of texts or dictionaries of texts (letters).
CCDictionary* copyOf(CCDictionary* source) {
  if (source == nullptr) return nullptr;
  CCDictionary* copy = CCDictionary::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(source, element) {
    CCObject* value = element->getObject();
    if (auto* inner = dynamic_cast<CCDictionary*>(value)) value = copyOf(inner);
    copy->setObject(value, element->getStrKey());
  }
  return copy;
}

// Removes only the first player whose gameuid matches; later duplicates stay.
void removePlayer(CCArray* players, int gameuid) {
  for (unsigned int i = 0; players != nullptr && i < players->count(); ++i) {
    auto* player = dynamic_cast<TKPlayer*>(players->objectAtIndex(i));
    if (player != nullptr && player->gameuid == gameuid) {
      players->removeObjectAtIndex(i);
      return;
    }
  }
}

/// Rebuilds the rows when the mailbox shows (after an undo).
void rebuildIfShown() {
  if (!TKNewFriendMailLayer::hasShared()) return;
  TKNewFriendMailLayer* mail = TKNewFriendMailLayer::shared();
  CCNode* shown = mail->getDisplyObject();
  if (shown != nullptr && shown->getParent() != nullptr) mail->buildRows();
}

}  // namespace

// -- flights ---------------------------------------------------------------------

CCObject* TKNewFriendMailLayer::flyReward(CCDictionary* reward, SEL_CallFuncND landing) {
  if (reward == nullptr) return nullptr;
  auto* ref = new MailCreditRef();
  ref->autorelease();
  ref->credit = std::make_shared<MailCredit>();
  MailCredit& credit = *ref->credit;
  credit.charm = intAt(reward, "charm");
  credit.giftcard = intAt(reward, "giftcard");
  if (auto* package = dynamic_cast<CCDictionary*>(reward->objectForKey("packageReward"))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(package, element) {
      auto* count = dynamic_cast<CCString*>(element->getObject());
      if (count != nullptr) credit.package.emplace_back(element->getStrKey(), count->intValue());
    }
  }
  if (auto* decorations = dynamic_cast<CCDictionary*>(reward->objectForKey("decoration"))) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(decorations, element) {
      // Only the first key is taken; any further decoration keys are not recorded.
      credit.decoration = atoi(element->getStrKey());
      break;
    }
  }
  reward->setObject(ref, kCreditKey);
  // The landing takes the reward over (it lets it go once credited or
  // dropped): each flight holds it until it lands, after this frame's pool
  // has gone.
  reward->retain();
  // The landing selector is wrapped with the reward as its data, so land receives the same
  // dictionary, together with its credit record.
  BuildingUtil::buildingCollect(nullptr, reward, TKHandOverCall::create(this, landing, reward),
                                true, CCPoint(0, 0));
  return ref;
}

// This is shared by the four landing selectors; reskin is false only for thief and letter rewards.
// A missing reward, a credit already refused, or a farm without the mailbox building all end the
// flight. The icon is then removed and the retain from flyReward is released. Otherwise the reward
// is marked landed before the building credits it, so a later refusal knows to take the charm and
// gift cards back.
void TKNewFriendMailLayer::land(CCNode* icon, void* data, bool reskin) {
  auto* reward = static_cast<CCDictionary*>(data);
  auto* ref = reward != nullptr ? dynamic_cast<MailCreditRef*>(reward->objectForKey(kCreditKey))
                                : nullptr;
  TKIsoEntity* mailbox = firstOnFarm(kMailboxBuilding);
  if (reward == nullptr || (ref != nullptr && ref->credit->refused) || mailbox == nullptr) {
    // Refused meanwhile, or no building to credit it: the icon lands as nothing.
    if (icon != nullptr) icon->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE(reward);
    return;
  }
  if (ref != nullptr) ref->credit->landed = true;
  mailbox->addValueForPlayer(icon, reward);
  if (reskin) {
    if (auto* box = dynamic_cast<TKIsoUnmoveable*>(firstOnFarm(kGiftBox))) box->resetGiftBuildSkin();
  }
}

void TKNewFriendMailLayer::rewardThiefBack(CCNode* icon, void* reward) { land(icon, reward, false); }
void TKNewFriendMailLayer::rewardGiftBack(CCNode* icon, void* reward) { land(icon, reward, true); }
void TKNewFriendMailLayer::onGetConGiftBack(CCNode* icon, void* reward) { land(icon, reward, true); }
void TKNewFriendMailLayer::getGearBack(CCNode* icon, void* reward) { land(icon, reward, true); }

// Posts nothing when the mailbox building is not on the farm or its database row is missing.
void TKNewFriendMailLayer::notifyMailbox() {
  TKIsoEntity* mailbox = firstOnFarm(kMailboxBuilding);
  if (mailbox == nullptr) return;
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(kMailboxBuilding);
  if (row != nullptr) NotifyUtil::shared()->postNotification(row->name.c_str());
}

void TKNewFriendMailLayer::removeChosenRow() {
  // Does nothing when no row is chosen or the chosen index is past the end.
  if (choosedIndex >= 0 && static_cast<unsigned int>(choosedIndex) < m_mailRows->count()) {
    m_mailRows->removeObjectAtIndex(static_cast<unsigned int>(choosedIndex));
  }
}

// Removes rows from the end backwards, so a removal never shifts a row the loop has yet to visit.
// Only the five indexed kinds are appended again from their source lists, which renumbers their
// "index" values. Any other kind is just removed.
void TKNewFriendMailLayer::resetDataIndex(const std::string& kind) {
  for (unsigned int i = m_mailRows->count(); i-- > 0;) {
    auto* row = dynamic_cast<CCDictionary*>(m_mailRows->objectAtIndex(i));
    if (row != nullptr && textAt(row, "type") == kind) m_mailRows->removeObjectAtIndex(i);
  }
  TKGiftController* gifts = TKGiftController::shared();
  TKAllfriendSeleManager* gear = TKAllfriendSeleManager::shared();
  if (kind == "sendGift") appendIndexed("sendGift", gifts->giftRecive, kKindRows, 0);
  if (kind == "conGift") appendIndexed("conGift", gifts->conGiftList, kKindRows, 1);
  if (kind == "askForGear") appendIndexed("askForGear", gear->getRequiredArr(), kKindRows, 2);
  if (kind == "acceptGear") appendIndexed("acceptGear", gear->getAcceptedArr(), kKindRows, 2);
  if (kind == "askForGift") appendIndexed("askForGift", gifts->giftRequest, kKindRows, 0);
}

// -- the buttons -----------------------------------------------------------------

void TKNewFriendMailLayer::doClickAction(int button) {
  // -1 means no row is chosen.
  if (choosedIndex == -1) return;
  auto* row = static_cast<unsigned int>(choosedIndex) < m_mailRows->count()
                  ? dynamic_cast<CCDictionary*>(m_mailRows->objectAtIndex(choosedIndex))
                  : nullptr;
  // The chosen index can point past the rows after they shrink; the tip is then hidden and nothing
  // is sent.
  if (row == nullptr) {
    if (m_pTipLayer != nullptr) m_pTipLayer->setVisible(false);
    return;
  }
  const std::string kind = textAt(row, "type");
  CCObject* message = row->objectForKey("message");
  auto* indexed = dynamic_cast<CCInteger*>(row->objectForKey("index"));
  const bool needsIndex = kind == "sendGift" || kind == "conGift" || kind == "askForGear" ||
                          kind == "acceptGear" || kind == "askForGift";
  // The gift and gear kinds act on a position in their controller's list, so a row without "index"
  // is ignored.
  if (needsIndex && indexed == nullptr) return;
  const int index = indexed != nullptr ? indexed->getValue() : -1;
  // The speed-up check happens before dispatch. Short of cash, the player sees the floating tip,
  // and confirmSendGift still runs and opens the recharge popup. When a cash confirmation is
  // needed, the tap stops here unless the speed button can take it; otherwise the button is reset
  // and the action goes on.
  if (kind == "sendGift" && button == 1) {
    m_acceptTime = TKGiftController::shared()->acceptTime;
    if (giftWaitRuns()) {
      TKPlayer* player = me();
      if (player == nullptr || player->points < TKGiftController::kSpeedUpCash) {
        floating("moneyNotEnough");
      } else if (TKConfirmCashLayer::needConfirm()) {
        if (speedBgBtn == nullptr || !speedBgBtn->getCanhandle()) return;
        speedBgBtn->resetState(1.0f);
      }
    }
  }
  if (kind == "thiefMessage") {
    confirmThiefMsg(message, button);
  } else if (kind == "thanksLetter") {
    confirmThanksLetter(message, button);
  } else if (kind == "addFriend") {
    confirmAddFriend(message, button);
  } else if (kind == "followers") {
    confirmFollowers(message, button);
  } else if (kind == "sendGift") {
    confirmSendGift(message, button, index);
  } else if (kind == "conGift") {
    conFirmSendCon(message, button, index);
  } else if (kind == "askForGear") {
    doAskForGear(button, index);
  } else if (kind == "acceptGear") {
    doAcceptForGear(message, button, index);
  } else if (kind == "askForGift") {
    confirmAskForGift(button, index);
  }
  // The tip layer is hidden after every dispatched action, whatever its outcome.
  if (m_pTipLayer != nullptr) m_pTipLayer->setVisible(false);
}

void TKNewFriendMailLayer::confirmThiefMsg(CCObject* object, int button) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  if (message == nullptr) return;
  const int gameuid = intAt(message, "gameuid");
  TKGameController* game = TKGameController::shared();
  // Only pet-visit messages carry "type"; thief messages lack it.
  if (message->objectForKey("type") != nullptr) {
    // A pet visit: its charm, for button 1 only.
    if (button != 1) return;
    TKIsoEntity* house = firstOnFarm(kAnimalHouse);
    TKEntity* model = house != nullptr ? house->getModel() : nullptr;
    // Without the animal house there is nothing to take the charm from.
    if (model == nullptr) return;
    // A missing "count" means one charm.
    const std::string count = message->objectForKey("count") != nullptr ? textAt(message, "count") : "1";
    CCDictionary* reward = CCDictionary::create();
    reward->setObject(CCString::create(count), "charm");
    TKNetCommand* cmd = command("ZooCmd");
    cmd->add("action", "getCharm");
    cmd->add("charm", count);
    cmd->add("dataid", model->dataId);
    cmd->add("fgameuid", gameuid);
    auto* ref = static_cast<MailCreditRef*>(
        flyReward(reward, callfuncND_selector(TKNewFriendMailLayer::rewardThiefBack)));
    std::shared_ptr<MailCredit> credit = ref != nullptr ? ref->credit : nullptr;
    CCArray* removed = CCArray::create();
    CCArray* pets = game->getPetMessageArr();
    // The pet list is walked backwards so removals keep the remaining indexes valid. Inserting at
    // 0 keeps the removed entries in their original order, so a refusal can append them back as a
    // block.
    for (unsigned int i = pets != nullptr ? pets->count() : 0; i-- > 0;) {
      auto* pet = dynamic_cast<CCDictionary*>(pets->objectAtIndex(i));
      if (pet != nullptr && intAt(pet, "gameuid") == gameuid) {
        removed->insertObject(pet, 0);
        pets->removeObjectAtIndex(i);
      }
    }
    TKCommandUndo* undo = TKCommandUndo::create();
    undo->keep(removed);
    undo->onRefused = [credit, removed](TKNetResult*) {
      if (credit) credit->refuse();
      CCArray* back = TKGameController::shared()->getPetMessageArr();
      if (back != nullptr) back->addObjectsFromArray(removed);
      rebuildIfShown();
    };
    undo->attachTo(cmd);
    cmd->doSend();
    // The screen changes before any answer: the row goes now, and the refusal handler restores the
    // data and rebuilds.
    removeChosenRow();
    notifyMailbox();
    refreshItems();
    return;
  }
  // For a thief message, button 1 visits the thief's farm and sends nothing; button 0 deletes the
  // message.
  if (button == 1) {
    onCloseBtnClick();
    game->visitNeighbor(gameuid, "", false);
    return;
  }
  TKNetCommand* cmd = command("user/RemoveThiefMsg");
  cmd->add("fgameuid", gameuid);
  removeChosenRow();
  CCDictionary* thieves = game->getthiefmessage();
  std::string key;
  CCDictionary* taken = nullptr;
  if (thieves != nullptr) {
    CCDictElement* element = nullptr;
    // The thief dictionary is keyed by an arbitrary key, so the entry is found by its gameuid and
    // its key is remembered for putting it back.
    CCDICT_FOREACH(thieves, element) {
      auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
      if (entry != nullptr && intAt(entry, "gameuid") == gameuid) {
        key = element->getStrKey();
        taken = entry;
        break;
      }
    }
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  if (taken != nullptr) {
    // Both the entry and the dictionary are kept alive by the undo until the answer arrives.
    undo->keep(taken);
    undo->keep(thieves);
    thieves->removeObjectForKey(key);
  }
  undo->onRefused = [thieves, taken, key](TKNetResult*) {
    // An entry is put back only if nothing has taken its key in the meantime.
    if (taken != nullptr && thieves->objectForKey(key) == nullptr) thieves->setObject(taken, key);
    rebuildIfShown();
  };
  undo->attachTo(cmd);
  cmd->doSend();
  refreshItems();
}

void TKNewFriendMailLayer::confirmThanksLetter(CCObject* object, int button) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  // Letters are collected only with button 1. With no letters left, the list is just refreshed.
  if (button != 1 || message == nullptr) return;
  TKGameSession* s = session();
  CCDictionary* letters = s != nullptr ? s->getThanksLetterData() : nullptr;
  if (letters == nullptr || letters->count() == 0) {
    refreshItems();
    return;
  }
  // Kept to put back when the collection is refused.
  CCDictionary* lettersBefore = copyOf(letters);
  CCDictionary* countsBefore = copyOf(s->getThanksLetterDataCount());
  CCDictionary* reward = CCDictionary::create();
  reward->setObject(CCString::create("1"), "giftcard");
  auto* ref = static_cast<MailCreditRef*>(
      flyReward(reward, callfuncND_selector(TKNewFriendMailLayer::rewardThiefBack)));
  std::shared_ptr<MailCredit> credit = ref != nullptr ? ref->credit : nullptr;
  TKNetCommand* cmd = command("ThanksLetterCmd");
  TKPlayer* player = me();
  // Sends the player's gift card count as it is now, before this flight's card is credited on
  // landing.
  cmd->add("count", player != nullptr ? player->giftCard : 0);
  cmd->add("fgameuid", textAt(message, "gameuid"));
  cmd->add("time", intAt(message, "time"));
  cmd->add("action", "collectCard");
  const std::string gameuid = textAt(message, "gameuid");
  bool done = false;
  CCDictElement* outer = nullptr;
  // Finds the first friend id equal to the sender's gameuid in any inner dictionary and removes
  // just that one. Both loops stop right after the removal, so neither keeps iterating a
  // dictionary that has just changed.
  CCDICT_FOREACH(letters, outer) {
    auto* friends = dynamic_cast<CCDictionary*>(outer->getObject());
    if (friends == nullptr) continue;
    CCDictElement* inner = nullptr;
    CCDICT_FOREACH(friends, inner) {
      auto* id = dynamic_cast<CCString*>(inner->getObject());
      if (id != nullptr && gameuid == id->getCString()) {
        friends->removeObjectForElememt(inner);
        done = true;
        break;
      }
    }
    if (done) break;
  }
  // Collections are counted per calendar day under today's date key. With 4 already counted,
  // collected becomes 5, which equals kLettersADay. All letters are then cleared and the NPC's
  // thank flag is switched off.
  const std::string today = CommUtil::getDate(CommUtil::getCurrentTime());
  if (CCDictionary* counts = s->getThanksLetterDataCount()) {
    const int collected = intAt(counts, today.c_str()) + 1;
    counts->setObject(CCString::createWithFormat("%d", collected), today);
    if (collected == kLettersADay) {
      letters->removeAllObjects();
      s->setThanksLetterData(nullptr);
      TKNpcManager::shared()->setGiveThankData(false);
    }
  } else {
    // When no count dictionary exists yet, one is made with today at 1, and the letters are left
    // as they are.
    CCDictionary* fresh = CCDictionary::create();
    fresh->setObject(CCString::create("1"), today);
    s->setThanksLetterDataCount(fresh);
  }
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(lettersBefore);
  if (countsBefore != nullptr) undo->keep(countsBefore);
  undo->onRefused = [credit, lettersBefore, countsBefore](TKNetResult*) {
    if (credit) credit->refuse();
    if (TKGameSession* back = session()) {
      back->setThanksLetterData(lettersBefore);
      back->setThanksLetterDataCount(countsBefore);
    }
    rebuildIfShown();
  };
  undo->attachTo(cmd);
  cmd->doSend();
  removeChosenRow();
  refreshItems();
}

void TKNewFriendMailLayer::confirmAddFriend(CCObject* object, int button) {
  auto* player = dynamic_cast<TKPlayer*>(object);
  if (player == nullptr) return;
  TKGameSession* s = session();
  TKNetCommand* cmd = nullptr;
  if (button == 1) {
    if (s != nullptr && s->isReachFriendLimit()) {
      floating("FriendListFullTip");
      return;
    }
    cmd = command("relation/AddGameFriendNew");
    cmd->add("type", "game");
    cmd->add("fgameuid", player->gameuid);
  } else {
    cmd = command("relation/RefuseLifeFriend");
    cmd->add("fgameuid", player->gameuid);
  }
  // The retain keeps the player alive across removePlayer, which can drop the application list's
  // hold. It is released only after the list and rows are updated.
  player->retain();
  CCArray* applications = s != nullptr ? s->friendApplyList : nullptr;
  // The position is taken before removal so a refusal can put the player back in place. A player
  // not in the list gives CC_INVALID_INDEX, which std::min clamps to the list's count, so it goes
  // to the end.
  const unsigned int at = applications != nullptr ? applications->indexOfObject(player) : 0;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(player);
  if (applications != nullptr) undo->keep(applications);
  undo->onRefused = [applications, player, at](TKNetResult*) {
    if (applications != nullptr && applications->indexOfObject(player) == CC_INVALID_INDEX) {
      applications->insertObject(player, std::min(at, applications->count()));
    }
    rebuildIfShown();
  };
  // Only an accepted request has a reply to hand to the session's friend-added handling.
  if (button == 1) {
    undo->onReply = [](TKNetResult* result) {
      if (TKGameSession* back = session()) back->onSuccessAddFriend(result);
    };
  }
  undo->attachTo(cmd);
  cmd->doSend();
  removePlayer(applications, player->gameuid);
  player->release();
  removeChosenRow();
  refreshItems();
}

void TKNewFriendMailLayer::onSuccess(CCObject* result) {
  if (TKGameSession* s = session()) s->onSuccessAddFriend(result);
}

void TKNewFriendMailLayer::confirmFollowers(CCObject* object, int button) {
  auto* player = dynamic_cast<TKPlayer*>(object);
  if (player == nullptr) return;
  // Here button 0 visits the follower's farm and button 1 removes the follower; this is the
  // reverse of the thief message's buttons.
  if (button == 0) {
    onCloseBtnClick();
    TKGameController::shared()->visitNeighbor(player->gameuid, "", false);
    return;
  }
  TKNetCommand* cmd = command("relation/RemoveFollowerList");
  CCArray* ids = CCArray::create();
  ids->addObject(CCInteger::create(player->gameuid));
  cmd->add("fgameuids", ids);
  TKGameSession* s = session();
  CCArray* followers = s != nullptr ? s->followerList : nullptr;
  const unsigned int at = followers != nullptr ? followers->indexOfObject(player) : 0;
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(player);
  if (followers != nullptr) undo->keep(followers);
  // The refusal puts the follower back at the saved position, clamped to the list's current
  // length, unless it is already there.
  undo->onRefused = [followers, player, at](TKNetResult*) {
    if (followers != nullptr && followers->indexOfObject(player) == CC_INVALID_INDEX) {
      followers->insertObject(player, std::min(at, followers->count()));
    }
    rebuildIfShown();
  };
  undo->attachTo(cmd);
  cmd->doSend();
  removePlayer(followers, player->gameuid);
  removeChosenRow();
  refreshItems();
}

void TKNewFriendMailLayer::confirmSendGift(CCObject* object, int button, int index) {
  TKGiftController* gifts = TKGiftController::shared();
  // Button 0 deletes the gift; the row is removed at once and the sendGift rows are renumbered
  // from the source.
  if (button == 0) {
    gifts->doDeleteReciveAction(index, [](TKNetResult*) { rebuildIfShown(); });
    removeChosenRow();
    resetDataIndex("sendGift");
    refreshItems();
    return;
  }
  auto* message = dynamic_cast<CCDictionary*>(object);
  m_acceptTime = gifts->acceptTime;
  // While the 12-hour wait runs, accepting needs kSpeedUpCash. Short of it, the recharge popup
  // opens instead and nothing is sent.
  if (giftWaitRuns()) {
    TKPlayer* player = me();
    if (player == nullptr || player->points < TKGiftController::kSpeedUpCash) {
      if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
        TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
      }
      return;
    }
    gifts->doSpeedUpAction([](TKNetResult*) {
      // The cash comes back and the wait runs again.
      if (TKPlayer* back = me()) back->updateCashAndCoin(-TKGiftController::kSpeedUpCash, 0);
      rebuildIfShown();
    });
    // Cash is charged before the answer, and the refusal handler applies the opposite amount.
    player->updateCashAndCoin(TKGiftController::kSpeedUpCash, 0);
    // Sets the copy of acceptTime a full wait before now and leaves the tick, so the countdown
    // stops showing until the accept below restarts ticking.
    m_acceptTime = CommUtil::getCurrentTime() - TKGiftController::kGiftWait;
    if (m_pTimeLayer != nullptr) m_pTimeLayer->setVisible(false);
    leaveTick();
  }
  // Registers this dialog for game ticks and marks it ticking, so the countdown for the new wait
  // starts showing.
  TKGameController::shared()->addGameTickQueue("TKNewFriendMailLayer", this);
  m_ticking = true;
  Gui::shared()->changeCharmBar();
  Credits credits;
  CCDictionary* charm = CCDictionary::create();
  charm->setObject(CCString::create("1"), "charm");
  // A charm reward is always sent; a package reward follows only when the gift's itemId is an item
  // in the database. Each one flies on its own, and their credits are gathered so one refusal
  // takes them all back.
  std::vector<CCDictionary*> rewards{charm};
  const std::string itemId = textAt(message, "itemId");
  if (message != nullptr && isItem(itemId)) {
    CCDictionary* package = CCDictionary::create();
    package->setObject(CCString::create("1"), itemId);
    CCDictionary* reward = CCDictionary::create();
    reward->setObject(package, "packageReward");
    rewards.push_back(reward);
  }
  for (CCDictionary* reward : rewards) {
    auto* ref = static_cast<MailCreditRef*>(
        flyReward(reward, callfuncND_selector(TKNewFriendMailLayer::rewardGiftBack)));
    if (ref != nullptr) credits.push_back(ref->credit);
  }
  gifts->doAcceptAction(index, [credits](TKNetResult*) {
    for (const auto& credit : credits) credit->refuse();
    rebuildIfShown();
  });
  notifyMailbox();
  // The row is removed only while one is still chosen.
  if (choosedIndex >= 0) {
    removeChosenRow();
    resetDataIndex("sendGift");
    refreshItems();
  }
}

void TKNewFriendMailLayer::conFirmSendCon(CCObject* object, int button, int index) {
  auto* message = dynamic_cast<CCDictionary*>(object);
  // For a building gift, button 0 visits the giver's farm and button 1 collects.
  if (button == 0) {
    TKGameController::shared()->visitNeighbor(intAt(message, "fgameuid"), "", false);
    return;
  }
  const std::string itemId = textAt(message, "itemid");
  auto* building = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(itemId));
  // A fifth of the building's cash price, as charm.
  const int charm = building != nullptr && building->cash_cost != 0 ? building->cash_cost / 5 : 0;
  std::vector<std::pair<std::string, int>> entries{{itemId, 1}};
  if (charm > 0) entries.emplace_back("100037", charm);
  Credits credits;
  TKGameSession* s = session();
  // Entries for which the session builds no reward dictionary are skipped, so they neither fly nor
  // are refunded.
  for (const auto& entry : entries) {
    CCDictionary* reward = s != nullptr ? s->createRewardDict(entry.first, entry.second) : nullptr;
    if (reward == nullptr) continue;
    auto* ref = static_cast<MailCreditRef*>(
        flyReward(reward, callfuncND_selector(TKNewFriendMailLayer::onGetConGiftBack)));
    if (ref != nullptr) credits.push_back(ref->credit);
  }
  TKGiftController::shared()->doGetConGiftCmd(index, [credits](TKNetResult*) {
    for (const auto& credit : credits) credit->refuse();
    rebuildIfShown();
  });
  notifyMailbox();
  // The building also becomes sendable and unlocked in the shop. A refusal does not undo these two
  // list additions.
  removeChosenRow();
  if (s != nullptr) {
    if (CCArray* sendable = s->getsendGiftArr()) sendable->addObject(CCString::create(itemId));
    if (building != nullptr && s->getUnlockItemsInshop() != nullptr) {
      s->getUnlockItemsInshop()->addObject(building);
    }
  }
  Gui::shared()->showUnlockItemTip();
  resetDataIndex("conGift");
  refreshItems();
}

void TKNewFriendMailLayer::doAskForGear(int button, int index) {
  TKGiftController* gifts = TKGiftController::shared();
  // These requests have no flight; a refusal only rebuilds the rows from the controller's lists.
  auto rebuild = [](TKNetResult*) { rebuildIfShown(); };
  if (button == 0) {
    gifts->doDeleteGearRequest(index, rebuild);
  } else {
    gifts->doAgreeSendGear(index, rebuild);
  }
  // The chosen row is removed before resetDataIndex, while choosedIndex still points into the list
  // as it was; resetDataIndex then drops and rebuilds the whole kind.
  removeChosenRow();
  resetDataIndex("askForGear");
  refreshItems();
}

void TKNewFriendMailLayer::doAcceptForGear(CCObject* object, int button, int index) {
  TKGiftController* gifts = TKGiftController::shared();
  if (button == 0) {
    gifts->doGiveupGet(index, [](TKNetResult*) { rebuildIfShown(); });
  } else {
    auto* message = dynamic_cast<CCDictionary*>(object);
    TKGameSession* s = session();
    // Without a session or a reward dictionary, the gear is still taken, but nothing flies and
    // nothing is refunded.
    CCDictionary* reward = s != nullptr ? s->createRewardDict(textAt(message, "itemId"), 1) : nullptr;
    std::shared_ptr<MailCredit> credit;
    if (reward != nullptr) {
      auto* ref = static_cast<MailCreditRef*>(
          flyReward(reward, callfuncND_selector(TKNewFriendMailLayer::getGearBack)));
      if (ref != nullptr) credit = ref->credit;
    }
    gifts->doGetGear(index, [credit](TKNetResult*) {
      if (credit) credit->refuse();
      rebuildIfShown();
    });
    notifyMailbox();
  }
  removeChosenRow();
  resetDataIndex("acceptGear");
  refreshItems();
}

void TKNewFriendMailLayer::confirmAskForGift(int button, int index) {
  TKGiftController* gifts = TKGiftController::shared();
  auto rebuild = [](TKNetResult*) { rebuildIfShown(); };
  if (button == 0) {
    gifts->doDeleteRequestAction(index, rebuild);
  } else {
    gifts->doAgreeRequest(index, rebuild);
  }
  // Same order as the gear requests: the chosen row first, then the whole askForGift kind rebuilt
  // with fresh indexes.
  removeChosenRow();
  resetDataIndex("askForGift");
  refreshItems();
}

}  // namespace TillKeep
