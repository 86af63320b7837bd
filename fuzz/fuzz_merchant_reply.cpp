// The merchant board reads the game server's "DailyMission" answers: the
// rounds "11"-"13" with their task texts, the buff record "20", the
// exchange "itemconfig", and the player's figures ("suns", "points",
// "coin", "exp", "visitEnerge"). Any reply text, turned into dictionaries by
// the reply converter, goes through the session and is drawn by the board
// as its answers are: the current round stays one of the three, the
// exchange holds at most nine entries each "key:price", and no figure taken
// over leaves a count below zero.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "FuzzScene.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "engine2d.h"

using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKGameObjectManager;
using TillKeep::TKMerchantsUI;

namespace {

void read(CCDictionary* data) {
  TillKeep::TKGameSession* s = TKGameObjectManager::shared()->getSession();
  TillKeep::TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  player->level = 10;
  s->onloadDataMerchants(data);
  if (s->merchantIndex < 0 || s->merchantIndex > 2) __builtin_trap();
  if (s->merchantTaskList->count() > 3) __builtin_trap();
  TKMerchantsUI* board = TKMerchantsUI::shared();
  board->initItemConfig();
  if (board->getExchangeList()->count() > 9) __builtin_trap();
  for (unsigned int i = 0; i < board->getExchangeList()->count(); ++i) {
    auto* entry = static_cast<CCString*>(board->getExchangeList()->objectAtIndex(i));
    if (entry->m_sString.find(':') == std::string::npos) __builtin_trap();
  }
  board->onTaskInformation();
  board->onProgressTimer();
  board->onGameTick();
  TKMerchantsUI::takeFigures(data);
  if (TKMerchantsUI::sunCount() < 0 || player->points < 0 || player->coin < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    fuzzkit::quietStart(true);
    // A signing key: the board's commands wait in the queue (dropped at the
    // round's end) instead of failing at once with the error dialog.
    fuzzkit::useScratchWritablePath(true);
    return true;
  }();
  (void)ready;
  const int result = fuzzkit::readReply(data, size, read, {"data"}, [](CCDictionary*) {
    TKGameObjectManager::shared()->reset();
    if (TKMerchantsUI::exists()) TKMerchantsUI::shared()->purgePopup();
  });
  return result;
}
