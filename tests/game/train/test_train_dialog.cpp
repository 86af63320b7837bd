// The train-order dialog against the local game server: its boxes and
// panels, a load from the load button, the shortage dialog for a box the
// package cannot fill, sending the full train off (the next train comes
// away on the server's clock) and giving it up, and a refused departure.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKTrainManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKModelRows.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetController.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TrainOrder/TKNextTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "View/Dlg/TrainScore/TrainScoreUI.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Widget/TKTrainNode.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/WarnProbe.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/TrainOrders.h"

using engine2d::CCSprite;
using TillKeep::CommUtil;
using TillKeep::TKIsoTrain;
using TillKeep::TKNextTrainOrderLayer;
using TillKeep::TKTrainManager;
using TillKeep::TKTrainOrderLayer;
using TillKeep::TKTrainOrderUtil;
using TillKeep::TKUserOrder;

namespace {

// Item id of the train building. ready() places a building with this itemid on the server and
// builds the client model from the same id, so the server and the screen agree on which building
// is the train.
constexpr int kTrain = 230037;

// Each test runs against the workshop server seeded from seed(), and subclasses change only seed()
// to start from another farm. SetUp and TearDown reset the shared popup, confirm and train-order
// state, so a dialog or pending order from one test never reaches the next.
class TrainDialog : public isotest::WorkshopServerTest {
 protected:
  // Virtual so the fixtures below can pick their farm; seedFile() looks the name up in the train
  // folder of the game test data.
  virtual const char* seed() const { return "train_cargo_farm.json"; }
  std::string seedFile() override { return gamekit::gameTestDataDir() + "/train/" + seed(); }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    gamekit::resetWarnLayer();
    gamekit::resetTrainOrders();
  }
  // Besides the popups, TearDown clears the iso stage and the feature managers that ready() and
  // building() fill. It also drops the device-time override before the base class stops the
  // server.
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    gamekit::resetTrainOrders();
    gamekit::resetIsoStage();
    gamekit::resetFeatureManagers();
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  // Logs in with the farm's working train and opens the dialog for it.
  bool open() {
    // open() needs ready() first: without a logged-in player and a placed train there is nothing
    // for initData to show.
    if (!ready()) return false;
    // The dialog gets the train before it is put up as a popup.
    dialog()->initData(nullptr, train);
    TillKeep::TKPopupManager::shared()->showPopup(dialog(), true, nullptr, nullptr, true);
    // False also when the dialog exists but some other popup is on top, so a dialog that refuses
    // to show fails the test early.
    return shown();
  }
  // A service building of the farm, as the world shows it.
  TillKeep::TKIsoUnmoveable* building(int id) {
    // Returns nullptr when the id has no model in the session, which lets callers ASSERT_NE.
    // Otherwise the view is skinned and added to the iso stage at a fixed spot.
    TillKeep::TKIsoUnmoveable* view = TillKeep::TKIsoUnmoveable::create();
    view->initDataById(id);
    if (view->getModel() == nullptr) return nullptr;
    view->initSkin();
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return view;
  }
  // Logs in with the farm's working train standing at its station.
  bool ready() {
    // The override from an earlier call is dropped first, so login runs on the real clock.
    clock.reset();
    if (!login()) return false;
    // Places the train on the server at the same iso spot and level as the client model below,
    // placed 100000 seconds ago. A result of zero or less means the placement failed, and ready()
    // gives up.
    if (server.place(player()->gameuid, "buildings",
                     "{\"itemid\":\"230037\",\"iso_x\":\"20\",\"iso_y\":\"-43\","
                     "\"level\":\"1\",\"place_time\":\"now-100000\"}") <= 0) {
      return false;
    }
    // From here on, the device time is set from the current time and held by clock until TearDown
    // or the next ready().
    clock = std::make_unique<gamekit::ScopedDeviceTime>(static_cast<long long>(std::time(nullptr)));
    TillKeep::TKEntity* model = player()->createTKEntityByItemId(kTrain);
    model->buildingRow = TillKeep::TKModelRows::building(kTrain);
    model->itemId = kTrain;
    model->dataId = 7;
    model->isoX = 20;
    model->isoY = -43;
    model->level = 1;
    // Read after the clock is set, so it matches the server's "now-100000" to within the seconds
    // the login took.
    model->placeTime = CommUtil::getCurrentTime() - 100000;
    // The manager is told there is a train and is given this one; the dialog and the station's tap
    // find the train through it.
    TKTrainManager::shared()->sethasTrain(true);
    train = TKIsoTrain::create();
    TKTrainManager::shared()->settrain(train);
    train->initData(model);
    train->initSkin();
    // Skinned and put on the building layer so the train's node exists for the state checks below.
    gamekit::isoStage()->getBuildingLayer()->addChild(train);
    return true;
  }
  static TKTrainOrderLayer* dialog() { return TKTrainOrderLayer::shared(); }
  static bool shown() { return TKTrainOrderLayer::exists() && gamekit::currentPopup() == dialog(); }
  // The index-th order of the session's train order list, or nullptr if that entry is not a
  // TKUserOrder.
  TKUserOrder* box(int index) {
    return dynamic_cast<TKUserOrder*>(session()->getTrainOrderlist()->objectAtIndex(index));
  }
  // True only if the box is a sprite and it shows the frame the texture controller makes for the
  // image.
  static bool showsFace(int index, const char* image) {
    auto* sprite = dynamic_cast<CCSprite*>(dialog()->getBox(index));
    return sprite != nullptr &&
           sprite->isFrameDisplayed(
               TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(image));
  }
  static bool finishEnabled() { return dialog()->getFinishAllBtn()->isEnabled(); }

