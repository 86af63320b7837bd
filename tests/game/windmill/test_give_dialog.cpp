// The windmill help's main dialog against the local game server: the list
// (waiting helps first), the helps-left line, a collect from a row, the send
// marks and the send button, the level-up button and what a collect does
// once today's helps are in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKWinnowerPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Winnower/TKWinnowerLevelUpPopup.h"
#include "View/Dlg/Winnower/TKWinnowerGiveItem.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "View/Widget/TKShowScrollingText.h"
#include "WindmillTestEnv.h"
#include "testkit/Pixels.h"
#include "gamekit/CallLog.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/TKShowScrollingText.h"

namespace windmill {
namespace {

using TillKeep::TKWinnowerGiveItem;
using TillKeep::TKWinnowerGivePopup;

// Raw localized text for a key, used to build the labels expected, such as the text of "diano"
// followed by "3/10".
std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

class GiveDialog : public WindmillTest {
 protected:
  // Recorded scrolling texts and feature calls are cleared, so lastMessage and the call checks see
  // only what this test caused.
  void SetUp() override {
    WindmillTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetScrollingTexts();
    gamekit::featureCalls().clear();
  }
  void TearDown() override {
    // The level-up dialog a collect at the limit opened goes too: left in
    // the popup queue it would show in a later case.
    TillKeep::TKPopupManager::shared()->closeAll();
    if (TillKeep::TKWinnowerLevelUpPopup::hasShared()) {
      TillKeep::TKWinnowerLevelUpPopup::shared()->purgePopup();
    }
    // The give dialog, if one exists, is purged too before the base teardown.
    if (TKWinnowerGivePopup::existing() != nullptr) TKWinnowerGivePopup::existing()->purgePopup();
    WindmillTest::TearDown();
  }
  // The dialog is shown through the popup manager, then five frames are pumped before the test
  // reads its list or labels.
  TKWinnowerGivePopup* show() {
    TKWinnowerGivePopup* dialog = TKWinnowerGivePopup::shared();
    TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    gamekit::pumpFrames(5);
    return dialog;
  }
  // Gives null while the list or its inner table is not built yet, and the cast gives null for
  // anything other than a give item.
  TKWinnowerGiveItem* row(TKWinnowerGivePopup* dialog, unsigned int index) {
    auto* list = dialog->getTableView();
    if (list == nullptr || list->getTableView() == nullptr) return nullptr;
    return dynamic_cast<TKWinnowerGiveItem*>(list->getTableView()->cellAtIndex(index));
  }
  // The current scrolling text's label wins; without one, the last text gamekit recorded, and an
  // empty string when none was.
  std::string lastMessage() {
    if (auto* current = TillKeep::TKShowScrollingText::getCurrent()) {
      if (current->getLabel() != nullptr) return current->getLabel()->getString();
    }
    const auto& texts = gamekit::scrollingTexts();
    return texts.empty() ? "" : texts.back();
  }
  /// Bea sends Cal help, then Cal is the game's player (the network's
  /// names known to the controller only when `withNames`).
  void calWithBeasHelp(bool withNames = true) {
    ASSERT_TRUE(become("dev:wind-bea", cal, "Cal"));
    engine2d::CCArray* rows = engine2d::CCArray::create();
    TKWinnowerController::shared()->parseTableViewData(rows);
    TKWinnowerController::shared()->doSendAllAct();
    ASSERT_TRUE(pinwheelAnswered(1));
    ASSERT_TRUE(become("dev:wind-cal", bea, "Bea", withNames));
  }
};

TEST_F(GiveDialog, CollectFromARowCountsDownTheHelpsLeft) {
  calWithBeasHelp();
  TKWinnowerController* wind = TKWinnowerController::shared();
  // Limit 10 with 7 collected: the info label should read 3/10 helps left.
  wind->setDailyLimit(10);
  wind->setReceivedToday(7);
  TKWinnowerGivePopup* dialog = show();
  ASSERT_EQ(dialog->getTableViewData()->count(), 1u);
  EXPECT_FALSE(dialog->getInfoTTF1()->isVisible());
  EXPECT_EQ(std::string(dialog->getInfoTTF()->getString()), text("diano") + "3/10");
  EXPECT_EQ(std::string(dialog->getLevelTTF()->getString()), text("Level") + "1");
  EXPECT_TRUE(dialog->getUpdateBtn()->isEnabled());
  // A waiting help is not marked for sending: nothing to send yet.
  EXPECT_FALSE(dialog->getSendBtn()->isEnabled());

  TKWinnowerGiveItem* cell = row(dialog, 0);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->getRecord(), nullptr);
  EXPECT_EQ(cell->getRecord()->gameuid, bea);
  EXPECT_TRUE(cell->getReceiveBtn()->isVisible());
  // The collect button carries the pulse action while its help waits.
  EXPECT_NE(cell->getReceiveBtn()->getActionByTag(TKWinnowerGiveItem::kPulseTag), nullptr);
  EXPECT_FALSE(cell->getSendBtn()->isVisible());
  EXPECT_EQ(std::string(cell->getNameTTF()->getString()), "Bea");

