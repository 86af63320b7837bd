// The friend picker: candidates from the social network and the life
// friends, each once; picking, removing, select-all and the confirm's limit
// of 50; the search; the exclusions, also on the kept social list; what
// confirming does per mode; the rows and a late social picture.

#include <fstream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKFacebookRequestResult.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Friend/FriendSelectItem.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/GiftState.h"
#include "Controller/TKGlobalActivityController.h"
#include "gamekit/ActivityKit.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::FriendSelectItem;
using TillKeep::FriendSelectUI;
using TillKeep::TKPlayer;

namespace {

TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }

// The social network's friend list as the platform posts it.
TKFacebookRequestResult* socialFriends(int count, const char* prefix = "Friend") {
  std::vector<_TKFriendInfoEntity> list;
  for (int i = 0; i < count; ++i) {
    _TKFriendInfoEntity f;
    f.uid = "fb" + std::to_string(i);
    f.userName = std::string(prefix) + std::to_string(i);
    list.push_back(f);
  }
  TKFacebookRequestResult* result = TKFacebookRequestResult::create();
  result->setFriendList(list);
  return result;
}

TKPlayer* lifeFriend(int gameuid, const char* name) {
  TKPlayer* p = TKPlayer::create();
  p->gameuid = gameuid;
  p->displayName = name;
  return p;
}

std::vector<std::string> names(CCArray* list) {
  std::vector<std::string> out;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    out.push_back(FriendSelectUI::entryName(list->objectAtIndex(i)));
  }
  return out;
}

class FriendPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    engine2d::CCPoolManager::sharedPoolManager()->push();
    gamekit::useGameResources();
    gamekit::ServerFarmEnv::readGameConfiguration();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(
        gamekit::gameResourceDir() + "/text_en.xml");
    TillKeep::TKGameObjectManager::shared()->reset();
    me()->gameuid = 100001;
    // A signing key, so that a confirmation's gift request is queued (no
    // server answers it here) rather than refused at once.
    keyDir_ = gamekit::makeTempDir();
    std::ofstream(keyDir_ + "signing.key") << "TESTSALT0123456789ab\n";
    TillKeep::TKSigningKey::setKeyFilePath(keyDir_ + "signing.key");
    gamekit::resetTKGiftController();
    gamekit::resetTKGlobalActivityController();
    gamekit::resetPopupManager();
    if (FriendSelectUI::exists()) FriendSelectUI::shared()->purgePopup();
    TillKeep::TKStaticData::shared()->setInt("send_gift_times", 0);
    if (session()->lifeFriendList == nullptr) {
      session()->lifeFriendList = CCArray::create();
      session()->lifeFriendList->retain();
    }
    session()->lifeFriendList->removeAllObjects();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::resetTKGiftController();
    // The gift requests a confirmation sent have no server here.
    TillKeep::TKNetController::purgeShared();
    TillKeep::TKSigningKey::setKeyFilePath("");
    if (FriendSelectUI::exists()) FriendSelectUI::shared()->purgePopup();
    session()->lifeFriendList->removeAllObjects();
    TillKeep::TKGameObjectManager::shared()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
  std::string keyDir_;
  // Opens the picker as an opener does.
  FriendSelectUI* open(const char* mode, int itemId = 100003, const char* exclude = "") {
    FriendSelectUI* picker = FriendSelectUI::shared();
    picker->m_mode = mode;
    picker->m_itemId = itemId;
    picker->m_excludeUids = exclude;
    gamekit::resetPopupManager();
    TillKeep::TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
    EXPECT_EQ(gamekit::currentPopup(), picker);
    return picker;
  }
  std::string label(FriendSelectUI* picker) { return picker->getAskBtnTTF()->getString(); }
  std::string raw(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }
};

TEST_F(FriendPicker, TheButtonLabelFollowsTheModeAndTheChoice) {
  struct Case {
    const char* mode;
    const char* none;
    const char* some;
  } cases[] = {{"send", "freegift_selectAllandSend", "freegift_send"},
               {"ask", "freegift_selectAllandAsk", "freegift_askGift"},
               {"invite", "EventFriend_Title", "EventFriend_Title"},
               {"winnower", "freegift_send", "freegift_send"}};
  session()->lifeFriendList->addObject(lifeFriend(200, "Ann"));
  for (const Case& c : cases) {
    FriendSelectUI* picker = open(c.mode);
    EXPECT_EQ(label(picker), raw(c.none)) << c.mode;
    picker->selectItemByIdx(0);
    EXPECT_EQ(label(picker), raw(c.some)) << c.mode;
    picker->deleteItemByIdx(0);
    EXPECT_EQ(label(picker), raw(c.none)) << c.mode;
  }
}

