// The limited-time animal sale against the local game server: the offer the
// dialog asks for on every show (prices, stocks, end), a purchase at the
// server's price into the animal house with the server's character and
// figures, the price given back when the server refuses, and the cases that
// send nothing (too little cash, a full house, the first of two taps). The
// time-left and sold-out texts and the bubbles are checked on the dialog
// alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKNewAnimalHouse.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Limit/TKLimitDlg.h"
#include "View/Dlg/Limit/TKLimitNode.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/trees/TreesTestEnv.h"
#include "gamekit/PopupKit.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using engine2d::extension::CCControlStateNormal;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKLimitDlg;
using TillKeep::TKNewAnimalHouse;

namespace {

// Item ids that the dialog is expected to report as its first and second offers once the server
// has answered; the later offers built by hand use the same two ids.
constexpr int kFirst = 10046, kSecond = 10038;

// Looks up a localization key's raw text, so that expected strings follow the loaded language
// rather than fixed English.
std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}
// Reads a buy button's normal-state title, where the dialog puts either the price or the sold-out
// text; a missing title becomes an empty string, so a comparison fails instead of crashing.
std::string title(TillKeep::TKConfirmButton* button) {
  CCString* t = button->getTitleForState(CCControlStateNormal);
  return t != nullptr ? t->getCString() : "";
}

// Tests that run against the local server. Each starts from a fresh login, and TearDown removes
// the popups, the house and every pet view, so no animal carries over into the next test.
class LimitSale : public treestest::ServerTest {
 protected:
  void SetUp() override {
    treestest::ServerTest::SetUp();
    // The confirmation setting is saved before it is zeroed, so that a buy goes through on its
    // first tap; TearDown restores the saved value.
    m_savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    // The offer request has to carry this channel id as its activityParams, and the first test
    // checks for it in the request body.
    TillKeep::TKGlobalData::shared()->channelId = "iosQuellan";
  }
  void TearDown() override {
    TillKeep::TKStaticData::shared()->setConfirmCash(m_savedConfirm);
    gamekit::resetPopupManager();
    if (TKLimitDlg::hasShared()) TKLimitDlg::shared()->purgePopup();
    if (TillKeep::TKAnimalBookLayer::hasShared()) TillKeep::TKAnimalBookLayer::shared()->purgePopup();
    // The house view is removed before the pet views: when farm() failed early, m_house stays null
    // and this step is skipped.
    if (m_house != nullptr) m_house->removeFromParentAndCleanup(true);
    PetManger* manager = PetManger::shared();
    CCArray* views = manager->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      static_cast<engine2d::CCNode*>(views->objectAtIndex(i))->removeFromParentAndCleanup(true);
    }
    // Stopping the manager and clearing its pet data follows the view removal, so that no stale
    // animal model survives into the next login.
    manager->stop();
    manager->clearMyPetData();
    treestest::ServerTest::TearDown();
  }
  // A level-14 farm with `cash`, its house on the stage, and (when asked) a
  // sale running.
  void farm(int cash, bool sale = true) {
    // The first login gives the test a gameuid, which setPlayer needs. Cash goes to the server as
    // a quoted string in the points field.
    ASSERT_TRUE(login());
    ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":14,\"points\":\"" + std::to_string(cash) +
                                                "\"}"));
    if (sale) {
      // Ten minutes short of three days: the days shown must not hang on
      // whether the client's clock reads the same second as the server's.
      std::string reply;
      ASSERT_TRUE(server.postControl(
          "/control/activity",
          "{\"key\":\"SuperPigActivity\",\"action\":\"start\",\"seconds\":258600}", &reply))
          << reply;
    }
    // A second login makes the client read the level, the cash and the running sale that were just
    // set on the server.
    ASSERT_TRUE(login());
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    ASSERT_NE(nullptr, model);
    m_house = TKIsoNewAnimalHouse::create();
    m_house->initData(model);
    m_house->initSkin();
    gamekit::isoStage()->getBuildingLayer()->addChild(m_house);
    // Adding the view to the building layer has to register it with the pet manager, since every
    // purchase lands in the house that the manager holds.
    ASSERT_EQ(m_house, PetManger::shared()->getIsoNewAnimalHouse());
  }
  // Opening turns off the opening effect so that the dialog is current at once; each show sends a
  // fresh offer request.
  TKLimitDlg* open() {
    TKLimitDlg* dialog = TKLimitDlg::shared();
    dialog->setOpenEffect(false);
    TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    EXPECT_EQ(gamekit::currentPopup(), dialog);
    return dialog;
  }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // Scans every captured request and keeps the body of the last one that carried `command`. It
  // returns an empty string when no request did, so a later find() on it yields npos.
  std::string lastBody(const std::string& command) {
    std::string body;
    for (const auto& request : server.captured())
      for (const auto& seen : request.commands)
        if (seen == command) body = request.body;
    return body;
  }
  int animals() { return m_house->getHouseModel()->getAnimalCount(); }
  // Splits the house's record for an animal on ':'. For example, "10020:1:1:0:0:1" gives six
  // fields, and field 0 is the item id that the purchase tests compare with kSecond.
  std::vector<std::string> animal(int index) {
    std::vector<std::string> fields;
    TillKeep::CommUtil::splitStr(
        static_cast<CCString*>(m_house->getHouseModel()->getAnimalArray()->objectAtIndex(index))
            ->getCString(),
        ":", fields);
    return fields;
  }
  int m_savedConfirm = 0;
  TKIsoNewAnimalHouse* m_house = nullptr;
};

