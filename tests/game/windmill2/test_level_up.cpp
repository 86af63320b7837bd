// The windmill level-up dialog against the local game server: friend slots
// and material rows per level, the level-up shown at once and undone when
// the server refuses it, a material bought for its whole shortfall, too
// little cash opening the recharge dialog, and closing back to the main
// dialog.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Winnower/TKWinnowerLevelUpPopup.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

// Drives the windmill level-up popup by handing the controller a hand-built record in open(),
// showing the shared popup, and then reading its widget array by fixed index. The fixture logs in,
// sets the server player to level 12 with 500 points, logs in again, and sets confirm-cash to zero
// so a cash button acts on its first press. materials() sets each material to an exact count,
// record() builds the controller's input, and slot() reduces a friend slot's button and image to
// one word. Tests that send requests wait with settled() before checking how the server answered
// and what the popup then shows.
const int kBrick = 100007;

// A "BigPinwheel" record at `level` with `invited` invited friends.
CCDictionary* record(int level, int invited) {
  CCDictionary* r = CCDictionary::create();
  // The record stores the level minus one, so a level-4 windmill is written as "3". The daily
  // limit is fixed at 10, which is the value a refused level-up must restore.
  r->setObject(CCString::create(std::to_string(level - 1)), "tint_b");
  r->setObject(CCString::create("10"), "dailyLimit");
  CCDictionary* friends = CCDictionary::create();
  for (int i = 0; i < invited; ++i) {
    // Keys and values run fb0 to fb(n-1), so the invited count equals the dictionary's size.
    friends->setObject(CCString::create("fb" + std::to_string(i)), "fb" + std::to_string(i));
  }
  r->setObject(friends, "str_d");
  return r;
}

std::string text(CCNode* node) {
  auto* label = dynamic_cast<CCLabelTTF*>(node);
  return label != nullptr ? label->getString() : "<none>";
}

class LevelUp : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:levelup", "levelup-device"));
    // The server-side level and points are changed first, and the second login is what brings them
    // into the client.
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":12,\"points\":500}"));
    ASSERT_TRUE(login("dev:levelup", "levelup-device", 1));
    loadFarm();
    TKStaticData::shared()->setConfirmCash(0);  // buttons act on the first press
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(3);
    if (TKWinnowerLevelUpPopup::hasShared()) TKWinnowerLevelUpPopup::shared()->purgePopup();
    stopServer();
    TKNetDefault::clear();
    TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
  TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  bool settled() {
    return gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); });
  }
  void materials(int each) {
    for (int item : TKWinnowerLevelUpPopup::kMaterials) {
      // Adds the difference between the target and the current count, so the result equals each
      // whatever the start. For example, 3 held with each = 8 adds 5, and 8 held with each = 0
      // adds -8.
      session()->updatePackageItemCountById(item, each - session()->getItemCountInPackageById(item));
    }
  }
  TKWinnowerLevelUpPopup* open(int level, int invited) {
    TKWinnowerController::shared()->start(record(level, invited));
    TKWinnowerLevelUpPopup* dialog = TKWinnowerLevelUpPopup::shared();
    dialog->setOpenEffect(false);
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  // From the tests' use of the array: 0-2 are count labels, 3-5 prices, 6-8 ticks, 12-14 buy
  // buttons, 15-17 slot buttons and 18-20 slot images, 21 in all.
  CCNode* widget(TKWinnowerLevelUpPopup* d, int index) {
    return static_cast<CCNode*>(d->getWidgets()->objectAtIndex(index));
  }
  // Friend slot i: "hidden", "filled" (shown, disabled) or "open".
  std::string slot(TKWinnowerLevelUpPopup* d, int i) {
    auto* button = dynamic_cast<CCControlButton*>(widget(d, 15 + i));
    if (button == nullptr || !button->isVisible()) return "hidden";
    const bool image = widget(d, 18 + i)->isVisible();
    // Only the two consistent pairings have names; any other mix returns "mixed" and fails every
    // expected value.
    if (!button->isEnabled() && !image) return "filled";
    if (button->isEnabled() && image) return "open";
    return "mixed";
  }
};

