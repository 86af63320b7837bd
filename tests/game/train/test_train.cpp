// The train against the local game server: the locked train placed on the
// own farm only, its looks, its tap rules, the repair paid and bought (and
// put back when the server refuses), the construction finished, the 8-s
// drives, a train away at load, and its clock giving the orders up once the
// loading window is over and bringing the next train back.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Controller/TKTAConfig.h"
#include "Controller/TKTrainManager.h"
#include "Controller/TKTutorialManager.h"
#include "Dev/TKDevPanel.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Widget/TKConstructCompleteAnimation.h"
#include "View/Widget/TKTrainNode.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/doubles/TrainOrders.h"

using engine2d::CCArray;
using engine2d::CCPoint;
using engine2d::CCString;
using TillKeep::TKEntity;
using TillKeep::TKIsoTrain;
using TillKeep::TKTrainManager;

namespace {

// The item id every test places: it is looked up in the building configuration, sent in the Buy
// body, written into the server's seeded buildings and expected back on the stored workshop model.
constexpr int kTrain = 230037;

// Counts the posts of one notification and keeps the last text.
class Posts : public engine2d::CCObject {
 public:
  // Registers for the named notification with no sender filter. The name is kept so the destructor
  // can remove exactly this observation; otherwise a post after the test would reach a destroyed
  // object.
  explicit Posts(const char* name) : name_(name) {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(Posts::on), name,
                                                nullptr);
  }
  ~Posts() override { TillKeep::NotifyUtil::shared()->removeObserver(this, name_.c_str()); }
  // Adds one entry per post, so the size of last counts the posts. A post whose object is not a
  // CCString adds an empty string instead of being dropped.
  void on(engine2d::CCObject* object) {
    auto* text = dynamic_cast<CCString*>(object);
    last.push_back(text != nullptr ? text->getCString() : "");
  }
  // The texts in the order they were posted; tests clear it between cases.
  std::vector<std::string> last;

 private:
  std::string name_;
};

