/*
 * The shared helper that loads train boxes and pays their rewards. loadCargo takes the selected
 * box's items (or the stock plus cash) out of the session's package, records what it took in
 * m_pendingLoads under the box's dataId, flags the box as loading and sends order/OrderFinish. The
 * reply reaches doFinishAction, which pays the server's figures or the box's own reward and closes
 * the box; a refusal reaches refuseLoad; both undo loads through undoLoad and post "TrainStation".
 * Rewards go to BuildingUtil::buildingCollect one key at a time and come back to rewardBack, and
 * reset clears the pending loads, flags and selection.
 */
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"

#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTrainManager.h"
#include "Ext/TKHandOverCall.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Iso/TKIsoUnmoveable.h"

using namespace engine2d;

namespace TillKeep {

namespace {

// Each helper asks the shared managers on every call, so the session, player and visit state are
// read as they stand at that moment.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// Accepts a value stored as text or as an integer; a null dictionary, a missing key or any other
// type reads as 0, so a stored zero and an absent key look alike.
int intOf(CCDictionary* dict, const char* key) {
  CCObject* value = dict != nullptr ? dict->objectForKey(key) : nullptr;
  if (auto* text = dynamic_cast<CCString*>(value)) return text->intValue();
  if (auto* number = dynamic_cast<CCInteger*>(value)) return number->getValue();
  return 0;
}

// C-style truncating division, as the score counts hours and minutes.
int truncDiv(int a, int b) { return a >= 0 ? a / b : -((-a) / b); }

}  // namespace

// The shared instance is created on first call and never deleted.
TKTrainOrderUtil* TKTrainOrderUtil::shared() {
  static TKTrainOrderUtil* s_instance = new TKTrainOrderUtil();
  return s_instance;
}

TKTrainOrderUtil::TKTrainOrderUtil() {
  // Retained because create() returns an autoreleased dictionary; the destructor's release
  // balances it.
  m_pendingLoads = CCDictionary::create();
  m_pendingLoads->retain();
}

TKTrainOrderUtil::~TKTrainOrderUtil() { CC_SAFE_RELEASE(m_pendingLoads); }

// Pending loads are dropped without undoing them, so items or cash they took stay taken; with
// m_building null, rewardBack credits the train.
void TKTrainOrderUtil::reset() {
  m_pendingLoads->removeAllObjects();
  for (int& flag : m_loadingFlags) flag = 0;
  m_selectIndex = 0;
  m_useCash = false;
  m_orderDataExist = true;
  m_building = nullptr;
}

// -- texts ---------------------------------------------------------------------------

CCDictionary* TKTrainOrderUtil::parseCargoStr(const std::string& text, int mode) {
  CCDictionary* result = CCDictionary::create();
  // Mode 1 reads "itemId:needNum", e.g. "105:3" gives itemId "105" and needNum "3"; anything but
  // two fields, or any mode other than 1 or 2, gives an empty dictionary.
  if (mode == 1) {
    std::vector<std::string> fields;
    CommUtil::splitStr(text, ":", fields);
    if (fields.size() != 2) return result;
    result->setObject(CCString::create(fields[0]), "itemId");
    result->setObject(CCString::create(fields[1]), "needNum");
  } else if (mode == 2) {
    std::vector<std::string> entries;
    CommUtil::splitStr(text, ",", entries);
    for (const std::string& entry : entries) {
      std::vector<std::string> fields;
      CommUtil::splitStr(entry, ":", fields);
      // A malformed entry is left out rather than read as half a reward.
      if (fields.size() != 2 || fields[0].empty()) continue;
      // A later duplicate key replaces the earlier one.
      result->removeObjectForKey(fields[0]);
      result->setObject(CCString::create(fields[1]), fields[0]);
    }
    // E.g. "coin:50,item:2001" becomes coin "50" plus packageReward {"2001": "1"}; the item's own
    // value is not kept, its count is always "1".
    if (auto* item = dynamic_cast<CCString*>(result->objectForKey("item"))) {
      CCDictionary* package = CCDictionary::create();
      package->setObject(CCString::create("1"), item->getCString());
      result->removeObjectForKey("item");
      result->setObject(package, "packageReward");
    }
  }
  return result;
}

std::string TKTrainOrderUtil::getCargoType(TKUserOrder* order) {
  if (order == nullptr) return "openLabel.png";
  // A box with no output left counts as loaded; the help label applies only while the box is still
  // open and outranks the visit variants, and a null order gets the plain open label even while
  // visiting.
  const bool loaded = order->orderOutput.empty();
  if (!loaded && order->helped == 1) return "needHelpLabel.png";
  const bool friendFarm = visiting();
  if (loaded) return friendFarm ? "closeLabel_visit.png" : "closeLabel.png";
  return friendFarm ? "openLabel_visit.png" : "openLabel.png";
}

// -- predicates ----------------------------------------------------------------------

bool TKTrainOrderUtil::isTrainLeaving() {
  TKGameSession* s = session();
  // Visiting reads the friend's start; with no session the start is 0, which reports the train as
  // leaving.
  const int start = s == nullptr ? 0 : (visiting() ? s->friendTrainOrderStart : s->trainOrderStart);
  return start == 0 || CommUtil::getCurrentTime() < start;
}

// Only while visiting: true when any box asked for help and still has output to deliver.
bool TKTrainOrderUtil::needHelp() {
  if (!visiting()) return false;
  TKGameSession* s = session();
  CCArray* list = s != nullptr ? s->getTrainOrderlist() : nullptr;
  if (list == nullptr) return false;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order != nullptr && order->helped == 1 && !order->orderOutput.empty()) return true;
  }
  return false;
}

