// The friend bar with its real layout against the local game server: the
// tabs and their lists, the nearby tab before position sharing, the sex
// filter, the close slide that keeps the scroll offset, the cells (names,
// kinds, distance bands, visits) and the social tab's connect entry that
// binds the account the player logged in with.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "FriendBarTestEnv.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"
#include "View/Dlg/Friend/TKFriendCell2.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/TKShowScrollingText.h"

namespace friendbar {
namespace {

using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::extension::CCControlButton;
using TillKeep::TKFriendCell2;
using TillKeep::TKFriendLayer2;
using TillKeep::TKGameController;

// Read afresh on each call, so the helpers follow the player of the latest login.
TillKeep::TKGameSession* session() {
  return TillKeep::TKGameObjectManager::shared()->getSession();
}

/// A command result whose data is `data`.
TillKeep::TKNetResult* wrap(engine2d::CCDictionary* data) {
  // Builds the shape that onBindReply reads: the fields sit under a "data" key of the reply
  // dictionary.
  auto* reply = engine2d::CCDictionary::create();
  reply->setObject(data, "data");
  return TillKeep::TKNetResult::create(0, reply);
}

class FriendBar : public FriendBarTest {
 protected:
  void SetUp() override {
    FriendBarTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetScrollingTexts();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(3);
    TKFriendLayer2::shared()->purgePopup();
    TillKeep::TKAddFriendLayer::shared()->purgePopup();
    FriendBarTest::TearDown();
  }
  // The shared bar; it is purged in TearDown, so each test starts with a fresh one.
  TKFriendLayer2* bar() { return TKFriendLayer2::shared(); }

