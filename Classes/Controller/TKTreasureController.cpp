/*
 * Holds the circus treasure-box game in a singleton that is never freed. parseBoxDetailData turns
 * the server's "boxDetail" text into the start and monkey flags and a retained list of reward
 * strings, and the query methods read that list. The four service methods build "CircusCmd"
 * commands. Three of them go through send, which attaches an undo that corrects or refunds the
 * caller's charge, then calls a completion method that parses the reply again and posts a
 * notification. getRewardServices attaches its own undo, which saves the list and flags so that a
 * refusal can put them back.
 */
#include "Controller/TKTreasureController.h"

#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKCircusManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Util/NotifyUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"

using namespace engine2d;

namespace TillKeep {

namespace {

const char* const kCommand = "CircusCmd";
const int kBoxes = 5;

// A plain substring test, so "monkey" anywhere in the text counts.
bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// The player's cash moves by `delta` (the HUD follows).
void moveCash(int delta) {
  // A zero delta sends no update, so a free step never touches the player's data.
  if (delta == 0) return;
  if (TKPlayer* p = player()) p->updatePlayerData("points", delta);
}

}  // namespace

TKTreasureController* TKTreasureController::share() {
  // The pointer is never deleted, so the retained list lives until the process ends.
  static TKTreasureController* s_instance = new TKTreasureController();
  return s_instance;
}

TKTreasureController::TKTreasureController() {
  rewardList = CCArray::create();
  rewardList->retain();
}

TKTreasureController::~TKTreasureController() { CC_SAFE_RELEASE(rewardList); }

// -- the record ------------------------------------------------------------------

void TKTreasureController::parseBoxDetailData(CCDictionary* data) {
  if (data == nullptr) return;
  auto* detail = dynamic_cast<CCString*>(data->objectForKey("boxDetail"));
  if (detail == nullptr) return;
  const std::string text = detail->getCString();
  // The monkey flag is read on its own, whatever else the text holds.
  OpenMonkey = contains(text, "monkey");
  // For a "start" text, and for an empty text, rewardList keeps its earlier entries; only a
  // non-empty, non-start text replaces them.
  if (contains(text, "start")) {
    Start = true;
  } else {
    Start = false;
    if (!text.empty()) {
      rewardList->removeAllObjects();
      size_t from = 0;
      while (true) {
        const size_t comma = text.find(',', from);
        // On the last field comma is npos, so the length is huge and substr takes the rest.
        // Example: "101:2,monkey" gives "101:2" and "monkey". A trailing comma adds an empty
        // entry.
        rewardList->addObject(CCString::create(text.substr(from, comma - from)));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    }
  }
  // The field is read only when present as a string; atoi gives 0 for non-numeric text.
  if (auto* last = dynamic_cast<CCString*>(data->objectForKey("lastOpenType"))) {
    LastOpenType = atoi(last->getCString());
  }
}

std::string TKTreasureController::getRewardInfoByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(rewardList->count())) return "";
  auto* entry = dynamic_cast<CCString*>(rewardList->objectAtIndex(index));
  return entry != nullptr ? entry->getCString() : "";
}

// With no entries the index is -1, which returns "".
std::string TKTreasureController::getOpenReward() { return getRewardInfoByIndex(getRewardCount() - 1); }
int TKTreasureController::getRewardCount() { return static_cast<int>(rewardList->count()); }
bool TKTreasureController::existRewardData() { return getRewardCount() > 0; }
bool TKTreasureController::isAllReward() { return getRewardCount() == kBoxes; }
void TKTreasureController::clearRewardData() { rewardList->removeAllObjects(); }

int TKTreasureController::getOpenCurrentBoxIndex() {
  if (Start) return 1;
  if (!existRewardData()) return -1;
  // Example with two entries: after the monkey the answer is 2, the box it came out of; otherwise
  // it is 3, the next box.
  return OpenMonkey ? getRewardCount() : getRewardCount() + 1;
}

int TKTreasureController::itemOf(const std::string& entry) {
  const size_t colon = entry.find(':');
  // Example: "101:2" gives 101. A text with no colon gives 0.
  return colon == std::string::npos ? 0 : atoi(entry.substr(0, colon).c_str());
}

int TKTreasureController::countOf(const std::string& entry) {
  const size_t colon = entry.find(':');
  // Example: "101:2" gives 2, read from just after the colon.
  return colon == std::string::npos ? 0 : atoi(entry.c_str() + colon + 1);
}

bool TKTreasureController::canGetReward(bool monkeyOnly) {
  std::vector<std::string> entries;
  if (monkeyOnly) {
    // Example: LastOpenType 13 gives 13 % 10 - 1 = 2, the third entry. A value ending in 0 gives
    // index -1, which reads "", and that entry is then skipped.
    entries.push_back(getRewardInfoByIndex(LastOpenType % 10 - 1));
  } else {
    for (int i = 0; i < getRewardCount(); ++i) entries.push_back(getRewardInfoByIndex(i));
  }
  for (const std::string& entry : entries) {
    // An empty or malformed entry names nothing to put anywhere.
    if (entry.find(':') == std::string::npos) continue;
    auto* row = dynamic_cast<TKAnimalDefault*>(
        TKDatabaseDefault::shared()->objectForKey(itemOf(entry)));
    if (row == nullptr) continue;
    // The first animal that meets a full house ends the check with false. newPetPending keeps the
    // 1 set by any earlier animal.
    if (PetManger::shared()->isHouseFull(false)) return false;
    TKCircusManager::shared()->newPetPending = 1;
  }
  // With no animals among the entries the rewards can always be collected.
  return true;
}

// -- the commands ----------------------------------------------------------------

