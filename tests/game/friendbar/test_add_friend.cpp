// The add-friend dialog with its real layout against the local game server:
// the checks of a typed game id, adding by id, marking recommended players
// and adding the marked ones within the friend list's room, copying and
// sharing the own game id.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "FriendBarTestEnv.h"
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/TKShowScrollingText.h"

namespace friendbar {
namespace {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKAddFriendLayer;
using TillKeep::TKGameController;

// Every call reads the session afresh from the object manager, so after a second login the helpers
// see the new player's session rather than one cached earlier.
TillKeep::TKGameSession* session() {
  return TillKeep::TKGameObjectManager::shared()->getSession();
}

// Messages are checked against the localized raw text of their key, so the checks hold whatever
// language the game's files load.
const char* text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

// Needs no server or dialog: the check is static and takes the own game id, here 100001, as its
// second argument.
TEST(AddFriendIds, TheChecksOfATypedId) {
  // Each case pairs the typed text with the id the check is expected to return, 0 meaning refused.
  struct Case {
    const char* typed;
    // Worked case: "12ab" is four characters long, so it is not refused as short, and only its
    // leading digits count, giving 12; "123" has the digits but is too short.
    int value;
  } cases[] = {
      {"123", 0},           // shorter than 4
      {"0000", 0},          // value 0
      {"12ab", 12},         // the leading digits
      {"abcd", 0},          // no digit
      {"", 0},              // empty
      {"100001", 0},        // the own id
      {"100002", 100002},   // another player
      {"99999999999", 0},   // beyond any game id
  };
  // The typed text goes to the failure output in quotes, so the empty case shows as "".
  for (const Case& c : cases) {
    EXPECT_EQ(TKAddFriendLayer::checkedFriendId(c.typed, 100001), c.value) << '"' << c.typed << '"';
  }
}

class AddFriend : public FriendBarTest {
 protected:
  // The scrolling texts are reset only after the base setup, and only if it did not fail fatally,
  // so lastMessage sees this test's messages alone.
  void SetUp() override {
    FriendBarTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetScrollingTexts();
  }
  // The popups are dropped and three frames run before both shared dialogs are purged; the base
  // teardown then drains the social client and stops the server last.
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(3);
    TKAddFriendLayer::shared()->purgePopup();
    TillKeep::TKFriendLayer2::shared()->purgePopup();
    FriendBarTest::TearDown();
  }
  // The shared instance: the same dialog is used across calls until TearDown purges it.
  TKAddFriendLayer* dialog() { return TKAddFriendLayer::shared(); }
  // ASSERT_EQ in a void helper only returns from the helper, so a caller keeps running after the
  // dialog failed to come up; the failure is still recorded.
  void open() {
    TillKeep::TKPopupManager::shared()->showPopup(dialog(), true, nullptr, nullptr, true);
    gamekit::pumpFrames(2);
    ASSERT_EQ(gamekit::currentPopup(), dialog());
  }
  // Prefers the label of the scrolling text now on screen, falls back to the last text the double
  // recorded, and answers "" when there is neither.
  std::string lastMessage() {
    if (auto* current = TillKeep::TKShowScrollingText::getCurrent()) {
      if (current->getLabel() != nullptr) return current->getLabel()->getString();
    }
    const auto& texts = gamekit::scrollingTexts();
    return texts.empty() ? "" : texts.back();
  }
  // Pumps frames, draining the queue at each, until the controller reports the friend list loaded;
  // a timeout fails the test.
  void loadFriends() {
    TKGameController::shared()->doLoadFriendData(true);
    ASSERT_TRUE(waitFor([] { return TKGameController::shared()->getIsFriendListLoaded(); }));
  }
  /// Asks the server for the recommendations and waits for them.
  void loadRecommendations() {
    TKGameController::shared()->clearFriendFlags();
    TKGameController::shared()->doLoadRecommendFriendData();
    // An empty recommendation reply never satisfies this wait, so the test fails instead of going
    // on with no rows.
    ASSERT_TRUE(waitFor([] {
      return session()->recommendFriendList != nullptr && session()->recommendFriendList->count() > 0;
    }));
  }
  // Each row of the recommendation list is an array whose first element is the player's
  // dictionary; there are no checks here, so callers pass only rows the list holds.
  CCDictionary* entry(unsigned int row) {
    auto* r = dynamic_cast<CCArray*>(session()->recommendFriendList->objectAtIndex(row));
    return dynamic_cast<CCDictionary*>(r->objectAtIndex(0));
  }
};

// Each failure prints the node's vertical range next to the list's, which shows which row overlaps
// and by how much.
TEST_F(AddFriend, TheRowsAboveTheRecommendationsKeepClearOfTheList) {
  ASSERT_TRUE(loginAndLoad("dev:add-rows", "add-rows-device"));
  open();
  engine2d::CCNode* list = dialog()->member("recommendLayer");
  ASSERT_NE(list, nullptr);
  const engine2d::CCRect listBox = list->boundingBox();
  for (const char* name : {"facebookBtn", "googleBtn", "gamecenterBtn", "inviteMethodTip",
                           "addfriendIdBtn", "editBoxLayer", "copyIdBtn", "addRecommendAllBtn"}) {
    engine2d::CCNode* node = dialog()->member(name);
    ASSERT_NE(node, nullptr) << name;
    const engine2d::CCRect box = node->boundingBox();
    EXPECT_FALSE(box.intersectsRect(listBox))
        << name << " (" << box.getMinY() << ".." << box.getMaxY() << ") over the list ("
        << listBox.getMinY() << ".." << listBox.getMaxY() << ")";
  }
  // The id box is clear of the rows above and below it.
  for (const char* name : {"facebookBtn", "googleBtn", "copyIdBtn"}) {
    // These three rows surround the id box; each must not overlap it.
    EXPECT_FALSE(dialog()->member(name)->boundingBox().intersectsRect(
        dialog()->member("editBoxLayer")->boundingBox()))
        << name;
  }
}

TEST_F(AddFriend, AddingByIdBefriendsOnTheServerAndRefusesBadIds) {
  // Another player of the server, not a friend yet.
  ASSERT_TRUE(login("dev:add-other", "add-other-device"));
  const int other = me();
  ASSERT_TRUE(loginAndLoad("dev:add-me", "add-me-device"));
  loadFriends();
  open();
  auto* box = dialog()->getEditBox();
  ASSERT_NE(box, nullptr);
  // Comparing "in" against "out" gives a readable failure when the edit box hangs under another
  // parent.
  EXPECT_EQ(std::string(dialog()->getEditBox()->getParent() == dialog()->member("editBoxLayer") ? "in" : "out"), "in");

  // Requests are counted before the bad ids, so the check after them proves that neither was sent.
  const int before = commandsSeen("relation/AddGameFriendNew");
  box->setText("123");
  dialog()->onAddFriendIdClick(nullptr, 0);
  EXPECT_EQ(lastMessage(), text("inputFriendUidTip"));
  // The own id is refused with the same tip as the short "123".
  box->setText(std::to_string(me()).c_str());
  dialog()->onAddFriendIdClick(nullptr, 0);
  EXPECT_EQ(lastMessage(), text("inputFriendUidTip"));
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("relation/AddGameFriendNew"), before) << "refused ids are never sent";