TEST_F(LimitSale, TheDialogShowsTheServersOfferOnEachShow) {
  farm(100);
  TKLimitDlg* dialog = open();
  // Until the answer: both buy buttons off, the figures dotted.
  EXPECT_FALSE(dialog->getSoldbtn1()->isEnabled());
  // Four dots are the placeholder shown until the server's answer has been read.
  EXPECT_EQ(std::string(dialog->getSurplusNumLb1()->getString()), "....");
  ASSERT_TRUE(settled());
  // The request queue can be empty before the reply is applied, so the test pumps until the button
  // turns on.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getSoldbtn1()->isEnabled(); }));
  EXPECT_NE(lastBody("other/ActivityBase").find("\"activityParams\":\"iosQuellan\""),
            std::string::npos)
      << lastBody("other/ActivityBase");
  EXPECT_EQ(dialog->getItemId1(), std::to_string(kFirst));
  EXPECT_EQ(dialog->getItemId2(), std::to_string(kSecond));
  // The stock, the price and the refresh interval all come from the server's configured sale:
  // stock 50 and 20, prices 30 and 60, and a refresh every 60 seconds.
  EXPECT_EQ(std::string(dialog->getSurplusNumLb1()->getString()), "50");
  EXPECT_EQ(std::string(dialog->getSurplusNumLb2()->getString()), "20");
  EXPECT_EQ(title(dialog->getSoldbtn1()), "30");
  EXPECT_EQ(title(dialog->getSoldbtn2()), "60");
  EXPECT_TRUE(dialog->getPriceIcon2()->isVisible());
  EXPECT_EQ(dialog->refreshSeconds(), 60);
  // A sale of nearly three days reads in whole days.
  EXPECT_EQ(std::string(dialog->getLimitEndTime()->getString()),
            text("SpecialLbTime") + "2" + text("days"));
  // The footer names the server's world-wide number and the run's days
  // (server/activities.json: 8000; a run of 258600 s is advertised as 3).
  EXPECT_EQ(std::string(dialog->getLimitTip()->getString()),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("limittip", "8000", "3"));
  EXPECT_EQ(std::string(dialog->getLimitAllNumLb()->getString()), "8000");
  // Each stock line ("Left:" and its number) stays clear of its buy button.
  for (auto* line : {dialog->getSurplusLb1(), dialog->getSurplusNumLb1(), dialog->getSurplusLb2(),
                     dialog->getSurplusNumLb2()}) {
    for (auto* button : {dialog->getSoldbtn1(), dialog->getSoldbtn2()}) {
      ASSERT_EQ(line->getParent(), button->getParent());
      EXPECT_FALSE(line->boundingBox().intersectsRect(button->boundingBox()))
          << line->getString() << " at y " << line->boundingBox().getMinY() << " over a button up to y "
          << button->boundingBox().getMaxY();
    }
  }
  // Both animals play their idle animation.
  ASSERT_EQ(dialog->getLimitOneLayer()->getChildrenCount(), 1u);
  // Each animal layer holds a single TKLimitNode; a running animation shows up as a non-null
  // current track 0 on its skeleton.
  auto* one = dynamic_cast<TillKeep::TKLimitNode*>(
      dialog->getLimitOneLayer()->getChildren()->objectAtIndex(0));
  auto* two = dynamic_cast<TillKeep::TKLimitNode*>(
      dialog->getLimitTwoLayer()->getChildren()->objectAtIndex(0));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->getName(), "Farmeralpaca");
  EXPECT_EQ(two->getName(), "Rockalpaca");
  ASSERT_NE(one->skeleton, nullptr);
  ASSERT_NE(one->skeleton->getCurrent(0), nullptr);
  EXPECT_LT(two->getScaleX(), 0.0f);  // mirrored
  // Shown again: asked again.
  const int asked = commandsSeen("other/ActivityBase");
  // Closing and opening again must send exactly one more offer request, which shows that the offer
  // is not cached between shows.
  dialog->onCloseBtnClick();
  open();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("other/ActivityBase") == asked + 1; }));
}