  // The feed setting is still 0 before the first collect of the day and becomes 1 after it.
  const int feedBefore = TillKeep::TKStaticData::shared()->getInt("winnowerFeed", 0);
  EXPECT_EQ(feedBefore, 0);
  cell->onReiceveBtn(nullptr, 0);
  EXPECT_FALSE(cell->getReceiveBtn()->isVisible());
  // The label counts down at once, to 2/10, before the server has answered.
  EXPECT_EQ(std::string(dialog->getInfoTTF()->getString()), text("diano") + "2/10");
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt("winnowerFeed", 0), 1)
      << "the day's story is told once";
  ASSERT_TRUE(pinwheelAnswered(2));
  // The local count of 7 plus one is replaced by the server's count for today, 1, once its answer
  // arrives.
  ASSERT_TRUE(waitFor([&] { return wind->getReceivedToday() == 1; }))
      << "the server's count of today";
  // The last request whose body has "receive" carries Bea's game id.
  EXPECT_NE(lastBodyWith("\"receive\"").find(std::to_string(bea)), std::string::npos);
}

TEST_F(GiveDialog, AtTheDailyLimitACollectOffersTheLevelUpOrTellsTheTopLevel) {
  calWithBeasHelp();
  TKWinnowerController* wind = TKWinnowerController::shared();
  // At level 4 with 20 of 20 collected, a collect opens the level-up popup of type 1 and collects
  // nothing.
  wind->setDailyLimit(20);
  wind->setReceivedToday(20);
  wind->setLevel(4);
  TKWinnowerGivePopup* dialog = show();
  TKWinnowerGiveItem* cell = row(dialog, 0);
  ASSERT_NE(cell, nullptr);
  const int seen = commandsSeen("BigPinwheel");
  cell->onReiceveBtn(nullptr, 0);
  ASSERT_TRUE(TillKeep::TKWinnowerLevelUpPopup::hasShared());
  EXPECT_EQ(TillKeep::TKWinnowerLevelUpPopup::shared()->getType(), 1);
  EXPECT_EQ(wind->getReceivedToday(), 20) << "nothing collected";

  // Level 5 is the top: the update button is off and a collect only shows the "UpInfo" message
  // filled with 5 and 30.
  wind->setLevel(5);
  wind->setDailyLimit(30);
  wind->setReceivedToday(30);
  dialog->initUpdateInfo();
  EXPECT_FALSE(dialog->getUpdateBtn()->isEnabled());
  cell->onReiceveBtn(nullptr, 0);
  EXPECT_EQ(lastMessage(),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("UpInfo", "5", "30"));
  gamekit::pumpFrames(10);
  // Ten frames later no BigPinwheel command was sent, so the refused collect never reached the
  // server.
  EXPECT_EQ(commandsSeen("BigPinwheel"), seen);
}

