// The charm ranking drawn by the engine from the game's layouts, written as
// screenshots for review: the weekly tab with the own row and last week's
// reward to claim, and the friends' tab with its badges.

#include <cstdio>
#include <string>

#include "../deco/DecoTestEnv.h"
#include "Controller/TKCharmRankController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetResult.h"
#include "Support/TKFacebookRequestResult.h"
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKCharmRankController;
using TillKeep::TKCharmRankLayer;

namespace {

using namespace decotest;

// Builds one ranking row the way the rank controller receives it: every number is stored as a
// decimal string, "isvip" is "1" only for rank 1 and "0" otherwise, and "distance" is set only
// when one is passed.
CCDictionary* record(int rank, const char* name, int gameuid, int score, int level,
                     const char* distance = nullptr) {
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::createWithFormat("%d", rank), "rank");
  d->setObject(CCString::create(name), "nickName");
  d->setObject(CCString::createWithFormat("%d", gameuid), "gameuid");
  d->setObject(CCString::createWithFormat("%d", score), "score");
  d->setObject(CCString::createWithFormat("%d", level), "level");
  d->setObject(CCString::create(rank == 1 ? "1" : "0"), "isvip");
  if (distance != nullptr) d->setObject(CCString::create(distance), "distance");
  return d;
}

// Nests `data` under two "data" keys (result, then command, then data) and wraps it in a
// TKNetResult with 0 as its first argument; every onGet...Data handler in SetUp is fed this shape.
TillKeep::TKNetResult* reply(CCDictionary* data) {
  CCDictionary* command = CCDictionary::create();
  command->setObject(data, "data");
  CCDictionary* result = CCDictionary::create();
  result->setObject(command, "data");
  return TillKeep::TKNetResult::create(0, result);
}

// Stands a dictionary in for a list: the rows are keyed "0", "1", "2", ... in the order given and
// put under "rankList", so the three friend rows below become "0" to "2".
CCDictionary* list(std::initializer_list<CCDictionary*> rows) {
  CCDictionary* indexed = CCDictionary::create();
  int i = 0;
  for (CCDictionary* row : rows) indexed->setObject(row, std::to_string(i++));
  CCDictionary* data = CCDictionary::create();
  data->setObject(indexed, "rankList");
  return data;
}

// Each test starts with the controller holding a reward table, the friends' list, last week's
// list, the own rank info and the weekly list, given in that order.
class CharmScreens : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    // Without the base setup's GL view nothing below can be drawn, so the dialog is left
    // untouched.
    if (HasFatalFailure()) return;
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(
        gamekit::gameResourceDir() + "/text_en.xml");
    gamekit::useGameResources();
    TKCharmRankLayer::shared()->setOpenEffect(false);  // drawn where it rests
    TKCharmRankController* c = TKCharmRankController::shared();
    // The controller is a singleton; it is cleared so rows left by an earlier test do not mix with
    // these.
    c->reset();
    CCDictionary* tiers = CCDictionary::create();
    // Keys and items pair by index, one reward tier per key, so the loop's 6 has to match both
    // arrays; only the first tier, "1", also gets an animal.
    const char* keys[] = {"1", "5", "10", "20", "50", "100"};
    const char* items[] = {"100020:50,100030:3", "100020:30,100028:3", "100020:20,100027:2",
                           "100021:5000,100026:2", "100021:3000", "100021:1000"};
    for (int i = 0; i < 6; ++i) {
      CCDictionary* reward = CCDictionary::create();
      reward->setObject(CCString::create(items[i]), "item");
      if (i == 0) reward->setObject(CCString::create("10027"), "animal");
      tiers->setObject(reward, keys[i]);
    }
    CCDictionary* config = CCDictionary::create();
    config->setObject(tiers, "awardConfig");
    c->initRewardConfigData(config);
    // The own rows carry the player's real gameuid; in the friend and weekly lists their name is
    // left empty.
    const int mine = me()->gameuid;
    c->onGetFriendRankData(reply(list({record(1, "Bea", 700001, 41, 23), record(2, "", mine, 12, 9),
                                       record(3, "Cody", 700002, 3, 15)})));
    c->onGetLastRankData(reply(list({record(1, "Bea", 700001, 77, 23)})));
    CCDictionary* mineInfo = CCDictionary::create();
    mineInfo->setObject(record(2, "Me", mine, 30, 9), "last");
    mineInfo->setObject(record(4, "Me", mine, 12, 9), "week");
    CCDictionary* user = CCDictionary::create();
    CCDictionary* state = CCDictionary::create();
    // An "award" of "1" with a week end 3 * 86400 + 60 = 259260 seconds ahead: last week's reward
    // is claimable and the time to the next one is shown.
    state->setObject(CCString::create("1"), "award");
    state->setObject(
        CCString::createWithFormat("%d", TillKeep::CommUtil::getCurrentTime() + 3 * 86400 + 60),
        "weekEnd");
    user->setObject(state, "user");
    user->setObject(mineInfo, "myRankInfo");
    c->onGetUserRankData(reply(user));
    // The weekly list last: its answer opens the dialog.
    c->onGetAllRankData(reply(list({record(1, "Bea", 700001, 41, 23), record(2, "Dana", 700003, 19, 31),
                                    record(3, "Eli", 700004, 17, 12), record(4, "", mine, 12, 9)})));
  }
  // The dialog is purged only when it exists, so shared() never creates one just to remove it; the
  // controller is cleared as well.
  void releaseDialogs() override {
    if (TKCharmRankLayer::exists()) TKCharmRankLayer::shared()->purgePopup();
    TKCharmRankController::shared()->reset();
  }
};