  TKIsoTrain* train = nullptr;
  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

TEST_F(TrainDialog, TheBoxPanelLeavesTheTitleClearAndTheHelpTitleFitsItsButton) {
  // English is set before opening, so the help title below is measured in the language the text
  // check expects.
  TillKeep::TKLocalization::sharedLocalization()->setLanguage("en");
  ASSERT_TRUE(open());
  dialog()->onOrderCellClicked(0);
  ASSERT_TRUE(dialog()->getSingleLayer()->isVisible());
  engine2d::CCNode* title = dialog()->getTitleTF();
  engine2d::CCNode* panel = dialog()->getSingleLayer();
  ASSERT_NE(title, nullptr);
  // Title and panel must share a parent, or their bounding boxes would be in different coordinates
  // and the overlap check would mean nothing.
  ASSERT_EQ(title->getParent(), panel->getParent());
  EXPECT_FALSE(title->boundingBox().intersectsRect(panel->boundingBox()))
      << "the title runs into the box panel";
  // "Ask for help(0/3)" stays inside its button.
  engine2d::extension::CCControlButton* help = dialog()->getAskHelpBtn();
  auto* label = dynamic_cast<engine2d::CCNode*>(help->getTitleLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_NE(std::string(help->getTitleForState(engine2d::extension::CCControlStateNormal)
                            ->getCString()).find("(0/"),
            std::string::npos);
  // The label's drawn width is its content width times its x scale; it must not exceed the
  // button's preferred width.
  EXPECT_LE(label->getContentSize().width * label->getScaleX(), help->getPreferredSize().width);
}

TEST_F(TrainDialog, OpensWithTheTrainsBoxesAndTimes) {
  ASSERT_TRUE(open());
  // The cargo farm's train has four boxes.
  EXPECT_EQ(dialog()->getBoxCells()->count(), 4u);
  EXPECT_FALSE(dialog()->getSingleLayer()->isVisible());
  EXPECT_TRUE(dialog()->getAllLayer()->isVisible());
  // One box loaded, three open: neither given up nor full.
  EXPECT_FALSE(finishEnabled());
  // A loaded box hides its count and an open box shows it: box 2 is the loaded one, box 0 is open.
  EXPECT_FALSE(dialog()->getBox(2)->getChildByTag(TKTrainOrderLayer::kCountTag)->isVisible());
  EXPECT_TRUE(dialog()->getBox(0)->getChildByTag(TKTrainOrderLayer::kCountTag)->isVisible());
  // Time left is the start plus 54000 minus now. For example, a start 1000 seconds ago leaves
  // 53000, and the label must show that value as getClockTimeString formats it.
  const int left = session()->trainOrderStart + 54000 - CommUtil::getCurrentTime();
  EXPECT_EQ(std::string(dialog()->getLeftTimeTF()->getString()),
            CommUtil::getClockTimeString(left));
  EXPECT_EQ(std::string(dialog()->getTrainScoreTxt()->getString()),
            std::to_string(TKTrainOrderUtil::completionScore(session()->trainOrderStart,
                                                             CommUtil::getCurrentTime())));
  // The box panel of a tapped box: what the package holds against the need.
  dialog()->onOrderCellClicked(0);
  EXPECT_TRUE(dialog()->getSingleLayer()->isVisible());
  // The package holds 10 of the 4 the box needs, so help can still be asked.
  EXPECT_EQ(std::string(dialog()->getItemNumTF()->getString()), "10/4");
  EXPECT_TRUE(dialog()->getAskHelpBtn()->isEnabled());
  // A loaded box shows no panel.
  dialog()->onOrderCellClicked(2);
  EXPECT_FALSE(dialog()->getSingleLayer()->isVisible());
}

TEST_F(TrainDialog, TheStationsTapOpensTheTrainsDialogs) {
  ASSERT_TRUE(ready());
  // The station of the train; building() returns nullptr if the seed lacks it.
  TillKeep::TKIsoUnmoveable* station = building(200007);
  ASSERT_NE(station, nullptr);
  station->onClick();
  ASSERT_TRUE(shown());
  EXPECT_EQ(dialog()->gettrain(), train);

  // A box the package cannot fill: the shortage dialog's purchase ends in
  // the station's cash load of that box.
  dialog()->onOrderCellClicked(1);
  // The package is short for box 1, so the load button opens the shortage dialog instead of
  // loading.
  dialog()->onloadCargoClick(nullptr, 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  player()->updateCashAndCoin(2, 0);  // what the shortage dialog takes
  // The purchase's callback on the station, which starts the cash load of the selected box.
  station->buyNeedSourceBack();
  // Loading starts at once and ends when the server answers.
  EXPECT_TRUE(TKTrainOrderUtil::shared()->isLoading(1));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !TKTrainOrderUtil::shared()->isLoading(1); }));
  EXPECT_NE(lastBodyWith("order/OrderFinish").find("\"use_cash\":1"), std::string::npos);
  // An empty orderOutput marks a loaded box.
  EXPECT_TRUE(box(1)->orderOutput.empty());

