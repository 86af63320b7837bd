// What a new level opens: the server is asked for the truck orders (levels
// 6, 7, 8, 18, 22 and 24), the lottery and the merchants' tasks (level 6)
// and the growth fund (level 10); the chest's reward box loads at level 5
// and the feature guides start at level 6. The replies fill the session.
#include <string>

#include "Controller/TKChestManager.h"
#include "Controller/TKCircusManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTutorialManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

using namespace engine2d;

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

CCDictionary* dictAt(CCDictionary* dict, const char* key) {
  return dict != nullptr ? dynamic_cast<CCDictionary*>(dict->objectForKey(key)) : nullptr;
}

CCDictionary* replyData(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  return netResult != nullptr ? netResult->getResultData() : nullptr;
}

int intAt(CCDictionary* dict, const char* key, int fallback) {
  auto* text = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return text != nullptr ? text->intValue() : fallback;
}

}  // namespace

// Only the level passed in is acted on. The truck-order request goes out first for its six levels.
// Level 5 then loads the chest's reward box and returns. Level 6 sends two or three requests:
// truck orders, lottery data only if needed, and the merchants' tasks. Level 10 sends one.
void Gui::startLevelOpenings(int level) {
  // Builds and sends one command. Each text pair becomes a parameter, and only a positive
  // levelParam adds "level": the truck request passes the level, the others pass 0. Only a success
  // callback is set, so a failed request leaves the session as it was.
  auto send = [this](const char* name,
                     std::initializer_list<std::pair<const char*, std::string>> texts,
                     SEL_CallFuncO callback, int levelParam) {
    TKNetCommand* command = TKNetCommand::create();
    if (command == nullptr) return;
    command->setCommand(name);
    for (const auto& param : texts) command->add(param.first, param.second);
    if (levelParam > 0) command->add("level", levelParam);
    command->setSuccessCallback(CCCallFuncO::create(this, callback, nullptr));
    command->doSend();
  };
  switch (level) {
    case 6:
    case 7:
    case 8:
    case 18:
    case 22:
    case 24:
      send("order/GetOrderDataCmd", {{"action", "truck"}},
           callfuncO_selector(Gui::orderCarCallBack), level);
      break;
    default:
      break;
  }
  // The session is fetched here, after the truck request is already out, and may be null. The
  // level 6 steps below check it each time.
  TKGameSession* s = session();
  if (level == 5) {
    TKChestManager::shared()->loadRewardBox();
    return;
  }
  if (level == 6) {
    if (s != nullptr) s->userGuidePending1 = 1;
    TKTutorialManager::shared()->start();
    // Lottery data already held by the session is not asked for again. Without a session no
    // lottery request is sent at all.
    if (s != nullptr && s->getLotteryData() == nullptr) {
      send("LotteryCmd", {{"action", "getLotteryData"}},
           callfuncO_selector(Gui::getLotteryDataBack), 0);
    }
    send("DailyMission", {{"action", "getUserActivityData"}},
         callfuncO_selector(Gui::merchantsCallBack), 0);
    revealCircus();
  }
  if (level == 10) {
    send("other/ActivityBase",
         {{"activitykey", "GrownFundActivity"}, {"action", "getUserActivityData"}},
         callfuncO_selector(Gui::fundCallBack), 0);
  }
}

// A reply without an "orderlist" dictionary, or no session, leaves the session's order list
// untouched.
void Gui::orderCarCallBack(CCObject* result) {
  CCDictionary* data = replyData(result);
  TKGameSession* s = session();
  if (s == nullptr) return;
  if (CCDictionary* orders = dictAt(data, "orderlist")) s->initOrderList(orders);
}

// Each lookup in the chain tolerates null, so a missing "data", "lotteryData" or "wheels" level
// ends here without a change.
void Gui::getLotteryDataBack(CCObject* result) {
  CCDictionary* lottery = dictAt(dictAt(replyData(result), "data"), "lotteryData");
  CCDictionary* wheels = dictAt(lottery, "wheels");
  TKGameSession* s = session();
  if (wheels == nullptr || s == nullptr) return;
  // The wheels in the order of their keys "0", "1", ...
  CCArray* ordered = CCArray::create();
  // Keys are tried as "0", "1", ... up to the dictionary's count, stopping at the first one
  // missing. With keys "0", "1" and "3", only two wheels reach wheelsArr.
  for (unsigned int i = 0; i < wheels->count(); ++i) {
    CCObject* wheel = wheels->objectForKey(std::to_string(i));
    if (wheel == nullptr) break;
    ordered->addObject(wheel);
  }
  // The ordered array is written back into the reply's lotteryData dictionary before that
  // dictionary becomes the session's lottery data.
  lottery->setObject(ordered, "wheelsArr");
  s->setLotteryData(lottery);
}