// Each test starts from the train_farm seed on the local workshop server. SetUp and TearDown both
// reset the shared popup, confirm, recharge and stage singletons, so no test sees another's
// dialogs or train.
class Train : public isotest::WorkshopServerTest {
 protected:
  std::string seedFile() override { return gamekit::gameTestDataDir() + "/train/train_farm.json"; }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    gamekit::resetRechargeLayer();
    gamekit::resetTrainOrders();
    // As if on the running scene: the train's drives and skeletons advance.
    engine2d::CCNode* layer = gamekit::isoStage()->getBuildingLayer();
    // Records whether SetUp itself had to enter the building layer, so TearDown exits it only then
    // and leaves a layer that was already running as it found it.
    entered = !layer->isRunning();
    // Entering the layer lets its scheduled actions run, so pumpFrames moves the drives and
    // skeletons.
    if (entered) layer->onEnter();
  }
  void TearDown() override {
    gamekit::resetIsoStage();
    if (entered) gamekit::isoStage()->getBuildingLayer()->onExit();
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    gamekit::resetRechargeLayer();
    gamekit::resetIsoStage();
    gamekit::resetFeatureManagers();  // the train manager's flags
    // Drops the device-time override before the server environment is torn down.
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  // Logs in; the device clock then moves only with the server's.
  bool start() {
    // The old override goes first, so the login runs on real device time. The new one pins device
    // time to wall time plus every second advance() has added, so a second start() in a test
    // continues from the server's clock; after advance(61), for example, it pins now + 61.
    clock.reset();
    if (!login()) return false;
    clock = std::make_unique<gamekit::ScopedDeviceTime>(static_cast<long long>(std::time(nullptr)) +
                                                        advanced);
    return true;
  }
  bool advance(int seconds) {
    // Keeps three clocks in step: the running total for later start() calls, the device clock when
    // logged in, and the server's clock. It returns the server's result so a failed advance fails
    // the ASSERT around it.
    advanced += seconds;
    if (clock != nullptr) clock->advance(seconds);
    return server.advanceClock(seconds);
  }
  TKTrainManager* trains() { return TKTrainManager::shared(); }
  // Returns whatever the manager holds after addLockedTrain, which is null on a friend's farm.
  TKIsoTrain* locked() {
    trains()->addLockedTrain();
    return trains()->gettrain();
  }
  // A train model of the player's (data id 7) at (20, -43).
  TKEntity* trainModel(int level, int placedAgo) {
    // placedAgo is subtracted from the current time. Tests use 10 for a train still under
    // construction and 1000 for one whose construction time is long past; 60 is the boundary the
    // looks test expects for the status tips.
    TKEntity* model = player()->createTKEntityByItemId(kTrain);
    model->buildingRow = TillKeep::TKModelRows::building(kTrain);
    model->itemId = kTrain;
    model->dataId = 7;
    model->isoX = 20;
    model->isoY = -43;
    model->level = level;
    model->placeTime = TillKeep::CommUtil::getCurrentTime() - placedAgo;
    return model;
  }
  // A bought train shown as the world shows it.
  TKIsoTrain* shown(TKEntity* model) {
    // The manager is told it has a train and is handed the view before the model data and skin are
    // set. The view then joins the entered building layer, where its drives run.
    trains()->sethasTrain(true);
    TKIsoTrain* view = TKIsoTrain::create();
    trains()->settrain(view);
    view->initData(model);
    view->initSkin();
    gamekit::isoStage()->getBuildingLayer()->addChild(view);
    return view;
  }
  // Replaces the session's train order list. An empty output is a box already loaded and a
  // non-empty one an open box: {"", ""} counts as full and {"", "coin:5", ""} does not.
  void orders(std::initializer_list<const char*> outputs) {
    CCArray* list = session()->getTrainOrderlist();
    list->removeAllObjects();
    for (const char* output : outputs) {
      TillKeep::TKUserOrder* order = TillKeep::TKUserOrder::create();
      order->orderOutput = output;
      list->addObject(order);
    }
  }
  // Screen position of a grid cell, used to compare the train's position with where it should
  // stand.
  static CCPoint grid(int x, int y) { return TillKeep::TKMap::gridToOpengl(x, y); }
  static bool trainDialogShown() {
    // Both checks are needed, so a dialog instance that exists but is not the current popup does
    // not count as shown.
    return TillKeep::TKTrainOrderLayer::exists() &&
           gamekit::currentPopup() == TillKeep::TKTrainOrderLayer::shared();
  }
  std::string lastBodyOf(const std::string& command) {
    // Scans every captured request and keeps the body of the last one that carries the command. It
    // stays empty when none does, so the find() checks on it then fail.
    std::string body;
    for (const auto& request : server.captured())
      for (const auto& seen : request.commands)
        if (seen == command) body = request.body;
    return body;
  }

  // Null until the first start(); while set, the device clock follows advance().
  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
  // Seconds added by advance() so far in this test, folded into every later start().
  long long advanced = 0;
  bool entered = false;
};

TEST_F(Train, TheLockedTrainStandsOnTheOwnFarmOnly) {
  ASSERT_TRUE(start());
  TillKeep::TKBuildingDefault* row = TillKeep::TKModelRows::building(kTrain);
  ASSERT_NE(row, nullptr);
  TKIsoTrain* train = locked();
  ASSERT_NE(train, nullptr);
  EXPECT_TRUE(trains()->getisAdded());
  EXPECT_TRUE(trains()->getisLockedTrain());
  EXPECT_EQ(train->getParent(), gamekit::isoStage()->getBuildingLayer());
  TKEntity* model = train->getModel();
  EXPECT_EQ(model->itemId, kTrain);
  // dataId -1 and level 0: the locked train is not bought yet.
  EXPECT_EQ(model->dataId, -1);
  EXPECT_EQ(model->level, 0);
  EXPECT_EQ(model->isoX, 20);
  EXPECT_EQ(model->isoY, -43);
  EXPECT_EQ(model->buildingRow, row);  // the configuration's own row: it has the footprint
  EXPECT_EQ(model->buildingRow->gridWidth, 17);
  EXPECT_EQ(model->buildingRow->gridHeight, 5);
  EXPECT_EQ(train->getSkinName(), TKIsoTrain::kLockedLook);
  ASSERT_NE(train->getTrainNode(), nullptr);
  // The node state the test expects for the locked look; the repair look expects 5 instead.
  EXPECT_EQ(train->getTrainNode()->getstate(), 4);
  // The configuration row is the one every reader sees, unchanged.
  EXPECT_EQ(row->gridWidth, 17);
  EXPECT_EQ(row->gridHeight, 5);

  // A friend's farm gets none.
  gamekit::resetIsoStage();
  trains()->settrain(nullptr);
  trains()->setisAdded(false);
  TillKeep::TKGameController::shared()->setNeighbor(TillKeep::TKPlayer::create());
  trains()->addLockedTrain();
  // With a neighbour set, the manager still marks the train as added but creates no train and adds
  // no child.
  EXPECT_TRUE(trains()->getisAdded());
  EXPECT_EQ(trains()->gettrain(), nullptr);
  EXPECT_EQ(gamekit::isoStage()->getBuildingLayer()->getChildrenCount(), 0u);
  // TearDown does not reset the neighbour, so the test clears it itself.
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
}

