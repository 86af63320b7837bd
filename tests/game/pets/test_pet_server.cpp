// Pets against the local game server: a hungry pet fed at a filled bowl, its
// product collected, a pet bought into its house and a bowl filled, each
// with the server's answer kept and a refusal taken back exactly.

#include "Ext/TKLocalization.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "game/pets/PetTestEnv.h"
#include "gamekit/WarnProbe.h"

using TillKeep::PetManger;
using TillKeep::TKIsoBow;
using TillKeep::TKIsoPet;
using TillKeep::TKIsoPetHouse;
using TillKeep::TKPet;

namespace {

using namespace pettest;

class PetServer : public PetServerTest {
 protected:
  // A feed or whistle tool of the house's tap menu, held.
  void holdTool(TKIsoPetHouse* house, int kind, int itemId) {
    TillKeep::GameTool* tool = TillKeep::GameTool::create();
    tool->kind = kind;
    tool->target = house;
    tool->item = TillKeep::TKModelRows::item(itemId);
    TillKeep::CursorController::shared()->setCurrentTool(tool);
  }
  int feedInPackage() { return session()->getItemCountInPackageById(kFeed); }
};

TEST_F(PetServer, AHungryPetEatsAtAFilledBowlAndSleepsWithItsProduct) {
  const int id = loginWithHouse(petText(kKitten, 1000, 1000), petText(kPuppy, 1000, 1000), "", 1);
  ASSERT_GT(id, 0);
  TKIsoPetHouse* house = showHouse(id);
  ASSERT_NE(house, nullptr);
  TKIsoPet* kitten = pet(house, 1);
  TKIsoPet* puppy = pet(house, 2);
  ASSERT_NE(kitten, nullptr);
  ASSERT_NE(puppy, nullptr);
  ASSERT_EQ(house->toEattingBow(), 1);

  // One tick: the first hungry pet reserves the one filled bowl and runs
  // there; the second finds none and is not in the command.
  PetManger::shared()->onGameTick(1.0f);
  EXPECT_EQ(kitten->getStateText(), TKIsoPet::RUNEAT);
  EXPECT_EQ(kitten->getSpeed(), TKIsoPet::kRunSpeed);
  EXPECT_NE(puppy->getStateText(), TKIsoPet::RUNEAT);
  TKIsoBow* bowl = house->getBowl(1);
  EXPECT_EQ(bowl->getState(), TKIsoBow::kReserved);
  EXPECT_EQ(house->toEattingBow(), -1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PetFeed") == 1; }));
  const std::string body = lastBodyWith("building/PetFeed");
  EXPECT_NE(body.find(R"("pet_index":1)"), std::string::npos) << body;
  EXPECT_EQ(body.find(R"("pet_index":2)"), std::string::npos) << body;

  // It arrives and eats (the bowl hidden), then falls asleep (the bowl empty).
  kitten->stop(true);
  EXPECT_FALSE(bowl->isVisible());
  kitten->sleep(nullptr);
  EXPECT_TRUE(bowl->isVisible());
  EXPECT_EQ(bowl->getState(), TKIsoBow::kEmpty);
  EXPECT_EQ(houseModel(house)->bowlCount, 0);
  EXPECT_EQ(kitten->getStateText(), TKIsoPet::READYHARVEST);
  EXPECT_TRUE(kitten->canHarvest());

  // The server fed it: the pet keeps its product and the server's eat time.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PetFeed") == 1; }));
  gamekit::pumpFrames(60);
  EXPECT_TRUE(kitten->getanimalItem()->hasProduct);
  EXPECT_GT(kitten->getanimalItem()->feedTime, 1000);
  EXPECT_EQ(kitten->getStateText(), TKIsoPet::READYHARVEST);
}

TEST_F(PetServer, APetTheServerDidNotFeedIsHungryAgainAndItsBowlFull) {
  // The server's house has no filled bowl; the screen thinks it has one.
  const int id = loginWithHouse(petText(kKitten, 1000, 1000));
  ASSERT_GT(id, 0);
  gamekit::farmModel<TillKeep::TKPetBuilding>(id)->bowlCount = 1;
  TKIsoPetHouse* house = showHouse(id);
  TKIsoPet* kitten = pet(house, 1);
  ASSERT_NE(kitten, nullptr);
  PetManger::shared()->onGameTick(1.0f);
  ASSERT_EQ(kitten->getStateText(), TKIsoPet::RUNEAT);
  kitten->stop(true);
  kitten->sleep(nullptr);
  ASSERT_EQ(houseModel(house)->bowlCount, 0);

  ASSERT_TRUE(gamekit::pumpUntil([&] { return kitten->getStateText() != TKIsoPet::READYHARVEST; }));
  EXPECT_EQ(kitten->getStateText(), TKIsoPet::RUNFREE);
  EXPECT_FALSE(kitten->getanimalItem()->hasProduct);
  EXPECT_EQ(kitten->getanimalItem()->feedTime, 1000);
  EXPECT_EQ(house->getBowl(1)->getState(), TKIsoBow::kFilled);
  EXPECT_EQ(houseModel(house)->bowlCount, 1);
}

TEST_F(PetServer, ASleepingPetGivesItsProductOnATapAndTheServerTimesAreKept) {
  const int id = loginWithHouse(petText(kKitten, 2000, 1000));
  ASSERT_GT(id, 0);
  TKIsoPetHouse* house = showHouse(id);
  TKIsoPet* kitten = pet(house, 1);
  ASSERT_NE(kitten, nullptr);
  ASSERT_EQ(kitten->getStateText(), TKIsoPet::READYHARVEST);  // asleep from the start
  const int exp = player()->exp;
  const int coin = player()->coin;

  kitten->onClick();
  EXPECT_FALSE(kitten->getanimalItem()->hasProduct);
  EXPECT_NE(kitten->getStateText(), TKIsoPet::READYHARVEST);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PetHarvest") == 1; }));
  const std::string body = lastBodyWith("building/PetHarvest");
  EXPECT_NE(body.find(R"("harvest_pets":[{)"), std::string::npos) << body;
  // The experience and the server's coins land; the server's collect time
  // is the pet's.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->coin == coin + 20; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->exp == exp + 3; }));
  EXPECT_GT(kitten->getanimalItem()->updateTime, 2000);
  // A second tap finds nothing to collect.
  kitten->setStateText(TKIsoPet::RUNFREE);
  kitten->onClick();
  EXPECT_EQ(commandsSeen("building/PetHarvest"), 1);
}

TEST_F(PetServer, ARefusedHarvestLeavesThePetAsleepWithItsProduct) {
  // The server's pet has not eaten; the screen thinks it has.
  const int id = loginWithHouse(petText(kKitten, 1000, 1000));
  ASSERT_GT(id, 0);
  auto* model = gamekit::farmModel<TillKeep::TKPetBuilding>(id);
  model->petSlots->setObject(engine2d::CCString::create(petText(kKitten, 2000, 1000)), 1L);
  TKIsoPetHouse* house = showHouse(id);
  TKIsoPet* kitten = pet(house, 1);
  ASSERT_EQ(kitten->getStateText(), TKIsoPet::READYHARVEST);
  const int exp = player()->exp;
  const int ate = kitten->getanimalItem()->feedTime;
  kitten->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return kitten->getStateText() == TKIsoPet::READYHARVEST; }));
  gamekit::pumpFrames(120);  // a flight still under way lands nothing
  EXPECT_TRUE(kitten->getanimalItem()->hasProduct);
  EXPECT_EQ(kitten->getanimalItem()->feedTime, ate);
  EXPECT_EQ(player()->exp, exp);
}

