// The package: lookups in the fixed order, clamped updates with their
// notifications, the package text, totals and sorts, shop limits, unlocks,
// sale items, storage levels and the cash rate.

#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKEntity.h"
#include "SessionTestEnv.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/Channel.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCString;
using sessiontest::NotificationLog;
using sessiontest::texts;

namespace {

class PackageTest : public sessiontest::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // An empty load creates the four package dictionaries.
    session()->setLoadGameData(CCDictionary::create());
    log.listen("UPDATEITEMCNT");
    log.listen("Board");
  }
  std::string countIn(CCDictionary* package, const char* id) {
    auto* text = dynamic_cast<CCString*>(package->objectForKey(id));
    return text == nullptr ? "absent" : text->getCString();
  }
  NotificationLog log;
};

TEST_F(PackageTest, UpdatesGoWhereTheTypeSaysAndPostBothNotifications) {
  struct Case {
    const char* id;
    int delta;
    const char* dict;  // crop, material, ticket, fish
  } cases[] = {
      {"200001", 3, "fish"},      // absent fish item
      {"300001", 2, "material"},  // type "seed" is not "crop"
      {"100003", 5, "crop"},     {"100026", 1, "ticket"}, {"340001", 4, "ticket"},  // gear
      {"320001", 6, "material"},                                                    // machine goods
  };
  TillKeep::TKGameSession* s = session();
  for (const Case& c : cases) {
    log.names.clear();
    s->updatePackageItemCountById(std::string(c.id), c.delta);
    CCDictionary* expected = std::string(c.dict) == "crop"       ? s->cropPackage
                             : std::string(c.dict) == "material" ? s->materialPackage
                             : std::string(c.dict) == "ticket"   ? s->ticketPackage
                                                                 : s->fishPackage;
    EXPECT_EQ(countIn(expected, c.id), std::to_string(c.delta)) << c.id;
    EXPECT_EQ(s->getItemCountInPackageById(std::string(c.id)), c.delta) << c.id;
    EXPECT_EQ(log.names, (std::vector<std::string>{"UPDATEITEMCNT", "Board"})) << c.id;
  }
  // The other overloads reach the same count.
  EXPECT_EQ(s->getItemCountInPackageById(200001), 3);
  EXPECT_EQ(s->getItemCountInPackageById(CCString::create("200001")), 3);
  EXPECT_EQ(s->getItemCountInPackageById(static_cast<CCString*>(nullptr)), 0);
  s->updatePackageItemCountById(CCString::create("200001"), CCInteger::create(2));
  EXPECT_EQ(s->getItemCountInPackageById(200001), 5);
}

TEST_F(PackageTest, CountsNeverGoBelowZeroAndUnknownIdsChangeNothing) {
  TillKeep::TKGameSession* s = session();
  s->updatePackageItemCountById(100003, 4);
  s->updatePackageItemCountById(100003, -10);
  EXPECT_EQ(countIn(s->cropPackage, "100003"), "0");
  EXPECT_FALSE(s->packageItemIsEnough(100003, 1));
  EXPECT_TRUE(s->packageItemIsEnough(100003, 0));
  EXPECT_EQ(s->getItemCountInPackageById(100003), 0);

  log.names.clear();
  s->updatePackageItemCountById(999999, 5);  // no row
  s->updatePackageItemCountById(10002, 5);   // an animal row is not an item row
  EXPECT_TRUE(log.names.empty());
  EXPECT_EQ(s->getItemCountInPackageById(999999), 0);
  EXPECT_FALSE(s->packageItemIsEnough(999999, 0));

  // A count near the top of the int range stays there.
  s->updatePackageItemCountById(100003, 2147483647);
  s->updatePackageItemCountById(100003, 10);
  EXPECT_EQ(s->getItemCountInPackageById(100003), 2147483647);
}

TEST_F(PackageTest, LookupsTakeTheFirstDictionaryAndUpdatesGoByType) {
  TillKeep::TKGameSession* s = session();
  // The load files a sapling (data_type "seed") under crops; its type
  // "seed" sends updates to materials, so the id can sit in both.
  s->cropPackage->setObject(CCString::create("7"), "300001");
  s->materialPackage->setObject(CCString::create("2"), "300001");
  EXPECT_EQ(s->getItemCountInPackageById(300001), 7);
  EXPECT_TRUE(s->packageItemIsEnough(300001, 7));
  EXPECT_FALSE(s->packageItemIsEnough(300001, 8));
  s->updatePackageItemCountById(300001, -1);
  EXPECT_EQ(countIn(s->materialPackage, "300001"), "1");
  EXPECT_EQ(countIn(s->cropPackage, "300001"), "7");
  EXPECT_EQ(s->getItemCountInPackageById(300001), 7);
  s->updatePackageItemCountById(300001, 5);
  EXPECT_EQ(countIn(s->materialPackage, "300001"), "6");
  EXPECT_EQ(countIn(s->cropPackage, "300001"), "7");
}

TEST(PackageBeforeLoad, NothingExistsSoNothingIsApplied) {
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TillKeep::TKGameSession* s = TillKeep::TKGameSession::create();
  EXPECT_EQ(s->getItemCountInPackageById(100003), 0);
  EXPECT_FALSE(s->packageItemIsEnough(100003, 0));
  EXPECT_EQ(s->getCropItemNum(), 0);
  EXPECT_EQ(s->getShopItemLimitById(100003), 1);
  EXPECT_EQ(s->isSaleItem(100003), 0);
  EXPECT_FALSE(s->hasSaleItem());
  engine2d::CCPoolManager::sharedPoolManager()->pop();
}