CCDictionary* TKTreasureController::replyData(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  // A result that is not a TKNetResult gives null, as a missing result does.
  return reply != nullptr ? reply->getResultData() : nullptr;
}

void TKTreasureController::send(TKNetCommand* command, int charged, SEL_CallFuncO success) {
  // The answer is read by `success`; the cash the caller took is corrected
  // to the server's "cost", and a refusal gives it back and takes the mask
  // away (the protocol's error dialog follows).
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onReply = [this, charged, success](TKNetResult* reply) {
    CCDictionary* data = replyData(reply);
    if (data != nullptr && data->objectForKey("cost") != nullptr) {
      // Example: charged 3 and cost 5 give moveCash(-2), so 5 is taken in all. Without a "cost"
      // the caller's charge stands.
      moveCash(charged - data->valueForKey("cost")->intValue());
    }
    (this->*success)(reply);
  };
  undo->onRefused = [charged](TKNetResult*) {
    // The full charge goes back; a charge of 0 moves nothing.
    moveCash(charged);
    NotifyUtil::shared()->postNotification("HideMaskLayer");
  };
  undo->attachTo(command);
  // The mask goes up before the send. Each completion method hides it first, and a refusal hides
  // it too.
  NotifyUtil::shared()->postNotification("ShowMaskLayer");
  command->doSend();
}

void TKTreasureController::costCashServices(int openType, int charged) {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand(kCommand);
  command->add("action", "startOpenBox");
  command->add("openType", openType);
  send(command, charged, callfuncO_selector(TKTreasureController::onCostCashComplete));
}

void TKTreasureController::openTreasureServices(int index, bool reset, int charged) {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand(kCommand);
  command->add("index", index);
  command->add("action", "openOneBox");
  // "reset" is sent only when true; otherwise the field is absent.
  if (reset) command->add("reset", 1);
  send(command, charged, callfuncO_selector(TKTreasureController::onOpenTreasureComplete));
}

void TKTreasureController::randomSerives() {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand(kCommand);
  command->add("action", "randomAward");
  // The charge is 0, so a refusal moves no cash. A reported cost of 5 still gives moveCash(-5).
  send(command, 0, callfuncO_selector(TKTreasureController::onRandomComplete));
}

void TKTreasureController::getRewardServices(int getType, CCObject* owner,
                                             std::function<void()> refused,
                                             std::function<void(CCDictionary*)> answered) {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand(kCommand);
  command->add("action", "getBoxAward");
  command->add("getType", getType);
  if (OpenMonkey) {
    // After the monkey only the picked entry goes out, as one string; otherwise all entries go out
    // as an array, in box order.
    command->add("rewardList", getRewardInfoByIndex(LastOpenType % 10 - 1));
  } else {
    CCArray* list = CCArray::create();
    for (int i = 0; i < getRewardCount(); ++i) {
      list->addObject(CCString::create(getRewardInfoByIndex(i)));
    }
    command->add("rewardList", list);
  }
  command->add("monkey", OpenMonkey ? 1 : 0);
  int dataId = 0;
  // dataid is 0 when there is no zoo-animal house view or it has no model.
  if (TKIsoNewAnimalHouse* house = PetManger::shared()->getIsoNewAnimalHouse()) {
    if (TKNewAnimalHouse* model = house->getHouseModel()) dataId = model->dataId;
  }
  command->add("dataid", dataId);
  // The game leaves the screen at once; a refusal puts its record back (the
  // server still holds the game).
  std::vector<std::string> entries;
  // The entries are copied as strings, so the restore does not depend on later changes to
  // rewardList.
  for (int i = 0; i < getRewardCount(); ++i) entries.push_back(getRewardInfoByIndex(i));
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  if (owner != nullptr) undo->keep(owner);
  // The flags are captured by value for the same reason.
  const bool monkey = OpenMonkey;
  const int lastOpenType = LastOpenType;
  undo->onReply = [answered](TKNetResult* reply) {
    CCDictionary* data = replyData(reply);
    // answered runs only when it is set and the reply has data.
    if (answered && data != nullptr) answered(data);
  };
  undo->onRefused = [this, entries, monkey, lastOpenType, refused](TKNetResult*) {
    if (refused) refused();
    rewardList->removeAllObjects();
    for (const std::string& entry : entries) rewardList->addObject(CCString::create(entry));
    OpenMonkey = monkey;
    LastOpenType = lastOpenType;
    // A restore always leaves Start false, whatever it was when the request was sent.
    Start = false;
  };
  undo->attachTo(command);
  // No "ShowMaskLayer" is posted here, unlike in send.
  command->doSend();
}

void TKTreasureController::onCostCashComplete(CCObject* result) {
  // The mask is hidden before the data check, so a reply without data still removes it.
  NotifyUtil::shared()->postNotification("HideMaskLayer");
  CCDictionary* data = replyData(result);
  if (data == nullptr) return;
  parseBoxDetailData(data);
  // The notification carries the integer 1.
  NotifyUtil::shared()->postNotification("canOpenTreasureState", CCInteger::create(1));
}

void TKTreasureController::onOpenTreasureComplete(CCObject* result) {
  NotifyUtil::shared()->postNotification("HideMaskLayer");
  CCDictionary* data = replyData(result);
  if (data == nullptr) return;
  parseBoxDetailData(data);
  // Same path as onCostCashComplete; only the notification differs.
  NotifyUtil::shared()->postNotification("showTreasureReward");
}

void TKTreasureController::onRandomComplete(CCObject* result) {
  NotifyUtil::shared()->postNotification("HideMaskLayer");
  CCDictionary* data = replyData(result);
  if (data == nullptr) return;
  parseBoxDetailData(data);
  NotifyUtil::shared()->postNotification("randomReward");
}

}  // namespace TillKeep