TEST_F(GiveDialog, MarksDriveTheSendButtonAndTheEndOfTheRunRefusesAMark) {
  ASSERT_TRUE(become("dev:wind-bea", cal, "Cal"));
  TKWinnowerController* wind = TKWinnowerController::shared();
  TKWinnowerGivePopup* dialog = show();
  TKWinnowerGiveItem* cell = row(dialog, 0);
  ASSERT_NE(cell, nullptr);
  // Cal is Bea's only friend; she may be sent help, so her row starts marked and the send button
  // is on.
  EXPECT_TRUE(cell->getCashImg()->isVisible()) << "a friend one may send to starts marked";
  EXPECT_TRUE(dialog->getSendBtn()->isEnabled());
  cell->onSendBtn(nullptr, 0);  // unmark
  EXPECT_FALSE(cell->getCashImg()->isVisible());
  EXPECT_FALSE(dialog->getSendBtn()->isEnabled());

  // After the run, a friend whose reserve2 is 246 or less cannot be marked.
  const int end = wind->getEndTime();
  wind->setEndTime(TillKeep::CommUtil::getCurrentTime() - 5);
  // With the run ended five seconds ago, reserve2 of 246 is not above 246, so the mark is refused
  // and the "winnowertips" text shown.
  cell->getRecord()->reserveValue2 = 246;
  cell->onSendBtn(nullptr, 0);
  EXPECT_FALSE(cell->getCashImg()->isVisible());
  EXPECT_EQ(lastMessage(), text("winnowertips"));
  dialog->onGameTick();
  EXPECT_FALSE(dialog->getCloseTTF()->isVisible()) << "no time left to show";
  wind->setEndTime(end);

  // Marked again and sent: the row counts down and the button is off.
  cell->onSendBtn(nullptr, 0);
  EXPECT_TRUE(dialog->getSendBtn()->isEnabled());
  dialog->onSendBtn(nullptr, 0);
  EXPECT_FALSE(dialog->getSendBtn()->isEnabled());
  // The row is fetched again after the send, since the list is drawn anew with the count-down.
  cell = row(dialog, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->getTimeTTF()->isVisible());
  EXPECT_FALSE(cell->getSendBtn()->isVisible());
  // The send reaches the server as its first pinwheel answer.
  ASSERT_TRUE(pinwheelAnswered(1));
}