bool TKTrainOrderUtil::hasOrderData() {
  TKGameSession* s = session();
  if (s == nullptr || s->getTrainOrderlist() == nullptr) return false;
  // Reads the player's own reward and start even while visiting.
  return !s->trainOrderReward.empty() && s->trainOrderStart != 0;
}

bool TKTrainOrderUtil::isLoading(int index) const {
  // An out-of-range index is never loading.
  return index >= 0 && index < kMaxBoxes && m_loadingFlags[index] == 1;
}

// E.g. left = 7500 s: hours 2, minutes 125 % 60 = 5, score 2 + 15 + 1 = 18; left = 7200 gives 17.
// Past the window left is negative: -90 gives 15, -7200 gives 13; only the top is capped.
int TKTrainOrderUtil::completionScore(int trainStart, int now) {
  const int left = trainStart + kLoadingWindow - now;
  const int hours = truncDiv(left, 3600);
  const int minutes = truncDiv(left, 60) % 60;
  const int score = hours + 15 + (minutes > 0 ? 1 : 0);
  return score > 30 ? 30 : score;
}

// -- loading -------------------------------------------------------------------------

TKUserOrder* TKTrainOrderUtil::boxAt(int index) {
  TKGameSession* s = session();
  CCArray* list = s != nullptr ? s->getTrainOrderlist() : nullptr;
  // A missing list or an index outside it gives null.
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) return nullptr;
  return dynamic_cast<TKUserOrder*>(list->objectAtIndex(index));
}

CCDictionary* TKTrainOrderUtil::pendingLoad(int dataid) {
  return dynamic_cast<CCDictionary*>(m_pendingLoads->objectForKey(dataid));
}