TEST_F(PetServer, ATapOnAFriendsSleepingPetDoesNothing) {
  const int id = loginWithHouse(petText(kKitten, 2000, 1000));
  ASSERT_GT(id, 0);
  TKIsoPet* kitten = pet(showHouse(id), 1);
  TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
  gamekit::ScopedNeighbor visit(other);
  kitten->onClick();
  EXPECT_EQ(kitten->getStateText(), TKIsoPet::READYHARVEST);
  EXPECT_TRUE(kitten->getanimalItem()->hasProduct);
  EXPECT_EQ(commandsSeen("building/PetHarvest"), 0);
}

TEST_F(PetServer, APetBoughtInTheShopMovesIntoTheFirstFreeSlot) {
  const int id = loginWithHouse("", petText(kPuppy, 1000, 1000));
  ASSERT_GT(id, 0);
  TKIsoPetHouse* house = showHouse(id);
  const int cash = player()->points;
  auto* cursor = dynamic_cast<TKIsoPet*>(player()->createTKIsoPetByItemId(kKitten));
  ASSERT_NE(cursor, nullptr);
  house->doToolUpAction(cursor);
  // Shown at once: paid, and a new pet in slot 1 with its bowl.
  EXPECT_EQ(player()->points, cash - 10);
  TKIsoPet* kitten = pet(house, 1);
  ASSERT_NE(kitten, nullptr);
  EXPECT_EQ(kitten->getanimalItem()->itemId, kKitten);
  EXPECT_NE(house->getBowl(1), nullptr);
  EXPECT_EQ(houseModel(house)->getAnimalCount(), 2);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PetAdd") == 1; }));
  const std::string body = lastBodyWith("building/PetAdd");
  EXPECT_NE(body.find(R"("itemtype":"pethouse")"), std::string::npos) << body;
  // The server's pet text is kept.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PetAdd") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    auto* text = dynamic_cast<engine2d::CCString*>(houseModel(house)->petSlots->objectForKey(1L));
    int item = 0, eat = 0, collect = 0;
    return text != nullptr && TKIsoPetHouse::readPetText(text->getCString(), item, eat, collect) &&
           item == kKitten && eat == kitten->getanimalItem()->feedTime &&
           collect == kitten->getanimalItem()->collectTime;
  }));
  EXPECT_EQ(player()->points, cash - 10);
}

