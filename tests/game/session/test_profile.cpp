// Achievement stages and the home level, the message board, and the profile
// values of the farm on screen.

#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKModelRows.h"
#include "SessionTestEnv.h"
#include "gamekit/ControllerState.h"

using engine2d::CCDictionary;
using engine2d::CCString;
using sessiontest::json;
using sessiontest::NotificationLog;
using sessiontest::texts;
using TillKeep::TKUserAchievement;

namespace {

// Builds an achievement record with its id, its score, and its comma-separated claim flags, one
// flag per stage.
TKUserAchievement* record(int id, int score, const std::string& status) {
  TKUserAchievement* r = TKUserAchievement::create();
  r->dataId = id;
  r->score = score;
  r->status = status;
  return r;
}

// Gives "absent" when the key is missing or its value is not a string, so a test can tell a
// missing field from an empty one.
std::string field(CCDictionary* message, const char* key) {
  auto* text = dynamic_cast<CCString*>(message->objectForKey(key));
  return text == nullptr ? "absent" : text->getCString();
}

using ProfileTest = sessiontest::SessionTest;

TEST_F(ProfileTest, StageClaimableByFlagsAndProgress) {
  TillKeep::TKAchievementDefault* row = TillKeep::TKModelRows::achievement(40001);  // 10,50,100
  ASSERT_NE(row, nullptr);
  struct Case {
    const char* status;
    int progress;
    bool claimable;
    int stage;
  } cases[] = {{"0,0,0", 10, true, 1}, {"0,0,0", 9, false, 0},  {"1,0,0", 49, false, 0},
               {"1,0,0", 50, true, 2}, {"1,1,0", 100, true, 3}, {"1,1,1", 1000, false, 0}};
  for (const Case& c : cases) {
    // Reset before each case so that a stage left by an earlier case cannot satisfy the
    // expectation.
    session()->achievementStage = 0;
    EXPECT_EQ(session()->checkStatus(row, c.status, c.progress), c.claimable) << c.status;
    EXPECT_EQ(session()->achievementStage, c.stage) << c.status << " " << c.progress;
  }
  // A null row is never claimable, whatever the progress.
  EXPECT_FALSE(session()->checkStatus(nullptr, "0,0,0", 1000));
}

TEST_F(ProfileTest, HomeLevelFromClaimedStages) {
  struct Case {
    int total;
    int level;
  } cases[] = {{2, 1}, {3, 2}, {4, 2}, {5, 3}, {7, 3}, {8, 4}, {11, 4}, {12, 5}, {24, 8}, {25, 9}};
  for (const Case& c : cases) {
    session()->userAchievementList->removeAllObjects();
    // Splits the total into records of three flags each, so 8 becomes "1,1,1", "1,1,1" and
    // "1,1,0".
    for (int left = c.total; left > 0; left -= 3) {
      const char* status = left >= 3 ? "1,1,1" : left == 2 ? "1,1,0" : "1,0,0";
      session()->userAchievementList->addObject(record(40001, 0, status));
    }
    // Flags whose first is 0, or that are not three, add nothing.
    session()->userAchievementList->addObject(record(40002, 0, "0,1,1"));
    session()->userAchievementList->addObject(record(40002, 0, "1,1"));
    EXPECT_EQ(session()->getHomeLevel(), c.level) << c.total;
  }
  // Flags near the int limit add up without wrapping round.
  session()->userAchievementList->removeAllObjects();
  session()->userAchievementList->addObject(record(40001, 0, "1,2147483647,2147483647"));
  EXPECT_EQ(session()->getHomeLevel(), 9);
  session()->userAchievementList->removeAllObjects();
  // An empty list gives the lowest home level, 1.
  EXPECT_EQ(session()->getHomeLevel(), 1);
}

TEST_F(ProfileTest, ClaimableRecordsAndTheCharmAchievement) {
  TillKeep::TKGameSession* s = session();
  s->userAchievementList->addObject(record(40031, 5000, "0,0,0"));  // charm, not score
  s->userAchievementList->addObject(record(999, 5000, "0,0,0"));    // no row: skipped
  player()->charm = 99;
  // The charm record's first stage is reached at 100 charm, so 99 is not enough even with a score
  // of 5000.
  EXPECT_FALSE(s->canGetAchievementReward());
  player()->charm = 100;
  EXPECT_TRUE(s->canGetAchievementReward());
  EXPECT_EQ(s->achievementTipId, 40031);

  s->userAchievementList->addObject(record(40001, 10, "0,0,0"));
  s->achievementTipId = 0;
  EXPECT_TRUE(s->canGetAchievementReward());
  // When two records are claimable, the tip id is taken from the later one in the list, and
  // lastAchievementTipId remembers it.
  EXPECT_EQ(s->achievementTipId, 40001);  // the later one
  EXPECT_EQ(s->lastAchievementTipId, 40001);
  // The same claimable record again does not raise the sign a second time.
  s->achievementTipId = 0;
  s->userAchievementList->removeObjectAtIndex(0, true);
  EXPECT_TRUE(s->canGetAchievementReward());
  // The call still answers true, but because 40001 equals lastAchievementTipId the tip id is left
  // at 0.
  EXPECT_EQ(s->achievementTipId, 0);
}

TEST_F(ProfileTest, CommandAnswersRaiseScoresAndReplaceShopLimits) {
  NotificationLog log;
  log.listen("HomeHouse");
  TillKeep::TKGameSession* s = session();
  s->userAchievementList->addObject(record(40001, 3, "0,0,0"));
  s->userAchievementList->addObject(record(40002, 1, "0,0,0"));
  s->updateAchievementOnRes(
      json(R"({"updateAchievement":{"40001":"4","40777":"2"},"shopItemLimit":{"240001":"9"}})"));
  // The single answer posts "HomeHouse" twice.
  EXPECT_EQ(log.names.size(), 2u);
  // Scores are added, not replaced: 3 + 4 = 7. The unknown 40777 is skipped, and 40002 keeps its
  // 1.
  EXPECT_EQ(static_cast<TKUserAchievement*>(s->userAchievementList->objectAtIndex(0))->score, 7);
  EXPECT_EQ(static_cast<TKUserAchievement*>(s->userAchievementList->objectAtIndex(1))->score, 1);
  // The shop limit from the answer replaces the limit the session gives for 240001.
  EXPECT_EQ(s->getShopItemLimitById(240001), 9);

  // Wrong types and null are ignored.
  s->updateAchievementOnRes(json(R"({"updateAchievement":"5","shopItemLimit":"x"})"));
  s->updateAchievementOnRes(nullptr);
  EXPECT_EQ(log.names.size(), 2u);
  EXPECT_EQ(s->getShopItemLimitById(240001), 9);
}

TEST_F(ProfileTest, MessageBoard) {
  TillKeep::TKGameSession* s = session();
  // Loaded messages keep every key they arrive with, such as "x", and album players are looked up
  // by their gameuid.
  s->onInitPlayerMessage(json(R"({"albumPlayers":{"0":{"gameuid":"41","displayname":"Al"}},
      "msgs":{"0":{"m":"hi","id":"5","t":"100"},"1":{"m":"yo","id":"6","t":"101","x":"kept"}}})"));
  ASSERT_EQ(s->getMsgArray()->count(), 2u);
  EXPECT_EQ(field(static_cast<CCDictionary*>(s->msgArray->objectAtIndex(1)), "x"), "kept");
  EXPECT_NE(s->getAlbumPlayer(41), nullptr);

  // Each added record starts with id "-1" and the time kNow, and carries "p" = "1" only when the
  // second argument is true.
  s->addPlayerMessage("hello", true);
  s->addPlayerMessage("hello", false);
  s->addPlayerMessage("other", false);
  auto* mine = static_cast<CCDictionary*>(s->msgArray->objectAtIndex(2));
  EXPECT_EQ(mine->count(), 4u);
  EXPECT_EQ(field(mine, "id"), "-1");
  EXPECT_EQ(field(mine, "p"), "1");
  EXPECT_EQ(field(mine, "t"), std::to_string(sessiontest::kNow));
  EXPECT_EQ(field(static_cast<CCDictionary*>(s->msgArray->objectAtIndex(3)), "p"), "absent");

  s->updatePlayerMessage(texts({{"m", "hello"}}));  // no id: nothing
  EXPECT_EQ(field(mine, "id"), "-1");
  s->updatePlayerMessage(texts({{"m", "hello"}, {"id", "77"}}));
  EXPECT_EQ(field(mine, "id"), "77");
  // Only the first waiting record of that text takes the id.
  EXPECT_EQ(field(static_cast<CCDictionary*>(s->msgArray->objectAtIndex(3)), "id"), "-1");
  EXPECT_EQ(field(static_cast<CCDictionary*>(s->msgArray->objectAtIndex(4)), "id"), "-1");
  s->updatePlayerMessage(texts({{"m", "hello"}, {"id", "78"}}));
  EXPECT_EQ(field(mine, "id"), "77");
  EXPECT_EQ(field(static_cast<CCDictionary*>(s->msgArray->objectAtIndex(3)), "id"), "78");

  s->addPlayerMessage("third", false);
  // Six records stand here: the two loaded, hello with 77, hello with 78, other, and third. The
  // two still at -1 are removed, which leaves four.
  s->removePlayerMessage(-1);  // every unconfirmed message
  EXPECT_EQ(s->msgArray->count(), 4u);
  s->removePlayerMessage(78);
  EXPECT_EQ(s->msgArray->count(), 3u);
  s->removePlayerMessage(77);
  EXPECT_EQ(s->msgArray->count(), 2u);

  // A null answer empties the board instead of being ignored.
  s->onInitPlayerMessage(nullptr);
  EXPECT_EQ(s->msgArray->count(), 0u);
  s->addPlayerMessage("x", false);
  s->clearMsg();
  EXPECT_EQ(s->msgArray->count(), 0u);
}

TEST_F(ProfileTest, ProfileOfTheFarmOnScreen) {
  TillKeep::TKGameSession* s = session();
  player()->gameuid = 500;
  // A display name of "null" or an empty one falls back to the gameuid as text.
  player()->displayName = "null";
  player()->level = 12;
  EXPECT_EQ(s->getUserName(), "500");
  player()->displayName = "";
  EXPECT_EQ(s->getUserName(), "500");
  player()->displayName = "Me";
  EXPECT_EQ(s->getUserName(), "Me");
  EXPECT_EQ(s->getUserLevel(), 12);

  TillKeep::TKPlayer* neighbour = TillKeep::TKPlayer::create();
  neighbour->gameuid = 600;
  neighbour->displayName = "Nia";
  neighbour->level = 30;
  neighbour->sex = 3;
  // While the neighbour is visited, every profile getter answers for the neighbour's farm.
  gamekit::ScopedNeighbor visit(neighbour);
  EXPECT_EQ(s->getUserName(), "Nia");
  EXPECT_EQ(s->getUserLevel(), 30);
  EXPECT_EQ(s->getUserGameUid(), 600);
  EXPECT_EQ(s->getUserSex(), 3);
  // The icon index set through the session is read back as 4 from the neighbour, from the player,
  // and from the session.
  s->setIconIndex(4);
  EXPECT_EQ(neighbour->getIconIndex(), 4);
  EXPECT_EQ(player()->getIconIndex(), 4);
  EXPECT_EQ(s->getIconIndex(), 4);
}

}  // namespace
