// The mine and the wishing well read the game server's answers: the mine
// its purchase ("dataid", "place_time") and its excavation ("itemids", ore
// ids by number), the well its opening and its wishes ("ret": "dataid",
// "grids", "level") and the load-game work list of a well ("itemid:count:end"
// per slot, then the finished ones). Any reply text, turned into
// dictionaries by the reply converter, is handed to both views as the
// answer's data; they must end cleanly, keep only known ores and never let
// the star level fall.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKWishWell.h"
#include "Model/TKWorkshop.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoMine.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "engine2d.h"

using namespace TillKeep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart();
  fuzzkit::useScratchWritablePath();
  // A bought mine shows its pictures: a GL view and the sheet kept for the
  // whole run, or every round would decode the buildings' sheet again.
  static const bool pictures = [] {
    fuzzkit::useHeadlessGL();
    fuzzkit::keepSheetsOf({"Mine_Base.png", "Machine_Construct_1_SW.png"});
    return true;
  }();
  (void)pictures;
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply =
      TKJsonReply::parse(std::string(reinterpret_cast<const char*>(data), size));
  if (reply != nullptr) {
    TKGameObjectManager::shared()->getSession()->setLoadGameData(engine2d::CCDictionary::create());
    engine2d::CCDictionary* answer = engine2d::CCDictionary::create();
    answer->setObject(reply, "data");
    TKNetResult* result = TKNetResult::create(0, answer);

    TKWorkshop* mineModel = TKWorkshop::create();
    mineModel->itemId = 230025;
    mineModel->dataId = 5;
    mineModel->level = 1;
    mineModel->placeTime = 1;
    mineModel->buildingRow = TKModelRows::building(230025);
    TKIsoMine* mine = TKIsoMine::create();
    mine->initData(mineModel);
    mine->createOre(result);
    for (const TKEntity::ProducingInfo& ore : *mineModel->producedList) {
      if (TKModelRows::item(ore.itemIdText) == nullptr) __builtin_trap();
    }
    mine->buySucCallBack(result);
    mine->dispose();

    TKWishWell* wellModel = TKWishWell::create();
    wellModel->itemId = 240004;
    wellModel->level = 3;
    wellModel->dataId = 7;
    wellModel->placeTime = 1;
    wellModel->setWishWellData(reply);
    wellModel->buildingRow = TKModelRows::building(240004);
    auto* work = dynamic_cast<engine2d::CCString*>(reply->objectForKey("work_info"));
    wellModel->setWorkInfo(work != nullptr ? work->getCString() : "");
    TKIsoWishingWell* well = TKIsoWishingWell::create();
    well->initData(wellModel);
    well->startCallBack(result);
    if (wellModel->level < 3) __builtin_trap();
    well->onGameTick();
    well->getItemWishTime();
    well->getItemCount(100003);
    well->getItemCostCoin(100003);
    well->openCallBack(result);
    well->dispose();
  }
  // A fresh player and session for the next input, made within this run.
  if (reply != nullptr) TKGameObjectManager::shared()->reset();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