TEST_F(LimitSale, WithoutASaleTheButtonsStayOff) {
  // With no sale started, the offer request still goes out, but the reply enables nothing and the
  // end time keeps its placeholder.
  farm(100, false);
  TKLimitDlg* dialog = open();
  ASSERT_TRUE(settled());
  gamekit::pumpFrames(5);
  EXPECT_FALSE(dialog->getSoldbtn1()->isEnabled());
  EXPECT_FALSE(dialog->getSoldbtn2()->isEnabled());
  EXPECT_EQ(std::string(dialog->getLimitEndTime()->getString()), "....");
}

TEST_F(LimitSale, APurchaseIsTheServersAnimalAtTheServersPrice) {
  farm(100);
  TKLimitDlg* dialog = open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getSoldbtn2()->isEnabled(); }));
  const int sent = commandsSeen("other/ActivityBase");
  // The price is taken off before the server answers: 100 - 60 = 40. The dialog closes at once,
  // and the buy request carries the second item id.
  dialog->onSoldTwoClick();
  EXPECT_EQ(treestest::player()->points, 40);  // shown at once
  EXPECT_NE(gamekit::currentPopup(), dialog);  // closed
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("other/ActivityBase") == sent + 1; }));
  const std::string body = lastBody("other/ActivityBase");
  EXPECT_NE(body.find("\"buySuperPig\""), std::string::npos);
  EXPECT_NE(body.find("\"itemid\":\"" + std::to_string(kSecond) + "\""), std::string::npos) << body;
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return animals() == 1; }));
  EXPECT_EQ(animal(0)[0], std::to_string(kSecond));
  EXPECT_EQ(treestest::player()->points, 40);
  // It comes out where the view went: placement mode 3, grid (36, 85).
  EXPECT_EQ(treestest::session()->newPetSource, 3);
  {
    CCArray* views = PetManger::shared()->getAnimalList();
    ASSERT_EQ(views->count(), 1u);
    auto* view = dynamic_cast<TillKeep::TKIsoPet*>(views->objectAtIndex(0));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getModel(), nullptr);
    // (It may have taken a step or two since.)
    EXPECT_LE(std::abs(view->getModel()->isoX - 36), 3) << view->getModel()->isoX;
    EXPECT_LE(std::abs(view->getModel()->isoY - 85), 3) << view->getModel()->isoY;
  }
  // The server kept the same animal with the character it drew.
  const std::vector<std::string> shown = animal(0);
  // Dropping the view and logging in again reloads the house from the server, so equal fields 0
  // and 5 show that the server stored the animal it drew, not a copy made by the client.
  m_house->removeFromParentAndCleanup(true);
  m_house = nullptr;
  ASSERT_TRUE(login());
  TKNewAnimalHouse* model = treestest::farmAnimalHouse();
  ASSERT_NE(nullptr, model);
  ASSERT_EQ(model->getAnimalCount(), 1);
  std::vector<std::string> kept;
  TillKeep::CommUtil::splitStr(
      static_cast<CCString*>(model->getAnimalArray()->objectAtIndex(0))->getCString(), ":", kept);
  // At least six fields are required before field 5 is read, so a shorter record fails here
  // instead of reading out of range.
  ASSERT_GE(kept.size(), 6u);
  EXPECT_EQ(kept[0], shown[0]);
  EXPECT_EQ(kept[5], shown[5]);
  EXPECT_EQ(treestest::player()->points, 40);
  // Shown again, the dialog has the stock the server counted down.
  dialog = open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getSoldbtn2()->isEnabled(); }));
  // The second offer's stock went from 20 to 19, which shows that the server counted the sale.
  EXPECT_EQ(std::string(dialog->getSurplusNumLb2()->getString()), "19");
}

