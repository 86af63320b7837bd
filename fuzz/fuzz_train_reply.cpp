// The train reads the game server's answers to "building/Buy" (the repaired
// train's data id and placing time) and to "order/OrderDelete" (the next
// train: its boxes, reward and start time). Any reply text, turned into
// dictionaries by the reply converter, is handed to both; each must end
// cleanly whatever it holds: the session's train list holds orders only, no
// more than the reply gave, and the train no longer waits for an answer.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTrainManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKWorkshop.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoTrain.h"
#include "engine2d.h"

using namespace TillKeep;

namespace {
unsigned int entriesOf(engine2d::CCObject* value) {
  if (auto* dict = dynamic_cast<engine2d::CCDictionary*>(value)) return dict->count();
  if (auto* array = dynamic_cast<engine2d::CCArray*>(value)) return array->count();
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply =
      TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    TKWorkshop* model = TKWorkshop::create();
    model->itemId = TKTrainManager::kTrainId;
    model->isoX = TKTrainManager::kGridX;
    model->isoY = TKTrainManager::kGridY;
    TKIsoTrain* train = TKIsoTrain::create();
    train->initData(model);
    engine2d::CCDictionary* item = engine2d::CCDictionary::create();
    item->setObject(reply, "data");
    train->buySucCallBack(TKNetResult::create(0, item));
    if (train->isUnlockPending()) __builtin_trap();
    train->giveUpSuccess(TKNetResult::create(0, item));
    if (train->isGiveUpPending()) __builtin_trap();
    engine2d::CCArray* list = session->getTrainOrderlist();
    auto* inner = dynamic_cast<engine2d::CCDictionary*>(reply->objectForKey("data"));
    const unsigned int given = inner != nullptr ? entriesOf(inner->objectForKey("trainOrderlist")) : 0;
    if (inner != nullptr && list->count() > given) __builtin_trap();
    for (unsigned int i = 0; i < list->count(); ++i) {
      if (dynamic_cast<TKUserOrder*>(list->objectAtIndex(i)) == nullptr) __builtin_trap();
    }
    train->isFull();
    train->dispose();
  }
  // A fresh player and session for the next input, made within this run.
  if (reply != nullptr) TKGameObjectManager::shared()->reset();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
