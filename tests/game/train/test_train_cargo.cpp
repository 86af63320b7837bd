// The train's cargo rules: the cargo and reward texts, the faces of the
// boxes, whether the train is away, the completion score, and loads against
// the local game server: from the package, with cash for the missing part,
// and loads the server refuses, which come back exactly.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "Controller/TKGameController.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/doubles/TrainOrders.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::CommUtil;
using TillKeep::TKTrainOrderUtil;
using TillKeep::TKUserOrder;

namespace {

TKTrainOrderUtil* cargo() { return TKTrainOrderUtil::shared(); }

std::string text(CCDictionary* dict, const char* key) {
  auto* value = dynamic_cast<CCString*>(dict->objectForKey(key));
  return value != nullptr ? value->getCString() : "<none>";
}

int number(CCDictionary* dict, const char* key) {
  auto* value = dynamic_cast<engine2d::CCInteger*>(dict->objectForKey(key));
  return value != nullptr ? value->getValue() : -1;
}

std::string keys(CCDictionary* dict) {
  std::string out;
  engine2d::CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) {
    out += std::string(out.empty() ? "" : ",") + element->getStrKey();
  }
  return out;
}

TEST(TrainCargoTexts, CargoAndRewardTexts) {
  CCDictionary* box = cargo()->parseCargoStr("100041:5", 1);
  EXPECT_EQ(text(box, "itemId"), "100041");
  EXPECT_EQ(text(box, "needNum"), "5");

  CCDictionary* reward = cargo()->parseCargoStr("coin:120,exp:30,item:100026", 2);
  EXPECT_EQ(keys(reward), "coin,exp,packageReward");
  EXPECT_EQ(text(reward, "coin"), "120");
  EXPECT_EQ(text(reward, "exp"), "30");
  auto* package = dynamic_cast<CCDictionary*>(reward->objectForKey("packageReward"));
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(keys(package), "100026");
  EXPECT_EQ(text(package, "100026"), "1");

  // A repeated key keeps the later value.
  EXPECT_EQ(text(cargo()->parseCargoStr("coin:1,coin:7", 2), "coin"), "7");

  struct Case {
    const char* text;
    int mode;
  } empty[] = {{"100041:5", 3},   {"100041:5", 0}, {"coin:5", 7}, {"100041", 1},
               {"100041:5:1", 1}, {"", 1},         {"", 2},       {"coin,exp:3:4", 2}};
  for (const Case& c : empty) {
    SCOPED_TRACE(std::string(c.text) + " mode " + std::to_string(c.mode));
    EXPECT_EQ(cargo()->parseCargoStr(c.text, c.mode)->count(), 0u);
  }
}

TEST(TrainCargoTexts, CompletionScore) {
  struct Case {
    int left, score;
  } cases[] = {{5 * 3600 + 30 * 60, 21}, {15 * 3600, 30}, {15 * 3600 - 1, 30}, {59, 15}, {0, 15},
               {-2 * 3600, 13},          {60, 16},        {-90 * 60, 14}};
  const int start = 1000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(
        TKTrainOrderUtil::completionScore(start, start + TKTrainOrderUtil::kLoadingWindow - c.left),
        c.score);
  }
}