TEST_F(LimitSale, ARefusedPurchaseGivesThePriceBack) {
  farm(100);
  TKLimitDlg* dialog = open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getSoldbtn2()->isEnabled(); }));
  // The server knows the player has less than the game shows.
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":\"10\"}"));
  // The server now holds 10 while the client holds 100. The client still deducts 60 and shows 40,
  // and the server's refusal brings it back to 100 without adding an animal.
  dialog->onSoldTwoClick();
  EXPECT_EQ(treestest::player()->points, 40);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([] { return treestest::player()->points == 100; }));
  gamekit::pumpFrames(5);
  EXPECT_EQ(animals(), 0);
}

TEST_F(LimitSale, TooLittleCashOrAFullHouseSendsNothing) {
  farm(20);
  TKLimitDlg* dialog = open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getSoldbtn1()->isEnabled(); }));
  const int sent = commandsSeen("other/ActivityBase");
  // Item one costs 30 and the player has 20, so the recharge popup opens and no cash is taken.
  dialog->onSoldOneClick();  // 30 cash, 20 held
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKRechargeLayer::shared());
  EXPECT_EQ(treestest::player()->points, 20);
  gamekit::resetPopupManager();

  treestest::player()->points = 100;
  TKNewAnimalHouse* model = m_house->getHouseModel();
  // The house is filled to capacity plus ten directly on the model, with no server call, so that
  // only the client's full-house check can block the next buy.
  for (int i = 0; i < model->getCapacity() + 10; ++i) model->addAnimal("10020:1:1:0:0:1");
  ASSERT_TRUE(m_house->isFull());
  dialog = open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getSoldbtn1()->isEnabled(); }));
  dialog->onSoldOneClick();
  EXPECT_EQ(treestest::player()->points, 100);
  auto* message = TillKeep::TKShowScrollingText::getCurrent();
  ASSERT_NE(message, nullptr);
  // A full house shows a scrolling message built from the house title, and the cash stays at 100.
  EXPECT_EQ(std::string(message->getLabel()->getString()),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx(
                "buildingMaxNum", text("newAniHouseTitle").c_str()));
  ASSERT_TRUE(settled());
  gamekit::pumpFrames(5);
  // Only the dialog's second offer request went out.
  EXPECT_EQ(commandsSeen("other/ActivityBase"), sent + 1);
  // The last ActivityBase request is the offer from reopening the dialog, not a buy.
  EXPECT_EQ(lastBody("other/ActivityBase").find("buySuperPig"), std::string::npos);
}

TEST_F(LimitSale, WithCashConfirmationTheFirstTapOnlyArms) {
  farm(100);
  TKLimitDlg* dialog = open();
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return dialog->getSoldbtn1()->isEnabled(); }));
  // With confirmation on, a button that cannot handle the tap yet only arms: cash stays 100 and
  // the dialog stays open. Once it can handle the tap, the second tap buys: 100 - 30 = 70.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  dialog->getSoldbtn1()->setCanhandle(false);
  dialog->onSoldOneClick();
  EXPECT_EQ(treestest::player()->points, 100);
  EXPECT_EQ(gamekit::currentPopup(), dialog);
  dialog->getSoldbtn1()->setCanhandle(true);
  dialog->onSoldOneClick();
  EXPECT_EQ(treestest::player()->points, 70);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return animals() == 1; }));
}

// -- the dialog alone ------------------------------------------------------------