void TKTrainOrderUtil::loadCargo(bool useCash) {
  // Set before the early returns, so a call that loads nothing still changes it.
  m_useCash = useCash;
  TKUserOrder* order = boxAt(m_selectIndex);
  TKGameSession* s = session();
  // A box already loading is skipped, so a second tap cannot take its items twice.
  if (order == nullptr || s == nullptr || isLoading(m_selectIndex)) return;
  CCDictionary* cargo = parseCargoStr(order->orderInput, 1);
  const std::string itemId = cargo->valueForKey("itemId")->getCString();
  const int need = cargo->valueForKey("needNum")->intValue();
  if (itemId.empty() || need <= 0) return;

  CCDictionary* pending = CCDictionary::create();
  pending->setObject(CCString::create(itemId), "itemId");
  if (useCash) {
    // The whole stock goes into the box; the shortage dialog took the cash
    // for the rest.
    const int have = s->getItemCountInPackageById(itemId);
    // E.g. need 5 and 2 in stock: the package loses 2 and usePoint is 3 times the item's
    // cash_cost; without a row or with zero cost no usePoint is stored, so undo gives back no
    // cash.
    if (have > 0) s->updatePackageItemCountById(itemId, -have);
    pending->setObject(CCInteger::create(have), "itemCount");
    auto* row = dynamic_cast<TKItemDefault*>(
        TKDatabaseDefault::shared()->objectForKey(atoi(itemId.c_str())));
    if (row != nullptr && row->cash_cost > 0) {
      pending->setObject(CCInteger::create((need - have) * row->cash_cost), "usePoint");
    }
  } else {
    // Takes the full needed count before the server answers; the pending record lets undoLoad put
    // it back.
    s->updatePackageItemCountById(itemId, -need);
    pending->setObject(CCInteger::create(need), "itemCount");
  }
  m_pendingLoads->setObject(pending, order->dataId);

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderFinish");
  command->add("ordertype", order->orderType);
  command->add("itemindex", order->dataId);
  command->add("use_cash", useCash);
  if (visiting()) {
    TKPlayer* friendShown = TKGameController::shared()->getNeighbor();
    // With no neighbor shown the command carries friendUid 0.
    const int friendUid = friendShown != nullptr ? friendShown->gameuid : 0;
    command->add("friendUid", friendUid);
    s->updateNeedHelpFrind(friendUid);
  }
  // The refusal undoes this load: the command carries its box.
  TKCommandUndo* undo = TKCommandUndo::create();
  const int dataid = order->dataId;
  undo->onReply = [this](TKNetResult* reply) { doFinishAction(reply); };
  undo->onRefused = [this, dataid](TKNetResult*) { refuseLoad(dataid); };
  undo->attachTo(command);
  command->doSend();
  // Set by list position, but doFinishAction and refuseLoad clear it through dataid - kFirstBoxId,
  // so a box's dataId must equal kFirstBoxId plus its position.
  if (m_selectIndex >= 0 && m_selectIndex < kMaxBoxes) m_loadingFlags[m_selectIndex] = 1;
}

bool TKTrainOrderUtil::undoLoad(int dataid) {
  // With nothing pending it returns false, so undoing the same box twice changes nothing.
  CCDictionary* pending = pendingLoad(dataid);
  TKGameSession* s = session();
  if (pending == nullptr || s == nullptr) return false;
  const std::string itemId = pending->valueForKey("itemId")->getCString();
  const int count = intOf(pending, "itemCount");
  if (count > 0) s->updatePackageItemCountById(itemId, count);
  if (pending->objectForKey("usePoint") != nullptr) {
    // Passes the negated usePoint to updateCashAndCoin, the reverse of what the load recorded.
    if (TKPlayer* me = player()) me->updateCashAndCoin(-intOf(pending, "usePoint"), 0);
  }
  m_pendingLoads->removeObjectForKey(dataid);
  return true;
}