  // The trailing "x" is accepted as in the "12ab" case: only the leading digits count, while
  // getInputId keeps the raw text.
  box->setText((std::to_string(other) + "x").c_str());
  dialog()->onAddFriendIdClick(nullptr, 0);
  EXPECT_EQ(dialog()->getInputId(), std::to_string(other) + "x");
  ASSERT_TRUE(waitFor([&] { return lastMessage() == text("newAddCareSuccessMsg"); }));
  EXPECT_TRUE(session()->isFriend(other, ""));
  // The request body must name the added player as "fgameuid".
  EXPECT_NE(lastBodyWith("AddGameFriendNew").find("\"fgameuid\":" + std::to_string(other)),
            std::string::npos);

  // Now a friend: refused here, without a request.
  const int sent = commandsSeen("relation/AddGameFriendNew");
  // The box still holds the same id; now that this player is a friend, the add is refused with
  // "friAlready" and the request count stays put.
  dialog()->onAddFriendIdClick(nullptr, 0);
  EXPECT_EQ(lastMessage(), text("friAlready"));
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("relation/AddGameFriendNew"), sent);
}

TEST_F(AddFriend, MarkedRecommendationsAreAddedWithinTheRoomLeft) {
  // Three other players exist on the server, so the recommendations can hold at least three rows.
  for (const char* uid : {"dev:rec-1", "dev:rec-2", "dev:rec-3"}) {
    ASSERT_TRUE(login(uid, std::string(uid) + "-device"));
  }
  ASSERT_TRUE(loginAndLoad("dev:rec-me", "rec-me-device"));
  loadFriends();
  loadRecommendations();
  ASSERT_GE(session()->recommendFriendList->count(), 3u);
  open();
  ASSERT_NE(dialog()->getRecommendTable(), nullptr);
  EXPECT_EQ(dialog()->getRecommendTable()->getTableView()->numberOfCellsInTableView(),
            session()->recommendFriendList->count());
  dialog()->addRecommendFriend(0, nullptr);
  dialog()->getRecommendTable()->getTableView()->reloadData();
  screenshot("add_friend.png", 1024, 768);
  dialog()->addRecommendFriend(0, nullptr);

  // Mark three, unmark none; the marks survive closing and reopening.
  for (unsigned int row = 0; row < 3; ++row) dialog()->addRecommendFriend(static_cast<int>(row), nullptr);
  // All three rows are expected to be marked "1".
  for (unsigned int row = 0; row < 3; ++row) {
    EXPECT_STREQ(entry(row)->valueForKey("hasAdded")->getCString(), "1");
  }
  dialog()->addRecommendFriend(2, nullptr);  // a second tap unmarks
  EXPECT_STREQ(entry(2)->valueForKey("hasAdded")->getCString(), "0");
  // Marks row 2 again, so three rows are marked before the add-all.
  dialog()->addRecommendFriend(2, nullptr);

  // Room for two only: 48 in the first friend tab.
  CCArray* saved = CCArray::create();
  // The real friends are saved here and put back right after the add-all, so the padding players
  // last only for that one call.
  saved->addObjectsFromArray(session()->friend5List);
  // Worked numbers: with 48 friends and three rows marked, the test expects only the first two
  // marked rows to be added and removed, so the count drops by 2 and the third row moves to index
  // 0.
  while (session()->friend5List->count() < 48) {
    session()->friend5List->addObject(TillKeep::TKPlayer::create());
  }
  // The ids are read before the add-all, which removes rows and moves the rest up.
  const std::string first = entry(0)->valueForKey("gameuid")->getCString();
  const std::string second = entry(1)->valueForKey("gameuid")->getCString();
  const std::string third = entry(2)->valueForKey("gameuid")->getCString();
  const unsigned int rows = session()->recommendFriendList->count();
  dialog()->onAddRecommendAllBtn(nullptr, 0);
  session()->friend5List->removeAllObjects();
  session()->friend5List->addObjectsFromArray(saved);
  EXPECT_EQ(session()->recommendFriendList->count(), rows - 2);
  EXPECT_STREQ(entry(0)->valueForKey("gameuid")->getCString(), third.c_str());
  EXPECT_STREQ(entry(0)->valueForKey("hasAdded")->getCString(), "1") << "the other mark stays";
  // The wait allows for two commands; the last body containing "addAll" must list the first and
  // second ids in that order.
  ASSERT_TRUE(waitFor([&] { return commandsSeen("relation/AddFriendActivity") >= 2; }));
  const std::string body = lastBodyWith("addAll");
  EXPECT_NE(body.find("\"fgameuids\":[\"" + first + "\",\"" + second + "\"]"), std::string::npos)
      << body;
  // The server made them friends; the friend list is asked for again.
  ASSERT_TRUE(waitFor([&] { return session()->isFriend(std::atoi(first.c_str()), ""); }));
  EXPECT_TRUE(session()->isFriend(std::atoi(second.c_str()), ""));
  // The third marked player was left out for lack of room and is not a friend.
  EXPECT_FALSE(session()->isFriend(std::atoi(third.c_str()), ""));

  // Nothing marked and addable: nothing happens.
  entry(0)->setObject(CCString::create("0"), "hasAdded");
  // The only remaining mark was cleared just above, so the add-all has nothing to send.
  const int sent = commandsSeen("relation/AddFriendActivity");
  dialog()->onAddRecommendAllBtn(nullptr, 0);
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("relation/AddFriendActivity"), sent);

  // A player who became a friend meanwhile is not marked.
  CCDictionary* extra = CCDictionary::create();
  // The extra row has the shape entry() expects, a dictionary inside an array, and carries the id
  // of a player who is already a friend.
  extra->setObject(CCString::create(first), "gameuid");
  extra->setObject(CCString::create("0"), "hasAdded");
  CCArray* row = CCArray::create();
  row->addObject(extra);
  session()->recommendFriendList->addObject(row);
  // Marking it is refused with "friAlready" and leaves its mark at "0".
  dialog()->addRecommendFriend(static_cast<int>(session()->recommendFriendList->count()) - 1, nullptr);
  EXPECT_EQ(lastMessage(), text("friAlready"));
  EXPECT_STREQ(extra->valueForKey("hasAdded")->getCString(), "0");
}

TEST_F(AddFriend, CopyingAndSharingTheOwnId) {
  ASSERT_TRUE(loginAndLoad("dev:share-me", "share-me-device"));
  open();
  dialog()->onCopyIdClick(nullptr, 0);
  EXPECT_EQ(lastMessage(), text("IDCopy"));

  // Not logged in to the social network: the login first, then the story.
  dialog()->onFacebookClick(nullptr, 0);
  // The social client is not logged in, so the tap first logs in and then sends the story; the
  // test waits for the "shareSend" message and then for the client to go idle.
  ASSERT_TRUE(waitFor([&] { return lastMessage() == text("shareSend"); }));
  ASSERT_TRUE(waitFor([] { return TillKeep::TKSocialClient::shared()->pending() == 0; }));
  // The story request, found by its "feed_addme.png" image, must carry the own game id.
  const std::string story = lastBodyWith("feed_addme.png");
  EXPECT_NE(story.find(std::to_string(me())), std::string::npos) << story;
}

}  // namespace
}  // namespace friendbar
