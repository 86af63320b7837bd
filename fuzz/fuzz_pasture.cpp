// A pasture reads its animals from the server's animal list ("feed_info"):
// any reply text, turned into dictionaries by the reply converter, has each
// "feed_info" text read as the pasture reads it, and every feed time it gives
// is asked the animal's questions (state, time left, speed-up price) as an
// animal of the demo configuration would be. Each must end cleanly, without
// a crash, an overflow or a leak, whatever the text holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKPastureAnimal.h"
#include "Util/Net/TKJsonReply.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "engine2d.h"

using namespace TillKeep;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

void readList(const std::string& text) {
  const std::vector<int> times = TKIsoPasture::parseFeedInfo(text);
  for (size_t i = 0; i < times.size() && i < 8; ++i) {
    TKPastureAnimal* model = TKPastureAnimal::create();
    model->setanimalItem(10002);
    TKIsoPastureAnimal* animal = TKIsoPastureAnimal::create();
    animal->setFeedTime(times[i]);
    animal->getState();
    animal->isHarvestable();
    animal->isProducing();
    animal->remainHarvestTime();
    animal->getSpeedPoint();
    (void)model;
  }
}

void readEntry(CCDictionary* entry) {
  if (auto* text = dynamic_cast<CCString*>(entry->objectForKey("feed_info"))) {
    readList(text->getCString());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart();
  engine2d::CCPoolManager::sharedPoolManager()->push();
  const std::string text(reinterpret_cast<const char*>(data), size);
  readList(text);
  if (CCDictionary* reply = TKJsonReply::parse(text)) {
    readEntry(reply);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(reply, element) {
      if (auto* entry = dynamic_cast<CCDictionary*>(element->getObject())) readEntry(entry);
    }
  }
  TKGameObjectManager::shared()->reset();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