TEST_F(CharmScreens, TheWeeklyTabWithLastWeeksRewardToClaim) {
  TKCharmRankLayer* dialog = TKCharmRankLayer::shared();
  ASSERT_EQ(dialog, gamekit::currentPopup());
  fit(dialog);
  // The panel shows last week's second place with the claim.
  dialog->updateUserRankInfo(nullptr);
  dialog->updateLastRankInfo(nullptr);
  EXPECT_TRUE(dialog->getReciveBtn()->isVisible());
  // "2" is the rank of the "last" record in myRankInfo, not the 4 of the weekly one.
  EXPECT_EQ(std::string(dialog->getRankTxt()->getString()), "2");
  EXPECT_TRUE(dialog->getRewardTimeTxt()->isVisible());
  EXPECT_FALSE(shoot("charm-rank-week").empty());
}

TEST_F(CharmScreens, TheFriendsTabWithItsBadges) {
  TKCharmRankLayer* dialog = TKCharmRankLayer::shared();
  ASSERT_EQ(dialog, gamekit::currentPopup());
  fit(dialog);
  // The friends' rows were already given in SetUp; their fetch time is stamped as now before the
  // tab is clicked.
  TKCharmRankController::shared()->setFriendFetchTime(TillKeep::CommUtil::getCurrentTime());
  dialog->onTabBtnClick(dialog->getTabBtn1(), 0);
  // The three rows are the ones passed to onGetFriendRankData, the own row among them, and the own
  // panel stays hidden on this tab.
  EXPECT_EQ(dialog->getCurRankList()->count(), 3u);
  EXPECT_FALSE(dialog->getSelfSprite()->isVisible());
  EXPECT_FALSE(shoot("charm-rank-friends").empty());
}

TEST_F(CharmScreens, TheFriendPickerWithTwoChosen) {
  // This test shows a popup of its own rather than the rank dialog, so the popup manager is
  // emptied first.
  gamekit::resetPopupManager();
  TillKeep::FriendSelectUI* picker = TillKeep::FriendSelectUI::shared();
  picker->setOpenEffect(false);
  picker->m_mode = "send";
  picker->m_itemId = 100003;
  TillKeep::TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
  ASSERT_EQ(picker, gamekit::currentPopup());
  fit(picker);
  // Five friends, each with a uid of "fb-" plus the name, handed to the picker as a Facebook
  // friends' answer.
  std::vector<_TKFriendInfoEntity> list;
  for (const char* name : {"Ada", "Bruno", "Chloe", "Dev", "Emil"}) {
    _TKFriendInfoEntity f;
    f.uid = std::string("fb-") + name;
    f.userName = name;
    list.push_back(f);
  }
  TKFacebookRequestResult* result = TKFacebookRequestResult::create();
  result->setFriendList(list);
  picker->onFBFriendsList(result);
  // Two different indices are chosen, so exactly two items count as selected.
  picker->selectItemByIdx(1);
  picker->selectItemByIdx(2);
  EXPECT_EQ(picker->getSelectedItems()->count(), 2u);
  EXPECT_FALSE(shoot("friend-picker").empty());
  // releaseDialogs only purges the rank dialog, so the picker is taken off here.
  picker->purgePopup();
}

}  // namespace
