/*
 * Applies the truck order rules to the session's order list. Order texts are comma-separated
 * "key:value" pieces; split and inputPieces parse them as they are, and getOneOrderOutput adds the
 * merchant-buff doubling. doCompleteAction takes the goods from the package, runs the truck
 * animation, hands the reward to the truck through giveReward and sends "order/OrderFinish". It
 * attaches a TKCommandUndo whose refusal handler puts the taken goods back, and finishBack applies
 * the reply to the matching order. selectTab must be set before any of the delivery helpers run.
 */
#include "Util/OrderUtil.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTAConfig.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"

using namespace engine2d;

namespace TillKeep {

// Shared static state: the order dialog sets selectTab, and each getOneOrderOutput call clears
// skipBuffOnce.
TKUserOrder* OrderUtil::selectTab = nullptr;
bool OrderUtil::skipBuffOnce = false;

namespace {

// Null when the object manager has no session; every caller in this file checks for that.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// An empty text gives no pieces and does not call splitStr.
std::vector<std::string> split(const std::string& text, const char* separator) {
  std::vector<std::string> pieces;
  if (!text.empty()) CommUtil::splitStr(text, separator, pieces);
  return pieces;
}

// The item id and count of each piece of an order input, in order; pieces
// without a ":" have no count and are skipped.
std::vector<std::pair<std::string, int>> inputPieces(const std::string& input) {
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& piece : split(input, ",")) {
    std::vector<std::string> parts = split(piece, ":");
    if (parts.size() < 2) continue;
    // A non-numeric count becomes 0 through atoi, and parts after the second are ignored, so
    // "a:2:3" gives ("a", 2).
    out.emplace_back(parts[0], std::atoi(parts[1].c_str()));
  }
  return out;
}

// Counts the session's orders whose type passes `pick`, and 0 without a session; the callers pass
// capture-free lambdas, which convert to the function pointer.
int countOfType(bool (*pick)(int)) {
  CCArray* list = OrderUtil::orders();
  if (list == nullptr) return 0;
  int n = 0;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order != nullptr && pick(order->orderType)) ++n;
  }
  return n;
}

// Gives an empty string when valueForKey returns null; `data` itself must not be null.
std::string text(CCDictionary* data, const char* key) {
  const CCString* value = data->valueForKey(key);
  return value != nullptr ? value->m_sString : std::string();
}

}  // namespace

CCArray* OrderUtil::orders() {
  TKGameSession* s = session();
  return s != nullptr ? s->orderList : nullptr;
}

// Active only while the session's buff id matches and at least one time unit is left before
// expiry: with expiry 100, time 99 is active and time 100 is not.
bool OrderUtil::buffActive(int id) {
  TKGameSession* s = session();
  return s != nullptr && s->merchantBuffId == id &&
         s->merchantBuffExpireTime - CommUtil::getCurrentTime() >= 1;
}

// Buff 2 doubles "exp" and buff 1 doubles "coin". With buff 1 running, "coin:15,exp:4" gives coin
// "30" and exp "4". skipBuffOnce is read before the loop and cleared after it, so exactly one call
// ignores the buffs, whatever the text holds.
CCDictionary* OrderUtil::getOneOrderOutput(std::string text) {
  CCDictionary* out = CCDictionary::create();
  const bool skip = skipBuffOnce;
  const bool expBuff = !skip && buffActive(2);
  const bool coinBuff = !skip && buffActive(1);
  for (const std::string& piece : split(text, ",")) {
    std::vector<std::string> parts = split(piece, ":");
    if (parts.size() < 2) continue;  // no value: nothing to store
    const std::string& key = parts[0];
    std::string value = parts[1];
    if ((key == "exp" && expBuff) || (key == "coin" && coinBuff)) {
      // The value goes through atoi before doubling, so a non-numeric doubled value becomes "0".
      value = std::to_string(std::atoi(value.c_str()) * 2);
    }
    // A repeated key keeps the last value.
    out->setObject(CCString::create(value), key);
  }
  skipBuffOnce = false;
  return out;
}

bool OrderUtil::isOrderReady(TKUserOrder* order) {
  TKGameSession* s = session();
  if (order == nullptr || s == nullptr) return false;
  // The needs are parsed through getOneOrderOutput, so this call uses up a pending skipBuffOnce
  // and buff doubling applies to "exp" and "coin" needs; an empty input has no needs and counts as
  // ready.
  CCDictionary* need = getOneOrderOutput(order->orderInput);
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(need, element) {
    auto* count = dynamic_cast<CCString*>(element->getObject());
    // An entry whose value is not a CCString counts as 0 needed.
    if (!s->packageItemIsEnough(element->getStrKey(), count != nullptr ? count->intValue() : 0)) {
      return false;
    }
  }
  return true;
}

