// Pets, the pet house, the herding dog, the zoo animals and the animal house.

#include <gtest/gtest.h>

#include <cmath>

#include "Model/TKHerdingDog.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPet.h"
#include "Model/TKPetBuilding.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "WorldTestEnv.h"
#include "gamekit/GameSceneKit.h"

using namespace TillKeep;
using engine2d::CCString;
using worldtest::kNow;
using worldtest::texts;

namespace {

// Records the game controller holds for the animal house's messages.
unsigned int petMessageCount() {
  // The controller may hold no array yet, and that counts as zero messages, so a test can check
  // for none before any house has read its text.
  engine2d::CCArray* messages = TillKeep::TKGameController::shared()->getPetMessageArr();
  return messages == nullptr ? 0u : messages->count();
}

const int kKitten = 10013;    // a pet, ready 3600 s after its last collection
const int kPigZoo = 10020;    // a zoo animal: care value 5, grows in 7200 s
const int kHorseZoo = 10023;  // a zoo animal of the horse breed
const int kCow = 10001;       // "speed_cash" 3, grows in 1800 s

// Builds a pet text as item:feed:collect, so petText(3, 3) gives 10013:3:3; setPet reads the
// second field as the feed time and the third as the collection time.
std::string petText(long long feed, long long collect, int item = kKitten) {
  return std::to_string(item) + ":" + std::to_string(feed) + ":" + std::to_string(collect);
}

using Animals = worldtest::WorldTest;

// Binds a pet and then walks it through harvest and feeding with the moved clock: after a harvest
// the 3600 s countdown starts from now, and the pet turns harvestable exactly when it reaches
// zero, not a second before.
TEST_F(Animals, PetBoundFromItsText) {
  TKPetBuilding* house = TKPetBuilding::create();
  // The pet retains its house, so the house's count is taken before the pet exists and again after
  // it is freed.
  unsigned int houseRefs = house->retainCount();
  // A pool of its own lets the pop free the autoreleased pet, and that must give the house back
  // its old count.
  engine2d::CCPoolManager::sharedPoolManager()->push();
  {
    TKPet* pet = TKPet::create();
    EXPECT_EQ(0, pet->dataId);
    // The feed 3900 s ago is later than the collection 4000 s ago, so a product waits; 4000 s
    // since the collection is past 3600, so nothing remains.
    pet->setPet(petText(kNow - 3900, kNow - 4000), 2, house);
    EXPECT_TRUE(pet->hasProduct);  // fed after the last collection
    EXPECT_EQ(static_cast<int>(kNow - 4000), pet->updateTime);
    EXPECT_EQ("10013:2", pet->getPetId());
    EXPECT_EQ(kKitten, pet->itemId);
    EXPECT_EQ(houseRefs + 1, house->retainCount());
    EXPECT_EQ(0, pet->getRemainHarvestTime());
    EXPECT_TRUE(pet->isHarvestable());
    pet->harvest();
    EXPECT_FALSE(pet->hasProduct);
    EXPECT_EQ(static_cast<int>(kNow), pet->collectTime);
    EXPECT_EQ(3600, pet->getRemainHarvestTime());
    // Eating right after a harvest gives a product, but the 3600 s from the new collection still
    // have to run.
    pet->eatFood();
    EXPECT_TRUE(pet->hasProduct);
    EXPECT_FALSE(pet->isHarvestable());
    clock->advance(3599);
    EXPECT_FALSE(pet->isHarvestable());
    clock->advance(1);
    EXPECT_TRUE(pet->isHarvestable());
    // The countdown runs from the update time, so setting it to the current time, kNow + 3600,
    // puts a full 3600 s back on it.
    pet->setupdatetime(static_cast<int>(kNow + 3600));
    EXPECT_EQ(3600, pet->getRemainHarvestTime());
  }
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(houseRefs, house->retainCount());

  TKPet* bought = TKPet::create();
  // Equal feed and collection times mean no product, and a null house is accepted.
  bought->setPet(petText(kNow, kNow), 1, nullptr);
  EXPECT_FALSE(bought->hasProduct);  // nothing to collect until it eats
  EXPECT_FALSE(bought->isHarvestable());
}

TEST_F(Animals, HerdingDogNeverProduces) {
  // The dog lives in the zoo-animal house on the stage.
  TKNewAnimalHouse* house = TKNewAnimalHouse::create();
  house->itemId = 220051;
  TKIsoNewAnimalHouse* view = TKIsoNewAnimalHouse::create();
  view->initData(house);
  // The view on the stage's building layer is where setNewAnimal finds the house; with the view
  // removed, the second dog gets a null petHouse.
  gamekit::isoStage()->getBuildingLayer()->addChild(view);
  TKHerdingDog* dog = TKHerdingDog::create();
  dog->setNewAnimal();
  EXPECT_EQ(10033, dog->itemId);
  EXPECT_EQ(house, dog->petHouse);
  dog->hasProduct = true;
  // 32767 s works as a countdown that never ends, so the product flag alone cannot make the dog
  // harvestable.
  EXPECT_EQ(32767, dog->getRemainHarvestTime());
  EXPECT_FALSE(dog->isHarvestable());
  view->removeFromParentAndCleanup(true);

  TKHerdingDog* alone = TKHerdingDog::create();
  alone->setNewAnimal();
  EXPECT_EQ(nullptr, alone->petHouse);
  EXPECT_EQ(10033, alone->itemId);
}

TEST_F(Animals, PetHouseSlots) {
  TKPetBuilding* house = TKPetBuilding::create();
  // Each fill gives the house a whole dictionary with three slot texts, and an empty text leaves
  // its slot empty.
  auto fill = [&](const std::string& a, const std::string& b, const std::string& c) {
    house->setData(
        texts({{"itemid", "260001"}, {"state", "2"}, {"pet1", a}, {"pet2", b}, {"pet3", c}}));
  };
  // Only pet2 is set, so one animal is counted, keyed 2 in petSlots, with key 1 absent.
  fill("", petText(1, 1), "");
  EXPECT_EQ(1, house->getAnimalCount());
  EXPECT_EQ(2, house->bowlCount);
  EXPECT_EQ(nullptr, house->petSlots->objectForKey(1L));
  ASSERT_NE(nullptr, house->petSlots->objectForKey(2L));

  // A second fill counts each pet once.
  fill(petText(1, 1), petText(2, 2), petText(3, 3));
  fill(petText(1, 1), petText(2, 2), petText(3, 3));
  EXPECT_EQ(3, house->getAnimalCount());
  // The slot keeps the text it was given unchanged.
  EXPECT_STREQ("10013:3:3",
               static_cast<CCString*>(house->petSlots->objectForKey(3L))->getCString());
  // Empty texts clear every slot, so the count drops to zero.
  fill("", "", "");
  EXPECT_EQ(0, house->getAnimalCount());

  house->setPet1(petText(5, 5));
  house->setPet1(petText(6, 6));  // the same slot again: still one pet
  // Clearing an empty slot changes nothing and leaves the one pet of slot 1.
  house->setPet2("");
  EXPECT_EQ(1, house->getAnimalCount());
}

// Builds a zoo animal at index 1 with no house, from text laid out as
// item:feed:collect:caress:mateCount with optional fields after.
TKNewAnimal* zooAnimal(const std::string& text) {
  TKNewAnimal* animal = TKNewAnimal::create();
  animal->setNewAnimal(text, 1, nullptr);
  return animal;
}

TEST_F(Animals, ZooAnimalProperties) {
  // An animal with no text falls back to property row 90001.
  EXPECT_EQ(90001, TKModelRows::idOf(TKNewAnimal::create()->getAnimalProperty()));
  // With no sixth field the pig 10020 maps to 90001 and the horse 10023 to 90006; a sixth field n
  // gives 90000 + n for the pig and 90005 + n for the horse, so 3 yields 90003 and 90008, and a
  // sum with no row, as with 99, yields 0.
  struct {
    std::string text;
    int property;
  } cases[] = {{"10020:1:2:0:0", 90001},
               {"10023:1:2:0:0", 90006},
               {"10020:1:2:0:0:3", 90003},
               {"10023:1:2:0:0:3", 90008},
               {"10020:1:2:0:0:4:0", 90004},
               {"10020:1:2:0:0:99", 0},
               // A property number at the end of the int range names no row
               // (and the sum stays in range).
               {"10023:1:2:0:0:2147483647", 0},
               {"10020:1:2:0:0:99999999999", 0}};
  for (const auto& c : cases) {
    TKNewAnimal* animal = zooAnimal(c.text);
    EXPECT_EQ(c.property, TKModelRows::idOf(animal->getAnimalProperty())) << c.text;
  }
  // An item with no animal row leaves animalRow null and the caress count at 0, even though the
  // text gives 3.
  TKNewAnimal* unknown = zooAnimal("999999:1:2:3:4");
  EXPECT_EQ(nullptr, unknown->animalRow);
  EXPECT_EQ(0, unknown->caressCount);
  TKNewAnimal* empty = zooAnimal("");
  EXPECT_EQ(nullptr, empty->animalRow);
  TKNewAnimal* shortText = zooAnimal("10020:5");  // missing parts read 0
  EXPECT_EQ(5, shortText->feedTime);
  EXPECT_EQ(0, shortText->collectTime);
}

TEST_F(Animals, ZooAnimalCaressAndMating) {
  // A mate count of 3600 is kept but 3601 reads as 0, so the fifth field is accepted only up to
  // 3600.
  EXPECT_EQ(0, zooAnimal("10020:1:2:0:3601")->mateCount);
  EXPECT_EQ(3600, zooAnimal("10020:1:2:0:3600")->mateCount);
  // A nonzero mate count marks the animal dirty, and a dirty animal reports -1 swims.
  TKNewAnimal* dirty = zooAnimal("10020:1:2:0:5");
  EXPECT_TRUE(dirty->getIsDirty());
  EXPECT_EQ(-1, dirty->getSwimTimes());

  TKNewAnimal* animal = zooAnimal("10020:1:2:4:0");
  EXPECT_FALSE(animal->isFullCaress());
  EXPECT_FALSE(animal->canBreed());
  // Each caress adds one up to this row's care value of 5: from 4 the first call reaches 5, and
  // the second leaves it there.
  animal->doCaress();
  EXPECT_EQ(5, animal->caressCount);
  animal->doCaress();
  EXPECT_EQ(5, animal->caressCount);  // never above the care value
  EXPECT_TRUE(animal->isFullCaress());
  EXPECT_TRUE(animal->canBreed());
  animal->setMateCount(5);
  EXPECT_TRUE(animal->getIsDirty());
  EXPECT_EQ(-1, animal->getSwimTimes());
  // A negative mate count is clamped to 0, which clears the dirty state.
  animal->setMateCount(-2);
  EXPECT_EQ(0, animal->mateCount);
  EXPECT_FALSE(animal->getIsDirty());

  EXPECT_FALSE(zooAnimal("10020:1:0:5:0")->canBreed());      // not grown
  EXPECT_FALSE(zooAnimal("10020:1:2:5:0:1:1")->canBreed());  // mating already
}

TEST_F(Animals, ZooAnimalMateStateOnAFriendsFarm) {
  TKPlayer* friendPlayer = TKPlayer::create();
  // A seventh field of 2 reads as mate state 2 on the player's own farm; while a friend's farm is
  // visited it reads 0, and 1 stays 1.
  EXPECT_EQ(2, zooAnimal("10020:1:2:0:0:1:2")->mateState);
  gamekit::ScopedNeighbor visit(friendPlayer);
  EXPECT_EQ(0, zooAnimal("10020:1:2:0:0:1:2")->mateState);
  EXPECT_EQ(1, zooAnimal("10020:1:2:0:0:1:1")->mateState);
}

TEST_F(Animals, ZooAnimalGrowthAndSpeedUp) {
  // A young animal counts from its feeding; eating makes it grown at once.
  TKNewAnimal* young = zooAnimal("10020:" + std::to_string(kNow - 200) + ":0:0:0");
  EXPECT_FALSE(young->isAdult());
  EXPECT_FALSE(young->hasProduct);
  // Fed 200 s ago with no collection, the young pig has 7200 - 200 = 7000 s of growth left.
  EXPECT_EQ(7000, young->getRemainHarvestTime());
  EXPECT_FALSE(young->isFeedable());
  // Eating sets the collection time 7200 s back, so the growth counts as done and nothing remains.
  young->eatFood();
  EXPECT_TRUE(young->isAdult());
  EXPECT_EQ(static_cast<int>(kNow - 7200), young->collectTime);
  EXPECT_EQ(0, young->getRemainHarvestTime());
  EXPECT_FALSE(young->isFeedable());  // the product waits

  TKNewAnimal* grown =
      zooAnimal("10020:" + std::to_string(kNow - 100) + ":" + std::to_string(kNow - 3000) + ":0:0");
  EXPECT_TRUE(grown->hasProduct);
  // The collection was 3000 s ago, so 7200 - 3000 = 4200 s remain.
  EXPECT_EQ(4200, grown->getRemainHarvestTime());
  // Speeding up moves the collection back far enough that nothing remains, moves the feed time by
  // the same amount and sets updateTime to the new collection.
  grown->speedup();
  EXPECT_EQ(0, grown->getRemainHarvestTime());
  EXPECT_EQ(2900, grown->feedTime - grown->collectTime);  // the distance is kept
  EXPECT_EQ(grown->collectTime, grown->updateTime);
  EXPECT_TRUE(grown->isHarvestable());

  TKNewAnimal* hungry = zooAnimal("10020:" + std::to_string(kNow - 8000) + ":" +
                                  std::to_string(kNow - 8000) + ":0:0");
  // Fed and collected 8000 s ago, past the 7200 s growth, it can be fed again.
  EXPECT_TRUE(hungry->isFeedable());
  young = zooAnimal("10020:" + std::to_string(kNow - 200) + ":0:0:0");
  // Speeding up an animal that has no collection leaves collectTime at 0, yet nothing remains.
  young->speedup();
  EXPECT_EQ(0, young->getRemainHarvestTime());
  EXPECT_EQ(0, young->collectTime);
}

TEST_F(Animals, SpeedUpPrice) {
  TKNewAnimal* cow = zooAnimal("10001:" + std::to_string(kNow) + ":0:0:0");
  struct {
    long long fedAgo;
    int price;
  } cases[] = {{1791, 0}, {1790, 1}, {900, 2}, {0, 3}};
  for (const auto& c : cases) {
    cow->feedTime = static_cast<int>(kNow - c.fedAgo);
    EXPECT_EQ(c.price, cow->getSpeedPoint()) << "fed " << c.fedAgo << " s ago";
  }
}

TEST_F(Animals, ExtremeTimesStayInRange) {
  TKPet* pet = TKPet::create();
  pet->setPet("10013:2147483647:-2147483648", 1, nullptr);
  EXPECT_TRUE(pet->hasProduct);
  EXPECT_EQ(0, pet->getRemainHarvestTime());
  pet->updateTime = 2147483647;
  // The sum must not overflow: 3600 + 2147483647 - 2000000000 = 147487247 s remain.
  EXPECT_EQ(3600LL + 2147483647 - kNow, pet->getRemainHarvestTime());
  TKNewAnimal* animal = zooAnimal("10020:2147483647:-2147483647:2147483647:0");
  // A caress count already at the int limit stays there instead of wrapping.
  animal->doCaress();
  EXPECT_EQ(2147483647, animal->caressCount);
  animal->speedup();
  EXPECT_EQ(0, animal->getRemainHarvestTime());
  // Called only to run the price sum on these extreme times; its value is not checked.
  animal->getSpeedPoint();
}

TEST_F(Animals, FriendsAnimal) {
  TKNewAnimalHouse* house = TKNewAnimalHouse::create();
  TKNewAnimal* visitor = TKNewAnimal::create();
  // A friend's animal text starts with the end time, then the uid and the item, and ends with the
  // picture address, unlike the farm's own animal texts.
  visitor->setNewAnimal(std::to_string(kNow - 7000) + ":7002:10021:a:b:c:d:http://p/7002.jpg", 3,
                        house, true);
  EXPECT_TRUE(visitor->getIsFAni());
  EXPECT_EQ(7002, visitor->getFgameuid());
  EXPECT_EQ("http://p/7002.jpg", visitor->getIconUrl());
  EXPECT_EQ(static_cast<int>(kNow - 7000), visitor->getEndTime());
  EXPECT_EQ(house, visitor->getNewHouse());
  // At its end time plus 7000 s it is not yet harvestable but 200 s later it is, so this row's
  // grow_second lies between 7001 and 7200 s.
  EXPECT_FALSE(visitor->isHarvestable());
  clock->advance(200);  // the end time plus "grow_second" has passed
  EXPECT_TRUE(visitor->isHarvestable());

  TKNewAnimal* partner = TKNewAnimal::create();
  // The fifth argument marks a mating partner: it is not a friend's animal, and since no house was
  // passed, none is returned.
  partner->setNewAnimal("10021:1:2:0:0", 4, nullptr, true, true);
  EXPECT_FALSE(partner->getIsFAni());
  EXPECT_TRUE(partner->getIsFMateAni());
  EXPECT_EQ(nullptr, partner->getNewHouse());
  TKNewAnimal* shortText = TKNewAnimal::create();
  shortText->setNewAnimal("5:6:10021", 1, nullptr, true);  // no picture address
  EXPECT_EQ("", shortText->getIconUrl());
  // With three fields the first still reads as the end time.
  EXPECT_EQ(5, shortText->getEndTime());
}

TEST_F(Animals, AnimalHouse) {
  TKNewAnimalHouse* house = TKNewAnimalHouse::create();
  house->buildingRow = TKModelRows::building(220051);
  // feed_info lists the animals separated by commas, and a bare item id counts too; reserve1 is
  // one message whose second field is the sender's gameuid; reserve2 lists two friends' animals.
  house->setData(texts({{"itemid", "220051"},
                        {"dataid", "40"},
                        {"level", "2"},
                        {"food_count", "3"},
                        {"grids", "4"},
                        {"feed_info", "10020:1:2:0:0,100201:1:2:0:0,10020,10021:5:6:0:0"},
                        {"reserve1", "1700000000:55:1:2:3"},
                        {"reserve2", "1:2:10021:0:0:0:0:u,3:4:10022:0:0:0:0:v"}}));
  EXPECT_EQ(12, house->getCapacity());
  EXPECT_EQ(2, house->houseLevel);
  EXPECT_EQ(3, house->bowlCount);
  EXPECT_EQ(4, house->grids);
  EXPECT_EQ(4, house->getAnimalCount());
  EXPECT_EQ(2, house->getAnimalCount(kPigZoo));  // not 100201
  EXPECT_EQ(1, house->getAnimalCount(10021));
  EXPECT_EQ(0, house->getAnimalCount(kHorseZoo));
  EXPECT_EQ(2u, house->getFanimalArray()->count());
  // The house's text became the controller's pet messages.
  ASSERT_EQ(1u, petMessageCount());
  auto* record = static_cast<engine2d::CCDictionary*>(
      TillKeep::TKGameController::shared()->getPetMessageArr()->objectAtIndex(0));
  EXPECT_STREQ("55", record->valueForKey("gameuid")->getCString());
  EXPECT_EQ(0, house->petCount);

  // Adding a horse and removing index 0, the first pig, keeps the total at four and drops the pigs
  // to one.
  house->addAnimal("10023:1:2:0:0");
  house->removepet(0);
  house->removepet(9);  // out of range: nothing
  EXPECT_EQ(4, house->getAnimalCount());
  EXPECT_EQ(1, house->getAnimalCount(kPigZoo));
}

TEST_F(Animals, AnimalHouseWithoutAnimalsReadsNoMessages) {
  TKNewAnimalHouse* house = TKNewAnimalHouse::create();
  // With an empty feed_info the house reads neither the friend's animal in reserve2 nor the
  // message in reserve1.
  house->setData(texts({{"itemid", "220051"},
                        {"feed_info", ""},
                        {"reserve1", "hello"},
                        {"reserve2", "1:2:10021:0:0:0:0:u"}}));
  EXPECT_EQ(0, house->getAnimalCount());
  EXPECT_EQ(0u, house->getFanimalArray()->count());
  EXPECT_EQ(0u, petMessageCount());

  TKNewAnimalHouse* nulls = TKNewAnimalHouse::create();
  // The text null in either reserve field gives no messages and no friends' animals, even with an
  // animal in feed_info.
  nulls->setData(
      texts({{"feed_info", "10020:1:2:0:0"}, {"reserve1", "null"}, {"reserve2", "null"}}));
  EXPECT_EQ(0u, petMessageCount());
  EXPECT_EQ(0u, nulls->getFanimalArray()->count());
}

TEST_F(Animals, AnimalHouseOnOtherFarms) {
  // On the npc farm the house reads no friends' animals at all, while a friend's farm still yields
  // the one in reserve2.
  TKPlayer* npcFarm = TKPlayer::create();
  npcFarm->gameuid = TKPlayer::kNpcGameuid;
  {
    gamekit::ScopedNeighbor visit(npcFarm);
    TKNewAnimalHouse* house = TKNewAnimalHouse::create();
    house->setData(texts(
        {{"feed_info", "10020:1:2:0:0"}, {"reserve1", "hi"}, {"reserve2", "1:2:10021:0:0:0:0:u"}}));
    EXPECT_EQ(0u, house->getFanimalArray()->count());
    EXPECT_EQ(0u, petMessageCount());  // never on a visited farm
  }
  TKPlayer* friendPlayer = TKPlayer::create();
  gamekit::ScopedNeighbor visit(friendPlayer);
  TKNewAnimalHouse* house = TKNewAnimalHouse::create();
  house->setData(texts({{"feed_info", "10020:1:2:0:0"}, {"reserve2", "1:2:10021:0:0:0:0:u"}}));
  EXPECT_EQ(1u, house->getFanimalArray()->count());
}

}  // namespace