class TrainCargo : public isotest::WorkshopServerTest {
 protected:
  std::string seedFile() override {
    return gamekit::gameTestDataDir() + "/train/train_cargo_farm.json";
  }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetTrainOrders();
  }
  void TearDown() override {
    gamekit::resetTrainOrders();
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  // Logs in with the farm's working train; the device clock then moves
  // only with the server's.
  bool start() {
    clock.reset();
    if (!login()) return false;
    if (server.place(player()->gameuid, "buildings",
                     "{\"itemid\":\"230037\",\"iso_x\":\"20\",\"iso_y\":\"-43\","
                     "\"level\":\"1\",\"place_time\":\"now-100000\"}") <= 0) {
      return false;
    }
    clock = std::make_unique<gamekit::ScopedDeviceTime>(static_cast<long long>(std::time(nullptr)));
    return true;
  }
  TKUserOrder* box(int index) {
    return dynamic_cast<TKUserOrder*>(session()->getTrainOrderlist()->objectAtIndex(index));
  }
  int held(int itemId) { return session()->getItemCountInPackageById(itemId); }
  // Loads box `index` and waits for the server's answer.
  bool load(int index, bool useCash) {
    const int answered = commandsSeen("order/OrderFinish");
    cargo()->setselectIndex(index);
    cargo()->loadCargo(useCash);
    if (!cargo()->isLoading(index)) return false;
    return gamekit::pumpUntil(
        [&] { return commandsSeen("order/OrderFinish") > answered && !cargo()->isLoading(index); });
  }

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

TEST_F(TrainCargo, FacesAndTheTrainsWhereabouts) {
  ASSERT_TRUE(start());
  ASSERT_EQ(session()->getTrainOrderlist()->count(), 4u);
  EXPECT_EQ(cargo()->getCargoType(box(0)), "openLabel.png");
  EXPECT_EQ(cargo()->getCargoType(box(2)), "closeLabel.png");
  box(0)->helped = 1;
  EXPECT_EQ(cargo()->getCargoType(box(0)), "needHelpLabel.png");
  // Asked for help but loaded: closed.
  box(2)->helped = 1;
  EXPECT_EQ(cargo()->getCargoType(box(2)), "closeLabel.png");
  // Help is a friend's question only.
  EXPECT_FALSE(cargo()->needHelp());

  EXPECT_TRUE(cargo()->hasOrderData());
  EXPECT_FALSE(cargo()->isTrainLeaving());
  const int start = session()->trainOrderStart;
  session()->trainOrderStart = CommUtil::getCurrentTime() + 60;
  EXPECT_TRUE(cargo()->isTrainLeaving());
  session()->trainOrderStart = 0;
  EXPECT_TRUE(cargo()->isTrainLeaving());
  EXPECT_FALSE(cargo()->hasOrderData());
  session()->trainOrderStart = start;
  session()->trainOrderReward.clear();
  EXPECT_FALSE(cargo()->hasOrderData());
}

TEST_F(TrainCargo, ALoadTakesThePackageAtOnceAndTheServerClosesTheBox) {
  ASSERT_TRUE(start());
  ASSERT_EQ(held(100003), 10);
  cargo()->setselectIndex(0);
  cargo()->loadCargo(false);
  // At once: the items leave, the box waits for its answer.
  EXPECT_EQ(held(100003), 6);
  EXPECT_TRUE(cargo()->isLoading(0));
  CCDictionary* pending = cargo()->pendingLoad(1001);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(number(pending, "itemCount"), 4);
  EXPECT_EQ(pending->objectForKey("usePoint"), nullptr);
  // A second load of the waiting box sends nothing.
  cargo()->loadCargo(false);
  EXPECT_EQ(held(100003), 6);

  ASSERT_TRUE(gamekit::pumpUntil([&] { return !cargo()->isLoading(0); }));
  EXPECT_EQ(commandsSeen("order/OrderFinish"), 1);
  const std::string body = lastBodyWith("order/OrderFinish");
  for (const char* part : {"\"ordertype\":4", "\"itemindex\":1001", "\"use_cash\":0"}) {
    EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
  }
  EXPECT_EQ(body.find("friendUid"), std::string::npos);
  EXPECT_TRUE(box(0)->orderOutput.empty());
  EXPECT_EQ(cargo()->pendingLoad(1001), nullptr);
  EXPECT_EQ(held(100003), 6);

  // The server kept it: a new login finds the box loaded and the items gone.
  ASSERT_TRUE(login());
  EXPECT_TRUE(box(0)->orderOutput.empty());
  EXPECT_EQ(held(100003), 6);
  EXPECT_EQ(box(1)->orderOutput, "coin:48,exp:4");
}

TEST_F(TrainCargo, ACashLoadTakesTheStockAndTheServersPrice) {
  ASSERT_TRUE(start());
  const int cash = player()->points;
  // The shortage dialog takes the price of the two missing units first.
  player()->updateCashAndCoin(2, 0);
  cargo()->setselectIndex(1);
  cargo()->loadCargo(true);
  EXPECT_EQ(held(100705), 0);
  CCDictionary* pending = cargo()->pendingLoad(1002);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(number(pending, "itemCount"), 10);
  EXPECT_EQ(number(pending, "usePoint"), 2);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !cargo()->isLoading(1); }));
  EXPECT_NE(lastBodyWith("order/OrderFinish").find("\"use_cash\":1"), std::string::npos);
  EXPECT_TRUE(box(1)->orderOutput.empty());
  EXPECT_EQ(player()->points, cash - 2);
  ASSERT_TRUE(login());
  EXPECT_EQ(player()->points, cash - 2);
  EXPECT_EQ(held(100705), 0);
  EXPECT_TRUE(box(1)->orderOutput.empty());
}

TEST_F(TrainCargo, RefusedLoadsComeBackExactlyAndTheBoxStaysOpen) {
  ASSERT_TRUE(start());
  struct Case {
    const char* name;
    int index, itemId;
    bool useCash;
    int serverCash;  // -1: as it is
  } cases[] = {
      // The screen still shows goods the server knows are gone.
      {"goods no longer owned", 3, 320001, false, -1},
      // The cash the shortage dialog took is more than the server holds.
      {"cash the server does not hold", 1, 100705, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.serverCash >= 0) {
      ASSERT_TRUE(
          server.setPlayer(player()->gameuid, "{\"points\":" + std::to_string(c.serverCash) + "}"));
    }
    if (c.index == 3) session()->updatePackageItemCountById(c.itemId, 2);  // 4 + 2: enough here
    const int before = held(c.itemId);
    if (c.useCash) player()->updateCashAndCoin(2, 0);
    const int cash = player()->points;
    const int coins = player()->coin;
    const std::string output = box(c.index)->orderOutput;
    ASSERT_TRUE(load(c.index, c.useCash));
    EXPECT_EQ(held(c.itemId), before);
    EXPECT_EQ(player()->points, cash + (c.useCash ? 2 : 0));
    EXPECT_EQ(player()->coin, coins);
    EXPECT_EQ(box(c.index)->orderOutput, output);
    EXPECT_EQ(cargo()->pendingLoad(c.index + 1001), nullptr);
    EXPECT_FALSE(cargo()->isLoading(c.index));
  }
}