TEST_F(GiveDialog, MixedRowsDrawTheirOwnButtons) {
  // Three friends in three states: Bea's help waits (the collect button),
  // Dan may be sent help (the send button), Eve was sent help (a count-down
  // instead of a button). Each row draws its own.
  calWithBeasHelp();
  // Dan and Eve exist only in the session and in the network result built here.
  const int dan = 990001, eve = 990002;
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  TKFacebookRequestResult* network = TKFacebookRequestResult::create();
  // The result is given Cal's account name, with Bea from the server and the two local friends.
  network->setUserName("dev:wind-cal");
  network->addFriend(accountOf(bea), "Bea", "", "");
  for (const auto& f : {std::make_pair(dan, "Dan"), std::make_pair(eve, "Eve")}) {
    TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
    other->gameuid = f.first;
    other->facebookId = accountOf(f.first);
    other->displayName = f.second;
    other->level = 9;
    session->snsFriendList->addObject(other);
    network->addFriend(accountOf(f.first), f.second, "", "");
  }
  TKWinnowerController* wind = TKWinnowerController::shared();
  wind->onFBConnectResultNotified(network);
  // A send time an hour ahead puts Eve in the sent state, so her row shows a count-down.
  wind->addSendPlayer(eve, TillKeep::CommUtil::getCurrentTime() + 3600);
  TKWinnowerGivePopup* dialog = show();
  gamekit::pumpFrames(10);
  ASSERT_EQ(dialog->getTableViewData()->count(), 3u);
  // Rows are keyed by game id, so each row's buttons are checked no matter the order.
  std::map<int, TKWinnowerGiveItem*> cells;
  for (unsigned int i = 0; i < 3; ++i) {
    TKWinnowerGiveItem* cell = row(dialog, i);
    ASSERT_NE(cell, nullptr) << i;
    ASSERT_NE(cell->getRecord(), nullptr) << i;
    cells[cell->getRecord()->gameuid] = cell;
  }
  ASSERT_EQ(cells.size(), 3u);
  TKWinnowerGiveItem* waiting = cells[bea];
  TKWinnowerGiveItem* open = cells[dan];
  TKWinnowerGiveItem* sent = cells[eve];
  ASSERT_TRUE(waiting && open && sent);
  EXPECT_TRUE(waiting->getReceiveBtn()->isVisible());
  EXPECT_TRUE(open->getSendBtn()->isVisible());
  EXPECT_TRUE(open->getCashImg()->isVisible());
  EXPECT_FALSE(sent->getSendBtn()->isVisible());
  EXPECT_FALSE(sent->getCashImg()->isVisible());
  EXPECT_TRUE(sent->getTimeTTF()->isVisible());
  // The count-down is written on the switched-off send button, not under it.
  engine2d::CCNode* countdown = sent->getTimeTTF();
  engine2d::CCNode* offButton = sent->getSendBtn1();
  EXPECT_TRUE(offButton->isVisible());
  // Sharing a parent makes z-order and child index comparable.
  ASSERT_EQ(countdown->getParent(), offButton->getParent());
  engine2d::CCArray* siblings = countdown->getParent()->getChildren();
  EXPECT_TRUE(countdown->getZOrder() > offButton->getZOrder() ||
              (countdown->getZOrder() == offButton->getZOrder() &&
               siblings->indexOfObject(countdown) > siblings->indexOfObject(offButton)))
      << "\"Again in\" is drawn after the greyed button";
  // The count-down's anchor lies inside the greyed button's box.
  EXPECT_TRUE(offButton->boundingBox().containsPoint(countdown->getPosition()));

  // The same place of a control in another row, on the screen.
  auto at = [](TKWinnowerGiveItem* cell, engine2d::CCNode* control) {
    const engine2d::CCPoint p = control->getParent()->convertToWorldSpace(control->getPosition());
    const engine2d::CCPoint origin = cell->convertToWorldSpace(engine2d::CCPoint(0, 0));
    return p - origin;
  };
  // Screen pixel at a row's origin plus an offset, after the scene is drawn.
  auto pixel = [](TKWinnowerGiveItem* cell, const engine2d::CCPoint& offset) {
    const engine2d::CCPoint p = cell->convertToWorldSpace(engine2d::CCPoint(0, 0)) + offset;
    return testkit::readPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // The scene is drawn once before any pixel is read.
  drawScene();
  const engine2d::CCPoint collect = at(waiting, waiting->getReceiveBtn());
  // Dan's row wears the send mark (Eve's shows its count-down instead).
  const engine2d::CCPoint send = at(open, open->getCashImg());
  const testkit::RGBA collectShown = pixel(waiting, collect);
  const testkit::RGBA collectNone = pixel(open, collect);
  const testkit::RGBA sendShown = pixel(open, send);
  const testkit::RGBA sendNone = pixel(sent, send);
  // Colours count as the same within 24; the collect button's spot must differ between Bea's row
  // and Dan's.
  EXPECT_FALSE(testkit::near(collectShown, collectNone, 24))
      << "the waiting help's button, drawn on its row only";
  EXPECT_FALSE(testkit::near(sendShown, sendNone, 24)) << "the send mark, not on the sent row";
  // Eve's button is off (help sent) and drawn dimmed; Dan's may be pressed.
  const testkit::RGBA sentButton = pixel(sent, collect);
  EXPECT_FALSE(testkit::near(sentButton, collectNone, 24)) << "the sent row's button drawn off";
  // The summed red, green and blue of the greyed button are below those of the same spot in Dan's
  // row.
  EXPECT_LT(sentButton.r + sentButton.g + sentButton.b, collectNone.r + collectNone.g + collectNone.b)
      << "an off button is darker than one that can be pressed";
  screenshot("windmill_mixed_rows.png", 1024, 768);
}

TEST_F(GiveDialog, OpenedBeforeTheNetworksNamesItAsksForThemAndNamesItsRows) {
  // Cal's game loaded while logged out of the network: the controller has no
  // names. Logged in since, Cal opens the dialog; it asks the network itself
  // and the waiting help's row gets Bea's name and level when they come.
  calWithBeasHelp(false);
  TKWinnowerController* wind = TKWinnowerController::shared();
  TKUtilies::fbLogin();
  ASSERT_TRUE(waitFor([] { return TKUtilies::fbIsLogin(); }));
  gamekit::pumpFrames(20);
  // Twenty frames after login the names are still missing, so any names later come from the
  // dialog's own request.
  ASSERT_FALSE(wind->hasFBNames());
  TKWinnowerGivePopup* dialog = show();
  ASSERT_TRUE(waitFor([&] { return wind->hasFBNames(); })) << "the dialog asked for the names";
  gamekit::pumpFrames(5);
  ASSERT_EQ(dialog->getTableViewData()->count(), 1u);
  TKWinnowerGiveItem* cell = row(dialog, 0);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->getRecord(), nullptr);
  EXPECT_EQ(cell->getRecord()->gameuid, bea);
  EXPECT_TRUE(cell->getReceiveBtn()->isVisible()) << "her help waits";
  const std::string networkName = wind->getFBName(accountOf(bea));
  EXPECT_FALSE(networkName.empty());
  EXPECT_EQ(std::string(cell->getNameTTF()->getString()), networkName)
      << "the name the network gives her";
  // The level label comes with the names, showing "7" for Bea.
  EXPECT_EQ(std::string(cell->getLevelTTF()->getString()), "7");
  EXPECT_FALSE(dialog->getInfoTTF1()->isVisible());
}

