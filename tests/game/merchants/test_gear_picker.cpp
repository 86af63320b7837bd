// The gear-request picker: the candidates (life friends and the second
// tab's, never the built-in friend, nobody asked within the last day), the
// daily limit of 15 counting the requests already sent, picking, removing
// and searching, and the request sent to friends on the local game server
// whose reply becomes the gear state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/TKAllfriendSeleManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "MerchantEnv.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Friend/TKAllFriendSelectItem.h"
#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "View/Widget/TKShowScrollingText.h"

namespace {

using namespace engine2d;
using TillKeep::TKAllfriendSeleManager;
using TillKeep::TKAllFriendSelectLayer;
using TillKeep::TKPlayer;

class GearPicker : public merchanttest::MerchantEnv {
 protected:
  void SetUp() override {
    MerchantEnv::SetUp();
    if (HasFatalFailure()) return;
    for (CCArray** list : {&session()->lifeFriendList, &session()->snsFriendList}) {
      if (*list == nullptr) {
        *list = CCArray::create();
        (*list)->retain();
      }
      (*list)->removeAllObjects();
    }
    TKAllfriendSeleManager::shared()->initData(nullptr);
  }
  void TearDown() override {
    MerchantEnv::TearDown();
    if (TKAllFriendSelectLayer::exists()) TKAllFriendSelectLayer::shared()->purgePopup();
    TKAllfriendSeleManager::shared()->initData(nullptr);
  }