TEST_F(PetServer, ARefusedPurchaseTakesThePetAwayAndGivesItsPriceBack) {
  const int id = loginWithHouse("");
  ASSERT_GT(id, 0);
  // The server's cash is short; the screen's is not.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, R"({"points":3})"));
  TKIsoPetHouse* house = showHouse(id);
  const int cash = player()->points;
  house->doToolUpAction(player()->createTKIsoPetByItemId(kKitten));
  ASSERT_NE(pet(house, 1), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return pet(house, 1) == nullptr; }));
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(houseModel(house)->getAnimalCount(), 0);
  EXPECT_EQ(house->getBowl(1), nullptr);
  EXPECT_EQ(house->freeSlot(), 1);
}

TEST_F(PetServer, WrongPetsAndAFullHouseAreToldAndNothingIsBought) {
  const std::string p = petText(kKitten, 1000, 1000);
  const int id = loginWithHouse(p, p, p);
  ASSERT_GT(id, 0);
  TKIsoPetHouse* house = showHouse(id);
  const int cash = player()->points;
  house->doToolUpAction(player()->createTKIsoPetByItemId(kPuppy));
  house->doToolUpAction(player()->createTKIsoPetByItemId(10020));  // a zoo pig
  ASSERT_EQ(gamekit::scrollingTexts().size(), 2u);
  EXPECT_EQ(player()->points, cash);
  gamekit::pumpFrames(30);
  EXPECT_EQ(commandsSeen("building/PetAdd"), 0);
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  const std::string houseName = loc->getRawText("pet house");
  EXPECT_EQ(gamekit::scrollingTexts()[0], loc->getText("buildingMaxNum", houseName.c_str(), nullptr));
  EXPECT_EQ(gamekit::scrollingTexts()[1],
            loc->getText("notBelongHere", loc->getRawText("pig grade 1 a"), houseName.c_str(),
                         nullptr));
}