TEST_F(Train, ARowWithAnotherFootprintIsCopiedNeverChanged) {
  ASSERT_TRUE(start());
  TillKeep::TKBuildingDefault* row = TillKeep::TKModelRows::building(kTrain);
  // The shared configuration row is given another footprint here and set back at the end of the
  // test.
  row->gridWidth = 3;
  row->gridHeight = 3;
  TKIsoTrain* train = locked();
  ASSERT_NE(train, nullptr);
  TillKeep::TKBuildingDefault* used = train->getModel()->buildingRow;
  // The locked train gets its own row with the 17 by 5 footprint instead of writing into the
  // shared one.
  EXPECT_NE(used, row);
  EXPECT_EQ(used->gridWidth, 17);
  EXPECT_EQ(used->gridHeight, 5);
  EXPECT_EQ(row->gridWidth, 3);  // every other reader keeps the configuration
  EXPECT_EQ(row->gridHeight, 3);
  row->gridWidth = 17;
  row->gridHeight = 5;
}

TEST_F(Train, LooksFollowTheModel) {
  ASSERT_TRUE(start());
  struct Case {
    const char* name;
    int level, placedAgo;
    bool openBox;
    const char* look;
    // The x field is the isoX the test expects after showing: 20 for a train that is locked or
    // under construction, 16 for a working one.
    int node;  // train node state, -1 for the completion effect
    int x;
  } cases[] = {
      {"being built", 0, 10, false, TKIsoTrain::kConstructionLook, 5, 20},
      {"built, completion pending", 0, 1000, false, TKIsoTrain::kCompleteLook, -1, 20},
      {"working, all loaded", 1, 1000, false, "", 1, 16},
      {"working, a box open", 1, 1000, true, "", 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The orders are set before shown(), because the node state is checked right after initSkin:
    // state 0 with an open box, 1 when all boxes are loaded.
    c.openBox ? orders({"", "coin:5"}) : orders({});
    TKIsoTrain* train = shown(trainModel(c.level, c.placedAgo));
    EXPECT_EQ(train->getSkinName(), c.look);
    if (c.node < 0) {
      EXPECT_NE(train->getConstructNode(), nullptr);
      EXPECT_EQ(train->getTrainNode(), nullptr);
    } else {
      ASSERT_NE(train->getTrainNode(), nullptr);
      EXPECT_EQ(train->getTrainNode()->getstate(), c.node);
    }
    EXPECT_EQ(train->getModel()->isoX, c.x);
    EXPECT_EQ(train->getModel()->isoY, -43);
    EXPECT_EQ(train->getPosition().x, grid(c.x, -43).x);
    EXPECT_FALSE(train->canMove());
    // Status tips only for a level-0 train placed under 60 s ago, which here means the first case
    // only.
    EXPECT_EQ(train->getStatusTips() != nullptr, c.level == 0 && c.placedAgo < 60);
    // Empties the stage so each case's shown() starts on a layer without the previous case's
    // train.
    gamekit::resetIsoStage();
  }
}

TEST_F(Train, FullWhenNoBoxIsLeftToFill) {
  ASSERT_TRUE(start());
  TKIsoTrain* train = shown(trainModel(1, 1000));
  orders({});
  EXPECT_TRUE(train->isFull());
  orders({"", ""});
  EXPECT_TRUE(train->isFull());
  orders({"", "coin:5", ""});
  EXPECT_FALSE(train->isFull());
  // Something that is no order before any open box ends the search.
  orders({""});
  // A non-order entry sits in the list before the open box. The search stops at it and never
  // reaches the box, so the train still counts as full.
  session()->getTrainOrderlist()->addObject(CCString::create("?"));
  TillKeep::TKUserOrder* open = TillKeep::TKUserOrder::create();
  open->orderOutput = "coin:5";
  session()->getTrainOrderlist()->addObject(open);
  EXPECT_TRUE(train->isFull());
  // Leaves an empty order list behind.
  orders({});
}

TEST_F(Train, TapRules) {
  ASSERT_TRUE(start());
  TKIsoTrain* train = locked();
  ASSERT_NE(train, nullptr);
  // Below level 18: the level notice, nothing else.
  player()->level = 17;
  train->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKLevelOpenLayer::shared());
  EXPECT_FALSE(gamekit::confirmState().hasOk);
  // Clears the level notice so later checks of the current popup do not see it.
  gamekit::resetPopupManager();
  player()->level = 18;

  // Without order data, nothing.
  const std::string reward = session()->trainOrderReward;
  session()->trainOrderReward.clear();
  train->onClick();
  EXPECT_FALSE(gamekit::confirmState().hasOk);
  session()->trainOrderReward = reward;

  // One coin short: the shortfall is offered, no question.
  player()->coin = 15999;
  train->onClick();
  // The shortfall offered is the price minus the coins: 16000 - 15999 = 1.
  EXPECT_EQ(gamekit::lackCoinOffers(), std::vector<int>{1});
  EXPECT_FALSE(gamekit::confirmState().hasOk);
  EXPECT_FALSE(train->isUnlockPending());

  // Enough: the repair question; a second tap while it is open asks nothing.
  // The English texts for this question, the keys alone again afterwards.
  auto* texts = TillKeep::TKLocalization::sharedLocalization();
  texts->readLocalizationXML(gamekit::gameResourceDir() + "text_en.xml");
  struct KeysAgain {
    // Loads an empty text table when the scope ends, so later tests read the keys alone again even
    // if an ASSERT below returns early.
    ~KeysAgain() {
      const std::string none = "<localization><texts></texts></localization>";
      TillKeep::TKLocalization::sharedLocalization()->readLocalizationData(none.data(),
                                                                            none.size(), "none");
    }
  } keysAgain;
  player()->coin = 16000;
  train->onClick();
  gamekit::ConfirmState asked = gamekit::confirmState();
  EXPECT_TRUE(asked.hasOk && asked.hasCancel && asked.hasClose);
  // The question names the price: the row's coins, in the reader's words.
  EXPECT_EQ(asked.info, texts->getTextEx("unlockTrainConfirm", "16000"));
  EXPECT_NE(asked.info.find("16000"), std::string::npos) << asked.info;
  EXPECT_NE(asked.info.find(texts->getRawText("coin")), std::string::npos) << asked.info;
  EXPECT_EQ(asked.okText, texts->getRawText("TrainRepair"));
  EXPECT_EQ(asked.cancelText, texts->getRawText("cancel"));
  EXPECT_TRUE(train->isUnlockPending());
  // A tap while the question is open keeps it pending and adds no second shortfall offer; the
  // count of offers stays at 1.
  train->onClick();
  EXPECT_TRUE(train->isUnlockPending());
  EXPECT_EQ(gamekit::lackCoinOffers().size(), 1u);
  ASSERT_TRUE(gamekit::pressConfirmCancel());
  EXPECT_FALSE(train->isUnlockPending());
  EXPECT_EQ(player()->coin, 16000);  // nothing paid
  // After a cancel the same tap asks again.
  train->onClick();
  EXPECT_TRUE(gamekit::confirmState().hasOk);
  ASSERT_TRUE(gamekit::pressConfirmCancel());
  gamekit::resetPopupManager();

  // A friend's farm: nothing.
  TillKeep::TKGameController::shared()->setNeighbor(TillKeep::TKPlayer::create());
  train->onClick();
  EXPECT_FALSE(gamekit::confirmState().hasOk);
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
}

