// The charm ranking: the controller's rules (days left, reward tiers and
// texts, a ranking that is off), and against the local game server the
// weekly list that opens the dialog, the tabs and their refetch after
// 54000 s, the rows, the own panel and last week's reward claimed once.

#include <gtest/gtest.h>

#include <string>

#include "Controller/TKCharmRankController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/CharmRank/TKCharmRankItem.h"
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKCharmRankController;
using TillKeep::TKCharmRankItem;
using TillKeep::TKCharmRankLayer;

namespace {

TKCharmRankController* ranking() { return TKCharmRankController::shared(); }

CCDictionary* dict(std::initializer_list<std::pair<const char*, const char*>> values) {
  CCDictionary* d = CCDictionary::create();
  for (const auto& v : values) d->setObject(CCString::create(v.second), v.first);
  return d;
}

// A command result as the sender hands it over: {"data": {"data": data}}.
TillKeep::TKNetResult* reply(CCDictionary* data) {
  CCDictionary* command = CCDictionary::create();
  if (data != nullptr) command->setObject(data, "data");
  CCDictionary* result = CCDictionary::create();
  result->setObject(command, "data");
  return TillKeep::TKNetResult::create(0, result);
}

std::string text(engine2d::CCLabelTTF* label) { return label != nullptr ? label->getString() : ""; }

std::string field(CCDictionary* row, const char* key) {
  auto* value = row != nullptr ? dynamic_cast<CCString*>(row->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "<none>";
}

class CharmRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());
    engine2d::CCPoolManager::sharedPoolManager()->push();
    gamekit::useGameResources();
    ranking()->reset();
  }
  void TearDown() override {
    ranking()->reset();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
  }
  void config(std::initializer_list<std::pair<const char*, CCDictionary*>> tiers) {
    CCDictionary* awards = CCDictionary::create();
    for (const auto& t : tiers) awards->setObject(t.second, t.first);
    CCDictionary* charmRank = CCDictionary::create();
    charmRank->setObject(awards, "awardConfig");
    ranking()->initRewardConfigData(charmRank);
  }
};