  // Away: the countdown to the next train.
  gamekit::resetPopupManager();
  // A start 600 seconds ahead makes the train away, so the same tap now opens the next-train
  // countdown.
  session()->trainOrderStart = CommUtil::getCurrentTime() + 600;
  station->onClick();
  EXPECT_NE(dynamic_cast<TKNextTrainOrderLayer*>(gamekit::currentPopup()), nullptr);

  // The train-rank building opens the ranking.
  gamekit::resetPopupManager();
  TillKeep::TKIsoUnmoveable* rank = building(200008);
  ASSERT_NE(rank, nullptr);
  rank->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TrainScoreUI::shared());
  gamekit::resetPopupManager();
  // The ranking dialog is shared and this fixture's TearDown does not clear it, so it is purged
  // here.
  TillKeep::TrainScoreUI::shared()->purgePopup();
}

TEST_F(TrainDialog, TheLoadButtonLoadsTheSelectedBox) {
  ASSERT_TRUE(open());
  dialog()->onOrderCellClicked(0);
  dialog()->onloadCargoClick(nullptr, 0);
  // The box took 4 of the package's 10, leaving 6.
  EXPECT_EQ(session()->getItemCountInPackageById(100003), 6);
  EXPECT_FALSE(dialog()->getSingleLayer()->isVisible());
  // The box icon is hidden before the server answers.
  EXPECT_FALSE(dialog()->getBox(0)->getChildByTag(TKTrainOrderLayer::kIconTag)->isVisible());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !TKTrainOrderUtil::shared()->isLoading(0); }));
  EXPECT_TRUE(box(0)->orderOutput.empty());
  EXPECT_EQ(commandsSeen("order/OrderFinish"), 1);

  // A box the package cannot fill asks the shortage dialog, and sends nothing.
  dialog()->onOrderCellClicked(1);
  dialog()->onloadCargoClick(nullptr, 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  // The shortage dialog lists item 100705 as short by 2. The package keeps all 10 and nothing
  // starts loading.
  EXPECT_EQ(gamekit::warnShows()[0].at("100705"), "2");
  EXPECT_EQ(session()->getItemCountInPackageById(100705), 10);
  EXPECT_FALSE(TKTrainOrderUtil::shared()->isLoading(1));
  // The frames give a stray request time to go out; the count must still be the one from box 0.
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("order/OrderFinish"), 1);
}

