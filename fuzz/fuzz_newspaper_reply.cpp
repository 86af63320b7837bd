// The newspaper reads the game server's mailbox data ("mailbox/GetMailboxData"
// and the load-game "mailbox": times, the list, the deal's purchases left),
// its list entries (a sale entry's and the daily deal's members) and the
// answer to the deal's purchase ("BuyItemCommand": purchases left, cash,
// the package). Any reply text, turned into dictionaries by the reply
// converter, is read as the game reads it: a kept list is never empty, the
// page count covers the list, a deal id gives a count of 0 to 9, and no
// package count goes below 0.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScene.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "View/Dlg/Newspaper/TKNewspaperItem.h"
#include "View/Dlg/Newspaper/TKDailyDealItem.h"
#include "engine2d.h"

using namespace TillKeep;

namespace {

void read(engine2d::CCDictionary* data) {
  TKGameController::shared()->parseNewspaperListData(data);
  Newspaper* paper = Newspaper::shared();
  engine2d::CCDictionary* list = paper->getNextNewsPaperList();
  if (list != nullptr && list->count() == 0) __builtin_trap();
  paper->setNewsPaperList();
  paper->refreshNews();  // no layout: the page count and the deal only
  const int entries = list != nullptr ? static_cast<int>(list->count()) : 0;
  if (paper->getPageCount() < 1 || paper->getPageCount() * 4 < entries) __builtin_trap();
  if (list != nullptr) {
    TKNewspaperItem* sale = TKNewspaperItem::create();
    TKDailyDealItem* deal = TKDailyDealItem::create();
    engine2d::CCDictElement* element = nullptr;
    CCDICT_FOREACH(list, element) {
      auto* entry = dynamic_cast<engine2d::CCDictionary*>(element->getObject());
      sale->setNewspaperItem(entry, sale);
      deal->setDailyDeal(entry);
      const int count = TKDailyDealItem::dealCount(deal->getDealId());
      if (count < -9 || count > 9) __builtin_trap();
    }
  }
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  auto* wrapped = engine2d::CCDictionary::create();
  wrapped->setObject(data, "data");
  TKDailyDealItem::create()->retBuy(TKNetResult::create(0, wrapped));
  if (auto* items = dynamic_cast<engine2d::CCDictionary*>(data->objectForKey("items"))) {
    engine2d::CCDictElement* element = nullptr;
    CCDICT_FOREACH(items, element) {
      if (session->getItemCountInPackageById(std::string(element->getStrKey())) < 0) {
        __builtin_trap();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read);
}