  /// Logs `uid` in, loads its farm and makes `friends` befriended players
  /// named "Friend 1", "Friend 2", ... at levels 2, 3, ...
  void loginWithFriends(const std::string& uid, int friends) {
    // Each friend gets the store id uid + "-friend" + N; the ASSERTs return only from this helper,
    // so callers go on after a failure, which is still recorded.
    ASSERT_TRUE(loginAndLoad(uid, uid + "-device"));
    for (int i = 1; i <= friends; ++i) {
      ASSERT_TRUE(befriend(me(), uid + "-friend" + std::to_string(i),
                           "Friend " + std::to_string(i)));
    }
  }
  void loadFriends() {
    TKGameController::shared()->doLoadFriendData(true);
    // Frames are pumped, draining the queue, until the controller reports the list loaded.
    ASSERT_TRUE(waitFor([] { return TKGameController::shared()->getIsFriendListLoaded(); }));
  }
  void showBar() {
    // Two frames let the bar come up before the test reads its members.
    TillKeep::TKPopupManager::shared()->showPopup(bar(), false, nullptr, nullptr, true);
    gamekit::pumpFrames(2);
  }
  CCControlButton* button(const char* name) {
    // Null when the member is missing or is not a button; callers dereference the result without
    // checking it.
    return dynamic_cast<CCControlButton*>(bar()->member(name));
  }
  bool visible(const char* name) {
    CCNode* node = bar()->member(name);
    // A missing member counts as not visible, so checks for hidden nodes also pass when the node
    // is absent.
    return node != nullptr && node->isVisible();
  }
  TKFriendCell2* cellAt(unsigned int index) {
    auto* table = bar()->getFriendTable();
    if (table == nullptr || table->getTableView() == nullptr) return nullptr;
    // Null when there is no table yet or the view gives no cell for the index; the callers skip
    // such rows.
    return dynamic_cast<TKFriendCell2*>(table->getTableView()->cellAtIndex(index));
  }
  std::string lastMessage() {
    if (auto* current = TillKeep::TKShowScrollingText::getCurrent()) {
      if (current->getLabel() != nullptr) return current->getLabel()->getString();
    }
    const auto& texts = gamekit::scrollingTexts();
    return texts.empty() ? "" : texts.back();
  }
};

TEST_F(FriendBar, OpensOnTheFriendsTabWithTheServersFriendsAndTellsTheHud) {
  loginWithFriends("dev:bar-a", 2);
  // Both observers are created before the bar is shown, so the opening posting is counted.
  Heard opened("MFriendBarOpened"), closed("MFriendBarClosed");
  // The tab is set directly on the session; the bar opens on the session's tab.
  session()->friendListTab = 0;
  // Not loaded yet: a loading label, then the list when it arrives.
  showBar();
  EXPECT_TRUE(bar()->getIsFriendShow());
  EXPECT_EQ(opened.count, 1);
  // The opening posting carries the bar itself as its object.
  EXPECT_EQ(opened.last, bar());
  ASSERT_TRUE(waitFor([&] { return bar()->getFriendTable() != nullptr; }));
  CCNode* holder = bar()->member("friendCellListLayer");
  ASSERT_NE(holder, nullptr);
  // Once the table exists, the loading label must have left the list holder.
  EXPECT_EQ(holder->getChildByTag(TKFriendLayer2::kLoadingLabelTag), nullptr);
  // The neighbours and the two friends, one cell each.
  const unsigned int friends = session()->getFriendListDatasource()->count();
  // The datasource also holds the neighbours, so the only bound checked is the two befriended
  // players.
  EXPECT_GE(friends, 2u);
  EXPECT_EQ(bar()->getFriendTable()->getTableView()->numberOfCellsInTableView(), friends);
  // Cells the view does not give are skipped, so it is enough that any given cell shows "Friend
  // 1".
  bool named = false;
  for (unsigned int i = 0; i < friends; ++i) {
    TKFriendCell2* cell = cellAt(i);
    if (cell == nullptr) continue;
    EXPECT_TRUE(cell->getGofriendBtn()->isVisible());
    named = named || std::string(cell->getFriendName()->getString()) == "Friend 1";
  }
  EXPECT_TRUE(named);
  EXPECT_TRUE(button("addFriendBtn")->isEnabled());
  screenshot("friend_bar.png", 1024, 768);

  bar()->hide();
  // Right after hide() the add button is disabled; it comes back once the slide ends and the close
  // is posted.
  EXPECT_FALSE(button("addFriendBtn")->isEnabled()) << "disabled while it slides";
  ASSERT_TRUE(waitFor([&] { return closed.count == 1; }));
  EXPECT_FALSE(bar()->getIsFriendShow());
  EXPECT_TRUE(button("addFriendBtn")->isEnabled());
}

TEST_F(FriendBar, TheScrollOffsetComesBackOnTheSameTabAndResetsOnAnother) {
  loginWithFriends("dev:bar-b", 9);
  loadFriends();
  session()->friendListTab = 0;
  showBar();
  ASSERT_NE(bar()->getFriendTable(), nullptr);
  // The offset is set without animation, so hide() saves exactly -300.
  bar()->getFriendTable()->getTableView()->setContentOffset(CCPoint(-300, 0), false);
  Heard closed("MFriendBarClosed");
  bar()->hide();
  ASSERT_TRUE(waitFor([&] { return closed.count == 1; }));
  EXPECT_FLOAT_EQ(bar()->getSavedOffset().x, -300);

  // Reopened on the same tab, the saved offset is restored; switching to the second tab sets the
  // session's tab to 1 and resets the offset to 0.
  showBar();
  EXPECT_FLOAT_EQ(bar()->getFriendTable()->getTableView()->getContentOffset().x, -300);
  bar()->ontabBtn2Click(nullptr, 0);
  EXPECT_EQ(session()->friendListTab, 1);
  EXPECT_FLOAT_EQ(bar()->getFriendTable()->getTableView()->getContentOffset().x, 0);

  // hide() while the bar is not on screen: nothing slides, the buttons come back.
  bar()->hide();
  // Only after the second close is the bar off screen; a further hide() then re-enables the
  // disabled button at once.
  ASSERT_TRUE(waitFor([&] { return closed.count == 2; }));
  button("addFriendBtn")->setEnabled(false);
  bar()->hide();
  EXPECT_TRUE(button("addFriendBtn")->isEnabled());
}

TEST_F(FriendBar, TheNearbyTabWaitsForPositionSharingAndTheFilterIsKept) {
  loginWithFriends("dev:bar-c", 0);
  loadFriends();
  // The stored "nearPeople" setting is set to 0 before the bar opens; in this state the nearby tab
  // shows no list and sends no location.
  TillKeep::TKStaticData::shared()->setNearInt("nearPeople", 0);
  session()->friendListTab = 0;
  showBar();
  const int before = commandsSeen("user/Location");
  // The third tab button selects tab index 2.
  bar()->ontabBtn3Click(nullptr, 0);
  EXPECT_EQ(session()->friendListTab, 2);
  EXPECT_TRUE(visible("nearbyBtn"));
  EXPECT_TRUE(visible("helpLayer"));
  EXPECT_EQ(bar()->getFriendTable(), nullptr) << "no list before sharing";
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("user/Location"), before) << "nothing is sent before sharing";