TEST_F(GiveDialog, RefreshOncePerDay) {
  ASSERT_TRUE(become("dev:wind-bea", cal, "Cal"));
  TKWinnowerGivePopup* dialog = show();
  // The refresh click turns the button off, shows the loading sprite and hides the item layer.
  ASSERT_TRUE(dialog->getRefreshBtn()->isEnabled());
  dialog->onRefreshClick(nullptr, 0);
  EXPECT_FALSE(dialog->getRefreshBtn()->isEnabled());
  EXPECT_TRUE(dialog->getLoadSp()->isVisible());
  EXPECT_FALSE(dialog->getItemLayer()->isVisible());
  dialog->close();
  gamekit::pumpFrames(5);
  // A dialog opened again the same day keeps the button off and shows no loading sprite.
  dialog = show();
  EXPECT_FALSE(dialog->getRefreshBtn()->isEnabled()) << "the same day";
  EXPECT_FALSE(dialog->getLoadSp()->isVisible());
}

// The button titled `title` under `node`, depth first.
engine2d::extension::CCControlButton* buttonTitled(engine2d::CCNode* node, const char* title) {
  // The node itself is checked first, then each child in order, depth first; the first match is
  // returned, and a null node matches nothing.
  if (auto* button = dynamic_cast<engine2d::extension::CCControlButton*>(node)) {
    engine2d::CCString* t = button->getTitleForState(engine2d::extension::CCControlStateNormal);
    if (t != nullptr && std::string(t->getCString()) == title) return button;
  }
  for (unsigned int i = 0; node != nullptr && i < node->getChildrenCount(); ++i) {
    auto* child = static_cast<engine2d::CCNode*>(node->getChildren()->objectAtIndex(i));
    if (auto* found = buttonTitled(child, title)) return found;
  }
  return nullptr;
}

// The content rectangle put through the node-to-world transform, giving its box on the screen.
engine2d::CCRect worldBox(engine2d::CCNode* node) {
  const engine2d::CCSize size = node->getContentSize();
  return engine2d::CCRectApplyAffineTransform(engine2d::CCRect(0, 0, size.width, size.height),
                                              node->nodeToWorldTransform());
}

TEST_F(GiveDialog, TheRefreshButtonStandsClearOfTheCloseButton) {
  ASSERT_TRUE(become("dev:wind-bea", cal, "Cal"));
  TKWinnowerGivePopup* dialog = show();
  engine2d::extension::CCControlButton* close = buttonTitled(dialog->getDisplyObject(), "X");
  ASSERT_NE(close, nullptr);
  ASSERT_NE(dialog->getRefreshBtn(), nullptr);
  const engine2d::CCRect refresh = worldBox(dialog->getRefreshBtn());
  const engine2d::CCRect x = worldBox(close);
  // On a failure the message gives both buttons' vertical spans.
  EXPECT_FALSE(refresh.intersectsRect(x))
      << "R " << refresh.getMinY() << ".." << refresh.getMaxY() << ", X " << x.getMinY() << ".."
      << x.getMaxY();
}

}  // namespace
}  // namespace windmill