TEST_F(TrainDialog, HelpRequestsAreCountedAndMarkTheBox) {
  ASSERT_TRUE(open());
  dialog()->onOrderCellClicked(0);
  dialog()->onAskHelpClick(nullptr, 0);
  EXPECT_EQ(box(0)->helped, 1);
  // One request per box: the button turns off once the box is marked.
  EXPECT_FALSE(dialog()->getAskHelpBtn()->isEnabled());
  EXPECT_TRUE(showsFace(0, "needHelpLabel.png"));
  EXPECT_EQ(dialog()->getRemainingHelpTime(), TKTrainOrderLayer::kHelpRequests - 1);
  // The mark is shown at once, then sent. After the answer the box stays marked.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderMark") == 1; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(box(0)->helped, 1);  // the server took it
  // The request names the box by its itemindex.
  EXPECT_NE(lastBodyWith("order/OrderMark").find("\"itemindex\":1001"), std::string::npos);
}

class OpenTrainDialog : public TrainDialog {
 protected:
  const char* seed() const override { return "train_open_farm.json"; }
};

class VipTrainDialog : public TrainDialog {
 protected:
  const char* seed() const override { return "train_vip_farm.json"; }
};

TEST_F(VipTrainDialog, TheVipCardsTrainHelpGivesTwoMoreRequestsAndTheFirstTwoUseIt) {
  ASSERT_TRUE(open());
  // The VIP farm has six boxes and five requests, so the sixth box meets an empty count.
  ASSERT_EQ(session()->getTrainOrderlist()->count(), 6u);
  EXPECT_EQ(dialog()->getRemainingHelpTime(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("request " + std::to_string(i + 1));
    dialog()->onOrderCellClicked(i);
    ASSERT_TRUE(dialog()->getAskHelpBtn()->isEnabled());
    dialog()->onAskHelpClick(nullptr, 0);
    // Each click waits for its own answer, so lastBodyWith reads this request's body and not the
    // one before.
    ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderMark") == i + 1; }));
    const bool usesTheCard =
        lastBodyWith("order/OrderMark").find("\"useVipCard\":1") != std::string::npos;
    // Only the first two requests use the card; the other three use the plain allowance.
    EXPECT_EQ(usesTheCard, i < 2);
  }
  EXPECT_EQ(dialog()->getRemainingHelpTime(), 0);
  EXPECT_EQ(session()->vip->getFuncUsed(TKTrainOrderLayer::kVipHelpFunction), 2);
  // With no requests left the button is off, and a click neither marks the box nor sends anything.
  dialog()->onOrderCellClicked(5);
  EXPECT_FALSE(dialog()->getAskHelpBtn()->isEnabled());
  dialog()->onAskHelpClick(nullptr, 0);
  EXPECT_EQ(box(5)->helped, 0);
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("order/OrderMark"), 5);
  // The server took all five.
  ASSERT_TRUE(login());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(box(i)->helped, 1) << i;
}

TEST_F(OpenTrainDialog, TheLoginsVipFlagWithoutACardGivesNoMoreRequests) {
  ASSERT_TRUE(open());
  // Set after opening and without a card, the flag must leave the plain count unchanged.
  player()->isVip = 1;
  EXPECT_EQ(dialog()->getRemainingHelpTime(), TKTrainOrderLayer::kHelpRequests);
}

class FullTrainDialog : public TrainDialog {
 protected:
  const char* seed() const override { return "train_full_farm.json"; }
};