TEST_F(Train, FeatureGuideHooksAndTheBoughtTrainsTaps) {
  ASSERT_TRUE(start());
  TillKeep::TKTAConfig* guide = TillKeep::TKTAConfig::shared();
  const std::string before = guide->getActionState("train");
  // Created before the train is shown, so it catches every tutorial post from the taps below.
  Posts posts("TUTORIALNOTIFY");
  TKIsoTrain* train = shown(trainModel(0, 10));
  struct Case {
    int third, fourth;
    const char* state;
    std::vector<std::string> posted;
  } cases[] = {{1, 0, "1", {"clickTrain1"}}, {0, 1, "2", {"clickTrain2"}},
               {0, 1, "1", {}}, {0, 0, "2", {}}};
  for (const Case& c : cases) {
    posts.last.clear();
    session()->userGuidePending2 = c.third;
    session()->userGuidePending3 = c.fourth;
    guide->setAction(std::string("train,") + c.state);
    train->onClick();
    EXPECT_EQ(posts.last, c.posted) << c.third << c.fourth << c.state;
    // Clears whatever popup the tap opened before the next case taps again.
    gamekit::resetPopupManager();
  }
  session()->userGuidePending2 = 0;
  session()->userGuidePending3 = 0;
  // Puts back the action state saved at the start, so later tests see the guide as it was.
  guide->setAction("train," + before);

  // Being built: the progress bar; working: the train-order dialog.
  train->onClick();
  EXPECT_NE(dynamic_cast<TillKeep::ProgressBar*>(gamekit::currentPopup()), nullptr);
  gamekit::resetPopupManager();
  gamekit::resetIsoStage();
  train = shown(trainModel(1, 1000));
  train->onClick();
  EXPECT_TRUE(trainDialogShown());
  EXPECT_EQ(TillKeep::TKTrainOrderLayer::shared()->gettrain(), train);
}