TEST_F(PackageTest, PackageTextTotalsAndSorts) {
  TillKeep::TKGameSession* s = session();
  s->cropPackage->setObject(CCString::create("3"), "100003");
  s->cropPackage->setObject(CCString::create("9"), "100004");
  s->materialPackage->setObject(CCString::create("5"), "320001");
  s->ticketPackage->setObject(CCString::create("1"), "100026");
  s->fishPackage->setObject(CCString::create("4"), "200001");

  EXPECT_EQ(s->packageToStr(), "");  // checkPackage 0
  s->checkPackage = 1;
  EXPECT_EQ(s->packageToStr(), "100003:3,100004:9,320001:5,100026:1,");
  EXPECT_EQ(s->getCropItemNum(), 12);
  EXPECT_EQ(s->getMaterialItemNum(), 5);
  EXPECT_EQ(s->_getItemNum(nullptr), 0);

  CCArray* sorted = s->getSortPackageItems(s->cropPackage);
  ASSERT_EQ(sorted->count(), 2u);
  auto* first = static_cast<CCDictionary*>(sorted->objectAtIndex(0));
  EXPECT_STREQ(first->valueForKey("100004")->getCString(), "9");

  CCArray* rows = CCArray::create();
  rows->addObject(texts({{"k", "5"}, {"name", "a"}}));
  rows->addObject(texts({{"name", "b"}}));  // missing key sorts as 0
  rows->addObject(texts({{"k", "2"}, {"name", "c"}}));
  CCArray* byKey = s->getSortedArray(rows, "k");
  std::string order;
  for (unsigned i = 0; i < byKey->count(); ++i)
    order += static_cast<CCDictionary*>(byKey->objectAtIndex(i))->valueForKey("name")->getCString();
  EXPECT_EQ(order, "bca");

  s->checkPackage = 1;
  s->cropPackage->removeAllObjects();
  s->materialPackage->removeAllObjects();
  s->ticketPackage->removeAllObjects();
  EXPECT_EQ(s->packageToStr(), "");  // fish never shows
}

TEST_F(PackageTest, ShopLimitsSaleItemsStorageLevelAndCashRate) {
  TillKeep::TKGameSession* s = session();
  EXPECT_EQ(s->getShopItemLimitById(240001), 1);
  s->shopItemLimit = texts({{"240001", "4"}});
  s->shopItemLimit->retain();
  EXPECT_EQ(s->getShopItemLimitById(240001), 4);
  EXPECT_EQ(s->getShopItemLimitById("240002"), 1);  // no entry: 1, not 0

  s->saleItems = texts({{"0100003", "30"}, {"240001", "15"}});
  s->saleItems->retain();
  EXPECT_EQ(s->isSaleItem(100003), 30);  // keys are read as numbers
  EXPECT_EQ(s->isSaleItem(240002), 0);
  EXPECT_TRUE(s->hasSaleItem());

  struct Case {
    int capacity;
    int level;
  } cases[] = {{200, 1}, {201, 2}, {400, 2}, {401, 3}, {-1, 3}};
  for (const Case& c : cases) {
    player()->seedMax = c.capacity;
    player()->materialMax = 0;
    EXPECT_EQ(s->getStorageLevel(230001), c.level) << c.capacity;  // reads seedMax
    EXPECT_EQ(s->getStorageLevel(230002), 1) << c.capacity;        // reads materialMax
  }

  player()->level = 5;
  EXPECT_EQ(s->getCashToCoinNum(), 120);
  player()->level = 6;
  EXPECT_EQ(s->getCashToCoinNum(), 0);
}

TEST_F(PackageTest, UnlockedShopItemsAndTheirBadge) {
  TillKeep::TKGameSession* s = session();
  // No level row: the list stays empty and the badge is not touched.
  player()->level = 6;
  s->setUnlockItemsInShop();
  EXPECT_EQ(s->getUnlockItemsInshop()->count(), 0u);
  EXPECT_TRUE(gamekit::guiCalls().empty());

  // Level 5 lists 10002 (unlock level 6: too high), 10005, 240001, 240002
  // (level 9), 240003 (a fruit tree), 230001 (not in the store), 999999 (no row).
  player()->level = 5;
  s->setUnlockItemsInShop();
  std::vector<int> ids;
  for (unsigned i = 0; i < s->unlockItemsInshop->count(); ++i)
    ids.push_back(
        static_cast<TillKeep::TKDBBaseDefault*>(s->unlockItemsInshop->objectAtIndex(i))->id);
  EXPECT_EQ(ids, (std::vector<int>{10005, 240001}));
  EXPECT_EQ(gamekit::guiCalls().back(), "showUnlockItemTip");

  // Owning one bench takes it off the list.
  TillKeep::TKEntity* bench = player()->createTKEntityByItemId(240001);
  ASSERT_NE(bench, nullptr);
  player()->addBuilding(bench);
  s->setUnlockItemsInShop();
  EXPECT_EQ(s->unlockItemsInshop->count(), 1u);

  gamekit::resetGui();
  player()->level = 7;  // a level row that unlocks nothing
  s->setUnlockItemsInShop();
  EXPECT_EQ(gamekit::guiCalls(), (std::vector<std::string>{"hideUnlockItemTip"}));

  CCArray* more = CCArray::create();
  more->addObject(CCString::create("1"));
  more->addObject(CCString::create("2"));
  s->addToUnlockItems(more);
  EXPECT_EQ(sessiontest::strings(s->unlockItemList), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