  static TKPlayer* friendOf(int gameuid, const char* name) {
    TKPlayer* p = TKPlayer::create();
    p->gameuid = gameuid;
    p->displayName = name;
    return p;
  }
  void life(TKPlayer* p) { session()->lifeFriendList->addObject(p); }
  void secondTab(TKPlayer* p) { session()->snsFriendList->addObject(p); }
  /// The gear state as the server reports it: requests sent to `ids`, each
  /// `age` seconds ago.
  void sent(const std::vector<std::pair<int, int>>& idAndAge) {
    CCDictionary* send = CCDictionary::create();
    const int now = TillKeep::CommUtil::getCurrentTime();
    for (size_t i = 0; i < idAndAge.size(); ++i) {
      CCDictionary* pair = CCDictionary::create();
      pair->setObject(CCString::create(std::to_string(idAndAge[i].first)), "0");
      pair->setObject(CCString::create(std::to_string(now - idAndAge[i].second)), "1");
      send->setObject(pair, std::to_string(i));
    }
    CCDictionary* data = CCDictionary::create();
    data->setObject(send, "send");
    TKAllfriendSeleManager::shared()->initData(data);
  }
  TKAllFriendSelectLayer* open() {
    TKAllFriendSelectLayer* picker = TKAllFriendSelectLayer::shared();
    gamekit::resetPopupManager();
    TillKeep::TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
    EXPECT_EQ(gamekit::currentPopup(), picker);
    return picker;
  }
  static std::vector<std::string> names(CCArray* list) {
    std::vector<std::string> out;
    for (unsigned int i = 0; i < list->count(); ++i) {
      out.push_back(TKAllFriendSelectLayer::rowName(static_cast<TKPlayer*>(list->objectAtIndex(i))));
    }
    return out;
  }
  std::string raw(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
  std::string lastMessage() {
    TillKeep::TKShowScrollingText* shownText = TillKeep::TKShowScrollingText::getCurrent();
    return shownText != nullptr && shownText->getLabel() != nullptr
               ? shownText->getLabel()->getString()
               : "";
  }
};

TEST_F(GearPicker, OffersLifeAndSecondTabFriendsNotAskedToday) {
  TKPlayer* both = friendOf(201, "Ann");
  life(both);
  life(friendOf(TKAllFriendSelectLayer::kNpcFriend, "Helper"));
  life(friendOf(202, "Bob"));
  life(friendOf(203, ""));
  secondTab(friendOf(204, "Cid"));
  secondTab(both);
  // Bob was asked 86399 s ago, Cid 86400 s ago: only Bob still counts.
  sent({{202, 86399}, {204, 86400}});
  EXPECT_EQ(TKAllfriendSeleManager::shared()->getsendTimes(), 1);
  TKAllFriendSelectLayer* picker = open();
  EXPECT_EQ(names(picker->getSelectItems()), (std::vector<std::string>{"Ann", "203", "Cid", "Ann"}));
  EXPECT_EQ(std::string(picker->getCanSelectNum()->getString()), "4");
  EXPECT_EQ(std::string(picker->getSelectedNum()->getString()), "0");
  EXPECT_EQ(picker->getSendButton()->getTitleForState(extension::CCControlStateNormal)->getCString(),
            raw("freegift_askGift"));
  // The rows: name, and the kind's mark.
  picker->getSelectTable()->getTableView()->reloadData();
  gamekit::pumpFrames(1);
  auto* row = dynamic_cast<TillKeep::TKAllFriendSelectItem*>(
      picker->getSelectTable()->getTableView()->cellAtIndex(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::string(row->getFriendName()->getString()), "Ann");
  EXPECT_TRUE(row->getSpLayer()->getChildByTag(3)->isVisible());
  EXPECT_FALSE(row->getSpLayer()->getChildByTag(4)->isVisible());
}

TEST_F(GearPicker, TheDailyLimitCountsTheRequestsSentToday) {
  for (int i = 0; i < 6; ++i) life(friendOf(300 + i, ("F" + std::to_string(i)).c_str()));
  std::vector<std::pair<int, int>> today;
  for (int i = 0; i < 12; ++i) today.push_back({900 + i, 60});
  sent(today);
  TKAllFriendSelectLayer* picker = open();
  for (int pick = 0; pick < 3; ++pick) picker->pickCandidate(0);
  EXPECT_EQ(picker->getHaveSelectedCount(), 3);
  picker->pickCandidate(0);
  EXPECT_EQ(picker->getHaveSelectedCount(), 3);
  EXPECT_EQ(lastMessage(),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("workshopStar_4", "15"));
  // The picker's own choice stops at 50, without a message.
  TKAllfriendSeleManager::shared()->initData(nullptr);
  for (int i = 0; i < 60; ++i) life(friendOf(400 + i, "G"));
  picker = open();
  for (int pick = 0; pick < 55; ++pick) picker->selectItemByIdx(0);
  EXPECT_EQ(picker->getHaveSelectedCount(), TKAllFriendSelectLayer::kMostChosen);
}

TEST_F(GearPicker, PickingRemovingAndSearching) {
  life(friendOf(501, "Anna"));
  life(friendOf(502, "Bert"));
  life(friendOf(503, "Hannah"));
  life(friendOf(504, "Carl"));
  TKAllFriendSelectLayer* picker = open();
  picker->selectItemByIdx(0);  // Anna
  picker->selectItemByIdx(5);  // out of range: nothing
  EXPECT_EQ(names(picker->getSelectedItems()), std::vector<std::string>{"Anna"});
  // Single-byte lower-casing, anywhere in the name; a chosen friend never
  // comes back.
  picker->search("ANN");
  EXPECT_EQ(names(picker->getSelectItems()), std::vector<std::string>{"Hannah"});
  picker->search("");
  EXPECT_EQ(names(picker->getSelectItems()), (std::vector<std::string>{"Bert", "Hannah", "Carl"}));
  // A removed friend goes to the end, whatever the search.
  picker->search("c");
  picker->deleteItemByIdx(0);
  EXPECT_EQ(names(picker->getSelectItems()), (std::vector<std::string>{"Carl", "Anna"}));
  EXPECT_EQ(picker->getHaveSelectedCount(), 0);
  // Nothing chosen: confirming sends nothing and stays open.
  const int sent = commandsSeen("GearCmd");
  picker->onSendOrGetBtnClick(nullptr, 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("GearCmd"), sent);
  EXPECT_EQ(gamekit::currentPopup(), picker);
  // Reopening forgets the choice.
  picker->selectItemByIdx(0);
  picker = open();
  EXPECT_EQ(picker->getHaveSelectedCount(), 0);
  EXPECT_EQ(picker->getSelectItems()->count(), 4u);
}

TEST_F(GearPicker, AskingFriendsOnTheServerRefreshesTheGearState) {
  const int me = player()->gameuid;
  const int ann = server.makeFriend(me, "dev:gear-ann", "Ann");
  const int bob = server.makeFriend(me, "dev:gear-bob", "Bob");
  ASSERT_GT(ann, 0);
  ASSERT_GT(bob, 0);
  life(friendOf(ann, "Ann"));
  secondTab(friendOf(bob, "Bob"));
  TKAllFriendSelectLayer* picker = open();
  picker->pickCandidate(1);
  picker->pickCandidate(0);
  picker->onSendOrGetBtnClick(nullptr, 0);
  // Closed before the answer.
  EXPECT_NE(gamekit::currentPopup(), picker);
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("GearCmd");
  EXPECT_NE(body.find("\"fgameuid\":\"" + std::to_string(bob) + "," + std::to_string(ann) + "\""),
            std::string::npos)
      << body;
  EXPECT_EQ(TKAllfriendSeleManager::shared()->getsendTimes(), 2);
  EXPECT_EQ(lastMessage(), raw("freegift_sendSuccess"));
  // Both were asked today: the next opening offers neither.
  picker = open();
  EXPECT_EQ(picker->getSelectItems()->count(), 0u);

  // A stale state offers Ann again; the server refuses, the state stays.
  TKAllfriendSeleManager::shared()->initData(nullptr);
  picker = open();
  picker->pickCandidate(0);
  picker->onSendOrGetBtnClick(nullptr, 0);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  EXPECT_EQ(TKAllfriendSeleManager::shared()->getsendTimes(), 0);
}

// The picker as the player sees it, with one friend chosen.
TEST_F(GearPicker, ThePickerOnScreen) {
  life(friendOf(601, "Anna"));
  life(friendOf(602, "Bert"));
  secondTab(friendOf(603, "Carl"));
  TKAllFriendSelectLayer* picker = open();
  picker->pickCandidate(1);
  pump.step(40);  // past the opening animation
  drawScene();
  const std::string path = testkit::dumpFramebuffer("picker");
  ASSERT_FALSE(path.empty());
  std::printf("screenshot: %s\n", path.c_str());
  std::vector<uint8_t> rgba = testkit::readPixels(512, 384, 1, 1);
  ASSERT_EQ(rgba.size(), 4u);
  EXPECT_GT(rgba[0], 150);  // the dialog's panel, not the dark scene
}

}  // namespace