TEST_F(CharmRules, DaysLeftAreWholeDaysAboveOne) {
  const int now = TillKeep::CommUtil::getCurrentTime();
  struct Case {
    int left, days;
  } cases[] = {{-500, 0}, {0, 0}, {86400, 0}, {86401, 1}, {172799, 1}, {172800, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(ranking()->getLeftDays(now + c.left), c.days) << c.left;
  }
}

TEST_F(CharmRules, EachRankFallsIntoItsTierAndItsRewardText) {
  EXPECT_EQ(ranking()->getCharmRankByRank(1), "");  // no tiers yet
  config({{"1", dict({{"item", "100020:50,100030:3"}, {"animal", "10027"}})},
          {"5", dict({{"item", "100020:30"}})},
          {"10", dict({{"animal", "10021,10022:3"}})}});
  struct Case {
    int rank;
    const char* reward;
  } cases[] = {{1, "100020:50,100030:3-10027"}, {3, "100020:30"},   {5, "100020:30"},
               {6, "-10021,10022:3"},            {10, "-10021,10022:3"}, {11, ""}};
  for (const Case& c : cases) EXPECT_EQ(ranking()->getCharmRankByRank(c.rank), c.reward) << c.rank;
  // A load-game without tiers keeps the ones known.
  ranking()->initRewardConfigData(CCDictionary::create());
  ranking()->initRewardConfigData(nullptr);
  EXPECT_EQ(ranking()->getAwardRankKeys()->count(), 3u);
}

TEST_F(CharmRules, ARankingThatIsOffSendsNothingAndStampsNothing) {
  // No session flag (the load-game had no "CharmRank"): every request is silent.
  ranking()->getAllRankData();
  ranking()->getFriendRankData();
  ranking()->getWeekRankData();
  EXPECT_EQ(ranking()->getWeekFetchTime(), 0);
  EXPECT_EQ(ranking()->getFriendFetchTime(), 0);
  EXPECT_EQ(ranking()->getNearbyFetchTime(), 0);
}

TEST_F(CharmRules, RepliesReplaceListsAndRecordsOrKeepThemWhenBroken) {
  gamekit::resetPopupManager();
  // A weekly reply without data opens nothing and changes nothing.
  ranking()->onGetAllRankData(reply(nullptr));
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  // Rows in the server's order; the position shown is the record's.
  CCDictionary* rows = CCDictionary::create();
  rows->setObject(dict({{"rank", "4"}, {"gameuid", "9"}}), "0");
  rows->setObject(dict({{"rank", "2"}, {"gameuid", "8"}}), "1");
  CCDictionary* data = CCDictionary::create();
  data->setObject(rows, "rankList");
  ranking()->onGetFriendRankData(reply(data));
  ASSERT_EQ(ranking()->getFriendRankList()->count(), 2u);
  EXPECT_EQ(field(static_cast<CCDictionary*>(ranking()->getFriendRankList()->objectAtIndex(0)),
                  "gameuid"),
            "9");
  // A list reply without rows empties the list.
  ranking()->onGetFriendRankData(reply(CCDictionary::create()));
  EXPECT_EQ(ranking()->getFriendRankList()->count(), 0u);
  // Own records: "last" missing leaves it null; the week's score is read.
  CCDictionary* mine = CCDictionary::create();
  mine->setObject(dict({{"rank", "3"}, {"score", "41"}}), "week");
  CCDictionary* user = CCDictionary::create();
  user->setObject(dict({{"award", "1"}, {"weekEnd", "123456"}}), "user");
  user->setObject(mine, "myRankInfo");
  ranking()->onGetUserRankData(reply(user));
  EXPECT_EQ(ranking()->getMyLastWeekInfo(), nullptr);
  EXPECT_EQ(ranking()->getMyWeekScore(), 41);
  EXPECT_EQ(ranking()->getAwardState(), 1);
  EXPECT_EQ(ranking()->getWeekEnd(), 123456);
  // A reply without "user" keeps the reward state and week end.
  ranking()->onGetUserRankData(reply(CCDictionary::create()));
  EXPECT_EQ(ranking()->getAwardState(), 1);
  EXPECT_EQ(ranking()->getWeekEnd(), 123456);
}

TEST_F(CharmRules, TheRewardTableTextsOfTheDialog) {
  gamekit::ServerFarmEnv::readGameConfiguration();  // the catalogue knows the animals
  TKCharmRankLayer* dialog = TKCharmRankLayer::shared();
  // Items unchanged, catalogued animals as one each, unknown ones dropped.
  EXPECT_EQ(dialog->getRewardIDAndNumStr("100020:50,100030:3-10027,999999"),
            "100020:50,100030:3,10027:1");
  EXPECT_EQ(dialog->getRewardIDAndNumStr("100020:5"), "100020:5");
  EXPECT_EQ(dialog->getRewardIDAndNumStr("-10027"), "10027:1");
  EXPECT_EQ(dialog->getRewardIDAndNumStr(""), "");
  auto* one = engine2d::CCLabelTTF::create("", "SecOrigBB.ttf", 20);
  auto* two = engine2d::CCLabelTTF::create("keep", "SecOrigBB.ttf", 20);
  auto* picture = engine2d::CCSprite::create();
  dialog->bindRewardNumInfo("100020:50", one, two, picture);
  EXPECT_EQ(text(one), "X50");
  EXPECT_EQ(text(two), "keep");  // one entry: the second keeps its layout state
  dialog->bindRewardNumInfo("100020:50,100030:3", one, two, picture);
  EXPECT_EQ(text(two), "X3");
  EXPECT_FLOAT_EQ(picture->getScale(), 0.6f);
  dialog->purgePopup();
}

// -- against the local game server -------------------------------------------

class CharmServer : public isotest::WorkshopServerTest {
 protected:
  void SetUp() override {
    WorkshopServerTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetPopupManager();
    ranking()->reset();
    if (TKCharmRankLayer::exists()) TKCharmRankLayer::shared()->purgePopup();
    // The game's own texts (the champion line's among them).
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(
        gamekit::gameResourceDir() + "/text_en.xml");
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    if (TKCharmRankLayer::exists()) TKCharmRankLayer::shared()->purgePopup();
    ranking()->reset();
    WorkshopServerTest::TearDown();
  }
  // Logs in, with a friend who has more charm this week than the player.
  void loginWithFriend(int mine, int theirs) {
    ASSERT_TRUE(login());
    friendId = server.makeFriendPlayer(player()->gameuid, "Bea");
    ASSERT_GT(friendId, 0);
    if (mine > 0) {
      ASSERT_TRUE(server.giveCharm(player()->gameuid, mine));
    }
    if (theirs > 0) {
      ASSERT_TRUE(server.giveCharm(friendId, theirs));
    }
  }
  // Opens the ranking as the HUD does when the weekly list is stale.
  TKCharmRankLayer* open() {
    const int before = commandsSeen("CharmRank");
    ranking()->getAllRankData();
    EXPECT_TRUE(gamekit::pumpUntil([] {
      return TKCharmRankLayer::exists() && gamekit::currentPopup() == TKCharmRankLayer::shared();
    }));
    // The own records and last week's list follow the weekly list.
    EXPECT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("CharmRank") >= before + 3; }));
    settle();
    return TKCharmRankLayer::shared();
  }
  TKCharmRankItem* row(TKCharmRankLayer* dialog, int index) {
    auto* table = dialog->getTableView();
    if (table == nullptr || table->getTableView() == nullptr) return nullptr;
    return dynamic_cast<TKCharmRankItem*>(table->getTableView()->cellAtIndex(index));
  }
  // Lets the answers of the requests the server has read arrive.
  static void settle() {
    gamekit::pumpUntil([] { return false; }, std::chrono::milliseconds(400));
  }
  int friendId = 0;
};