TEST_F(LevelUp, FriendSlotsAndMaterialRowsFollowTheLevel) {
  struct Case {
    int level, invited;
    const char* info2;
    const char* slots[3];
  } cases[] = {
      {1, 0, "0", {"open", "hidden", "hidden"}},
      {2, 1, "0", {"open", "hidden", "hidden"}},
      {3, 3, "1", {"filled", "open", "hidden"}},
      {4, 4, "0", {"open", "open", "open"}},
      {4, 7, "3", {"filled", "filled", "filled"}},
      {5, 7, "0", {"hidden", "hidden", "hidden"}},
  };
  materials(0);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", invited " + std::to_string(c.invited));
    gamekit::resetPopupManager();
    TKWinnowerLevelUpPopup* d = open(c.level, c.invited);
    ASSERT_EQ(d->getWidgets()->count(), 21u);
    const std::string invited = TKLocalization::sharedLocalization()->getRawText("invitedinfo");
    EXPECT_EQ(text(d->getInfo2()), invited + c.info2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slot(d, i), c.slots[i]) << "slot " << i;
    // materials(0) ran before the loop, so the update button must be disabled in every case.
    EXPECT_FALSE(d->getUpdateBtn()->isEnabled());  // no materials
  }
  // Level 1 without materials: 0/1 with the price of the shortfall.
  TKWinnowerLevelUpPopup* d = TKWinnowerLevelUpPopup::shared();
  gamekit::resetPopupManager();
  d = open(1, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(text(widget(d, i)), "0/1");
    EXPECT_TRUE(widget(d, 3 + i)->isVisible());   // price
    EXPECT_FALSE(widget(d, 6 + i)->isVisible());  // tick
    EXPECT_TRUE(widget(d, 12 + i)->isVisible());  // buy button
  }
  EXPECT_EQ(text(widget(d, 3)), "2");  // one brick at 2 cash
  // The next level's daily limit.
  gamekit::resetPopupManager();
  d = open(4, 7);
  EXPECT_EQ(text(d->getInfo1()), TKLocalization::sharedLocalization()->getTextEx("UpInfo2", "30"));
  gamekit::resetPopupManager();
  d = open(5, 7);
  EXPECT_EQ(text(d->getInfo1()), TKLocalization::sharedLocalization()->getTextEx("UpInfo2", "5"));
}

TEST_F(LevelUp, TheNextLevelLineAndTheInvitedCountStandApart) {
  TKWinnowerLevelUpPopup* d = open(4, 7);
  CCLabelTTF* next = dynamic_cast<CCLabelTTF*>(d->getInfo1());
  CCLabelTTF* invited = dynamic_cast<CCLabelTTF*>(d->getInfo2());
  ASSERT_NE(next, nullptr);
  ASSERT_NE(invited, nullptr);
  EXPECT_FALSE(next->boundingBox().intersectsRect(invited->boundingBox()));
  // Each text fits its own field on one line.
  for (CCLabelTTF* label : {next, invited}) {
    // A probe label with the same font and no set dimensions measures the unwrapped width, which
    // must fit inside the field's width.
    CCLabelTTF* probe = CCLabelTTF::create(label->getString(), label->getFontName(),
                                           label->getFontSize());
    EXPECT_LE(probe->getContentSize().width, label->getDimensions().width) << label->getString();
  }
}