// A friend's farm: only the boxes its owner asked help for load, from the
// helper's own package, and the owner's box is closed on the server.
TEST_F(TrainCargo, AFriendLoadsTheBoxesItsOwnerAskedHelpFor) {
  // The owner: a working train, help asked for the second box.
  ASSERT_TRUE(gamekit::ServerFarmEnv::login("dev:train-owner", "owner-device"));
  loadFarm();
  const int owner = player()->gameuid;
  ASSERT_GT(server.place(owner, "buildings",
                         "{\"itemid\":\"230037\",\"iso_x\":\"20\",\"iso_y\":\"-43\","
                         "\"level\":\"1\",\"place_time\":\"now-100000\"}"),
            0);
  TillKeep::TKNetCommand* mark = TillKeep::TKNetCommand::create();
  mark->setCommand("order/OrderMark");
  mark->add("ordertype", 4);
  mark->add("itemindex", 1002);
  mark->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderMark") == 1; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(gamekit::ServerFarmEnv::login("dev:train-owner", "owner-device", 1));
  auto* orders = dynamic_cast<CCDictionary*>(loadGameData()->objectForKey("trainOrderlist"));
  ASSERT_NE(orders, nullptr);
  orders->retain();

  // The helper visits the owner's farm.
  ASSERT_TRUE(start());
  const int helper = player()->gameuid;
  TillKeep::TKPlayer* shownFriend = TillKeep::TKPlayer::create();
  shownFriend->gameuid = owner;
  TillKeep::TKGameController::shared()->setNeighbor(shownFriend);
  session()->initTrainOrderList(orders);
  orders->release();
  session()->friendTrainOrderStart = CommUtil::getCurrentTime() - 100;
  EXPECT_TRUE(cargo()->needHelp());
  EXPECT_EQ(cargo()->getCargoType(box(0)), "openLabel_visit.png");
  EXPECT_EQ(cargo()->getCargoType(box(1)), "needHelpLabel.png");
  const int stock = held(100705);
  // The box asks for 12 of what the helper holds 10: with cash for two.
  player()->updateCashAndCoin(2, 0);
  ASSERT_TRUE(load(1, true));
  const std::string body = lastBodyWith("order/OrderFinish");
  EXPECT_NE(body.find("\"friendUid\":" + std::to_string(owner)), std::string::npos) << body;
  EXPECT_TRUE(box(1)->orderOutput.empty());
  EXPECT_EQ(held(100705), stock - 10);
  EXPECT_FALSE(cargo()->needHelp());
  // A box without a request is refused, and comes back.
  const int wheat = held(100003);
  ASSERT_TRUE(load(0, false));
  EXPECT_EQ(held(100003), wheat);
  EXPECT_FALSE(box(0)->orderOutput.empty());
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);

  // The owner's box is loaded on the server, by the helper.
  ASSERT_TRUE(gamekit::ServerFarmEnv::login("dev:train-owner", "owner-device", 2));
  loadFarm();
  EXPECT_TRUE(box(1)->orderOutput.empty());
  EXPECT_EQ(box(1)->helpedUid, helper);
  EXPECT_FALSE(box(0)->orderOutput.empty());
}

// The answer names the box by its data id: one outside the list changes
// nothing; a refusal inside the answer (code 9) closes the box and gives
// back what the load took.
TEST_F(TrainCargo, AnswersNameTheirBox) {
  ASSERT_TRUE(start());
  auto answer = [](const char* dataid, const char* code) {
    CCDictionary* data = CCDictionary::create();
    data->setObject(CCString::create(dataid), "dataid");
    data->setObject(CCString::create(code), "code");
    CCDictionary* reply = CCDictionary::create();
    reply->setObject(data, "data");
    CCDictionary* item = CCDictionary::create();
    item->setObject(reply, "data");
    return TillKeep::TKNetResult::create(0, item);
  };
  for (const char* outside : {"1000", "1005"}) cargo()->doFinishAction(answer(outside, "0"));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box(i)->orderOutput.empty(), i == 2) << i;
  }
  // A load whose answer refuses it in its data: the box closes, the items
  // come back, no reward.
  cargo()->setselectIndex(3);
  session()->updatePackageItemCountById(320001, 2);
  const int before = held(320001);
  cargo()->loadCargo(false);
  EXPECT_EQ(held(320001), before - 6);
  cargo()->doFinishAction(answer("1004", "9"));
  EXPECT_EQ(held(320001), before);
  EXPECT_TRUE(box(3)->orderOutput.empty());
  EXPECT_EQ(cargo()->pendingLoad(1004), nullptr);
  EXPECT_FALSE(cargo()->isLoading(3));
  // The server's own refusal of that load then finds nothing left to undo.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderFinish") == 1; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(held(320001), before);
  EXPECT_TRUE(box(3)->orderOutput.empty());
}

}  // namespace