  // The sex filter: the selector (tag 1) only opens the menu, tag 4 closes
  // it, a choice is stored and shown.
  auto* selector = button("m_selectSexBtn");
  ASSERT_NE(selector, nullptr);
  // The selector only opens the menu and stores nothing; the filter stays at 0.
  bar()->onSelectSexClick(selector, 0);
  EXPECT_TRUE(visible("selectSexLayer2"));
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt(TillKeep::TKStaticData::kNearSexFilterKey, 0), 0);
  // A bare node tagged 4 is enough, since the handler goes by the sender's tag.
  CCNode closer;
  closer.setTag(4);
  bar()->onSelectSexClick(&closer, 0);
  EXPECT_FALSE(visible("selectSexLayer2"));
  // Choosing female stores 3, titles the selector with the "girl" text and shows the gender image.
  bar()->onSelectSexClick(button("m_femaleBtn"), 0);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt(TillKeep::TKStaticData::kNearSexFilterKey, 0), 3);
  EXPECT_STREQ(selector->getTitleForState(engine2d::extension::CCControlStateNormal)->getCString(),
               TillKeep::TKLocalization::sharedLocalization()->getRawText("girl"));
  EXPECT_TRUE(visible("m_genderImg"));
  bar()->onSelectSexClick(button("m_allBtn"), 0);
  // The default here is 9, not 0, so reading 0 proves that "all" wrote 0 rather than removing the
  // value.
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt(TillKeep::TKStaticData::kNearSexFilterKey, 9), 0);
  EXPECT_FALSE(visible("m_genderImg"));
}

TEST_F(FriendBar, CellsShowTheIdForMissingNamesAndVisitOnlyAnotherFarm) {
  loginWithFriends("dev:bar-d", 1);
  // The server player is named "NuLl"; its cell is expected to show its game id instead of a name.
  ASSERT_TRUE(befriend(me(), "dev:bar-d-nameless", "NuLl"));
  loadFriends();
  session()->friendListTab = 0;
  showBar();
  // If no player has that name, the index stays 0 and the checks below run on row 0.
  int nameless = 0;
  for (unsigned int i = 0; i < session()->getFriendListDatasource()->count(); ++i) {
    auto* p = dynamic_cast<TillKeep::TKPlayer*>(session()->getFriendListDatasource()->objectAtIndex(i));
    if (p != nullptr && p->displayName == "NuLl") nameless = static_cast<int>(i);
  }
  auto* player = dynamic_cast<TillKeep::TKPlayer*>(
      session()->getFriendListDatasource()->objectAtIndex(static_cast<unsigned int>(nameless)));
  ASSERT_NE(player, nullptr);
  // A free-standing cell draws the row from the session's datasource by index, without the table.
  TKFriendCell2* cell = TKFriendCell2::create();
  ASSERT_NE(cell, nullptr);
  cell->drawCell(nameless);
  EXPECT_EQ(std::string(cell->getFriendName()->getString()), std::to_string(player->gameuid));
  EXPECT_TRUE(cell->getFriendInfoSp()->isVisible());

  // The own farm's cell (the active player) does nothing, not even close.
  bar()->forgetRecentCalls();
  TillKeep::TKPlayer* own = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  session()->friend5List->insertObject(own, 0);
  cell->drawCell(0);
  cell->OngofriendClick(cell->getGofriendBtn(), 0);
  EXPECT_TRUE(bar()->getRecentCalls().empty());
  EXPECT_FALSE(TKGameController::shared()->isLoadingWorld());
  session()->friend5List->removeObjectAtIndex(0);

  // A sideways drag over the button is a scroll, not a visit.
  cell->drawCell(nameless);
  // With dragFarX set, the tap counts as a horizontal scroll and is ignored; once cleared, the tap
  // hides the bar and loads the friend's farm as the neighbour.
  cell->getGofriendBtn()->dragFarX = true;
  cell->OngofriendClick(cell->getGofriendBtn(), 0);
  EXPECT_TRUE(bar()->getRecentCalls().empty());
  cell->getGofriendBtn()->dragFarX = false;
  cell->OngofriendClick(cell->getGofriendBtn(), 0);
  EXPECT_EQ(bar()->getRecentCalls(), std::vector<std::string>{"hide"});
  ASSERT_TRUE(waitFor([] { return !TKGameController::shared()->isLoadingWorld(); }));
  ASSERT_NE(TKGameController::shared()->getNeighbor(), nullptr);
  EXPECT_EQ(TKGameController::shared()->getNeighbor()->gameuid, player->gameuid);
}