class LimitTexts : public treestest::TreesTest {
 protected:
  void SetUp() override {
    // The dialog's textures need a ready GL view, so it is checked before the base SetUp runs.
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    treestest::TreesTest::SetUp();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    if (TKLimitDlg::hasShared()) TKLimitDlg::shared()->purgePopup();
    treestest::TreesTest::TearDown();
  }
  // A reply's result data {"data": {...}} with both animals.
  CCDictionary* reply(int endTime, const char* stock1, const char* stock2,
                      const char* refresh = "30") {
    // Builds the reply shape that readOffer takes. A null stock leaves that item out of "remain",
    // which the dialog reads as none left.
    CCDictionary* data = CCDictionary::create();
    data->setObject(CCString::createWithFormat("%d", endTime), "endtime");
    data->setObject(CCString::create("10046,10038"), "id");
    CCDictionary* cost = CCDictionary::create();
    cost->setObject(CCString::create("30"), "10046");
    cost->setObject(CCString::create("60"), "10038");
    data->setObject(cost, "cost");
    CCDictionary* remain = CCDictionary::create();
    if (stock1 != nullptr) remain->setObject(CCString::create(stock1), "10046");
    if (stock2 != nullptr) remain->setObject(CCString::create(stock2), "10038");
    data->setObject(remain, "remain");
    data->setObject(CCString::create(refresh), "timerefresh");
    CCDictionary* result = CCDictionary::create();
    result->setObject(data, "data");
    return result;
  }
  TKLimitDlg* shown() {
    TKLimitDlg* dialog = TKLimitDlg::shared();
    dialog->setOpenEffect(false);
    TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    // The scene does not run here: the dialog's timers run as on screen.
    engine2d::CCDirector::sharedDirector()->getScheduler()->resumeTarget(dialog);
    // The scene is not running, so without resumeTarget the dialog's scheduled timers for bubbles
    // and refresh would never fire.
    return dialog;
  }
  // Runs the scheduler for `seconds` in frames of 0.05 s.
  void advance(float seconds) {
    auto* scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
    // Steps the scheduler in 0.05-second frames. A call for 1.5 s gives about 30 updates; float
    // accumulation can add one more.
    for (float t = 0; t < seconds; t += 0.05f) scheduler->update(0.05f);
  }
};

// Below 86400 seconds the time reads in hours and from 86400 it reads in days, both truncated
// toward zero. So -86399 reads -23 hours, and 3 * 86400 - 1 reads 2 days.
TEST_F(LimitTexts, TimeLeftReadsInHoursBelowADayAndInDaysFromIt) {
  struct Case {
    int left;
    std::string expected;
  } cases[] = {{86399, "23" + text("hours")}, {86400, "1" + text("days")},
               {3600, "1" + text("hours")},   {0, "0" + text("hours")},
               {-86399, "-23" + text("hours")}, {-86400, "-1" + text("days")},
               {3 * 86400 - 1, "2" + text("days")}};
  // The time left is streamed with each failure so that the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(TKLimitDlg::timeLeftText(c.left), c.expected) << c.left;
}

// Only the second animal's stock changes between cases. The first always has "5", so its button
// has to stay on with price 30.
TEST_F(LimitTexts, ASoldOutAnimalSaysSoByTheTimeLeft) {
  TKLimitDlg* dialog = shown();
  const int now = TillKeep::CommUtil::getCurrentTime();
  struct Case {
    int endTime;
    const char* stock2;
    std::string title2;
    bool enabled2;
  } cases[] = {{now + 3600, "0", text("limitSoldOut"), false},
               {now + 2 * 86400, "0", text("limitSoldOutIn"), false},
               {now + 3600, nullptr, text("limitSoldOut"), false},  // missing: none left
               {now + 3600, "1", "60", true}};
  // onLoadFont applies the offer just read to the labels and buttons, so each case reads one offer
  // and then refreshes the view.
  for (const Case& c : cases) {
    ASSERT_TRUE(dialog->readOffer(reply(c.endTime, "5", c.stock2)));
    dialog->onLoadFont();
    EXPECT_EQ(title(dialog->getSoldbtn2()), c.title2) << (c.stock2 ? c.stock2 : "missing");
    EXPECT_EQ(dialog->getSoldbtn2()->isEnabled(), c.enabled2);
    EXPECT_EQ(dialog->getPriceIcon2()->isVisible(), c.enabled2);
    EXPECT_TRUE(dialog->getSoldbtn1()->isEnabled());
    EXPECT_EQ(title(dialog->getSoldbtn1()), "30");
  }
}

