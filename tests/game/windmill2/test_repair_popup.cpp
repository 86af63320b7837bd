// The windmill repair popup: the activity's time line (hidden once the end
// has passed, counting down before), mode 1's way to the shop finishing the
// greeting step, mode 0's binding replies (codes 1/2 store the id and close,
// 3/4 store it and log in again, others change nothing) and its close
// leaving the greeting alone.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKActivityManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/TKLocalization.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"

namespace {

using namespace engine2d;
using namespace TillKeep;

// Exercises the repair popup without a server: open() shows the shared popup in a mode, and each
// test calls its tick, button and reply methods directly and reads labels, the activity queue, the
// stored gameuid and the relogin count. inQueue() looks up a key in the activity manager's queue,
// which the tests use to tell whether the greeting step is still pending. bindReply() builds the
// reply shape that the bind callback reads. TearDown purges the activity manager and zeroes the
// controller's end time, so state set by one test does not carry into the next.
bool inQueue(const std::string& key) {
  CCArray* queue = TKActivityManager::shared()->getActivityQueue();
  for (unsigned i = 0; i < queue->count(); ++i) {
    // Every queue entry is cast to CCString, so the queue is expected to hold only strings.
    if (key == static_cast<CCString*>(queue->objectAtIndex(i))->getCString()) return true;
  }
  return false;
}

// Code and gameuid are both stored as strings inside data, with status 0, as the bind callback
// receives them.
CCObject* bindReply(int code, int gameuid) {
  CCDictionary* data = CCDictionary::create();
  data->setObject(CCString::create(std::to_string(code)), "code");
  data->setObject(CCString::create(std::to_string(gameuid)), "gameuid");
  CCDictionary* body = CCDictionary::create();
  body->setObject(data, "data");
  return TKNetResult::create(0, body);
}

class RepairPopup : public dlgtest::DlgTest {
 protected:
  void TearDown() override {
    gamekit::resetPopupManager();
    if (TKWinnowerRepairPopup::hasShared()) TKWinnowerRepairPopup::shared()->purgePopup();
    TKActivityManager::purgeShared();
    // setEndTime changes the shared controller, so it is zeroed here for the next test.
    TKWinnowerController::shared()->setEndTime(0);
    DlgTest::TearDown();
  }
  TKWinnowerRepairPopup* open(int mode) {
    TKWinnowerRepairPopup* popup = TKWinnowerRepairPopup::shared();
    popup->setOpenEffect(false);
    popup->setType(mode);
    manager()->showPopup(popup, true, nullptr, nullptr, true);
    return popup;
  }
};

TEST_F(RepairPopup, TimeLineCountsDownAndHidesOnceTheEndHasPassed) {
  TKWinnowerController* wind = TKWinnowerController::shared();
  // An end five seconds in the past must hide the line on the first tick.
  wind->setEndTime(CommUtil::getCurrentTime() - 5);
  TKWinnowerRepairPopup* popup = open(0);
  ASSERT_NE(popup->getTimeInfoLabel(), nullptr);
  popup->onGameTick();
  EXPECT_FALSE(popup->getTimeInfoLabel()->isVisible());
  // 2 × 3600 + 30 = 7230 seconds, that is two hours and thirty seconds.
  const int rest = 2 * 3600 + 30;
  wind->setEndTime(CommUtil::getCurrentTime() + rest);
  popup->onGameTick();
  EXPECT_TRUE(popup->getTimeInfoLabel()->isVisible());
  const std::string shown = popup->getTimeInfoLabel()->getString();
  // Either value is accepted because a second may pass between setting the end time and the tick.
  EXPECT_TRUE(shown == TKLocalization::sharedLocalization()->getTextEx(
                           "TimeLimit", CommUtil::getClockTimeString2(rest).c_str()) ||
              shown == TKLocalization::sharedLocalization()->getTextEx(
                           "TimeLimit", CommUtil::getClockTimeString2(rest - 1).c_str()))
      << shown;
  // The end passes while it shows.
  wind->setEndTime(CommUtil::getCurrentTime());
  popup->onGameTick();
  EXPECT_FALSE(popup->getTimeInfoLabel()->isVisible());
}

TEST_F(RepairPopup, ModesShowTheirTexts) {
  TKLocalization* loc = TKLocalization::sharedLocalization();
  TKWinnowerRepairPopup* popup = open(1);
  EXPECT_EQ(std::string(popup->getTitleLabel()->getString()), loc->getRawText("FreeGet"));
  EXPECT_EQ(std::string(popup->getBtnInfoLabel()->getString()), loc->getRawText("PutNow"));
  gamekit::resetPopupManager();
  popup = open(0);
  EXPECT_EQ(std::string(popup->getTitleLabel()->getString()), loc->getRawText("repaircont"));
  EXPECT_EQ(std::string(popup->getBtnInfoLabel()->getString()), loc->getRawText("fbinfo"));
  EXPECT_EQ(std::string(popup->getInfoLabel()->getString()), loc->getRawText("repaircont2"));
}

TEST_F(RepairPopup, FreeWindmillOpensTheShopAndTheGreetingGoesOn) {
  // The greeting step must be queued beforehand for its removal to mean anything.
  ASSERT_TRUE(inQueue("showWinnower"));
  TKWinnowerRepairPopup* popup = open(1);
  // In mode 1 the button opens the shop and takes showWinnower off the queue.
  popup->onFbBtn();
  ASSERT_NE(ShopUI::shared(), nullptr);
  EXPECT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == ShopUI::shared(); }));
  EXPECT_FALSE(inQueue("showWinnower"));
}