TEST_F(CharmServer, TheWeeklyListOpensTheDialogWithTheOwnPanel) {
  loginWithFriend(3, 7);
  ASSERT_FALSE(HasFatalFailure());
  // The load-game turned the ranking on, read the tiers and asked the own records.
  EXPECT_EQ(session()->charmRankOpen, 1);
  EXPECT_EQ(ranking()->getAwardRankKeys()->count(), 6u);
  EXPECT_EQ(commandsSeen("CharmRank"), 1);
  TKCharmRankLayer* dialog = open();
  EXPECT_NEAR(ranking()->getWeekFetchTime(), TillKeep::CommUtil::getCurrentTime(), 5);
  EXPECT_EQ(dialog->getCurrentTabIndex(), TKCharmRankLayer::kWeekTab);
  CCArray* week = ranking()->getWeekRankList();
  ASSERT_EQ(week->count(), 2u);
  EXPECT_EQ(field(static_cast<CCDictionary*>(week->objectAtIndex(0)), "gameuid"),
            std::to_string(friendId));
  // The own panel shows this week (no reward waits), no claim button.
  EXPECT_EQ(text(dialog->getWeekTxt()),
            TillKeep::TKLocalization::sharedLocalization()->getRawText("current_week"));
  EXPECT_EQ(text(dialog->getCharmTxt()), "3");
  EXPECT_EQ(text(dialog->getRankTxt()), "2");
  EXPECT_FALSE(dialog->getReciveBtn()->isVisible());
  EXPECT_TRUE(dialog->getRewardTimeTxt()->isVisible() ||
              ranking()->getLeftDays(ranking()->getWeekEnd()) == 0);
  // The reward table from the server's tiers.
  EXPECT_EQ(text(dialog->getReward_num1()), "X50");
  EXPECT_EQ(text(dialog->getReward_num12()), "X3");
  EXPECT_EQ(text(dialog->getReward_num6()), "X1000");
  // Rows: the friend's offers a visit, the own one is highlighted without.
  TKCharmRankItem* first = row(dialog, 0);
  TKCharmRankItem* own = row(dialog, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(text(first->getNameTxt()), "Bea");
  EXPECT_TRUE(first->getVisitBtn()->isVisible());
  EXPECT_FALSE(first->getBgSprite()->isVisible());
  EXPECT_FALSE(own->getVisitBtn()->isVisible());
  EXPECT_TRUE(own->getBgSprite()->isVisible());
  EXPECT_FALSE(first->getPngSprite()->isVisible());  // weekly tab: no picture
}

// The round frame is a filled disc: each picture (a row's and the own
// panel's) is drawn over it, or the rows show empty circles.
TEST_F(CharmServer, PicturesAreDrawnOverTheirRoundFrames) {
  loginWithFriend(3, 7);
  ASSERT_FALSE(HasFatalFailure());
  TKCharmRankLayer* dialog = open();
  auto drawnOver = [](engine2d::CCNode* picture, engine2d::CCNode* frame) {
    if (picture == nullptr || frame == nullptr || picture->getParent() != frame->getParent()) {
      return false;
    }
    if (picture->getZOrder() != frame->getZOrder()) return picture->getZOrder() > frame->getZOrder();
    return picture->getOrderOfArrival() > frame->getOrderOfArrival();
  };
  for (int index : {0, 1}) {
    TKCharmRankItem* item = row(dialog, index);
    ASSERT_NE(item, nullptr) << index;
    EXPECT_TRUE(item->getPortraitImage()->isVisible());
    EXPECT_TRUE(drawnOver(item->getPortraitImage(), item->getLifeFriendbg())) << "row " << index;
  }
  EXPECT_TRUE(drawnOver(dialog->getPPortraitImage(), dialog->getLifeFriendbg())) << "own panel";
}

TEST_F(CharmServer, TabsFetchTheirListsAgainOnlyAfter54000Seconds) {
  loginWithFriend(2, 5);
  ASSERT_FALSE(HasFatalFailure());
  TKCharmRankLayer* dialog = open();
  const int before = commandsSeen("CharmRank");
  // Friends' tab: fetched, drawn when the list arrives, with the badge.
  dialog->onTabBtnClick(dialog->getTabBtn1(), 0);
  // (the seed's neighbours are everyone's friends, without charm)
  ASSERT_TRUE(gamekit::pumpUntil([] { return ranking()->getFriendRankList()->count() >= 2; }));
  gamekit::pumpFrames(3);
  EXPECT_EQ(commandsSeen("CharmRank"), before + 1);
  EXPECT_FALSE(dialog->getSelfSprite()->isVisible());
  TKCharmRankItem* badge = row(dialog, 0);
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->getPngSprite()->isVisible());
  EXPECT_FLOAT_EQ(badge->getPngSprite()->getScale(), 0.5f);
  // Tapping the selected tab does nothing.
  dialog->onTabBtnClick(dialog->getTabBtn1(), 0);
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("CharmRank"), before + 1);
  // Nearby: 54000 s after its last fetch the kept list is drawn, 54001 s after
  // it is asked again.
  const int now = TillKeep::CommUtil::getCurrentTime();
  ranking()->setNearbyFetchTime(now - 54000);
  dialog->onTabBtnClick(dialog->getTabBtn2(), 0);
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("CharmRank"), before + 1);
  dialog->onTabBtnClick(dialog->getTabBtn3(), 0);
  EXPECT_TRUE(dialog->getSelfSprite()->isVisible());
  ranking()->setNearbyFetchTime(now - 54001);
  dialog->onTabBtnClick(dialog->getTabBtn2(), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("CharmRank") == before + 2; }));
  // Without the player's consent to be shown nearby, no position is sent.
  EXPECT_NE(lastBodyWith("getRankListsNearBy").find("\"loc\":\"\""), std::string::npos);
  // A player the server knows no place of gets an empty list, not a refusal
  // (which would end in the server-error popup and a reload).
  gamekit::pumpFrames(10);
  EXPECT_EQ(TillKeep::TKPopupManager::shared()->getCurrentPopup(), dialog);
  // The friends' list is still fresh: drawn, not asked.
  dialog->onTabBtnClick(dialog->getTabBtn1(), 0);
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("CharmRank"), before + 2);
  // The help page and the list exclude each other.
  dialog->onHelpBtnClick(nullptr, 0);
  EXPECT_TRUE(dialog->getTeachLayer()->isVisible());
  EXPECT_FALSE(dialog->getItemLayer()->isVisible());
  dialog->renderItemLayer();
  EXPECT_FALSE(dialog->getTeachLayer()->isVisible());
}