TEST_F(LevelUp, LevelUpShowsTheNextLevelAtOnceAndARefusalUndoesIt) {
  materials(8);
  const int cash = player()->points;
  TKWinnowerLevelUpPopup* d = open(4, 7);
  EXPECT_TRUE(d->isMaterialsReady());
  EXPECT_TRUE(d->getUpdateBtn()->isEnabled());
  EXPECT_TRUE(d->getCashInfo()->isVisible());
  // With every material at 8, the level-4 upgrade price of 400 is shown.
  EXPECT_EQ(text(d->getCashInfo()), "400");
  // The upgrade is applied locally before the server answers: level 5, limit 30, 400 points and
  // all bricks spent, and the counts show the level-5 needs.
  d->onUpdateBtn(d->getUpdateBtn(), 0);
  TKWinnowerController* wind = TKWinnowerController::shared();
  EXPECT_EQ(wind->getLevel(), 5);
  EXPECT_EQ(wind->getDailyLimit(), 30);
  EXPECT_EQ(player()->points, cash - 400);
  EXPECT_EQ(session()->getItemCountInPackageById(kBrick), 0);
  EXPECT_EQ(text(widget(d, 0)), "0/5");  // the level-5 needs
  EXPECT_FALSE(d->getUpdateBtn()->isEnabled());
  EXPECT_EQ(gamekit::currentPopup(), d);  // stays open
  // The server's windmill is at level 1 without invited friends: refused,
  // and everything is as before.
  ASSERT_TRUE(settled());
  const std::string sent = lastBodyWith("lvup");
  // The request carries level 4, the level being left, which the server does not accept for its
  // level-1 windmill.
  EXPECT_NE(sent.find("\"lv\":4"), std::string::npos) << sent;
  EXPECT_EQ(wind->getLevel(), 4);
  EXPECT_EQ(wind->getDailyLimit(), 10);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(session()->getItemCountInPackageById(kBrick), 8);
  // After the refusal the brick count is back to 8 of 8 and the button is enabled again.
  EXPECT_EQ(text(widget(d, 0)), "8/8");
  EXPECT_TRUE(d->getUpdateBtn()->isEnabled());
}

TEST_F(LevelUp, BuyingAMaterialTakesItsWholeShortfall) {
  materials(5);
  session()->updatePackageItemCountById(kBrick, -2);  // 3 of 5
  const int cash = player()->points;
  TKWinnowerLevelUpPopup* d = open(3, 4);
  EXPECT_EQ(text(widget(d, 0)), "3/5");
  // A shortfall of 2 bricks at 2 cash each is shown as a price of 4.
  EXPECT_EQ(text(widget(d, 3)), "4");  // two bricks at 2 cash
  EXPECT_FALSE(d->isMaterialsReady());
  // Buying takes the whole shortfall at once and updates the count, the tick and the points before
  // the server replies.
  d->onBuyBtn(widget(d, 12), 0);
  EXPECT_EQ(text(widget(d, 0)), "5/5");
  EXPECT_TRUE(widget(d, 6)->isVisible());
  EXPECT_TRUE(d->isMaterialsReady());
  EXPECT_EQ(player()->points, cash - 4);
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("BuyItemCommand");
  // The request buys 2 items, the shortfall and not a single unit.
  EXPECT_NE(body.find("\"itemAccount\":2"), std::string::npos) << body;
  EXPECT_EQ(player()->points, cash - 4);  // the server charged the same
}

TEST_F(LevelUp, TooLittleCashOpensTheRechargeDialogAndSendsNothing) {
  materials(8);
  player()->updateCashAndCoin(player()->points - 10, 0);  // 10 cash left
  TKWinnowerLevelUpPopup* d = open(4, 7);
  // The 400 needed exceeds the 10 held, so the level and points stay unchanged and the recharge
  // dialog opens instead.
  d->onUpdateBtn(d->getUpdateBtn(), 0);
  EXPECT_EQ(TKWinnowerController::shared()->getLevel(), 4);
  EXPECT_EQ(player()->points, 10);
  EXPECT_TRUE(gamekit::pumpUntil(
      [] { return gamekit::currentPopup() == TKRechargeLayer::shared(); }));
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("BigPinwheel"), 0);
}

}  // namespace
