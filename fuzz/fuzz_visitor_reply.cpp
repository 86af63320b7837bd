// The visitors read the game server's order records: the reply of
// "order/OrderFinish" and "order/OrderDelete" becomes the next visitor order,
// whose "order_input" and "order_output" texts are taken apart for the tip
// bubble, the package and the reward flights. Any reply text, turned into
// dictionaries by the reply converter, is stored as the next order and its
// texts are parsed; the input is also parsed as an order text itself. Every
// entry must have a key without a comma or colon.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetResult.h"
#include "Util/TKOrderText.h"
#include "engine2d.h"

using namespace TillKeep;

namespace {
void check(const std::string& text) {
  for (const TKOrderText::Entry& entry : TKOrderText::parse(text)) {
    if (entry.key.empty() || entry.key.find_first_of(",:") != std::string::npos ||
        entry.value.find(',') != std::string::npos) {
      __builtin_trap();
    }
    if (TKOrderText::isItemId(entry.key) && entry.key.size() > 11) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  check(text);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  engine2d::CCDictionary* reply = TKJsonReply::parse(text);
  if (reply != nullptr) {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    session->useGuide1 = 1;  // the order is stored; no visitor is drawn
    engine2d::CCDictionary* item = engine2d::CCDictionary::create();
    item->setObject(reply, "data");
    TKNpcManager::shared()->addOrderSuc(TKNetResult::create(0, item));
    if (session->npcOrderList->count() > 0) {
      auto* order = static_cast<TKUserOrder*>(session->npcOrderList->objectAtIndex(0));
      check(order->orderInput);
      check(order->orderOutput);
    }
  }
  // A fresh player and session for the next input, made now: what this
  // input built is freed within its own run (freed at the next one's start,
  // it made libFuzzer run most inputs twice to look for a leak).
  if (reply != nullptr) TKGameObjectManager::shared()->reset();
  fuzzkit::endRound();
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  return 0;
}