TEST_F(FriendPicker, FiftyAtMostAreChosen) {
  FriendSelectUI* picker = open("ask");
  picker->onFBFriendsList(socialFriends(60));
  ASSERT_EQ(picker->getSelectItems()->count(), 60u);
  EXPECT_EQ(std::string(picker->getCanSelectNum()->getString()), "60");
  // Confirming with none chosen takes the first 50 and asks them.
  picker->onAskBtn(nullptr, 0);
  ASSERT_EQ(picker->getSelectedItems()->count(), 50u);
  EXPECT_EQ(names(picker->getSelectedItems()).front(), "Friend0");
  EXPECT_EQ(names(picker->getSelectedItems()).back(), "Friend49");
  std::string uids;
  for (int i = 0; i < 50; ++i) uids += (i ? "," : "") + std::string("fb") + std::to_string(i);
  EXPECT_EQ(TillKeep::TKGiftController::shared()->giftRequestUids, uids);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt("send_gift_times", 0), 1);
  // Reopened (the kept social list), nothing chosen: 20 picked, then
  // select-all with 40 shown moves the first 30.
  picker = open("ask");
  EXPECT_EQ(picker->getSelectedItems()->count(), 0u);
  ASSERT_EQ(picker->getSelectItems()->count(), 60u);
  for (int i = 0; i < 20; ++i) picker->selectItemByIdx(0);
  picker->search("");  // (the shown list is every unchosen one)
  ASSERT_EQ(picker->getSelectItems()->count(), 40u);
  picker->onSelectAllBtn(nullptr, 0);
  EXPECT_EQ(picker->getSelectedItems()->count(), 50u);
  EXPECT_EQ(names(picker->getSelectItems()).front(), "Friend50");
  // The 51st pick is ignored; one removed makes room again.
  picker->selectItemByIdx(0);
  EXPECT_EQ(picker->getSelectedItems()->count(), 50u);
  picker->deleteItemByIdx(0);
  EXPECT_EQ(names(picker->getSelectItems()).back(), "Friend0");  // back at the end
  picker->selectItemByIdx(0);
  EXPECT_EQ(picker->getSelectedItems()->count(), 50u);
  EXPECT_EQ(picker->getLastSelectIdx(), 0);
}

TEST_F(FriendPicker, ExcludedAndDuplicateFriendsAreNeverListed) {
  TKPlayer* ann = lifeFriend(200, "Ann");
  session()->lifeFriendList->addObject(ann);
  session()->lifeFriendList->addObject(lifeFriend(TKPlayer::kNpcGameuid, "Helper"));
  session()->lifeFriendList->addObject(lifeFriend(me()->gameuid, "Me"));
  FriendSelectUI* picker = open("send", 100003, "fb1,fb3");
  picker->onFBFriendsList(socialFriends(4));
  EXPECT_EQ(names(picker->getSelectItems()),
            (std::vector<std::string>{"Ann", "Friend0", "Friend2"}));
  EXPECT_TRUE(picker->isFbListLoaded());
  // A later opening reuses the kept list with its own exclusions; the life
  // friend kept in it is listed once.
  picker = open("send", 100003, "fb0");
  EXPECT_EQ(names(picker->getSelectItems()),
            (std::vector<std::string>{"Friend2", "Ann"}));
  picker = open("send", 100003, "fb0");
  EXPECT_EQ(names(picker->getSelectItems()),
            (std::vector<std::string>{"Friend2", "Ann"}));
}