TEST_F(FullTrainDialog, TheFullTrainLeavesAndTheNextComesOnTheServersClock) {
  ASSERT_TRUE(open());
  // One box is still open, so the train is not full until box 0 is loaded.
  EXPECT_FALSE(finishEnabled());
  dialog()->onOrderCellClicked(0);
  dialog()->onloadCargoClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !TKTrainOrderUtil::shared()->isLoading(0); }));
  EXPECT_TRUE(finishEnabled());
  EXPECT_EQ(train->getTrainNode()->getstate(), 1);  // full

  // A full train leaves at once with no confirmation: the train goes away in state 3 and the order
  // data is cleared until the server's answer brings the next train.
  dialog()->onFinishAllClick(nullptr, 0);
  EXPECT_FALSE(gamekit::confirmState().hasOk);  // no question for a full train
  EXPECT_TRUE(train->isAway());
  EXPECT_EQ(train->getTrainNode()->getstate(), 3);
  EXPECT_FALSE(TKTrainOrderUtil::shared()->getorderDataExist());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return TKTrainOrderUtil::shared()->getorderDataExist(); }));
  // The departure goes out as OrderGetReward with ordertype 4.
  EXPECT_NE(lastBodyWith("order/OrderGetReward").find("\"ordertype\":4"), std::string::npos);
  // The next train: new boxes, away until its start an hour ahead.
  EXPECT_EQ(session()->getTrainOrderlist()->count(), 9u);
  EXPECT_FALSE(box(0)->orderOutput.empty());
  // The tolerance of 5 seconds covers the time the request and answer took.
  EXPECT_NEAR(session()->trainOrderStart, CommUtil::getCurrentTime() + 3600, 5);
  EXPECT_TRUE(TKTrainOrderUtil::shared()->isTrainLeaving());
  // Every flown icon (the loaded box's reward, the train's, its score) goes
  // once it is at the HUD, also with the dialog opened from the train alone.
  engine2d::CCNode* loot = TillKeep::UIUtil::getContainerByTag(2500);
  ASSERT_NE(loot, nullptr);
  // (The loot layer is not on a running scene here: its flights start paused.)
  ASSERT_GT(loot->getChildrenCount(), 0u);
  // Each icon is resumed by hand, as the note above says its flight starts paused.
  for (unsigned int i = 0; i < loot->getChildrenCount(); ++i) {
    static_cast<engine2d::CCNode*>(loot->getChildren()->objectAtIndex(i))->resumeSchedulerAndActions();
  }
  // Not asserted itself, so that the next line reports an icon that never lands with its message.
  gamekit::pumpUntil([&] { return loot->getChildrenCount() == 0; }, std::chrono::milliseconds(4000));
  ASSERT_EQ(loot->getChildrenCount(), 0u) << "a flown icon stays on the screen";
  // The server paid the train's reward and kept its score.
  ASSERT_TRUE(login());
  EXPECT_EQ(session()->getTrainOrderlist()->count(), 9u);
  // Written as the seeded coins plus the rewards, so a reward paid twice or not at all shows in
  // the total.
  EXPECT_EQ(player()->coin, 16000 + 40 + 300);
}

// Sends the full train off with the train event's counters as the game
// last read them: the merchant's task of sending a train off counts the
// departure, the event's counters only while a train event runs.
class FullTrainEvent : public FullTrainDialog {
 protected:
  // kind is the event's activity kind, endsIn the seconds until it ends (negative if it is already
  // over), and counts whether the departure should add to its counters.
  void departInEvent(const char* kind, int endsIn, bool counts) {
    ASSERT_TRUE(open());
    // No earlier request is still in flight when the counters are set below.
    ASSERT_TRUE(gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
    engine2d::CCDictionary* task = engine2d::CCDictionary::create();
    task->setObject(engine2d::CCString::create("820003"), "missionid");
    task->setObject(engine2d::CCString::create("0"), "detailCount");
    task->setObject(engine2d::CCString::create("0"), "iscomplete");
    // The list holds only this task, with its count at 0, so its count after departure is 1.
    session()->merchantTaskList->removeAllObjects();
    session()->merchantTaskList->addObject(task);
    session()->merchantFinishedCount = 0;
    TillKeep::TKGlobalActivityController* event = TillKeep::TKGlobalActivityController::shared();
    event->reset();
    event->setActivityKind(kind);
    event->setEndTime(CommUtil::getCurrentTime() + endsIn);
    // Starting from 2 users and 10 points, a counted departure gives 3 and 11 and one point
    // contributed.
    event->setUserNum(2);
    event->setAllTotalPoints(10);
    dialog()->onOrderCellClicked(0);
    dialog()->onloadCargoClick(nullptr, 0);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return !TKTrainOrderUtil::shared()->isLoading(0); }));
    dialog()->onFinishAllClick(nullptr, 0);
    // Nothing counts before the server has sent the train off.
    EXPECT_EQ(event->getUserNum(), 2);
    EXPECT_EQ(task->valueForKey("detailCount")->intValue(), 0);
    ASSERT_TRUE(
        gamekit::pumpUntil([&] { return TKTrainOrderUtil::shared()->getorderDataExist(); }));
    // The merchant's task counts the departure whatever the event.
    EXPECT_EQ(task->valueForKey("detailCount")->intValue(), 1);
    EXPECT_EQ(event->getUserNum(), counts ? 3 : 2);
    EXPECT_EQ(event->getAllTotalPoints(), counts ? 11 : 10);
    EXPECT_EQ(event->getContributed(), counts ? 1 : 0);
    // The event controller is shared and TearDown does not reset it, so it is reset here.
    event->reset();
  }
};