bool OrderUtil::isCoolOrder(TKUserOrder* order) {
  // An empty input with a positive cool time marks a slot that is waiting.
  return order != nullptr && order->orderInput.empty() && order->coolTime > 0;
}

bool OrderUtil::lackedInCarOrder(const std::string& itemId) {
  CCArray* list = orders();
  TKGameSession* s = session();
  if (list == nullptr || s == nullptr) return false;
  // Sums what every order asks of itemId, with buffs applied through getOneOrderOutput; when no
  // order asks for it the total stays 0 and the result is false.
  int total = 0;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
    if (order == nullptr) continue;
    CCDictionary* need = getOneOrderOutput(order->orderInput);
    if (auto* count = dynamic_cast<CCString*>(need->objectForKey(itemId))) {
      total += count->intValue();
    }
  }
  return total > 0 && s->getItemCountInPackageById(itemId) < total;
}

// Each non-empty input is followed by a comma: "a:1" and "b:2" give "a:1,b:2,". The result is
// empty without a session or without inputs.
CCString* OrderUtil::order_input_all() {
  std::string all;
  if (CCArray* list = orders()) {
    for (unsigned int i = 0; i < list->count(); ++i) {
      auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
      if (order != nullptr && !order->orderInput.empty()) all += order->orderInput + ",";
    }
  }
  return CCString::create(all);
}

int OrderUtil::ore_order_count() {
  // Type 5 is counted both here and in points_order_count.
  return countOfType([](int type) { return type == 3 || type == 5 || type == 6; });
}

int OrderUtil::points_order_count() {
  return countOfType([](int type) { return type == 5; });
}

// Subtracts each input piece's full count of selectTab from the package; nothing is kept to undo
// it.
void OrderUtil::deleteNeedMaterial() {
  TKGameSession* s = session();
  if (selectTab == nullptr || s == nullptr) return;
  for (const auto& piece : inputPieces(selectTab->orderInput)) {
    s->updatePackageItemCountById(piece.first, -piece.second);
  }
}

// Hands the raw comma pieces to the truck animation as CCStrings, each still in its "id:count"
// form.
void OrderUtil::doInputAnimation() {
  if (selectTab == nullptr) return;
  CCArray* pieces = CCArray::create();
  for (const std::string& piece : split(selectTab->orderInput, ",")) {
    pieces->addObject(CCString::create(piece));
  }
  TKNpcManager::shared()->doTruckInputAnimation(pieces);
}

// When the truck already carries an output, truckRewardBack pays it out first; then the selected
// order's id and output overwrite the carried record.
void OrderUtil::giveReward() {
  TKNpcManager* manager = TKNpcManager::shared();
  TKUserOrder* carried = manager->gettruckRewardData();
  if (selectTab == nullptr || carried == nullptr) return;
  if (!carried->orderOutput.empty()) manager->truckRewardBack();
  carried->dataId = selectTab->dataId;
  carried->orderOutput = selectTab->orderOutput;
}

