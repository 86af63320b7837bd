// The invitation event end to end against the local game server with a
// second player: the tiers page's invite button opens the friend picker with
// the network's friends who play, the pick is sent as an invitation, the
// invited friend comes to the game, and the inviter's page counts the
// accepted invitation and pays its tier once.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Support/TKSocialClient.h"
#include "Support/TKUtilies.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/GlobalActivity/FBInviteActivityLayer.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "game/friendbar/FriendBarTestEnv.h"
#include "gamekit/ActivityKit.h"
#include "gamekit/PopupKit.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::FBInviteActivityLayer;
using TillKeep::FriendSelectUI;
using TillKeep::GlobalActivityLayer;
using TillKeep::TKGlobalActivityController;
using ::TKUtilies;

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }
GlobalActivityLayer* board() { return GlobalActivityLayer::shared(); }
std::string accountOf(int gameuid) { return std::to_string(5000000000LL + gameuid); }

std::string labelText(CCNode* node) {
  auto* label = dynamic_cast<CCLabelTTF*>(node);
  return label != nullptr ? label->getString() : "<no label>";
}

class EventInvite : public friendbar::FriendBarTest {
 protected:
  void SetUp() override {
    FriendBarTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetTKGlobalActivityController();
    if (FriendSelectUI::exists()) FriendSelectUI::shared()->purgePopup();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    if (FriendSelectUI::exists()) FriendSelectUI::shared()->purgePopup();
    board()->onReloadCCB();
    gamekit::resetTKGlobalActivityController();
    FriendBarTest::TearDown();
  }
  bool settled() {
    return waitFor([] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  void startInvitations() {
    std::string answer;
    ASSERT_TRUE(server.postControl("/control/activity",
                                   R"({"key":"FacebookFeedActivity","action":"start"})", &answer))
        << answer;
  }
  // `uid` becomes the game's player with its farm and the running events.
  void play(const std::string& uid) {
    ASSERT_TRUE(login(uid, uid + "-device", ++serial));
    gamekit::resetTKGlobalActivityController();
    loadFarm();
    ASSERT_TRUE(waitFor([] { return state()->hasFbInviteActivity() && state()->getEndTime() > 1; }));
    ASSERT_TRUE(settled());
  }
  FBInviteActivityLayer* openInvitations() {
    gamekit::resetPopupManager();
    board()->setOpenEffect(false);
    TillKeep::TKPopupManager::shared()->showPopup(board(), true, nullptr, nullptr, true);
    pump.step(2, 0.1);
    auto* page =
        dynamic_cast<FBInviteActivityLayer*>(board()->getPage(GlobalActivityLayer::kInvitePage));
    EXPECT_NE(page, nullptr);
    if (page != nullptr) {
      EXPECT_EQ(page->getKind(), "fbInvite");
    }
    return page;
  }
  int serial = 0;
};

TEST_F(EventInvite, AFriendInvitedThroughThePickerComesAndTheTierIsPaidOnce) {
  const int bea = playerOnTheNetwork("dev:invite-bea", "Bea");
  ASSERT_NE(bea, 0);
  startInvitations();
  play("dev:invite-ann");
  const int ann = me();
  ASSERT_TRUE(befriend(ann, "dev:invite-bea"));
  // Ann on the network, so that the button opens the picker.
  TKUtilies::fbLogin();
  ASSERT_TRUE(waitFor([] { return TKUtilies::fbIsLogin(); }));

  FBInviteActivityLayer* page = openInvitations();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(labelText(page->member("m_successCount")), "0/1");
  page->onParticipateBtn(nullptr, 0);
  pump.step(5, 0.1);
  FriendSelectUI* picker = FriendSelectUI::shared();
  ASSERT_EQ(gamekit::currentPopup(), picker);
  EXPECT_EQ(picker->m_mode, "invite");
  // The network's answer: Bea's account.
  ASSERT_TRUE(waitFor([&] {
    return picker->getSelectItems() != nullptr && picker->getSelectItems()->count() == 1;
  }));
  auto* entry = dynamic_cast<CCDictionary*>(picker->getSelectItems()->objectAtIndex(0));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->valueForKey("uid")->m_sString, accountOf(bea));
  picker->selectItemByIdx(0);
  picker->onAskBtn(nullptr, 0);
  EXPECT_EQ(state()->getSendToday(), accountOf(bea));
  ASSERT_TRUE(settled());
  const std::string sent = lastBodyWith("sendRequest");
  EXPECT_NE(sent.find(accountOf(bea)), std::string::npos) << sent;

  // Not come yet: nothing counts.
  play("dev:invite-ann");
  EXPECT_EQ(state()->getInviteSuccesses()->count(), 0u);
  EXPECT_EQ(state()->getSendToday(), accountOf(bea)) << "the server keeps today's invitations";

  // Bea comes to the game after the invitation.
  ASSERT_TRUE(server.advanceClock(5));
  ASSERT_TRUE(login("dev:invite-bea", "dev:invite-bea-device", ++serial));
  play("dev:invite-ann");
  ASSERT_EQ(state()->getInviteSuccesses()->count(), 1u);
  page = openInvitations();
  ASSERT_NE(page, nullptr);
  auto* claim = dynamic_cast<CCControlButton*>(page->member("sRewardBtn00"));
  ASSERT_NE(claim, nullptr);
  ASSERT_TRUE(claim->isVisible()) << "the first tier (1 friend) is reached";
  const int coins = TillKeep::TKGameObjectManager::shared()->getActivePlayer()->coin;
  const int seen = commandsSeen("other/FacebookFeedActivity");
  page->onRewadClick(claim, 0);
  page->onRewadClick(claim, 0);  // a second press sends nothing
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("other/FacebookFeedActivity"), seen + 1);
  EXPECT_NE(lastBodyWith("getAward").find("\"key\":1"), std::string::npos)
      << lastBodyWith("getAward");
  EXPECT_EQ(TillKeep::TKGameObjectManager::shared()->getActivePlayer()->coin, coins + 200);
  // The server paid it: a new start shows the same purse and the tier claimed.
  play("dev:invite-ann");
  EXPECT_EQ(TillKeep::TKGameObjectManager::shared()->getActivePlayer()->coin, coins + 200);
  page = openInvitations();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->member("sRewardBtn00")->isVisible());
}

}  // namespace