TEST_F(FullTrainEvent, TheDepartureCountsOnceTheServerSentItOffInARunningTrainEvent) {
  departInEvent("trainOrder", 3600, true);
}

TEST_F(FullTrainEvent, TheDepartureCountsNothingOnceTheTrainEventIsOver) {
  departInEvent("trainOrder", -60, false);
}

TEST_F(FullTrainEvent, TheDepartureCountsNothingInAnotherEvent) {
  departInEvent("npcOrder", 3600, false);
}

TEST_F(FullTrainDialog, TheCountdownBringsTheAwayTrainBackForFiveCash) {
  ASSERT_TRUE(open());
  dialog()->onOrderCellClicked(0);
  dialog()->onloadCargoClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !TKTrainOrderUtil::shared()->isLoading(0); }));
  dialog()->onFinishAllClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return TKTrainOrderUtil::shared()->getorderDataExist(); }));
  ASSERT_TRUE(TKTrainOrderUtil::shared()->isTrainLeaving());
  gamekit::resetPopupManager();

  // The countdown is built by hand with the train, as a tap on the away train would show it.
  TKNextTrainOrderLayer* countdown = TKNextTrainOrderLayer::create()->initData(train);
  TillKeep::TKPopupManager::shared()->showPopup(countdown, true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), countdown);
  EXPECT_EQ(std::string(countdown->getTimeTF()->getString()),
            CommUtil::getClockTimeString(session()->trainOrderStart - CommUtil::getCurrentTime()));
  // The title stays clear of the close button, the gem of the speed-up button.
  engine2d::CCNode* panel = countdown->getTitleTF()->getParent();
  ASSERT_EQ(countdown->getCloseBtn()->getParent(), panel);
  EXPECT_FALSE(countdown->getTitleTF()->boundingBox().intersectsRect(
      countdown->getCloseBtn()->boundingBox()));
  // The gem: the smallest picture of the panel.
  CCSprite* gem = nullptr;
  // The gem is taken to be the smallest sprite of the panel by bounding-box area; children that
  // are not sprites are skipped.
  for (unsigned int i = 0; i < panel->getChildrenCount(); ++i) {
    auto* sprite = dynamic_cast<CCSprite*>(panel->getChildren()->objectAtIndex(i));
    if (sprite == nullptr) continue;
    const auto area = [](CCSprite* s) {
      return s->boundingBox().size.width * s->boundingBox().size.height;
    };
    if (gem == nullptr || area(sprite) < area(gem)) gem = sprite;
  }
  ASSERT_NE(gem, nullptr);
  EXPECT_FALSE(gem->boundingBox().intersectsRect(countdown->getSpeedBtn()->boundingBox()));
  // Four cash: a message, nothing sent.
  const int cash = player()->points;
  // Four cash is one short of the price: the countdown stays and no cash is taken.
  player()->points = 4;
  countdown->onSpeedUpClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), countdown);
  EXPECT_EQ(player()->points, 4);
  player()->points = cash;
  countdown->onSpeedUpClick(nullptr, 0);
  // Five cash are taken at once and the countdown closes before the server answers.
  EXPECT_EQ(player()->points, cash - 5);
  EXPECT_NE(gamekit::currentPopup(), countdown);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !TKTrainOrderUtil::shared()->isTrainLeaving(); }));
  EXPECT_EQ(commandsSeen("order/OrderSpeedUp"), 1);
  EXPECT_NE(lastBodyWith("order/OrderSpeedUp").find("\"ordertype\":4"), std::string::npos);
  // After the speed-up the start is now, so the train is back; a fresh login checks the server
  // kept both.
  EXPECT_NEAR(session()->trainOrderStart, CommUtil::getCurrentTime(), 5);
  EXPECT_FALSE(train->isAway());
  ASSERT_TRUE(login());
  EXPECT_EQ(player()->points, cash - 5);
  EXPECT_NEAR(session()->trainOrderStart, CommUtil::getCurrentTime(), 5);
}