// The steps run in this order: take the goods, animate, load the truck, then build and send the
// command. publicMerchants runs even when no order is selected.
void OrderUtil::doCompleteAction(CCCallFuncO* done, int useCash) {
  TKGameSession* s = session();
  if (s != nullptr) s->publicMerchants(820001);
  if (selectTab == nullptr || s == nullptr) return;
  TKUserOrder* order = selectTab;

  // What leaves the package, as it really leaves it (counts stop at 0), so
  // that a refusal puts back exactly that.
  std::vector<std::pair<std::string, int>> wanted;
  // With useCash 1 the needs come from getOneOrderOutput, so buff doubling and skipBuffOnce apply;
  // otherwise inputPieces reads the raw counts.
  if (useCash == 1) {
    CCDictionary* need = getOneOrderOutput(order->orderInput);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(need, element) {
      auto* count = dynamic_cast<CCString*>(element->getObject());
      wanted.emplace_back(element->getStrKey(), count != nullptr ? count->intValue() : 0);
    }
  } else {
    wanted = inputPieces(order->orderInput);
  }
  // Held by a shared pointer so the refusal lambda keeps the list after this function returns.
  auto taken = std::make_shared<std::vector<std::pair<std::string, int>>>();
  for (const auto& piece : wanted) {
    const int have = s->getItemCountInPackageById(piece.first);
    // take is clamped to [0, have]: a need of 5 with 3 in the package records 3.
    const int take = std::max(0, std::min(piece.second, have));
    s->updatePackageItemCountById(piece.first, -piece.second);
    if (take > 0) taken->emplace_back(piece.first, take);
  }

  doInputAnimation();
  // Read before giveReward, which rewrites this same record, so carriedId and carriedOutput below
  // hold the selected order's id and output.
  TKUserOrder* carried = TKNpcManager::shared()->gettruckRewardData();
  giveReward();
  const int carriedId = carried != nullptr ? carried->dataId : 0;
  const std::string carriedOutput = carried != nullptr ? carried->orderOutput : std::string();

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/OrderFinish");
  command->add("ordertype", order->orderType);
  command->add("itemindex", order->dataId);
  command->add("use_cash", useCash);
  // Built after the goods left the package; it lists every order's input, this order's included.
  command->add("order_input", order_input_all()->getCString());
  command->add("ore_order_count", ore_order_count());
  command->add("points_order_count", points_order_count());

  // Tutorial path: "FirstOrderFinished" is used only while the action state is "-1" and the
  // session's guide info lacks that key; any other finish is "SecondOrderFinished".
  if (s->useGuide1 != 0) {
    TKTAConfig* config = TKTAConfig::shared();
    std::string key;
    if (config->getActionState("OrderTruckFinTime") == "-1" &&
        s->guideInfo.find("FirstOrderFinished") == std::string::npos) {
      config->setAction("OrderTruckFinTime,1");
      key = "FirstOrderFinished";
    } else {
      config->setAction("OrderTruckFinTime,2");
      key = "SecondOrderFinished";
    }
    command->add("guideKey1", key);
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(key));
  }

  TKCommandUndo* undo = TKCommandUndo::create();
  if (done != nullptr) undo->keep(done);
  // Without a done callback the reply goes to finishBack; otherwise done gets the reply as its
  // object and runs.
  undo->onReply = [done](TKNetResult* reply) {
    if (done == nullptr) {
      finishBack(reply);
      return;
    }
    done->setObject(reply);
    done->execute();
  };
  // Captures by value, so it works after this call ends. The truck's load is cleared only if it
  // still has the id and output this delivery put there, so a later load stays.
  undo->onRefused = [taken, carriedId, carriedOutput](TKNetResult*) {
    // The goods go back, and the truck forgets the load it never took.
    TKGameSession* owner = session();
    if (owner != nullptr) {
      for (const auto& piece : *taken) owner->updatePackageItemCountById(piece.first, piece.second);
    }
    TKUserOrder* truckLoad = TKNpcManager::shared()->gettruckRewardData();
    if (truckLoad != nullptr && truckLoad->dataId == carriedId &&
        truckLoad->orderOutput == carriedOutput) {
      truckLoad->orderOutput.clear();
    }
    NotifyUtil::shared()->postNotification("Board");
  };
  undo->attachTo(command);
  command->doSend();
  // Refreshes the board at once, before any reply arrives.
  NotifyUtil::shared()->postNotification("Board");
}

// Setting coolTime to 0 marks the slot as filled; the type is read first because the helped uid
// depends on it.
void OrderUtil::applyOrderData(TKUserOrder* order, CCDictionary* data, bool withVisitor) {
  if (order == nullptr || data == nullptr) return;
  order->coolTime = 0;
  order->orderType = std::atoi(text(data, "order_type").c_str());
  order->orderInput = text(data, "order_input");
  order->orderOutput = text(data, "order_output");
  if (withVisitor && (order->orderType == 1 || order->orderType == 3)) {
    order->helpedUid = std::atoi(text(data, "helped_uid").c_str());
  }
}

void OrderUtil::finishBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr) return;
  CCDictionary* data = reply->getResultData();
  CCArray* list = orders();
  if (data != nullptr && list != nullptr) {
    // A missing "dataid" parses to 0; every order with a matching id is updated.
    const int dataId = std::atoi(text(data, "dataid").c_str());
    for (unsigned int i = 0; i < list->count(); ++i) {
      auto* order = dynamic_cast<TKUserOrder*>(list->objectAtIndex(i));
      if (order != nullptr && order->dataId == dataId) applyOrderData(order, data, true);
    }
  }
  NotifyUtil::shared()->postNotification("Board");
}

void OrderUtil::getOrderReward() { TKNpcManager::shared()->truckRewardBack(); }

}  // namespace TillKeep