TEST_F(PetServer, FeedDroppedOnTheHouseFillsABowlOrAsksToBuyIt) {
  const int id = loginWithHouse(petText(kKitten, 1000, 1000), petText(kPuppy, 1000, 1000));
  ASSERT_GT(id, 0);
  TKIsoPetHouse* house = showHouse(id);
  // The tools: the feed while a pet has no filled bowl, the whistle always.
  auto toolNames = [&] {
    std::vector<std::string> names;
    auto* first = static_cast<engine2d::CCArray*>(house->currentActionTools()->objectAtIndex(0));
    for (unsigned int i = 0; i < first->count(); i += 2) {
      names.push_back(static_cast<engine2d::CCString*>(first->objectAtIndex(i))->getCString());
    }
    return names;
  };
  EXPECT_EQ(toolNames(), (std::vector<std::string>{"340010", "whistle"}));

  // No feed: the shortage dialog asks for one.
  session()->updatePackageItemCountById(kFeed, -feedInPackage());
  gamekit::resetWarnLayer();
  holdTool(house, 0, kFeed);
  house->onFingerOver();
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].at("340010"), "1");
  EXPECT_EQ(house->getBowl(1)->getState(), TKIsoBow::kEmpty);

  // Bought with cash there: the price is taken once, a bowl fills and the
  // server charges the same.
  const int cash = player()->points;
  TillKeep::TKWarnLayer::shared()->onBuyClick(nullptr, 0);
  EXPECT_EQ(house->getBowl(1)->getState(), TKIsoBow::kFilled);
  EXPECT_EQ(houseModel(house)->bowlCount, 1);
  EXPECT_EQ(player()->points, cash - 2);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PetFoodAdd") == 1; }));

  // One bowl empty, no feed on the server: the refusal empties the bowl again
  // and gives the feed back.
  session()->updatePackageItemCountById(kFeed, 1);
  holdTool(house, 0, kFeed);
  house->onFingerOver();
  EXPECT_EQ(feedInPackage(), 0);
  EXPECT_EQ(house->getBowl(2)->getState(), TKIsoBow::kFilled);
  EXPECT_EQ(gamekit::clickTipsClosed(), 1);  // every pet has its bowl now
  EXPECT_EQ(toolNames(), (std::vector<std::string>{"whistle"}));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return feedInPackage() == 1; }));
  EXPECT_EQ(house->getBowl(2)->getState(), TKIsoBow::kEmpty);
  EXPECT_EQ(houseModel(house)->bowlCount, 1);
  EXPECT_EQ(player()->points, cash - 2);
}

TEST_F(PetServer, NoEmptyBowlMeansNoFeedTakenAndNothingSent) {
  const int id = loginWithHouse(petText(kKitten, 1000, 1000), "", "", 1);
  ASSERT_GT(id, 0);
  TKIsoPetHouse* house = showHouse(id);
  session()->updatePackageItemCountById(kFeed, 3 - feedInPackage());
  holdTool(house, 0, kFeed);
  house->onFingerOver();
  house->doFillBow(0);
  gamekit::pumpFrames(30);
  EXPECT_EQ(feedInPackage(), 3);
  EXPECT_EQ(houseModel(house)->bowlCount, 1);
  EXPECT_EQ(commandsSeen("building/PetFoodAdd"), 0);
}

TEST_F(PetServer, TheWhistleCollectsEverySleepingPetOfTheHouseKind) {
  const int id = loginWithHouse(petText(kKitten, 2000, 1000), petText(kPuppy, 1000, 1000));
  ASSERT_GT(id, 0);
  TKIsoPetHouse* house = showHouse(id);
  TKIsoPet* kitten = pet(house, 1);
  TKIsoPet* puppy = pet(house, 2);
  const std::string puppyState = puppy->getStateText();
  holdTool(house, 9, 0);
  house->onFingerOver();
  EXPECT_FALSE(kitten->getanimalItem()->hasProduct);
  EXPECT_EQ(puppy->getStateText(), puppyState);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PetHarvest") == 1; }));
  EXPECT_EQ(gamekit::clickTipsClosed(), 1);
}

}  // namespace