TEST_F(FriendBar, NearbyCellsCarryTheDistanceBandAndTheVisitedMark) {
  loginWithFriends("dev:bar-e", 0);
  loadFriends();
  for (const auto& c : std::vector<std::pair<std::string, std::string>>{
           {"100999", "friend100.png"}, {"101000", "friend200.png"}, {"300999", "friend300.png"},
           {"301000", "friend400.png"}}) {
    // The band switches between 100999 and 101000 and between 300999 and 301000; the other two
    // bands are not tested.
    EXPECT_EQ(session()->onDistance(std::atoi(c.first.c_str())), c.second) << c.first;
  }
  // One made-up nearby player on tab 2; its cell shows the visited mark when its id is among the
  // comma-separated visitedNearUids, and hides the level number.
  TillKeep::TKPlayer* near = TillKeep::TKPlayer::create();
  near->gameuid = 424242;
  near->displayName = "Neighbour";
  near->distance = "5000";
  session()->nearPlayerList->removeAllObjects();
  session()->nearPlayerList->addObject(near);
  session()->friendListTab = 2;
  session()->visitedNearUids = "11,424242";
  TKFriendCell2* cell = TKFriendCell2::create();
  cell->drawCell(0);
  EXPECT_TRUE(cell->getAlreadyVisitSpr()->isVisible());
  EXPECT_FALSE(cell->getLevelNum()->isVisible());
  session()->visitedNearUids = "11";
  cell->drawCell(0);
  EXPECT_FALSE(cell->getAlreadyVisitSpr()->isVisible());
  // A visit from the nearby tab is remembered.
  cell->OngofriendClick(cell->getGofriendBtn(), 0);
  // The visit appends ",424242" to the list that held only "11".
  EXPECT_EQ(session()->visitedNearUids, "11,424242");
  // The wait's result is not checked; it only lets the world load that the visit started finish
  // inside the test.
  waitFor([] { return !TKGameController::shared()->isLoadingWorld(); });
}

TEST_F(FriendBar, TheConnectEntryLogsInAndBindsTheAccountLoggedInWith) {
  loginWithFriends("dev:bar-f", 0);
  loadFriends();
  session()->friendListTab = 1;
  // This test needs the social network logged out at the start, or the connect entry would have
  // nothing to do.
  ASSERT_FALSE(TKUtilies::fbIsLogin());
  waitFor([] { return TillKeep::TKSocialClient::shared()->pending() == 0; });
  // The connected flag of the cells is static state, so it is cleared here regardless of what an
  // earlier test left.
  TKFriendCell2::setFbConnected(false);
  TKFriendCell2* cell = TKFriendCell2::create();
  cell->drawCell(0);
  ASSERT_TRUE(cell->getGofacebookBtn()->isVisible()) << "row 0 of the social tab is the connect entry";
  EXPECT_FALSE(cell->getGofriendBtn()->isVisible());
  cell->OngofacebookClick(cell->getGofacebookBtn(), 0);
  // Worked number: for game user id 7 the account expected after login is "5000000007", 5000000000
  // plus the game id.
  const std::string account = std::to_string(5000000000LL + me());
  ASSERT_TRUE(waitFor([&] { return TillKeep::TKStaticData::shared()->getFacebookUid() == account; }));
  ASSERT_TRUE(waitFor([&] { return lastMessage() == TillKeep::TKLocalization::sharedLocalization()->getRawText("bindingSuccess"); }));
  EXPECT_TRUE(TKUtilies::fbIsLogin());
  // Bound twice, as the connect flow asks: after the user id, and with the
  // connect result's friends in one request.
  ASSERT_TRUE(waitFor([&] { return commandsSeen("user/BindFacebookID") == 2; }));
  // One friend request is expected with the connect result's friends, beside the two binds.
  ASSERT_TRUE(waitFor([&] { return commandsSeen("relation/AddFacebookCenterFriend") == 1; }));
  // Once logged in, the button does nothing.
  const int binds = commandsSeen("user/BindFacebookID");
  // A second tap while logged in is expected to send no bind during ten frames.
  cell->OngofacebookClick(cell->getGofacebookBtn(), 0);
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("user/BindFacebookID"), binds);
}

TEST_F(FriendBar, ABindRefusedByTheServerShowsItsMessageAndLogsOut) {
  loginWithFriends("dev:bar-g", 0);
  TKFriendCell2* cell = TKFriendCell2::create();
  // Code "0" with a message key is a refused bind; the observer is created before the reply so the
  // logout postings are counted.
  auto* data = engine2d::CCDictionary::create();
  data->setObject(engine2d::CCString::create("0"), "code");
  data->setObject(engine2d::CCString::create("bindFailTip"), "msg");
  Heard out("MFBLogoutSucess");
  cell->onBindReply(wrap(data));
  EXPECT_EQ(lastMessage(), TillKeep::TKLocalization::sharedLocalization()->getRawText("bindFailTip"));
  // The refusal is expected to post the logout notification twice.
  EXPECT_EQ(out.count, 2);
  // Codes 1 and 2 store the game id and thank; no data changes nothing.
  data->setObject(engine2d::CCString::create("2"), "code");
  // With code 2, the game id from the reply is stored and the success text shown.
  data->setObject(engine2d::CCString::create(std::to_string(me())), "gameuid");
  cell->onBindReply(wrap(data));
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getGameuid(), me());
  EXPECT_EQ(lastMessage(), TillKeep::TKLocalization::sharedLocalization()->getRawText("bindingSuccess"));
  // No expectation follows; the null result only has to be handled without a crash.
  cell->onBindReply(nullptr);
}

}  // namespace
}  // namespace friendbar
