// The train ranking against the local game server: the friends' and all
// players' rankings with the player's own row, the own box, the movement
// texts and arrows, the kept rankings and the fetch after a full train, the
// tabs and the visit offer of another player's row.

#include <gtest/gtest.h>

#include <string>

#include "Ext/TKPopupManager.h"
#include "View/Dlg/TrainScore/TrainScoreItem.h"
#include "View/Dlg/TrainScore/TrainScoreUI.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/TrainOrders.h"

using engine2d::CCDictionary;
using engine2d::CCLabelTTF;
using engine2d::CCSprite;
using engine2d::CCString;
using TillKeep::TrainScoreItem;
using TillKeep::TrainScoreUI;

namespace {

std::string field(CCDictionary* row, const char* key) {
  auto* value = dynamic_cast<CCString*>(row->objectForKey(key));
  return value != nullptr ? value->getCString() : "<none>";
}

TEST(TrainScoreRows, MovementTextAndArrow) {
  // One label and three arrows serve every case, so each case must set the text and all three
  // visibilities itself.
  CCLabelTTF* label = CCLabelTTF::create("x", "SecOrigBB.ttf", 20);
  CCSprite* up = CCSprite::create();
  CCSprite* down = CCSprite::create();
  CCSprite* equal = CCSprite::create();
  struct Case {
    const char* rank;
    const char* lastRank;
    const char* text;
    char arrow;  // u, d or e
  } cases[] = {{"5", "0", "", 'e'},  {"5", "5", "", 'e'},       {"3", "7", "4", 'u'},
               {"7", "3", "4", 'd'}, {"1", "1500", "999", 'u'}, {"1001", "1", "999", 'd'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rank) + " from " + c.lastRank);
    CCDictionary* row = CCDictionary::create();
    row->setObject(CCString::create(c.rank), "rank");
    row->setObject(CCString::create(c.lastRank), "lastRank");
    TrainScoreItem::showMovement(row, label, up, down, equal);
    EXPECT_EQ(std::string(label->getString()), c.text);
    EXPECT_EQ(up->isVisible(), c.arrow == 'u');
    EXPECT_EQ(down->isVisible(), c.arrow == 'd');
    EXPECT_EQ(equal->isVisible(), c.arrow == 'e');
  }
}

// The ranking dialog is shared, so it is purged in SetUp and TearDown; rankings kept from another
// test would otherwise skip the fetch.
class TrainScore : public isotest::WorkshopServerTest {
 protected:
  std::string seedFile() override {
    return gamekit::gameTestDataDir() + "/train/train_cargo_farm.json";
  }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    if (TrainScoreUI::exists()) TrainScoreUI::shared()->purgePopup();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    if (TrainScoreUI::exists()) TrainScoreUI::shared()->purgePopup();
    WorkshopServerTest::TearDown();
  }
  static TrainScoreUI* ui() { return TrainScoreUI::shared(); }
  // Shows the dialog (which may ask the server for its rankings).
  bool show() {
    gamekit::resetPopupManager();
    TillKeep::TKPopupManager::shared()->showPopup(ui(), true, nullptr, nullptr, true);
    return gamekit::currentPopup() == ui();
  }
  // Finds the row whose gameuid is the player's; nullptr when rows is null or no row matches.
  CCDictionary* ownRow(engine2d::CCArray* rows) {
    for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
      auto* row = static_cast<CCDictionary*>(rows->objectAtIndex(i));
      if (field(row, "gameuid") == std::to_string(player()->gameuid)) return row;
    }
    return nullptr;
  }
};

TEST_F(TrainScore, RankingsFromTheServerWithTheOwnRow) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(show());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return ui()->getFriendsRanking() != nullptr; }));
  engine2d::CCArray* friends = ui()->getFriendsRanking();
  ASSERT_GE(friends->count(), 2u);
  // The own row with no score comes last, numbered after the friends.
  CCDictionary* own = ownRow(friends);
  ASSERT_NE(own, nullptr);
  // The own row with no score is last, so its rank equals the row count.
  EXPECT_EQ(field(own, "rank"), std::to_string(friends->count()));
  EXPECT_EQ(field(own, "level"), std::to_string(player()->level));
  for (unsigned int i = 0; i < friends->count(); ++i) {
    auto* row = static_cast<CCDictionary*>(friends->objectAtIndex(i));
    // Ranks run from 1 without gaps, in list order.
    EXPECT_EQ(field(row, "rank"), std::to_string(i + 1));
  }
  EXPECT_EQ(std::string(ui()->getNumTxt()->getString()), std::to_string(friends->count()));
  // Nothing to collect on this farm, so the reward layer stays hidden.
  EXPECT_FALSE(ui()->getPointLayer()->isVisible());
  // Every player of the server on the other tab, the player's own place
  // as the server counts it.
  ui()->onTabBtn(ui()->getTabBtn(TrainScoreUI::kAllTab), 0);
  EXPECT_EQ(ui()->getCurrentTab(), TrainScoreUI::kAllTab);
  CCDictionary* mine = ownRow(ui()->getAllRanking());
  ASSERT_NE(mine, nullptr);
  // On the all tab, the number text shows the own rank as the server gave it.
  EXPECT_EQ(std::string(ui()->getNumTxt()->getString()), field(mine, "rank"));
}

