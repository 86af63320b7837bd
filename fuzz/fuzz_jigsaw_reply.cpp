// The jigsaw reads the game server's jigsaw records: the load-game
// "JigsawPuzzle" and the "data" of the "getUserActivityData" reply (record
// and pages), the "startGame" reply (square rows and page) and every move's
// answer (page and record). Any reply text, turned into dictionaries by the
// reply converter, is read as the model reads it: page ids exist exactly
// for the pages counted, figures read never negative, the square rows are
// consecutive and every reward drawn is "item:count" of its list or empty.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "engine2d.h"

using engine2d::CCDictionary;
using TillKeep::TKGameJigsaw;

namespace {

void read(CCDictionary* data) {
  TKGameJigsaw* jigsaw = TKGameJigsaw::create();
  jigsaw->setData(data);
  const int pages = jigsaw->getPageCnt();
  if (pages < 0 || !jigsaw->getAnimalId(pages).empty() || !jigsaw->getAnimalId(-1).empty()) {
    __builtin_trap();
  }
  for (int page = 0; page < pages; ++page) jigsaw->setComple(page);
  jigsaw->setDataTwo(dynamic_cast<CCDictionary*>(data->objectForKey("config")),
                     dynamic_cast<CCDictionary*>(data->objectForKey("user")));
  jigsaw->takeReply(data);
  if (jigsaw->getHavetimesCnt() < 0 || jigsaw->getDuiHuangSetpCnt() < 0 ||
      jigsaw->getUnlockCnt() < 0 || jigsaw->refNeedTime() < 0 || jigsaw->getNowStep() == 0) {
    __builtin_trap();
  }
  const int squares = static_cast<int>(jigsaw->getConfigDataList()->count());
  for (int square = 0; square <= squares + 1; ++square) {
    for (bool first : {true, false}) {
      const std::string reward = jigsaw->getReward(square, first);
      if ((square < 1 || square > squares) && !reward.empty()) __builtin_trap();
      if (!reward.empty() && reward.find(':') == std::string::npos) __builtin_trap();
    }
    (void)jigsaw->getPointNum(square);
    (void)jigsaw->getCoinNum(square);
    (void)jigsaw->addTrainingCulture(square);
  }
  if (jigsaw->subtractionTr(1) < 0) __builtin_trap();
  jigsaw->addUnLockStepList(36);
  jigsaw->dataBaseRest();
  if (jigsaw->getUnlockCnt() != 1 || !jigsaw->isRest()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read, {"data"});
}