TEST_F(RepairPopup, ClosingInRepairModeLeavesTheGreetingAlone) {
  ASSERT_TRUE(inQueue("showWinnower"));
  // In mode 0, closing dismisses the popup but keeps the greeting queued.
  open(0)->onCloseBtn();
  EXPECT_TRUE(inQueue("showWinnower"));
  EXPECT_NE(gamekit::currentPopup(), TKWinnowerRepairPopup::shared());
}

TEST_F(RepairPopup, BindRepliesByCode) {
  struct Case {
    int code;
    bool stores, closes, relogs;
  } cases[] = {{1, true, true, false},  {2, true, true, false}, {3, true, false, true},
               {4, true, false, true},  {5, false, false, false}, {0, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The game controller is reset for each case so that the relogin count only reflects that
    // case.
    gamekit::resetGameController();
    // Seeding 11 makes a stored 4242 visible, and an unchanged 11 shows that nothing was stored.
    TKStaticData::shared()->setGameuid(11);
    TKWinnowerRepairPopup* popup = open(0);
    popup->onBindFacebook(bindReply(c.code, 4242));
    EXPECT_EQ(TKStaticData::shared()->getGameuid(), c.stores ? 4242 : 11);
    // (A relogin takes the screen over itself.)
    if (!c.relogs) {
      EXPECT_EQ(gamekit::currentPopup() != popup, c.closes);
    }
    EXPECT_EQ(gamekit::reloginCount() > 0, c.relogs);
    // Each closing case also shows the bindingSuccess text.
    if (c.closes) {
      ASSERT_NE(TKShowScrollingText::getCurrent(), nullptr);
      EXPECT_EQ(std::string(TKShowScrollingText::getCurrent()->getLabel()->getString()),
                TKLocalization::sharedLocalization()->getRawText("bindingSuccess"));
    }
    gamekit::resetPopupManager();
  }
  // A reply without data changes nothing.
  TKWinnowerRepairPopup* popup = open(0);
  // A null reply must leave the popup open.
  popup->onBindFacebook(nullptr);
  EXPECT_EQ(gamekit::currentPopup(), popup);
}

}  // namespace