TEST_F(CharmServer, LastWeeksRewardIsClaimedOnceAndPaidAsTheServerSays) {
  loginWithFriend(6, 9);
  ASSERT_FALSE(HasFatalFailure());
  // A week later the player is second of last week.
  ASSERT_TRUE(server.advanceClock(7 * 86400));
  ASSERT_TRUE(login());
  TKCharmRankLayer* dialog = open();
  ASSERT_NE(ranking()->getMyLastWeekInfo(), nullptr);
  EXPECT_EQ(ranking()->getAwardState(), 1);
  EXPECT_EQ(dialog->getShownRank(), 2);
  EXPECT_TRUE(dialog->getReciveBtn()->isVisible());
  EXPECT_EQ(text(dialog->getWeekTxt()),
            TillKeep::TKLocalization::sharedLocalization()->getRawText("last_week"));
  // The champion line names last week's first.
  EXPECT_NE(text(dialog->getRankHintTxt()).find("Bea"), std::string::npos)
      << text(dialog->getRankHintTxt());
  const int cash = player()->points;
  const int tickets = session()->getItemCountInPackageById(100028);
  dialog->onReciveBtnClick(nullptr, 0);
  EXPECT_FALSE(dialog->getReciveBtn()->isVisible());
  EXPECT_EQ(ranking()->getAwardState(), 2);
  EXPECT_EQ(text(dialog->getWeekTxt()),
            TillKeep::TKLocalization::sharedLocalization()->getRawText("current_week"));
  // Rank 2 is the tier 2-5: 30 cash and 3 red tickets, taken from the reply.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash + 30; }));
  EXPECT_EQ(session()->getItemCountInPackageById(100028), tickets + 3);
  const std::string body = lastBodyWith("getRankAward");
  EXPECT_NE(body.find("\"rank\":2"), std::string::npos) << body;
  EXPECT_NE(body.find("\"award\":\"100020:30,100028:3\""), std::string::npos) << body;
  // The server agrees it was claimed; a second claim pays nothing.
  ranking()->getUserRankData();
  settle();
  EXPECT_EQ(ranking()->getAwardState(), 2);
  gamekit::pumpFrames(30);
  EXPECT_EQ(player()->points, cash + 30);
}

}  // namespace
