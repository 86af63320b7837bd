// Asking for the windmill's help against the local game server: the friend
// grid (rows of four, a reused row hiding its extra cells, one mark at a
// time, the confirm button), a granted help (the asked flag, two axes and
// two saws, then the repair popup while not logged in), the replies that
// grant nothing, the invitation mode's limit of 50; and the ask-by-id
// dialog (digits only, never the own id, an unknown id refused, a granted
// help leading on).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWinnowerPlayer.h"
#include "Support/TKFacebookRequestResult.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/RainBowHorse/RainBowHorseLayer2.h"
#include "View/Dlg/Winnower/TKWFriendSelectItem.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

// Drives the friend-selection dialog and the ask-by-id dialog through their own click and callback
// methods while a local farm server answers the requests they send. The AskForHelp fixture starts
// the server, logs in, waits for the friend list to load, and then clears the windmill
// controller's selected uid and asked flag, so every test starts with nothing chosen and no help
// asked. friends() feeds a social-network result into the controller, open() shows the shared
// dialog in a given mode, and settled() waits for the request queue to drain before a test reads
// what the server did. AskById keeps that setup and only adds helpers for the id dialog.
std::string floatingText() {
  TKShowScrollingText* shown = TKShowScrollingText::getCurrent();
  return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
}
// Tests compare against the loaded localization rather than fixed strings, so they hold whatever
// language files are in use.
std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Builds a result shaped as {data: {code}} with status 0, which a test hands straight to the
// dialog's success callback without a server. A null code leaves the data dictionary empty, which
// models a reply that carries no code at all.
CCObject* helpReply(const char* code) {
  CCDictionary* data = CCDictionary::create();
  if (code != nullptr) data->setObject(CCString::create(code), "code");
  CCDictionary* body = CCDictionary::create();
  body->setObject(data, "data");
  return TKNetResult::create(0, body);
}