TEST_F(FriendPicker, TheSearchIgnoresLetterCaseAndNeverShowsTheChosen) {
  session()->lifeFriendList->addObject(lifeFriend(200, "ANNA"));
  session()->lifeFriendList->addObject(lifeFriend(201, ""));  // shown by its game id
  FriendSelectUI* picker = open("ask");
  picker->onFBFriendsList(socialFriends(3, "jo"));
  picker->search("AN");
  EXPECT_EQ(names(picker->getSelectItems()), (std::vector<std::string>{"ANNA"}));
  picker->search("20");
  EXPECT_EQ(names(picker->getSelectItems()), (std::vector<std::string>{"201"}));
  picker->search("Jo");
  EXPECT_EQ(names(picker->getSelectItems()), (std::vector<std::string>{"jo0", "jo1", "jo2"}));
  picker->selectItemByIdx(1);
  picker->search("");
  EXPECT_EQ(names(picker->getSelectItems()), (std::vector<std::string>{"ANNA", "201", "jo0", "jo2"}));
}

TEST_F(FriendPicker, ConfirmingActsPerMode) {
  session()->lifeFriendList->addObject(lifeFriend(200, "Ann"));
  session()->lifeFriendList->addObject(lifeFriend(201, "Ben"));
  // "send" with only life friends: no social ids, the life friends take no part.
  FriendSelectUI* picker = open("send", 100021);
  picker->onAskBtn(nullptr, 0);
  EXPECT_EQ(TillKeep::TKGiftController::shared()->giftSendUids, "");
  EXPECT_EQ(TillKeep::TKGiftController::shared()->giftRequestUids, "");
  // "ask" names the social friends (the game friends go as game ids).
  gamekit::resetTKGiftController();
  picker = open("ask", 100003);
  picker->onFBFriendsList(socialFriends(2));
  picker->onAskBtn(nullptr, 0);
  EXPECT_EQ(TillKeep::TKGiftController::shared()->giftRequestUids, "fb0,fb1");
  // "invite" goes to the activity controller; "winnower" to nobody.
  picker = open("invite");
  picker->onAskBtn(nullptr, 0);
  EXPECT_EQ(TillKeep::TKGlobalActivityController::shared()->getSendToday(), "fb0,fb1");
  gamekit::resetTKGiftController();
  picker = open("winnower");
  picker->onAskBtn(nullptr, 0);
  EXPECT_EQ(TillKeep::TKGiftController::shared()->giftRequestUids, "");
  EXPECT_EQ(TillKeep::TKGiftController::shared()->giftSendUids, "");
  // Every confirm counted, whatever the mode.
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt("send_gift_times", 0), 4);
  // Nothing to choose: confirming does nothing.
  session()->lifeFriendList->removeAllObjects();
  if (FriendSelectUI::exists()) FriendSelectUI::shared()->purgePopup();
  picker = open("ask");
  picker->onAskBtn(nullptr, 0);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt("send_gift_times", 0), 4);
  EXPECT_EQ(gamekit::currentPopup(), picker);
}

TEST_F(FriendPicker, RowsShowTheKindAndDropALateSocialPicture) {
  session()->lifeFriendList->addObject(lifeFriend(200, "null"));
  FriendSelectUI* picker = open("ask");
  picker->onFBFriendsList(socialFriends(1));
  FriendSelectItem* row = FriendSelectItem::create();
  ASSERT_NE(row, nullptr);
  row->update(1);  // the social friend
  EXPECT_EQ(std::string(row->getFriendName()->getString()), "Friend0");
  EXPECT_TRUE(row->isWaitingImg());
  EXPECT_EQ(row->getImgUrl(), "https://graph.facebook.com/fb0/picture?type=square");
  EXPECT_TRUE(row->getSpLayer()->getChildByTag(4)->isVisible());
  EXPECT_FALSE(row->getSpLayer()->getChildByTag(3)->isVisible());
  // Reused for the life friend before the picture came: the picture is dropped.
  row->update(0);
  EXPECT_EQ(std::string(row->getFriendName()->getString()), "200");
  EXPECT_FALSE(row->isWaitingImg());
  EXPECT_TRUE(row->getSpLayer()->getChildByTag(3)->isVisible());
  const float scale = row->getFriendbg()->getScale();
  row->onUserImageLoaded(CCString::create("DefaultPortrait.png"));
  EXPECT_FLOAT_EQ(row->getFriendbg()->getScale(), scale);
  EXPECT_NE(row->getFriendbg()->getScale(), 1.2f);
  // A social id goes into the picture address escaped.
  EXPECT_EQ(FriendSelectItem::pictureUrl("a/../b?x"),
            "https://graph.facebook.com/a%2F..%2Fb%3Fx/picture?type=square");
}

}  // namespace
