// Decorations on the farm: taps (squash, bounce, friend's farm), the shared
// click counters, animals called to play, the storage barns' level looks and
// fill tips, the winnower's looks and dialogs.

#include <algorithm>

#include "Controller/TKWinnowerController.h"
#include "DecoTestEnv.h"
#include "Support/TKFacebookRequestResult.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Winnower/TKWinnowerRepairPopup.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Widget/TKBuildingSpineNode.h"
#include "View/Widget/TKDecorationNode.h"
#include "gamekit/FarmServer.h"
#include "testkit/GLTestEnv.h"

using engine2d::CCNode;
using engine2d::CCString;
using TillKeep::TKIsoDecoration;

namespace {

using namespace decotest;

// A pig and a rabbit of the zoo.
const int kPigId = 10020;
const int kRabbitId = 10021;

// Fixture over DecoTest whose SetUp fails the test early when no GL view is ready, since several
// tests below read the nodes of skeleton decorations.
class Decorations : public DecoTest {
 protected:
  void SetUp() override {
    DecoTest::SetUp();
    ASSERT_TRUE(testkit::ensureGLView()->isOpenGLReady());  // the skeletons
  }
  // Gives the class name of the popup on top, or an empty string when none is shown, so a test can
  // compare against "" to check that no dialog opened.
  std::string popupClass() {
    TillKeep::TKPopup* popup = gamekit::currentPopup();
    return popup != nullptr ? popup->getClassName() : "";
  }
};

// The picture is the skin's child tagged with the item id. The first tap starts one action on it
// and clears getCanScale. While the flag is false, a second tap adds no action, so the count stays
// at one.
TEST_F(Decorations, TwoQuickTapsSquashOnceAndASkeletonNeverSquashes) {
  TKIsoDecoration* box = place(kLetterBox, 10, 10);
  CCNode* picture = box->getSkin()->getChildByTag(kLetterBox);
  ASSERT_NE(nullptr, picture);
  box->onClick();
  EXPECT_FALSE(box->getCanScale());
  EXPECT_EQ(1u, picture->numberOfRunningActions());
  box->onClick();
  EXPECT_EQ(1u, picture->numberOfRunningActions());
  // The squash ends by allowing the next one.
  box->_setCanScale();
  EXPECT_TRUE(box->getCanScale());

  // The winnower has a decoration node rather than a squashable picture, and its tap leaves
  // getCanScale true.
  TKIsoDecoration* winnower = place(TKIsoDecoration::kWinnower, 20, 20);
  ASSERT_NE(nullptr, winnower->getDecorationNode());
  winnower->onClick();
  EXPECT_TRUE(winnower->getCanScale());
}

TEST_F(Decorations, OnAFriendsFarmOnlyTheClickDecorationsAndPigPlayReact) {
  TKIsoDecoration* fireworks = place(TKIsoDecoration::kFireworks, 10, 10);
  TKIsoDecoration* box = place(kLetterBox, 12, 10);
  TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
  // The neighbor visit lasts as long as visit, so every tap below happens on the friend's farm.
  gamekit::ScopedNeighbor visit(other);
  // On a friend's farm the letter box keeps its flag and starts no action on itself.
  box->onClick();
  EXPECT_TRUE(box->getCanScale());
  EXPECT_EQ(0u, box->numberOfRunningActions());
  ASSERT_NE(nullptr, fireworks->getDecorationNode());
  // Marks the node's play as over before the tap. The test then expects the fireworks sound among
  // the played effects and node state 5.
  fireworks->getDecorationNode()->setisPlayOver(true);
  fireworks->onClick();
  const auto& played = gamekit::playedEffects();
  EXPECT_NE(played.end(), std::find(played.begin(), played.end(), "LevelupFireworks.caf"));
  EXPECT_EQ(5, fireworks->getDecorationNode()->getState());
  // A skeleton decoration bounces but never squashes.
  EXPECT_TRUE(fireworks->getCanScale());
}

TEST_F(Decorations, TheMischiefScarecrowOpensAfterItsClickUnlessTappedAgain) {
  TKIsoDecoration* scarecrow = place(TKIsoDecoration::kMischief, 10, 10);
  ASSERT_NE(nullptr, scarecrow->getDecorationNode());
  // Tapped during "_Click": back to the plain animation, and it stays.
  scarecrow->onClick();
  EXPECT_EQ(5, scarecrow->getMischiefState());
  scarecrow->onClick();
  EXPECT_EQ(0, scarecrow->getMischiefState());
  // 120 frames is long enough here for a started click animation to finish, as the second half of
  // the test shows.
  gamekit::pumpFrames(120);
  EXPECT_EQ(0, scarecrow->getMischiefState());
  EXPECT_EQ(0, scarecrow->getDecorationNode()->getState());
  // Left alone, "_Click" ends in the looping "_Open"; the next tap closes it.
  scarecrow->onClick();
  // With no second tap, the same 120 frames leave the view and its node at state 3.
  gamekit::pumpFrames(120);
  EXPECT_EQ(3, scarecrow->getMischiefState());
  EXPECT_EQ(3, scarecrow->getDecorationNode()->getState());
  scarecrow->onClick();
  EXPECT_EQ(0, scarecrow->getMischiefState());
}

TEST_F(Decorations, APigPlayDecorationBouncesAndCallsAPigEvenOnAFriendsFarm) {
  // A decoration row whose "interaction" is the pig.
  struct Row : TillKeep::TKBuildingDefault {};
  // A hand-made row stands in for a config row. Its interaction field "pig" is what sends the tap
  // down the pig-play path.
  Row* row = new Row();
  row->autorelease();
  // The expected log line below carries this row id together with the 88 passed to
  // decorationModel.
  row->id = 290099;
  row->name = "hay bale";
  row->gridWidth = row->gridHeight = 1;
  row->interaction = "pig";
  TillKeep::TKDecoration* model = decorationModel(kLetterBox, 20, 70, 88);
  model->buildingRow = row;
  TKIsoDecoration* view = TKIsoDecoration::create();
  view->initData(model);
  view->initSkin();
  holder->addChild(view);
  // Pigs inside the rail and outside it; a rabbit inside it.
  TillKeep::TKIsoPet* pig = gamekit::playingAnimal(kPigId, 20, 72);
  TillKeep::TKIsoPet* outsidePig = gamekit::playingAnimal(kPigId, 20, 40);
  TillKeep::TKIsoPet* rabbit = gamekit::playingAnimal(kRabbitId, 21, 72);
  // The list mixes the animals so that the match cannot rest on the first entry. The outside pig
  // and the rabbit come first.
  gamekit::setPlayingAnimals(engine2d::CCArray::create(outsidePig, rabbit, pig, nullptr));
  TillKeep::TKPlayer* other = TillKeep::TKPlayer::create();
  gamekit::ScopedNeighbor visit(other);
  view->onClick();
  // The decoration still bounces with one running action, even while a neighbor's farm is visited.
  EXPECT_EQ(1u, view->numberOfRunningActions());
  // (20, 70) lies inside the animal rail: the pig inside it comes to play,
  // the one outside and the rabbit stay.
  EXPECT_EQ(1, std::count(gamekit::featureCalls().calls().begin(),
                          gamekit::featureCalls().calls().end(), "TKIsoPet::runToPlay(290099,88)"));
  // Clears the shared animal list so that later tests do not see these pets.
  gamekit::setPlayingAnimals(nullptr);
}

TEST_F(Decorations, ClickDecorationsShareOneCounter) {
  TKIsoDecoration* a = place(TKIsoDecoration::kFireworks, 10, 10);
  TKIsoDecoration* b = place(TKIsoDecoration::kFireworks, 12, 10);
  TKIsoDecoration* bird = place(TKIsoDecoration::kBirdHouse, 14, 10);
  // Five ticks of each view: two fireworks give 10 on the fireworks counter and one bird house
  // gives 5. The counters are static and summed over every instance of a kind.
  for (int i = 0; i < 5; ++i) {
    a->onGameTick();
    b->onGameTick();
    bird->onGameTick();
  }
  EXPECT_EQ(10, TKIsoDecoration::getFireworksTickCount());
  EXPECT_EQ(5, TKIsoDecoration::getBirdTickCount());
}

TEST_F(Decorations, SeedBarnLevelAndFillBar) {
  // The cases mark the level edges: capacity 200 gives level 1, 201 gives level 2 and 401 gives
  // level 3. The last case holds 300 crops in a capacity of 200, and its fill is clamped to 1.
  struct Case {
    int capacity;
    int crops;
    int level;
    float bar;  // full bar length of the level
    float fill;
  } cases[] = {{200, 100, 1, 75, 0.5f},
               {201, 100, 2, 99, 100.0f / 201.0f},
               {401, 401, 3, 141, 1.0f},
               {200, 300, 1, 75, 1.0f}};  // overfull: the bar stops at full length
  // The expected x of the fill node for each level, indexed by level minus one.
  const float tipX[] = {111.5f, 111.25f, 108.25f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    me()->seedMax = c.capacity;
    // Changes item 100001 by the difference from the current crop total, so the total equals
    // c.crops whatever the earlier case left.
    session()->updatePackageItemCountById(100001, c.crops - session()->getCropItemNum());
    ASSERT_EQ(c.crops, session()->getCropItemNum());
    EXPECT_EQ(c.level, session()->getStorageLevel(TKIsoDecoration::kSeedBarn));
    TKIsoDecoration* barn = place(TKIsoDecoration::kSeedBarn, 20, 40);
    CCNode* picture = barn->getSkin()->getChildByTag(TKIsoDecoration::kSeedBarn);
    ASSERT_NE(nullptr, picture);
    CCNode* t0 = picture->getChildByTag(0);
    CCNode* t1 = picture->getChildByTag(1);
    CCNode* t2 = picture->getChildByTag(2);
    ASSERT_TRUE(t0 != nullptr && t1 != nullptr && t2 != nullptr);
    // Bar length over the 115-unit base, times the fill. For capacity 201 with 100 crops: 99 / 115
    // * 100 / 201 ≈ 0.428.
    const float scale = c.bar / 115.0f * c.fill;
    EXPECT_NEAR(scale, t0->getScaleY(), 1e-4);
    // t0 starts 6 units below the top of t1.
    EXPECT_FLOAT_EQ(t1->getPositionY() + t1->getContentSize().height - 6.0f, t0->getPositionY());
    // t2 sits at the top of the scaled bar less 4: t0's y plus 115 * scale, minus 4.
    EXPECT_NEAR(t0->getPositionY() + 115.0f * scale - 4.0f, t2->getPositionY(), 1e-3);
    EXPECT_FLOAT_EQ(tipX[c.level - 1], t0->getPositionX());
    // Each case places a fresh barn, so the old one is removed first.
    barn->dispose();
  }
}

TEST_F(Decorations, MaterialBarnPilesFollowTheFill) {
  me()->materialMax = 100;
  TKIsoDecoration* barn = place(TKIsoDecoration::kMaterialBarn, 26, 40);
  ASSERT_NE(nullptr, barn->getBuildingSpineNode());
  struct Case {
    int count;
    bool shown[3];
  } cases[] = {{0, {false, false, false}},
               {20, {true, false, false}},
               {50, {true, true, false}},
               {79, {true, true, false}},
               {80, {true, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Moves item 100007 by the difference, so the material total equals c.count.
    session()->updatePackageItemCountById(100007, c.count - session()->getMaterialItemNum());
    // The barn follows the package through "UPDATEITEMCNT".
    TillKeep::NotifyUtil::shared()->postNotification("UPDATEITEMCNT");
    for (int i = 0; i < 3; ++i) {
      CCNode* pile = barn->getSkin()->getChildByTag(i);
      ASSERT_NE(nullptr, pile);
      EXPECT_EQ(c.shown[i], pile->isVisible()) << i;
    }
  }
}

TEST_F(Decorations, BarnTapsOpenTheStorageOnTheirPage) {
  TKIsoDecoration* seed = place(TKIsoDecoration::kSeedBarn, 20, 40);
  using TillKeep::StorageLayer;
  StorageLayer::shared()->setUpgradeLayer();  // left from an earlier opening
  seed->onClick();
  EXPECT_EQ("StorageLayer", popupClass());
  EXPECT_EQ(StorageLayer::kSeedStorage, StorageLayer::shared()->getStorageType());
  EXPECT_EQ(StorageLayer::kListPage, StorageLayer::shared()->getLayerType());
  // The storage layer keeps the barn that was tapped.
  EXPECT_EQ(seed, StorageLayer::shared()->getBuilding());
  // (A closed dialog may be freed: each check asks for the dialog anew.)
  gamekit::resetPopupManager();
  TKIsoDecoration* material = place(TKIsoDecoration::kMaterialBarn, 26, 40);
  material->onClick();
  EXPECT_EQ("StorageLayer", popupClass());
  EXPECT_EQ(StorageLayer::kMaterialStorage, StorageLayer::shared()->getStorageType());
  EXPECT_EQ(material, StorageLayer::shared()->getBuilding());
  gamekit::resetPopupManager();
  // hasShared guards the purge so that teardown works even when no layer was made.
  if (StorageLayer::hasShared()) StorageLayer::shared()->purgePopup();
}

TEST_F(Decorations, WinnowerBubbleAndLevelLookRefreshApart) {
  TKIsoDecoration* winnower = place(TKIsoDecoration::kWinnower, 20, 20);
  ASSERT_NE(nullptr, winnower->getDecorationNode());
  // Not connected to the social network: the still look.
  EXPECT_EQ(7, winnower->getDecorationNode()->getState());
  CCNode* bubble = winnower->getChildByTag(TKIsoDecoration::kBubbleTag);
  ASSERT_NE(nullptr, bubble);
  EXPECT_FALSE(bubble->isVisible());
  // A friend's help waits: the social friends' arrival posts "WINNOWER".
  TillKeep::TKWinnowerController* wind = TillKeep::TKWinnowerController::shared();
  // The receive time is one hour after now.
  const int later = TillKeep::CommUtil::getCurrentTime() + 3600;
  wind->start(TillKeep::TKJsonReply::parse(
      R"({"dailyLimit":"5","receiveList":{"77":{"status":"1","time":")" +
      std::to_string(later) + R"(","facebookId":"5000000077"}}})"));
  TKFacebookRequestResult* friends = TKFacebookRequestResult::create();
  friends->addFriend("5000000077", "Pat", "", "");
  // Delivering the friend list that holds the friend with receive entry 77 makes the bubble
  // visible.
  wind->onFBConnectResultNotified(friends);
  EXPECT_TRUE(bubble->isVisible());
  // Anything else refreshes only the level look.
  wind->setReceivedToday(5);
  TillKeep::NotifyUtil::shared()->postNotification("WINNOWERLEVELUP", nullptr);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(7, winnower->getDecorationNode()->getState());
  // Restarts the shared controller with an empty reply so that its receive list does not carry
  // into later tests.
  wind->start(TillKeep::TKJsonReply::parse(R"({})"));
}

TEST_F(Decorations, WinnowerTapChecksTheLevelThenOffersTheRepair) {
  TKIsoDecoration* winnower = place(TKIsoDecoration::kWinnower, 20, 20);
  // At level 6 a tap opens the level dialog. At level 11 it opens the repair popup and resets the
  // popup's type from 1 to 0.
  me()->level = 6;
  winnower->onClick();
  EXPECT_EQ("TKLevelOpenLayer", popupClass());
  gamekit::resetPopupManager();
  TillKeep::TKWinnowerRepairPopup::shared()->setType(1);
  me()->level = 11;
  winnower->onClick();
  EXPECT_EQ("TKWinnowerRepairPopup", popupClass());
  EXPECT_EQ(0, TillKeep::TKWinnowerRepairPopup::shared()->getType());
}

}  // namespace