TEST_F(Train, RepairBuysTheTrainAndItIsBuilt) {
  ASSERT_TRUE(start());
  TKIsoTrain* train = locked();
  ASSERT_NE(train, nullptr);
  train->onClick();
  // The seed's 16000 coins are exactly the price, so paying leaves 0.
  ASSERT_TRUE(gamekit::pressConfirmOk());
  // At once: paid, the repair look, no longer the locked train.
  EXPECT_EQ(player()->coin, 0);
  EXPECT_EQ(train->getSkinName(), TKIsoTrain::kConstructionLook);
  EXPECT_EQ(train->getTrainNode()->getstate(), 5);
  EXPECT_FALSE(trains()->getisLockedTrain());
  EXPECT_EQ(train->getModel()->getBuildState(), TKEntity::kConstructing);
  // The model gets a positive dataId only once the server's Buy reply has arrived.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return train->getModel()->dataId > 0; }));
  EXPECT_FALSE(train->isUnlockPending());
  EXPECT_GT(train->getModel()->placeTime, 0);
  const std::string body = lastBodyOf("building/Buy");
  // The request sends dataid 0, the train's item id as a workshop, and the grid cell (20, -43).
  for (const char* part : {"\"itemid\":\"230037\"", "\"itemtype\":\"workshop\"", "\"iso_x\":20",
                           "\"iso_y\":-43", "\"dataid\":0"}) {
    EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
  }
  EXPECT_EQ(body.find("buytype"), std::string::npos);
  // Ten more frames leave the coins at 0: no second charge and no refund after the reply.
  gamekit::pumpFrames(10);
  EXPECT_EQ(player()->coin, 0);

  // The construction time passes: the finished look until the tap.
  ASSERT_TRUE(advance(61));
  train->onGameTick();
  EXPECT_EQ(train->getSkinName(), TKIsoTrain::kCompleteLook);
  EXPECT_NE(train->getConstructNode(), nullptr);
  // The tap on the finished look clears the skin, starts the working train and sends exactly one
  // WorkshopBuild.
  train->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return train->getSkinName().empty(); }));
  EXPECT_TRUE(trains()->gethasTrain());
  ASSERT_NE(train->getTrainNode(), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopBuild") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(train->getModel()->level, 1);

  // The server kept it: a new login finds the built train and the coins spent.
  const int dataId = train->getModel()->dataId;
  // A fresh login reads the coins and the workshop from the server, so these checks show what the
  // server stored.
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->coin, 0);
  TillKeep::TKWorkshop* stored = workshopModel(dataId);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->itemId, kTrain);
  EXPECT_EQ(stored->level, 1);
}

