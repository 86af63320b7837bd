// The circus reads the game server's box-detail records: the load-game
// "circusData" and the "data" of the treasure-box replies ("boxDetail",
// "lastOpenType", "buyNum"). Any reply text, turned into dictionaries by the
// reply converter, is read as the circus state and the treasure controller
// read it: the box that may be opened is -1 or a box of the list (or the
// one after it), every entry reads, and entries split into whole numbers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKCircusManager.h"
#include "Controller/TKTreasureController.h"
#include "FuzzScene.h"
#include "engine2d.h"

using engine2d::CCDictionary;
using TillKeep::TKCircusManager;
using TillKeep::TKTreasureController;

namespace {

void read(CCDictionary* record) {
  TKTreasureController* game = TKTreasureController::share();
  game->clearRewardData();
  game->setStart(false);
  game->setOpenMonkey(false);
  game->parseBoxDetailData(record);
  TKCircusManager::shared()->setData(record);
  const int count = game->getRewardCount();
  if (count < 0 || game->existRewardData() != (count > 0)) __builtin_trap();
  const int next = game->getOpenCurrentBoxIndex();
  if (next != -1 && (next < 1 || next > count + 1)) __builtin_trap();
  for (int i = -1; i <= count; ++i) {
    const std::string entry = game->getRewardInfoByIndex(i);
    if ((i < 0 || i == count) && !entry.empty()) __builtin_trap();
    (void)TKTreasureController::itemOf(entry);
    (void)TKTreasureController::countOf(entry);
  }
  if (game->getOpenReward() != game->getRewardInfoByIndex(count - 1)) __builtin_trap();
  (void)(game->getLastOpenType() % 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read, {"data"});
}