void Gui::merchantsCallBack(CCObject* result) {
  CCDictionary* data = replyData(result);
  TKGameSession* s = session();
  if (data == nullptr || s == nullptr) return;
  s->onloadDataMerchants(data);
  // Appended after every successful reply that has data.
  s->openparams += ",DailyMission:1";
}

void Gui::fundCallBack(CCObject* result) {
  CCDictionary* data = replyData(result);
  TKGameSession* s = session();
  if (data == nullptr || s == nullptr) return;
  CCDictionary* fund = dictAt(dictAt(dictAt(data, "GrownFundActivity"), "data"), "GFActivity");
  if (fund != nullptr) {
    // Created once and kept by the session with its own retain. Later replies reuse the same
    // array.
    if (s->growthFundList == nullptr) {
      s->growthFundList = CCArray::create();
      s->growthFundList->retain();
    }
    // Cleared before the refill, so each reply replaces the list rather than adding to it.
    s->growthFundList->removeAllObjects();
    if (CCDictionary* conf = dictAt(fund, "conf")) {
      int index = 0;
      CCDictElement* element = nullptr;
      // Each conf value is "itemId:count", keyed by level. For example, key "15" with "3001:20"
      // gives level 15, itemId 3001 and itemCount 20. Non-string values are skipped and do not use
      // up an index.
      CCDICT_FOREACH(conf, element) {
        auto* value = dynamic_cast<CCString*>(element->getObject());
        if (value == nullptr) continue;
        const std::string text = value->getCString();
        const size_t colon = text.find(':');
        CCDictionary* entry = CCDictionary::create();
        entry->setObject(CCString::createWithFormat("%d", index), "index");
        // The key is parsed and printed back, so "015" is stored as "15" and a key that is not a
        // number as "0".
        entry->setObject(
            CCString::createWithFormat("%d", CCString::create(element->getStrKey())->intValue()),
            "level");
        // Without a colon, itemCount is empty and the whole text becomes itemId, since substr(0,
        // npos) takes all of it.
        entry->setObject(CCString::create(colon == std::string::npos ? "" : text.substr(colon + 1)),
                         "itemCount");
        entry->setObject(CCString::create(text.substr(0, colon)), "itemId");
        s->growthFundList->addObject(entry);
        ++index;
      }
    }
    // Missing "buylv" or "close" keep the session's current values, and "get" changes only when it
    // is a string.
    s->growthFundBuyLevel = intAt(fund, "buylv", s->growthFundBuyLevel);
    if (auto* get = dynamic_cast<CCString*>(fund->objectForKey("get"))) {
      s->growthFundGet = get->getCString();
    }
    s->growthFundClose = intAt(fund, "close", s->growthFundClose);
  }
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr) return;
  // This also runs when the reply had no fund data, using the session's existing values. Players
  // at levels 10 to 20 qualify; above 20 only with a nonzero buy level. Level 25 with buylv 0 gets
  // no banker.
  const bool level = (player->level >= 10 && player->level <= 20) ||
                     (player->level > 20 && s->growthFundBuyLevel != 0);
  if (level && !TKGameController::shared()->isVisitFriendHome() && s->growthFundClose != 1) {
    TKNpcManager::shared()->addBanker();
  }
}

// Only the first entity with the circus item id is looked at. Once its skin is visible, later
// calls return before the free opening and the manager start.
void Gui::revealCircus() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) return;
  CCArray* circus = stage->getEntitiesByItemId(kCircusItemId);
  auto* building = circus->count() > 0 ? dynamic_cast<TKIsoUnmoveable*>(circus->objectAtIndex(0))
                                       : nullptr;
  if (building == nullptr || building->getSkin() == nullptr || building->getSkin()->isVisible()) {
    return;
  }
  // The circus comes to the farm: its first animal box is free.
  building->getSkin()->setVisible(true);
  TKStaticData::shared()->setIsFreeOpenCircus(1);
  TKCircusManager::shared()->start();
}

}  // namespace TillKeep