void TKTrainOrderUtil::doFinishAction(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr) return;
  CCDictionary* item = reply->getResultData();
  auto* data = item != nullptr ? dynamic_cast<CCDictionary*>(item->objectForKey("data")) : nullptr;
  int index = -1;
  if (data != nullptr) {
    const int dataid = intOf(data, "dataid");
    // E.g. dataid kFirstBoxId + 2 is box 2. Without data only the notification goes out; an
    // unknown box returns before it and its flag stays set.
    index = dataid - kFirstBoxId;
    TKUserOrder* order = boxAt(index);
    if (order == nullptr) return;
    if (intOf(data, "code") == 9) {
      // Refused in the answer itself: the box closes without reward and
      // what the load took comes back.
      undoLoad(dataid);
    } else {
      // The server's figures: what it paid, else the box's own reward.
      auto* paid = dynamic_cast<CCDictionary*>(data->objectForKey("paid"));
      if (paid != nullptr) {
        // Starts from an empty dictionary and builds the same shape mode 2 gives, "item" becoming
        // a packageReward of count "1"; each value is read as a CCString.
        CCDictionary* rewards = parseCargoStr("", 2);
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(paid, element) {
          const std::string key = element->getStrKey();
          const std::string value = static_cast<CCString*>(element->getObject())->getCString();
          if (key == "item") {
            CCDictionary* package = CCDictionary::create();
            package->setObject(CCString::create("1"), value);
            rewards->setObject(package, "packageReward");
          } else {
            rewards->setObject(CCString::create(value), key);
          }
        }
        giveReawrds(rewards, index);
      } else {
        // No paid figures: the box's own output string is parsed in mode 2.
        giveReawrds(order->orderOutput, index);
      }
      // The cash the server charged for missing items replaces the guess.
      CCDictionary* pending = pendingLoad(dataid);
      // E.g. 30 taken and 40 charged adds 10 through updateCashAndCoin; only done when a load is
      // pending and the answer carries cash.
      if (pending != nullptr && data->objectForKey("cash") != nullptr) {
        const int charged = intOf(data, "cash");
        const int taken = intOf(pending, "usePoint");
        if (charged != taken) {
          if (TKPlayer* me = player()) me->updateCashAndCoin(charged - taken, 0);
        }
      }
    }
    // Also reached after the code 9 branch, where undoLoad already removed it; clearing the output
    // marks the box loaded for getCargoType either way.
    m_pendingLoads->removeObjectForKey(dataid);
    order->orderOutput.clear();
  }
  NotifyUtil::shared()->postNotification("TrainStation");
  if (index >= 0 && index < kMaxBoxes && m_loadingFlags[index] == 1) m_loadingFlags[index] = 0;
}

void TKTrainOrderUtil::refuseLoad(int dataid) {
  // The server kept the box open: the load is undone exactly, and the box
  // may be loaded again.
  undoLoad(dataid);
  // Same dataid - kFirstBoxId mapping as doFinishAction; an id outside the boxes undoes the load
  // but leaves every flag alone.
  const int index = dataid - kFirstBoxId;
  if (index >= 0 && index < kMaxBoxes) m_loadingFlags[index] = 0;
  NotifyUtil::shared()->postNotification("TrainStation");
}

// -- rewards -------------------------------------------------------------------------

void TKTrainOrderUtil::giveReawrds(const std::string& rewards, int index) {
  giveReawrds(parseCargoStr(rewards, 2), index);
}

void TKTrainOrderUtil::giveReawrds(CCDictionary* rewards, int index) {
  if (rewards == nullptr) return;
  (void)index;  // the boxes' places belong to the dialog; rewards start at the station
  // While visiting every payout carries trainScore "2", replacing any trainScore the rewards held.
  if (visiting()) rewards->setObject(CCString::create("2"), "trainScore");
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(rewards, element) {
    // Each entry goes out in its own dictionary, so each reward flies as its own icon; m_building
    // may be null here.
    CCDictionary* one = CCDictionary::create();
    one->setObject(element->getObject(), element->getStrKey());
    one->retain();  // handed to rewardBack, which passes it on or releases it
    BuildingUtil::buildingCollect(
        m_building, one,
        TKHandOverCall::create(this, callfuncND_selector(TKTrainOrderUtil::rewardBack), one), true,
        CCPoint(0, 0));
  }
}

void TKTrainOrderUtil::rewardBack(CCNode* node, void* data) {
  // Credited where it landed (the train's when no station was given): the
  // icon goes and the reward is released.
  TKIsoEntity* at = m_building != nullptr
                        ? static_cast<TKIsoEntity*>(m_building)
                        : static_cast<TKIsoEntity*>(TKTrainManager::shared()->gettrain());
  // When a station or train exists, addValueForPlayer gets both the icon and the retained reward
  // and this method returns without releasing.
  if (at != nullptr) {
    at->addValueForPlayer(node, data);
    return;
  }
  // Only with neither a station nor a train is the icon removed and the reward released here.
  if (node != nullptr) node->removeFromParentAndCleanup(true);
  CC_SAFE_RELEASE(static_cast<CCObject*>(data));
}

}  // namespace TillKeep