// An offer without the run's length advertises the whole days left; the
// footer stays empty until the server names its number.
TEST_F(LimitTexts, TheFooterWaitsForTheServersNumber) {
  TKLimitDlg* dialog = shown();
  // Before any offer the footer and the world-wide number are both empty.
  EXPECT_EQ(std::string(dialog->getLimitTip()->getString()), "");
  EXPECT_EQ(std::string(dialog->getLimitAllNumLb()->getString()), "");
  // One day and a minute left, with no run length in the offer, is advertised as 2 days, and the
  // number given in number_config shows in the footer.
  CCDictionary* result = reply(TillKeep::CommUtil::getCurrentTime() + 86400 + 60, "5", "5");
  static_cast<CCDictionary*>(result->objectForKey("data"))
      ->setObject(CCString::create("300"), "number_config");
  ASSERT_TRUE(dialog->readOffer(result));
  dialog->onLoadFont();
  EXPECT_EQ(std::string(dialog->getLimitTip()->getString()),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("limittip", "300", "2"));
  EXPECT_EQ(std::string(dialog->getLimitAllNumLb()->getString()), "300");
}

TEST_F(LimitTexts, ARepliesWithoutDataOrIntervalAreHandledSafely) {
  TKLimitDlg* dialog = shown();
  // Both an empty reply and a null reply return false and leave the item ids as they were, that
  // is, empty.
  EXPECT_FALSE(dialog->readOffer(CCDictionary::create()));
  EXPECT_FALSE(dialog->readOffer(nullptr));
  EXPECT_EQ(dialog->getItemId1(), "");
  // A zero interval would ask every frame: one second is the least.
  ASSERT_TRUE(dialog->readOffer(reply(0, "1", "1", "0")));
  // A "timerefresh" of 0 becomes a one-second interval.
  EXPECT_EQ(dialog->refreshSeconds(), 1);
  // One id only: the second stays empty and reads as sold out.
  CCDictionary* one = reply(0, "1", "1");
  // An "id" holding a single id leaves the second id and its stock empty.
  static_cast<CCDictionary*>(one->objectForKey("data"))->setObject(CCString::create("10046"), "id");
  ASSERT_TRUE(dialog->readOffer(one));
  EXPECT_EQ(dialog->getItemId2(), "");
  EXPECT_EQ(dialog->getStock2(), "");
}

TEST_F(LimitTexts, TappingAnAnimalShowsOnlyItsBubbleForTwoSeconds) {
  TKLimitDlg* dialog = shown();
  // Tapping the first animal shows only its bubble and cancels the opening sequence. The bubble is
  // still up at 1.5 s and gone at 2.5 s, which matches a two-second show.
  dialog->onEmptyClick(dialog->getEmptybtn1());
  EXPECT_TRUE(dialog->getTipLayer1()->isVisible());
  EXPECT_FALSE(dialog->getTipLayer2()->isVisible());
  // The opening bubble show is cancelled: nothing turns bubble two on.
  advance(1.5f);
  EXPECT_TRUE(dialog->getTipLayer1()->isVisible());
  EXPECT_FALSE(dialog->getTipLayer2()->isVisible());
  advance(1.0f);
  EXPECT_FALSE(dialog->getTipLayer1()->isVisible());
  EXPECT_FALSE(dialog->getTipLayer2()->isVisible());
  // Tapping the second animal shows its bubble and hides the first.
  dialog->onEmptyClick(dialog->getEmptybtn2());
  EXPECT_FALSE(dialog->getTipLayer1()->isVisible());
  EXPECT_TRUE(dialog->getTipLayer2()->isVisible());
}

TEST_F(LimitTexts, TheOpeningShowsBubbleOneThenTwoThenNone) {
  // Without a tap, the opening sequence shows bubble one at about 2 s, bubble two at about 4 s,
  // and neither at about 6 s. The 2.1-second steps leave a margin for each switch.
  TKLimitDlg* dialog = shown();
  EXPECT_FALSE(dialog->getTipLayer1()->isVisible());
  advance(2.1f);
  EXPECT_TRUE(dialog->getTipLayer1()->isVisible());
  EXPECT_FALSE(dialog->getTipLayer2()->isVisible());
  advance(2.1f);
  EXPECT_FALSE(dialog->getTipLayer1()->isVisible());
  EXPECT_TRUE(dialog->getTipLayer2()->isVisible());
  advance(2.1f);
  EXPECT_FALSE(dialog->getTipLayer1()->isVisible());
  EXPECT_FALSE(dialog->getTipLayer2()->isVisible());
}

}  // namespace
