// The market stalls read the game server's answers to "order/TradeCmd":
// "doTrade" (the coins paid, "price", and the goods bought, "itemid" and
// "itemcnt") and the answers of the own stall's commands (the advert
// values "ad_cdstart" and "point_time", the stall's times under "stall").
// Any reply text, turned into dictionaries by the reply converter, is read
// as the game reads it: a purchase never adds coins, no package count goes
// below 0, and no time or advert count read is negative.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Trade/TradePopupItem.h"
#include "View/Dlg/Trade/TradeStallUndo.h"
#include "engine2d.h"

using namespace TillKeep;

namespace {

constexpr int kStart = 1000000;

void read(engine2d::CCDictionary* data) {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  me->coin = kStart;
  auto* wrapped = engine2d::CCDictionary::create();
  wrapped->setObject(data, "data");
  TradePopupItem::buyCallback(TKNetResult::create(0, wrapped));
  if (me->coin > kStart) __builtin_trap();
  if (auto* item = dynamic_cast<engine2d::CCString*>(data->objectForKey("itemid"))) {
    if (session->getItemCountInPackageById(item) < 0) __builtin_trap();
  }
  session->adCdStart = 7;
  session->pointTime = 1;
  TKUserTrade* fresh = TKUserTrade::create();
  tradestall::readStallReply(fresh, data);
  if (session->adCdStart < 0 || session->pointTime < 0) __builtin_trap();
  if (fresh->createTime < 0 || fresh->putAdTime < 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read);
}
