// A workshop reads the game server's answer to "building/WorkshopHarvest"
// (a bonus product, gears) and the work list of a workshop entry ("work_info"
// of the load-game buildings: "itemid:start,..."). Any reply text, turned
// into dictionaries by the reply converter, is handed to a workshop view
// with products queued from its "work_info"; the view must end cleanly and
// its times must stay whole and not negative.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "engine2d.h"

using namespace TillKeep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart();
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply =
      TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKGameObjectManager::shared()->getSession()->setLoadGameData(engine2d::CCDictionary::create());
    TKWorkshop* model = TKWorkshop::create();
    model->itemId = 230013;
    model->dataId = 4;
    model->level = 1;
    model->lv = 1;
    model->grids = 3;
    model->placeTime = 1;
    model->buildingRow = TKModelRows::building(230013);
    auto* work = dynamic_cast<engine2d::CCString*>(reply->objectForKey("work_info"));
    model->setWorkInfo(work != nullptr ? work->getCString() : "");
    TKIsoWorkshop* view = TKIsoWorkshop::create();
    view->initData(model);
    model->setState();
    if (view->getLeftTime() < 0 || view->getAllProductTotalTime() < 0 || view->getTotalTime() < 0) {
      __builtin_trap();
    }
    view->onGameTick();
    view->harvestCallBack(TKNetResult::create(0, reply));
    view->dispose();
  }
  // A fresh player and session for the next input, made now: what this
  // input built is freed within its own run (freed at the next one's start,
  // it made libFuzzer run most inputs twice to look for a leak).
  if (reply != nullptr) TKGameObjectManager::shared()->reset();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