class AskForHelp : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // A fatal failure in the base setup stops here, before any server is started.
    if (HasFatalFailure()) return;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:askhelp", "askhelp-device"));
    TKGameController::shared()->doLoadFriendData(false);
    // pumpUntil gives up and returns false if the flag never turns on, and the ASSERT then fails
    // the setup.
    ASSERT_TRUE(gamekit::pumpUntil([] { return TKGameController::shared()->getIsFriendListLoaded(); }));
    TKWinnowerController* wind = TKWinnowerController::shared();
    // The controller is a shared singleton that survives between tests. Stopping it and resetting
    // the selection to -1 and the asked flag gives the baseline the tests check against, such as
    // the -1 expected after a click on an empty cell.
    wind->stop();
    wind->setSelectGameUid(-1);
    wind->setAskedForHelp(false);
  }
  void TearDown() override {
    // Popups are dismissed and a few frames pumped before the shared dialogs are purged.
    // hasShared() is checked first so that a dialog a test never opened is not created just to be
    // purged.
    gamekit::resetPopupManager();
    gamekit::pumpFrames(3);
    if (TKWFriendSelectUI::hasShared()) TKWFriendSelectUI::shared()->purgePopup();
    if (RainBowHorseLayer2::hasShared()) RainBowHorseLayer2::shared()->purgePopup();
    if (TKWinnowerRepairPopup::hasShared()) TKWinnowerRepairPopup::shared()->purgePopup();
    // Teardown runs in the reverse order of SetUp: controller, server, network defaults, object
    // manager, and the base fixture last.
    TKWinnowerController::shared()->stop();
    stopServer();
    TKNetDefault::clear();
    TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
  TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
  // Returns false if the queue never empties; callers wrap it in ASSERT_TRUE so that later checks
  // never read a half-finished exchange.
  bool settled() {
    return gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // `n` playing friends known to the social network; the first ones are
  // the given server players.
  void friends(int n, const std::vector<int>& gameuids = {}) {
    TKFacebookRequestResult* result = TKFacebookRequestResult::create();
    for (int i = 0; i < n; ++i) {
      // Social ids run 900, 901, and so on; each one is used twice, once in the network result and
      // once as the matching player's facebookId.
      const std::string id = std::to_string(900 + i);
      result->addFriend(id, "Friend " + std::to_string(i), "", "");
      TKPlayer* player = TKPlayer::create();
      // Given uids come first and the rest get 800000 + i. For example, n = 3 with {friendId}
      // gives friendId, 800001 and 800002; only the given ones are real server players.
      player->gameuid = i < static_cast<int>(gameuids.size()) ? gameuids[i] : 800000 + i;
      player->facebookId = id;
      player->displayName = "Friend " + std::to_string(i);
      // The network result supplies the social side and the session's list supplies the game side,
      // and the two are linked by the same id.
      session()->snsFriendList->addObject(player);
    }
    // The controller is stopped first and then given the result as if the network had just
    // answered.
    TKWinnowerController::shared()->stop();
    TKWinnowerController::shared()->onFBConnectResultNotified(result);
  }
  // Turning the open effect off puts the dialog fully in place without waiting for an animation.
  // The mode is set before showPopup; the tests use mode 0 for the help grid and mode 1 for
  // invitations.
  TKWFriendSelectUI* open(int mode) {
    TKWFriendSelectUI* dialog = TKWFriendSelectUI::shared();
    dialog->setOpenEffect(false);
    dialog->setType(mode);
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
};

TEST_F(AskForHelp, FiveFriendsMakeTwoRowsAndAReusedRowHidesItsExtraCells) {
  friends(5);
  TKWFriendSelectUI* d = open(0);
  // Five entries in rows of four give ceil(5 / 4) = 2 rows.
  ASSERT_EQ(d->getTableViewData()->count(), 5u);
  ASSERT_NE(d->getListAdapter(), nullptr);
  EXPECT_EQ(d->getListAdapter()->getRowCount(), 2);
  // The list info is expected to stay hidden while the list has entries.
  EXPECT_FALSE(d->getListInfo()->isVisible());
  // One row cell drawn as the full first row, then reused for the second.
  TKWFriendSelect4Item* row = TKWFriendSelect4Item::create();
  // Row 0 fills the children tagged 0 to 3 with entries 0 to 3.
  row->drawCell(0);
  for (int i = 0; i < 4; ++i) {
    auto* c = dynamic_cast<TKWFriendSelectItem*>(row->getChildByTag(i));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->getRecord(), d->getTableViewData()->objectAtIndex(i));
  }
  // Row 1 covers entries 4 to 7, but only entry 4 exists, so tags 1 to 3 must be hidden.
  row->drawCell(1);
  EXPECT_TRUE(row->getChildByTag(0)->isVisible());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(row->getChildByTag(i)->isVisible()) << i;
  // A cell beyond the list holds nothing and its button does nothing.
  TKWFriendSelectItem* beyond = TKWFriendSelectItem::create();
  // Index 7 lies past the five entries, so the cell has no record and its click leaves the
  // selection at the baseline -1.
  beyond->drawCell(7);
  EXPECT_EQ(beyond->getRecord(), nullptr);
  beyond->onSendBtnClick();
  EXPECT_EQ(TKWinnowerController::shared()->getSelectGameUid(), -1);
}

TEST_F(AskForHelp, OneMarkAtATimeEnablesTheConfirmButton) {
  friends(3);
  TKWFriendSelectUI* d = open(0);
  // With no friend selected, the confirm button stays disabled.
  EXPECT_FALSE(d->getAcceptBtn()->isEnabled());
  EXPECT_TRUE(d->getHelpLayer()->isVisible());
  EXPECT_TRUE(d->getRewardLayer()->isVisible());
  TKWFriendSelect4Item* row = TKWFriendSelect4Item::create();
  row->drawCell(0);
  auto* first = static_cast<TKWFriendSelectItem*>(row->getChildByTag(0));
  auto* second = static_cast<TKWFriendSelectItem*>(row->getChildByTag(1));
  first->onSendBtnClick();
  EXPECT_TRUE(d->getAcceptBtn()->isEnabled());
  EXPECT_TRUE(first->getOkImg()->isVisible());
  // A second click moves the single mark, and the controller keeps only the last friend's gameuid.
  second->onSendBtnClick();
  EXPECT_FALSE(first->getOkImg()->isVisible());
  EXPECT_TRUE(second->getOkImg()->isVisible());
  EXPECT_EQ(TKWinnowerController::shared()->getSelectGameUid(), second->getRecord()->gameuid);
  // Drawn again (the dialog reopened), the choice is shown again.
  row->drawCell(0);
  EXPECT_FALSE(first->getOkImg()->isVisible());
  EXPECT_TRUE(second->getOkImg()->isVisible());
}

TEST_F(AskForHelp, AGrantedHelpPaysOnceThenTheServerSaysRepaired) {
  // makeFriendPlayer creates a real player on the server and returns its gameuid, or 0 or less on
  // failure.
  const int friendId = server.makeFriendPlayer(me()->gameuid, "Ann");
  ASSERT_GT(friendId, 0);
  friends(1, {friendId});
  // Counts are taken before the request, so the checks below test a difference of 2 whatever the
  // package held at the start.
  const int axes = session()->getItemCountInPackageById(100010);
  const int saws = session()->getItemCountInPackageById(100011);
  TKWFriendSelectUI* d = open(0);
  // The selection is set on the controller directly and the table refreshed, instead of clicking a
  // cell.
  TKWinnowerController::shared()->setSelectGameUid(friendId);
  d->refreshTableView();
  ASSERT_TRUE(d->getAcceptBtn()->isEnabled());
  d->onAcceptBtnClick();
  ASSERT_TRUE(settled());
  // Once the queue is empty, 240 frames let the reward animations finish so the items are in the
  // package before they are counted.
  gamekit::pumpFrames(240);  // the flights end
  EXPECT_TRUE(TKWinnowerController::shared()->isAskedForHelp());
  EXPECT_EQ(session()->getItemCountInPackageById(100010), axes + 2);
  EXPECT_EQ(session()->getItemCountInPackageById(100011), saws + 2);
  const std::string sent = lastBodyWith("askgameuid");
  // In this dialog the uid is sent as a bare number; the ask-by-id path below sends it as a quoted
  // string.
  EXPECT_NE(sent.find("\"askgameuid\":" + std::to_string(friendId)), std::string::npos) << sent;
  // Not logged in to the social network: the repair popup follows.
  EXPECT_TRUE(gamekit::pumpUntil([] {
    return TKWinnowerRepairPopup::hasShared() &&
           gamekit::currentPopup() == TKWinnowerRepairPopup::shared();
  }));
  EXPECT_EQ(TKWinnowerRepairPopup::shared()->getType(), 0);
  // Asked again: the windmill is repaired already; nothing more is paid.
  gamekit::resetPopupManager();
  d = open(0);
  d->onAcceptBtnClick();
  ASSERT_TRUE(settled());
  gamekit::pumpFrames(60);
  // The second reply shows the "Received" text, pays nothing, and leaves the friend dialog on
  // screen.
  EXPECT_EQ(floatingText(), text("Received"));
  EXPECT_EQ(session()->getItemCountInPackageById(100010), axes + 2);
  EXPECT_EQ(gamekit::currentPopup(), d);
}

TEST_F(AskForHelp, RepliesThatGrantNothingKeepTheDialogAndTheFlag) {
  friends(2);
  struct Case {
    const char* code;
    const char* message;  // null: none
  } cases[] = {{"3", "Received"}, {"2", "rainbowHorseAct8"}, {"7", nullptr}, {nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code != nullptr ? c.code : "no code");
    gamekit::resetPopupManager();
    TKWFriendSelectUI* d = open(0);
    const int axes = session()->getItemCountInPackageById(100010);
    // The reply goes straight into the success callback with no server involved.
    d->sucCallBack(helpReply(c.code));
    if (c.message != nullptr) {
      EXPECT_EQ(floatingText(), text(c.message));
    }
    EXPECT_FALSE(TKWinnowerController::shared()->isAskedForHelp());
    EXPECT_EQ(gamekit::currentPopup(), d);
    // Frames are pumped so that any delayed reward would have landed before the package is
    // counted.
    gamekit::pumpFrames(30);
    EXPECT_EQ(session()->getItemCountInPackageById(100010), axes);
  }
}

TEST_F(AskForHelp, InvitationsStopAtFifty) {
  TKFacebookRequestResult* result = TKFacebookRequestResult::create();
  // Fifty-five app friends with ids 5000 to 5054, five more than the invitation limit.
  for (int i = 0; i < 55; ++i) result->addFriend(std::to_string(5000 + i), "N" + std::to_string(i), "", "");
  TKWinnowerController* wind = TKWinnowerController::shared();
  wind->onGetFBAppFriendList(result);
  TKWFriendSelectUI* d = open(1);
  ASSERT_EQ(d->getTableViewData()->count(), 55u);
  ASSERT_NE(wind->getInviteIdArr(), nullptr);
  // Only the first 50 entries start out marked for invitation.
  EXPECT_EQ(wind->getInviteIdArr()->count(), 50u);
  EXPECT_TRUE(d->getAcceptBtn()->isEnabled());
  // In invitation mode the help and reward layers are hidden and the confirm button is enabled
  // from the start.
  EXPECT_FALSE(d->getHelpLayer()->isVisible());
  EXPECT_FALSE(d->getRewardLayer()->isVisible());
  // Row 12 holds entries 48..51: 48 and 49 marked, 50 and 51 not.
  TKWFriendSelect4Item* row = TKWFriendSelect4Item::create();
  row->drawCell(12);
  // Tag 0 of row 12 is entry 48, which is marked; tag 2 is entry 50, which is not.
  auto* marked = static_cast<TKWFriendSelectItem*>(row->getChildByTag(0));
  auto* unmarked = static_cast<TKWFriendSelectItem*>(row->getChildByTag(2));
  EXPECT_TRUE(marked->getOkImg()->isVisible());
  EXPECT_FALSE(unmarked->getOkImg()->isVisible());
  unmarked->onSendBtnClick();  // the 51st: refused
  EXPECT_EQ(floatingText(), text("PushNote"));
  EXPECT_FALSE(unmarked->getOkImg()->isVisible());
  EXPECT_EQ(wind->getInviteIdArr()->count(), 50u);
  // Unmarking entry 48 drops the count to 49, which leaves room for entry 50 on the next click.
  marked->onSendBtnClick();  // unmarking makes room
  EXPECT_EQ(wind->getInviteIdArr()->count(), 49u);
  unmarked->onSendBtnClick();
  EXPECT_TRUE(unmarked->getOkImg()->isVisible());
  EXPECT_EQ(wind->getInviteIdArr()->count(), 50u);
  // Closing in this mode opens nothing further.
  d->onCloseBtnClick();
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

class AskById : public AskForHelp {
 protected:
  // Mode 1 of this layer is the enter-an-id dialog that these tests use.
  RainBowHorseLayer2* openById() {
    RainBowHorseLayer2* d = RainBowHorseLayer2::shared();
    d->setOpenEffect(false);
    d->setType(1);
    manager()->showPopup(d, true, nullptr, nullptr, true);
    return d;
  }
  // Setting the text and then calling editBoxReturn mimics the user pressing return, which is when
  // the input is checked and the OK button updated.
  void type(RainBowHorseLayer2* d, const std::string& id) {
    d->getEditBox()->setText(id.c_str());
    d->editBoxReturn(d->getEditBox());
  }
};

TEST_F(AskById, OnlyDigitsEnableOkAndTheOwnIdIsNotSent) {
  RainBowHorseLayer2* d = openById();
  ASSERT_NE(d->getEditBox(), nullptr);
  // Both reward labels show a multiplier of X2.
  EXPECT_EQ(std::string(d->getRewardLabel(0)->getString()), "X2");
  EXPECT_EQ(std::string(d->getRewardLabel(1)->getString()), "X2");
  EXPECT_FALSE(d->getOkBtn()->isEnabled());
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"abcdef", false}, {"12a45", false}, {"", false}, {"12 34", false},
               {"1234567", true},  {"0012", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    type(d, c.text);
    EXPECT_EQ(d->getOkBtn()->isEnabled(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(floatingText(), text("cdKeyRewardFail"));
      EXPECT_EQ(TKShowScrollingText::getCurrent()->getLabel()->getColor().r, 255);
    }
  }
  // The own uid is all digits, so OK is enabled, but clicking it only shows inputFriendUidTip and
  // sends no BigPinwheel command.
  type(d, std::to_string(me()->gameuid));
  ASSERT_TRUE(d->getOkBtn()->isEnabled());
  d->onokBtnClick();
  EXPECT_EQ(floatingText(), text("inputFriendUidTip"));
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("BigPinwheel"), 0);
}

TEST_F(AskById, UnknownIdIsRefusedAndAGrantedOneLeadsOn) {
  RainBowHorseLayer2* d = openById();
  // The id has no server player, so the server refuses it after exactly one BigPinwheel command,
  // and the flag stays off.
  type(d, "99999999");
  d->onokBtnClick();
  EXPECT_FALSE(d->getOkBtn()->isEnabled());
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("BigPinwheel"), 1);
  EXPECT_FALSE(TKWinnowerController::shared()->isAskedForHelp());
  gamekit::resetPopupManager();  // the refusal's error popup

  const int other = server.makeFriendPlayer(me()->gameuid, "Bob");
  ASSERT_GT(other, 0);
  const int axes = session()->getItemCountInPackageById(100010);
  d = openById();
  // A real friend created on the server for the granted case.
  type(d, std::to_string(other));
  d->onokBtnClick();
  ASSERT_TRUE(settled());
  const std::string sent = lastBodyWith("askgameuid");
  // Here the uid is sent quoted, as the text typed into the edit box.
  EXPECT_NE(sent.find("\"askgameuid\":\"" + std::to_string(other) + "\""), std::string::npos)
      << sent;
  EXPECT_TRUE(TKWinnowerController::shared()->isAskedForHelp());
  // Both flights end; not logged in: the repair popup follows.
  EXPECT_TRUE(gamekit::pumpUntil([] {
    return TKWinnowerRepairPopup::hasShared() &&
           gamekit::currentPopup() == TKWinnowerRepairPopup::shared();
  }));
  EXPECT_EQ(session()->getItemCountInPackageById(100010), axes + 2);
}

TEST_F(AskById, ClosingBeforeAHelpShowsTheFriendDialogAgain) {
  RainBowHorseLayer2* d = openById();
  // Closing the id dialog before any help has been granted brings the friend dialog back on
  // screen.
  d->onCloseBtn();
  EXPECT_TRUE(gamekit::pumpUntil([] {
    return TKWFriendSelectUI::hasShared() && gamekit::currentPopup() == TKWFriendSelectUI::shared();
  }));
}

}  // namespace