TEST_F(Train, BuiltFromLevelSeventeenOnTheTrainOpensTheStationGuide) {
  ASSERT_TRUE(start());
  TKIsoTrain* train = locked();
  ASSERT_NE(train, nullptr);
  train->onClick();
  ASSERT_TRUE(gamekit::pressConfirmOk());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return train->getModel()->dataId > 0; }));
  ASSERT_TRUE(advance(61));
  train->onGameTick();
  player()->level = 18;  // the train's own tap opens from level 18
  // Cleared first, so the 1 checked below can only come from this build.
  session()->userGuidePending3 = 0;
  train->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopBuild") == 1; }));
  const std::string body = lastBodyOf("building/WorkshopBuild");
  // The build request names the train's item id as unlockTrain.
  EXPECT_NE(body.find("\"unlockTrain\":230037"), std::string::npos) << body;
  EXPECT_EQ(session()->userGuidePending3, 1);
  TillKeep::TKTutorialManager* guide = TillKeep::TKTutorialManager::shared();
  EXPECT_FALSE(guide->isPaused());
  EXPECT_EQ(guide->getCurStep(), guide->getToturialIndexByName("trainGuide2"));
  // The server built it all the same.
  gamekit::pumpFrames(20);
  EXPECT_EQ(train->getModel()->level, 1);
  // Stops the guide and clears the flag so later tests start without them.
  guide->stop();
  session()->userGuidePending3 = 0;
}

TEST_F(Train, TheRepairTakesNothingItCannotPayForInFull) {
  ASSERT_TRUE(start());
  TillKeep::TKBuildingDefault* row = TillKeep::TKModelRows::building(kTrain);
  const int cashCost = row->cash_cost;
  struct Case {
    const char* name;
    int coinsAtOk, cash, rowCash;
  } cases[] = {
      {"coins spent while the question was open", 15999, 25, cashCost},
      {"a cash price the player cannot pay", 16000, 4, 5},
  };
  TKIsoTrain* train = locked();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shared row's cash price is changed per case and restored after the loop.
    row->cash_cost = c.rowCash;
    player()->coin = 16000;
    player()->points = c.cash;
    train->onClick();
    ASSERT_TRUE(gamekit::confirmState().hasOk);
    player()->coin = c.coinsAtOk;
    // Pressing OK in either case takes neither coins nor points and leaves the locked train
    // locked.
    ASSERT_TRUE(gamekit::pressConfirmOk());
    EXPECT_EQ(player()->coin, c.coinsAtOk);
    EXPECT_EQ(player()->points, c.cash);
    EXPECT_FALSE(train->isUnlockPending());
    EXPECT_EQ(train->getSkinName(), TKIsoTrain::kLockedLook);
    EXPECT_TRUE(trains()->getisLockedTrain());
    gamekit::resetPopupManager();
  }
  row->cash_cost = cashCost;
  gamekit::pumpFrames(10);
  // Neither case ever sent a purchase to the server.
  EXPECT_EQ(commandsSeen("building/Buy"), 0);
}

TEST_F(Train, ARefusedRepairPutsTheLockedTrainBack) {
  ASSERT_TRUE(start());
  // The server's farm has its train already: the purchase is refused.
  ASSERT_GT(server.place(player()->gameuid, "buildings",
                         "{\"itemid\":\"230037\",\"iso_x\":\"20\",\"iso_y\":\"-43\","
                         "\"level\":\"0\",\"place_time\":\"now-10\"}"),
            0);
  TKIsoTrain* train = locked();
  ASSERT_NE(train, nullptr);
  train->onClick();
  ASSERT_TRUE(gamekit::pressConfirmOk());
  // The coins are taken at once, then come back to 16000 when the refusal arrives.
  EXPECT_EQ(player()->coin, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->coin == 16000; }));
  EXPECT_TRUE(trains()->getisLockedTrain());
  EXPECT_FALSE(train->isUnlockPending());
  // The model returns to the unbought dataId of -1 and the locked look.
  EXPECT_EQ(train->getModel()->dataId, -1);
  EXPECT_EQ(train->getSkinName(), TKIsoTrain::kLockedLook);
  // It can be asked again.
  train->onClick();
  EXPECT_TRUE(gamekit::confirmState().hasOk);
  gamekit::pressConfirmCancel();
}