TEST_F(TrainDialog, TheCountdownsTextsAndTheNextTrainsItems) {
  ASSERT_TRUE(open());
  // Created without a train: getReaminingTime reads only the session's start.
  TKNextTrainOrderLayer* countdown = TKNextTrainOrderLayer::create();
  const int now = CommUtil::getCurrentTime();
  struct Case {
    int ahead;
    const char* shown;
  } times[] = {{2 * 3600 + 5 * 60 + 9, "02:05:09"}, {59, "00:59"}, {-30, "00:00:00"}};
  for (const Case& c : times) {
    session()->trainOrderStart = now + c.ahead;
    EXPECT_EQ(countdown->getReaminingTime(), c.shown) << c.ahead;
  }
  // Writes the inputs, in id:count form, into the first boxes and returns parseOrderItems joined
  // with commas.
  auto ids = [&](std::initializer_list<const char*> inputs) {
    int i = 0;
    for (const char* input : inputs) box(i++)->orderInput = input;
    std::string out;
    engine2d::CCArray* items = countdown->parseOrderItems();
    for (unsigned int k = 0; k < items->count(); ++k) {
      out += std::string(k ? "," : "") +
             static_cast<engine2d::CCString*>(items->objectAtIndex(k))->getCString();
    }
    return out;
  };
  // Ids repeated across boxes appear once, whatever their counts.
  EXPECT_EQ(ids({"100041:1", "100012:2", "100041:3", "100012:1"}), "100012,100041");
  // The ids are ordered as strings, so 99000 comes after 100200.
  EXPECT_EQ(ids({"99000:1", "100200:2", "100003:3", "99000:1"}), "100003,100200,99000");
}


TEST_F(OpenTrainDialog, GivingUpAsksFirstAndTheServerBringsTheNextTrain) {
  ASSERT_TRUE(open());
  // With boxes still open, the finish button gives the train up, so it is enabled.
  EXPECT_TRUE(finishEnabled());
  dialog()->onFinishAllClick(nullptr, 0);
  // Giving up asks first: nothing is sent and the train stays until OK is pressed.
  ASSERT_TRUE(gamekit::confirmState().hasOk);
  EXPECT_EQ(gamekit::confirmState().info,
            TillKeep::TKLocalization::sharedLocalization()->getRawText("giveUpTrainOrder"));
  EXPECT_FALSE(train->isAway());
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 0);
  ASSERT_TRUE(gamekit::pressConfirmOk());
  EXPECT_TRUE(train->isAway());
  // A given-up train goes away in state 2, where a full one uses state 3.
  EXPECT_EQ(train->getTrainNode()->getstate(), 2);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return session()->getTrainOrderlist()->count() == 9u; }));
  EXPECT_NE(lastBodyWith("order/OrderDelete").find("\"userDelete\":1"), std::string::npos);
  EXPECT_NEAR(session()->trainOrderStart, CommUtil::getCurrentTime() + 3600, 5);
}

TEST_F(OpenTrainDialog, ARefusedGiveUpBringsTheTrainBack) {
  ASSERT_TRUE(open());
  // The screen missed a load the server has: the server refuses the give-up.
  dialog()->onOrderCellClicked(0);
  dialog()->onloadCargoClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !TKTrainOrderUtil::shared()->isLoading(0); }));
  // Marks box 0 as unloaded again on the screen while the server has the load, so the screen takes
  // the give-up path.
  box(0)->orderOutput = "coin:40,exp:4";
  const int start = session()->trainOrderStart;
  dialog()->onFinishAllClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pressConfirmOk());
  EXPECT_TRUE(train->isAway());
  // On the refusal the train comes back, and the start and the four boxes stay as they were.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !train->isAway(); }));
  EXPECT_EQ(session()->trainOrderStart, start);
  EXPECT_EQ(session()->getTrainOrderlist()->count(), 4u);
}

}  // namespace
