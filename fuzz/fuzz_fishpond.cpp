// A farm's open fishponds come from the server's pond text ("fishpond",
// "id:time" entries joined by ","), and the answer of a catch carries the
// bait and fish counts and a new pond text. Any input is read as a pond
// text, and, when it is a reply, as the answer of a catch at a pond of the
// demo configuration. Each must end cleanly, without a crash, an overflow or
// a leak, and a pond text may only ever open each of the four ponds once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKFishController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKFishpond.h"
#include "Model/TKModelRows.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoFishpond.h"
#include "engine2d.h"

using namespace TillKeep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::set<int> seen;
  for (const auto& pond : TKFishController::parseFishpond(text)) {
    if (!seen.insert(pond.first).second) std::abort();
    if (pond.first < 280011 || pond.first > 280014) std::abort();
  }
  engine2d::CCPoolManager::sharedPoolManager()->push();
  if (engine2d::CCDictionary* reply = TKJsonReply::parse(text)) {
    TKFishpond* model = TKFishpond::create();
    model->itemId = 280011;
    model->buildingRow = TKModelRows::building(280011);
    TKIsoFishpond* pond = TKIsoFishpond::create();
    pond->initData(model);
    pond->noteCatchSent();
    engine2d::CCDictionary* item = engine2d::CCDictionary::create();
    item->setObject(reply, "data");
    pond->onCatchAnswered(TKNetResult::create(0, item));
    pond->onCalmDownReply(5, TKNetResult::create(0, item));
    pond->dispose();
  }
  TKFishController::shared()->reset();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