TEST_F(Train, DrivesTakeEightSecondsAndTapsWaitForThem) {
  ASSERT_TRUE(start());
  orders({"coin:5"});
  TKIsoTrain* train = shown(trainModel(1, 1000));
  const CCPoint home = grid(16, -43);
  train->trainLeave(3);
  EXPECT_TRUE(train->isAway());
  EXPECT_TRUE(train->isMoving());
  EXPECT_EQ(train->getTrainNode()->getstate(), 3);
  // Counting 60 frames a second, as these waits do, the drive is still going after 7 s. Two more
  // seconds pass the 8-s mark.
  gamekit::pumpFrames(7 * 60);
  EXPECT_TRUE(train->isMoving());
  // A tap during the drive opens no order dialog.
  train->onClick();
  EXPECT_FALSE(trainDialogShown());
  gamekit::pumpFrames(2 * 60);
  EXPECT_FALSE(train->isMoving());
  EXPECT_TRUE(train->isAway());
  // The train stops away at (-45, -43) with its node hidden; a tap there still opens nothing.
  EXPECT_EQ(train->getPosition().x, grid(-45, -43).x);
  EXPECT_EQ(train->getPosition().y, grid(-45, -43).y);
  EXPECT_FALSE(train->getTrainNode()->isVisible());
  train->onClick();
  EXPECT_FALSE(trainDialogShown());

  // Coming back starts visible at (-35, -43) and ends at the home cell (16, -43) within 9 s, in
  // node state 0.
  train->trainBack();
  EXPECT_FALSE(train->isAway());
  EXPECT_TRUE(train->isMoving());
  EXPECT_TRUE(train->getTrainNode()->isVisible());
  EXPECT_EQ(train->getTrainNode()->getstate(), 2);
  EXPECT_EQ(train->getPosition().x, grid(-35, -43).x);
  gamekit::pumpFrames(9 * 60);
  EXPECT_FALSE(train->isMoving());
  EXPECT_EQ(train->getPosition().x, home.x);
  EXPECT_EQ(train->getPosition().y, home.y);
  EXPECT_EQ(train->getTrainNode()->getstate(), 0);
  // Only once home and stopped does the tap open the order dialog.
  train->onClick();
  EXPECT_TRUE(trainDialogShown());
}

TEST_F(Train, ATrainAwayAtLoadStartsHiddenBeyondTheFarm) {
  ASSERT_TRUE(start());
  // A start 600 s ahead means the train's next orders have not begun, so it loads as away.
  session()->trainOrderStart = TillKeep::CommUtil::getCurrentTime() + 600;
  TKIsoTrain* train = shown(trainModel(1, 1000));
  EXPECT_TRUE(train->isAway());
  // It is placed hidden at the away cell with no drive, and a tap opens nothing.
  EXPECT_FALSE(train->isMoving());
  EXPECT_FALSE(train->getTrainNode()->isVisible());
  EXPECT_EQ(train->getPosition().x, grid(-45, -43).x);
  train->onClick();
  EXPECT_FALSE(trainDialogShown());
}

TEST_F(Train, TheClockGivesTheOrdersUpAfterTheWindowAndBringsTheNextTrain) {
  ASSERT_TRUE(start());
  // A built train on the server's farm; the seed's window ends in 100 s.
  const int dataId = server.place(player()->gameuid, "buildings",
                                  "{\"itemid\":\"230037\",\"iso_x\":\"20\",\"iso_y\":\"-43\","
                                  "\"level\":\"1\",\"place_time\":\"now-5000\"}");
  ASSERT_GT(dataId, 0);
  // The second login reads the placed building and the seed's order window.
  ASSERT_TRUE(start());
  const int begun = session()->trainOrderStart;
  ASSERT_GT(begun, 0);
  ASSERT_EQ(session()->getTrainOrderlist()->count(), 2u);
  TillKeep::TKWorkshop* model = workshopModel(dataId);
  ASSERT_NE(model, nullptr);
  TKIsoTrain* train = shown(model);
  ASSERT_TRUE(train->getSkinName().empty());

  // Still taking cargo: nothing.
  for (int i = 0; i < 3; ++i) train->onGameTick();
  EXPECT_FALSE(train->isAway());
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 0);
  // Moves all clocks exactly to the window's end; with the seed's window ending in 100 s, that is
  // an advance of about 100.
  ASSERT_TRUE(advance(begun + TKIsoTrain::kOrderWindow - TillKeep::CommUtil::getCurrentTime()));
  // The first tick past the window starts the drive away and sends the give-up.
  train->onGameTick();
  EXPECT_TRUE(train->isAway());
  EXPECT_TRUE(train->isMoving());
  EXPECT_TRUE(train->isGiveUpPending());
  EXPECT_EQ(train->getTrainNode()->getstate(), 2);
  // The pending flag clears once the server's reply is handled.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !train->isGiveUpPending(); }));
  const std::string body = lastBodyOf("order/OrderDelete");
  for (const char* part : {"\"ordertype\":4", "\"itemindex\":0", "\"order_input\":\"\"",
                           "\"ore_order_count\":0", "\"userDelete\":0"}) {
    EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
  }
  // The next train's orders, away until its start an hour ahead.
  EXPECT_EQ(session()->getTrainOrderlist()->count(), 9u);
  EXPECT_FALSE(train->isFull());
  const int next = session()->trainOrderStart;
  EXPECT_NEAR(next, TillKeep::CommUtil::getCurrentTime() + 3600, 5);
  gamekit::pumpFrames(9 * 60);
  EXPECT_FALSE(train->isMoving());
  EXPECT_FALSE(train->getTrainNode()->isVisible());
  // Once the drive has ended, a tick keeps the train away and sends no second give-up.
  train->onGameTick();
  EXPECT_TRUE(train->isAway());
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 1);

  // Its start time comes: back it drives.
  ASSERT_TRUE(advance(next - TillKeep::CommUtil::getCurrentTime()));
  train->onGameTick();
  EXPECT_FALSE(train->isAway());
  EXPECT_TRUE(train->isMoving());
  EXPECT_TRUE(train->getTrainNode()->isVisible());
  gamekit::pumpFrames(9 * 60);
  EXPECT_FALSE(train->isMoving());
  // Home again, a tick sends nothing more.
  train->onGameTick();
  EXPECT_FALSE(train->isAway());
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 1);

  // The server kept the next train.
  // (a second later: the login of this test's start, sent again within
  // the same second, would read as a replay of it)
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_TRUE(start());
  // The new login gets the same start and the 9 orders back from the server.
  EXPECT_EQ(session()->trainOrderStart, next);
  EXPECT_EQ(session()->getTrainOrderlist()->count(), 9u);
}