TEST_F(TrainScore, RowsLieOnTheirBackgroundsAndTheTabsTitlesAreReadable) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(show());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return ui()->getFriendsRanking() != nullptr; }));
  auto* cell = dynamic_cast<TrainScoreItem*>(ui()->getListView()->getTableView()->cellAtIndex(0));
  ASSERT_NE(cell, nullptr);
  // Both backgrounds span the row, under every text of it (no small frame
  // sitting on the name).
  for (engine2d::CCSprite* bg : {cell->getBg1(), cell->getBg2()}) {
    ASSERT_NE(bg, nullptr);
    const engine2d::CCRect box = bg->boundingBox();
    for (engine2d::CCLabelTTF* text : {cell->getNumTxt(), cell->getNameTxt()}) {
      const engine2d::CCRect t = text->boundingBox();
      EXPECT_TRUE(box.getMinX() <= t.getMinX() && t.getMaxX() <= box.getMaxX())
          << "text " << text->getString() << " from " << t.getMinX() << " to " << t.getMaxX()
          << ", background from " << box.getMinX() << " to " << box.getMaxX();
    }
  }
  // The tab titles are not white on the light tab.
  for (int tab : {TrainScoreUI::kFriendsTab, TrainScoreUI::kAllTab}) {
    const engine2d::ccColor3B colour = ui()->getTabBtn(tab)->getTitleColorForState(
        engine2d::extension::CCControlStateNormal);
    // Pure white counts as unreadable on the light tab.
    EXPECT_FALSE(colour.r == 255 && colour.g == 255 && colour.b == 255) << "tab " << tab;
  }
}

TEST_F(TrainScore, KeptForHalfAnHourUnlessAFullTrainLeft) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(show());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return ui()->getFriendsRanking() != nullptr; }));
  EXPECT_EQ(commandsSeen("order/OrderTrainRank"), 1);
  // A second showing uses the kept rankings and sends nothing.
  ASSERT_TRUE(show());
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("order/OrderTrainRank"), 1);
  // Setting the flag makes the next showing fetch again; the flag goes back to 0 when the answer
  // arrives.
  ui()->setscoreChanged(1);
  ASSERT_TRUE(show());
  // Counted once the answer is in: the next showing keeps the rankings again.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return ui()->getscoreChanged() == 0; }));
  EXPECT_EQ(commandsSeen("order/OrderTrainRank"), 2);
  ASSERT_TRUE(show());
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("order/OrderTrainRank"), 2);
}

TEST_F(TrainScore, AnotherPlayersRowOffersAVisitTheOwnNever) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(show());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return ui()->getFriendsRanking() != nullptr; }));
  ASSERT_NE(ui()->getListView(), nullptr);
  auto* table = ui()->getListView()->getTableView();
  engine2d::CCArray* rows = ui()->getFriendsRanking();
  TrainScoreItem* own = nullptr;
  TrainScoreItem* other = nullptr;
  for (unsigned int i = 0; i < rows->count(); ++i) {
    auto* cell = dynamic_cast<TrainScoreItem*>(table->cellAtIndex(i));
    if (cell == nullptr) continue;
    // The own row is found by pointer, comparing each list entry with ownRow().
    if (static_cast<CCDictionary*>(rows->objectAtIndex(i)) == ownRow(rows)) {
      own = cell;
    } else if (other == nullptr) {
      other = cell;
    }
  }
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  // The own row does not show its second background.
  EXPECT_FALSE(own->getBg2()->isVisible());
  own->onCellHighlight(0);
  // Highlighting the own row shows no visit offer; another player's row shows it.
  EXPECT_FALSE(own->getVisitLayer()->isVisible());
  other->onCellHighlight(0);
  EXPECT_TRUE(other->getVisitLayer()->isVisible());
}

class VipTrainScore : public TrainScore {
 protected:
  std::string seedFile() override {
    return gamekit::gameTestDataDir() + "/train/train_vip_farm.json";
  }
};

TEST_F(VipTrainScore, TheRankingRewardIsCollectedOnceAndCreditedAsTheServerPaid) {
  ASSERT_TRUE(login());
  const int cash = player()->points;
  ASSERT_TRUE(show());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return ui()->getFriendsRanking() != nullptr; }));
  EXPECT_TRUE(ui()->getPointLayer()->isVisible());
  EXPECT_TRUE(ui()->getRewardBtn()->isEnabled());
  // The VIP farm has 12 to collect.
  EXPECT_EQ(std::string(ui()->getPointTxt()->getString()), "12");
  ui()->onRewardBtn(nullptr, 0);
  EXPECT_FALSE(ui()->getPointLayer()->isVisible());
  EXPECT_FALSE(ui()->getRewardBtn()->isEnabled());
  // Points are credited only on the server's answer, not on the click.
  EXPECT_EQ(player()->points, cash);  // credited when the server has paid
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash + 12; }));
  EXPECT_EQ(commandsSeen("order/OrderTrainReward"), 1);
  // Shown again from the kept rankings, and after asking the server again:
  // nothing more to collect.
  for (bool refetch : {false, true}) {
    SCOPED_TRACE(refetch ? "asked again" : "kept");
    if (refetch) ui()->setscoreChanged(1);
    ASSERT_TRUE(show());
    if (refetch) {
      ASSERT_TRUE(gamekit::pumpUntil([&] { return ui()->getscoreChanged() == 0; }));
    }
    gamekit::pumpFrames(5);
    EXPECT_FALSE(ui()->getPointLayer()->isVisible());
    EXPECT_FALSE(ui()->getRewardBtn()->isEnabled());
    // Clicking the disabled button must send no second request.
    ui()->onRewardBtn(nullptr, 0);
    gamekit::pumpFrames(10);
    EXPECT_EQ(commandsSeen("order/OrderTrainReward"), 1);
  }
  EXPECT_EQ(player()->points, cash + 12);
  // A fresh login shows the server paid 12 exactly once.
  ASSERT_TRUE(login());
  EXPECT_EQ(player()->points, cash + 12);
}

}  // namespace