// The screen thinks the window over while the server's is still open: the
// server refuses the give-up, the train stays at the station, and the clock
// asks again only a minute later, not on every tick.
TEST_F(Train, ARefusedGiveUpKeepsTheTrainAndAsksAgainAMinuteLater) {
  ASSERT_TRUE(start());
  const int dataId = server.place(player()->gameuid, "buildings",
                                  "{\"itemid\":\"230037\",\"iso_x\":\"20\",\"iso_y\":\"-43\","
                                  "\"level\":\"1\",\"place_time\":\"now-5000\"}");
  ASSERT_GT(dataId, 0);
  ASSERT_TRUE(start());
  ASSERT_GT(session()->trainOrderStart, 0);
  // Moves only the screen's start back by the window plus 10 s; the server's window stays open.
  session()->trainOrderStart -= TKIsoTrain::kOrderWindow + 10;
  TillKeep::TKWorkshop* model = workshopModel(dataId);
  ASSERT_NE(model, nullptr);
  TKIsoTrain* train = shown(model);
  train->onGameTick();
  EXPECT_TRUE(train->isGiveUpPending());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !train->isGiveUpPending(); }));
  // After the refusal the train stays at the station.
  EXPECT_FALSE(train->isAway());
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 1);
  gamekit::pumpFrames(9 * 60);
  // Five ticks 5 s apart cover 25 s, still within the minute after the refusal, so no second
  // give-up is sent.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(advance(5));
    train->onGameTick();
    gamekit::pumpFrames(5);
  }
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 1);
  // 40 s more makes 65 s since the refusal, past the minute, so the next tick asks again.
  ASSERT_TRUE(advance(40));
  train->onGameTick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !train->isGiveUpPending(); }));
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 2);
  EXPECT_FALSE(train->isAway());
}

// The train is repaired and finished through its own taps; the developer
// panel has no train actions left.
TEST_F(Train, RepairedAndFinishedByTapsNotThePanel) {
  using TillKeep::TKDevPanel;
  ASSERT_TRUE(start());
  TKIsoTrain* train = locked();
  train->onClick();
  ASSERT_TRUE(gamekit::pressConfirmOk());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return train->getModel()->dataId > 0; }));
  EXPECT_EQ(player()->coin, 0);
  ASSERT_TRUE(advance(61));
  train->onGameTick();
  train->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return train->getSkinName().empty(); }));
  // Repairing and finishing are the taps'; leaving and coming back belong to
  // the order dialog and the countdown.
  for (const char* gone : {"Repair the train", "Finish the train", "Send the train away",
                           "Bring the train back"}) {
    // Each name is expected to be missing from the panel, so run returns false for every one.
    EXPECT_FALSE(TKDevPanel::run("Train", gone)) << gone;
  }
}

}  // namespace
