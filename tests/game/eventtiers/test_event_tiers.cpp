// The event board's personal reward tiers page with its real layout against
// the local game server: the tier table (reached, claimed, not reached), the
// icons of cash and coin rewards, the progress bar, a claim paid once, a
// refused claim undone, and the contribution panel (hold-repeat, bounds,
// contributing and the server's figures).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/GlobalActivity/FBInviteActivityLayer.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "testkit/Pixels.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::FBInviteActivityLayer;
using TillKeep::GlobalActivityLayer;
using TillKeep::TKGlobalActivityController;

// Every login in this file uses this account and device; only the serial changes, from 1 in SetUp
// to the number each test passes to loginForEvents.
const char* const kUid = "dev:event-tiers";
const char* const kDevice = "event-tiers-device";
constexpr int kEventItem = 100001;  // the contribution's item (server/activities.json)

// Both are shared singletons that outlive a test, which is why SetUp and TearDown reset the
// activity state and reload the board's layout.
TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }
GlobalActivityLayer* board() { return GlobalActivityLayer::shared(); }

// A null node or one that is not a CCLabelTTF gives "<no label>", so a missing member fails an
// equality check with a readable value instead of crashing.
std::string labelText(CCNode* node) {
  auto* label = dynamic_cast<CCLabelTTF*>(node);
  return label != nullptr ? label->getString() : "<no label>";
}

class EventTiers : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  // The server starts with its control endpoint on, which control() and the /control/player post
  // need. The activity state and the board are reset only after login and localization, so each
  // test starts from what the server sent.
  void SetUp() override {
    DlgTest::SetUp();
    // If the dialog environment failed, the server is never started.
    if (HasFatalFailure()) return;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(gamekit::ServerFarmEnv::login(kUid, kDevice, 1));
    loadFarm();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
    state()->reset();
    board()->onReloadCCB();
  }
  // Popups are closed and frames pumped, then the request queue is drained, all before the server
  // stops. Shared state is cleared after that, so the next test's SetUp finds the singletons
  // empty.
  void TearDown() override {
    gamekit::resetPopupManager();
    pump.step(10, 0.1);
    settled();
    board()->onReloadCCB();
    state()->reset();
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  // Reads the player's id from the server's login answer, where it is a string; a missing key
  // gives 0.
  int me() {
    auto* id = dynamic_cast<CCString*>(loginData()->objectForKey("gameuid"));
    return id != nullptr ? std::atoi(id->getCString()) : 0;
  }
  // The cash as the server's last login answer reported it, not the client's player object; a test
  // logs in again to see what the server really paid.
  int serverCash() {
    auto* cash = dynamic_cast<CCString*>(loginData()->objectForKey("points"));
    return cash != nullptr ? std::atoi(cash->getCString()) : 0;
  }
  // Returns what pumpUntil returns, so callers wrap it in ASSERT_TRUE to catch a request queue
  // that never empties.
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // For example, control("TrainOrderActivity", "score", 15) posts
  // {"key":"TrainOrderActivity","action":"score","gameuid":<me>,"score":15}. Only "score" adds the
  // id and amount; for other actions the amount is ignored.
  void control(const std::string& key, const std::string& action, int amount = 0) {
    std::string body = "{\"key\":\"" + key + "\",\"action\":\"" + action + "\"";
    if (action == "score") {
      body += ",\"gameuid\":" + std::to_string(me()) + ",\"score\":" + std::to_string(amount);
    }
    std::string answer;
    ASSERT_TRUE(server.postControl("/control/activity", body + "}", &answer)) << answer;
  }
  // Logs in again so the client loads the event that control() set up. An end time above 1 shows
  // the event data has arrived. ASSERT_TRUE in a void helper only leaves the helper, so a failed
  // login here still lets the calling test go on.
  void loginForEvents(int serial) {
    ASSERT_TRUE(gamekit::ServerFarmEnv::login(kUid, kDevice, serial));
    loadFarm();
    ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getEndTime() > 1; }));
    ASSERT_TRUE(settled());
  }
  // Opens the board on the tiers tab of the running event.
  FBInviteActivityLayer* openTiers() {
    // Closing other popups and turning off the open effect leaves the board laid out at its final
    // place. Two frames are pumped before the page is read. No tab is pressed, so the test relies
    // on the tiers page being reachable as it opens.
    gamekit::resetPopupManager();
    board()->setOpenEffect(false);
    manager()->showPopup(board(), true, nullptr, nullptr, true);
    pump.step(2, 0.1);
    auto* page =
        dynamic_cast<FBInviteActivityLayer*>(board()->getPage(GlobalActivityLayer::kTiersPage));
    EXPECT_NE(page, nullptr);
    return page;
  }
  // The name is prefix, "0" and the row, so ("sRewardBtn", 1) gives "sRewardBtn01". This only
  // holds for rows 0 to 9.
  CCNode* tierMember(FBInviteActivityLayer* page, const char* prefix, int n) {
    return page->member(std::string(prefix) + "0" + std::to_string(n));
  }
  // A missing member counts as hidden, so it matches an expected false.
  bool shown(CCNode* node) { return node != nullptr && node->isVisible(); }
};

// -- the tier table ---------------------------------------------------------------------

TEST_F(EventTiers, TiersShowReachedClaimedAndNotReachedWithTheNextThreshold) {
  // Train-order tiers 5, 15, 30, 50, 80; 15 reached exactly, 5 claimed.
  control("TrainOrderActivity", "start");
  // The player's progress becomes 15, exactly the second threshold.
  control("TrainOrderActivity", "score", 15);
  loginForEvents(2);
  ASSERT_EQ(state()->getActivityKind(), "trainOrder");
  // The claim on tier 5 is added only on the client, after login, so row 0 shows as claimed
  // without the server ever paying it.
  state()->getClaimedThresholds()->addObject(CCString::create("5"));
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getKind(), "trainOrder");
  EXPECT_EQ(page->getThresholdList(), "5,15,30,50,80");
  EXPECT_EQ(page->getRewardList(), "100021:300,100020:5,100028:2,100021:1200,100020:12");
  struct Row {
    bool button, claimed, notReached, icon;
  };
  // Fields run button, claimed, notReached, icon. Row 0 (tier 5) is claimed. Row 1 (tier 15) is
  // reached but unclaimed, so it shows its button and icon. Rows 2 to 4 are not reached.
  const Row rows[5] = {{false, true, false, false},
                       {true, false, false, true},
                       {false, false, true, false},
                       {false, false, true, false},
                       {false, false, true, false}};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(shown(tierMember(page, "sRewardBtn", n)), rows[n].button);
    EXPECT_EQ(shown(tierMember(page, "rewardImg", n)), rows[n].claimed);
    EXPECT_EQ(shown(tierMember(page, "noRwdImg", n)), rows[n].notReached);
    EXPECT_EQ(shown(tierMember(page, "sReward", n)), rows[n].icon);
    EXPECT_FALSE(shown(tierMember(page, "sKeyTF", n))) << "captions are the invitation's";
    // Each claim button carries its row index as its tag.
    EXPECT_EQ(tierMember(page, "sRewardBtn", n)->getTag(), n);
  }
  // The count shows progress over the next threshold: 15 has reached tier 15, and the next tier is
  // 30.
  EXPECT_EQ(labelText(page->member("m_successCount")), "15/30");
  // Row 1's number is the count in its reward "100020:5".
  EXPECT_EQ(labelText(tierMember(page, "sNumTF", 1)), "5");
  EXPECT_TRUE(shown(page->member("guideStar")));
  EXPECT_TRUE(shown(page->member("m_globalImg")));
  EXPECT_FALSE(shown(page->member("m_participateBtn")));
  EXPECT_FALSE(shown(page->member("m_contributeLayer")));
  // The bar: two tiers reached, no fraction inside the step (15 - 15 < 1).
  CCProgressTimer* bar = page->getBar();
  ASSERT_NE(bar, nullptr);
  // Two tiers reached, over five tiers plus 0.1, with no part of the next step: 2 / 5.1 ≈ 0.392,
  // so the bar is about 39.2% full.
  const double r = 2 / 5.1;
  EXPECT_NEAR(bar->getPercentage(), r * 100, 1e-3);
  // The bar's drawn length includes its scale. Star and pointer stand (1 - r) lengths left of
  // 661.8, which is where they sit at r = 1. With r ≈ 0.392 that is about 0.608 bar lengths left
  // of it.
  const double length = bar->getContentSize().width * bar->getScaleX();
  EXPECT_NEAR(page->member("guideStar")->getPositionX(), 661.8 - (1 - r) * length, 1e-2);
  EXPECT_NEAR(page->member("progressCurrent")->getPositionX(), 661.8 - (1 - r) * length, 1e-2);
  // Frames are pumped so the screenshot shows the settled layout.
  pump.step(3, 0.1);
  screenshot("event_tiers_train.png", 1024, 768);
}

TEST_F(EventTiers, TheBarHidesTheStarAtZeroAndThePointerAtTheTop) {
  control("TrainOrderActivity", "start");
  loginForEvents(2);
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  struct Case {
    int progress;
    bool star, pointer;
    double ratio;
  };
  // For progress 10, tier 5 is reached and the step to 15 is 10 wide. The bar is (1 + 5 / 10.1) /
  // 5.1 ≈ 0.293. At 0 the star hides. From the top threshold 80 onwards the pointer and count
  // hide, and the bar stays at 5 / 5.1.
  const Case cases[] = {
      {0, false, true, 0},
      {10, true, true, (1 + (10 - 5) / (10 + 0.1)) / 5.1},
      {80, true, false, 5 / 5.1},
      {500, true, false, 5 / 5.1},  // past the top the bar stays full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    // Only the local figure changes; showDetail redraws the page from state without asking the
    // server.
    state()->setUserNum(c.progress);
    page->showDetail("trainOrder");
    EXPECT_EQ(shown(page->member("guideStar")), c.star);
    EXPECT_EQ(shown(page->member("progressCurrent")), c.pointer);
    EXPECT_EQ(shown(page->member("m_successCount")), c.pointer);
    EXPECT_NEAR(page->getBar()->getPercentage(), c.ratio * 100, 1e-3);
  }
}

TEST_F(EventTiers, TheBarRunsInItsTrack) {
  // An empty bar still shows where it runs: the track lies under the
  // progress layer, and the bar's fill covers it as it grows.
  control("TrainOrderActivity", "start");
  loginForEvents(2);
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  // The track is looked for among the bar layer's siblings, centred 310 and 42 from the layer's
  // position. guidePro is skipped because it is not the track even if it sits at that point.
  CCNode* bars = page->member("progressLayer");
  ASSERT_NE(bars, nullptr);
  const CCPoint centre = bars->getPosition() + CCPoint(310, 42);
  CCSprite* track = nullptr;
  CCArray* siblings = bars->getParent()->getChildren();
  for (unsigned i = 0; siblings != nullptr && i < siblings->count(); ++i) {
    auto* sprite = dynamic_cast<CCSprite*>(siblings->objectAtIndex(i));
    if (sprite != nullptr && sprite != page->member("guidePro") &&
        sprite->getPosition().equals(centre)) {
      track = sprite;
    }
  }
  ASSERT_NE(track, nullptr) << "a track centred under the bar";
  // A lower child index means the track is drawn first, so it lies beneath the bar.
  EXPECT_LT(bars->getParent()->getChildren()->indexOfObject(track),
            bars->getParent()->getChildren()->indexOfObject(bars))
      << "drawn before (under) the bar";
  // At least 460 × 1.11 ≈ 510.6 wide, so it spans the bar.
  EXPECT_GE(track->getContentSize().width, 460 * 1.11f);
  // A point in the left quarter of the bar, in screen pixels.
  const CCPoint at = bars->getParent()->convertToWorldSpace(centre - CCPoint(180, 0));
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  // Each read draws the scene first, so it reflects the change just made.
  auto pixelAt = [&] {
    drawScene();
    return testkit::readPixel(x, y);
  };
  state()->setUserNum(0);
  page->showDetail("trainOrder");
  // The same pixel is read with the track shown and then hidden. A difference beyond near's
  // tolerance of 12 proves the track is visible under an empty bar.
  const testkit::RGBA empty = pixelAt();
  track->setVisible(false);
  const testkit::RGBA bare = pixelAt();
  track->setVisible(true);
  EXPECT_FALSE(testkit::near(empty, bare, 12)) << "the track shows under an empty bar";
  EXPECT_GT(empty.r, empty.b) << "wood brown";
  // 500 is past the top threshold, so the bar is full at this point.
  state()->setUserNum(500);
  page->showDetail("trainOrder");
  const testkit::RGBA full = pixelAt();
  EXPECT_FALSE(testkit::near(full, empty, 12)) << "the fill covers the track";
  EXPECT_GT(full.r, 150) << "the golden fill";
  EXPECT_GT(full.g, 120);
}

TEST_F(EventTiers, CashAndCoinIconsGrowAtElevenAndInvitationCaptionsFollowTheTiers) {
  const struct {
    const char* reward;
    int count;
    const char* icon;
  } icons[] = {{"points:10", 10, "100020.png"},          {"100020:11", 11, "recharge_cash3.png"},
               {"coins:10", 10, "100021.png"},           {"100021:11", 11, "recharge_coin3.png"},
               {"100028:40", 40, "100028.png"},          {"exp:50", 50, "exp.png"}};
  // At 11 the cash (100020) and coin (100021) rewards switch to the recharge pictures. "points"
  // and "coins" at 10 use the 100020 and 100021 pictures. Other rewards use their own id or name.
  for (const auto& c : icons) EXPECT_EQ(FBInviteActivityLayer::iconFor(c.reward, c.count), c.icon);

  // The invitation event: captions of reached tiers show, the others hide.
  state()->setHasActivity(true);
  // The invitation event is built by hand on the client, with no server run. Thresholds are 1, 3,
  // 5, 10 and 20, and three invite successes are added.
  state()->setHasFbInviteActivity(true);
  state()->setEndTime(TillKeep::CommUtil::getCurrentTime() + 3600);
  CCArray* thresholds = state()->getTierThresholds();
  CCArray* rewards = state()->getTierRewards();
  for (const char* t : {"1", "3", "5", "10", "20"}) thresholds->addObject(CCString::create(t));
  for (const char* r : {"100021:200", "100020:5", "100027:2", "100021:1000", "100020:20"}) {
    rewards->addObject(CCString::create(r));
  }
  for (const char* id : {"a", "b", "c"}) state()->getInviteSuccesses()->addObject(CCString::create(id));
  // The page is made directly and filled into the board's detail layer, or into a fresh layer when
  // the board has none.
  auto* page = FBInviteActivityLayer::create();
  page->newFBInviteActivity(board()->getDetailLayer() != nullptr ? board()->getDetailLayer()
                                                                 : CCLayer::create(),
                            "fbInvite");
  page->onActive();
  // Three successes reach thresholds 1 and 3, so only the captions of rows 0 and 1 show, and the
  // count reads 3 over the next threshold, 5.
  for (int n = 0; n < 5; ++n) EXPECT_EQ(shown(tierMember(page, "sKeyTF", n)), n < 2) << n;
  EXPECT_EQ(labelText(tierMember(page, "sKeyTF", 1)),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("EventFriend_Number", "3"));
  EXPECT_EQ(labelText(page->member("m_successCount")), "3/5");
  // The invitation page hides the global picture that the train-order page shows.
  EXPECT_FALSE(shown(page->member("m_globalImg")));
}

// -- claims -----------------------------------------------------------------------------

TEST_F(EventTiers, AClaimIsShownAtOnceAndTheServerPaysItOnce) {
  control("ContributeActivity", "start");
  control("ContributeActivity", "score", 30);
  loginForEvents(2);
  ASSERT_EQ(state()->getActivityKind(), "contributeActivity");
  const int cash = player()->points;
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  // The contribute event's score of 30 reaches row 1, and that row's claim pays 5 cash.
  auto* claim = static_cast<CCControlButton*>(tierMember(page, "sRewardBtn", 1));  // 30: 5 cash
  ASSERT_TRUE(shown(claim));
  // Counting requests from here shows that two presses send exactly one claim.
  const int seen = commandsSeen("other/ActivityBase");
  // The cash is credited and the row is marked claimed before any reply comes.
  page->onRewadClick(claim, 0);
  EXPECT_FALSE(shown(claim));
  EXPECT_TRUE(shown(tierMember(page, "rewardImg", 1)));
  EXPECT_EQ(player()->points, cash + 5);
  page->showDetail("trainOrder");  // a refresh keeps it claimed
  EXPECT_FALSE(shown(claim));
  page->onRewadClick(claim, 0);  // a second press sends nothing
  ASSERT_TRUE(settled());
  // Only one claim went out, and it names the threshold "30" as its key.
  EXPECT_EQ(commandsSeen("other/ActivityBase"), seen + 1);
  const std::string body = lastBodyWith("getSelfAward");
  EXPECT_NE(body.find("ContributeActivity"), std::string::npos) << body;
  EXPECT_NE(body.find("\"key\":\"30\""), std::string::npos) << body;
  EXPECT_EQ(player()->points, cash + 5);
  // A fresh login reads the server's own balance, which has risen by 5, not 10: the claim was paid
  // once.
  state()->reset();
  loginForEvents(3);
  EXPECT_EQ(serverCash(), cash + 5);
}

TEST_F(EventTiers, ARefusedClaimIsUndone) {
  control("TrainOrderActivity", "start");
  control("TrainOrderActivity", "score", 5);
  loginForEvents(2);
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  // The screen thinks 15 is reached; the server knows better.
  state()->setUserNum(15);
  page->showDetail("trainOrder");
  const int cash = player()->points;
  auto* claim = static_cast<CCControlButton*>(tierMember(page, "sRewardBtn", 1));
  ASSERT_TRUE(shown(claim));
  const unsigned int claimedBefore = state()->getClaimedThresholds()->count();
  // The credit and the claimed entry are added at once. They are taken back when the refusal
  // arrives, and the pumping waits for the cash to fall back.
  page->onRewadClick(claim, 0);
  EXPECT_EQ(player()->points, cash + 5);
  EXPECT_EQ(state()->getClaimedThresholds()->count(), claimedBefore + 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }));
  gamekit::resetPopupManager();  // the refusal's message
  EXPECT_EQ(state()->getClaimedThresholds()->count(), claimedBefore);
  // After the undo, the row offers its button again.
  EXPECT_TRUE(shown(claim)) << "the tier can be claimed again";
}

// -- contribution panel -----------------------------------------------------------------

TEST_F(EventTiers, TheCountRepeatsWhileHeldStopsAtItsBoundsAndZeroItemsDisableAll) {
  control("ContributeActivity", "start");
  loginForEvents(2);
  const int held = session()->getItemCountInPackageById(kEventItem);
  // The held count is zeroed by adding its negative. With none held, "-", "+" and "contribute" are
  // all off and the count reads "0".
  session()->updatePackageItemCountById(kEventItem, -held);
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(shown(page->member("m_contributeLayer")));
  EXPECT_FALSE(shown(page->member("m_leftTimeTF")));
  EXPECT_EQ(labelText(page->member("m_activityItemCount")), "0");
  for (const char* name : {"m_minusBtn", "m_plusBtn", "m_contributeBtn"}) {
    EXPECT_FALSE(static_cast<CCControlButton*>(page->member(name))->isEnabled()) << name;
  }

  // Four are added and onActive refreshes the panel. The chosen count starts at the full four, so
  // "+" is off at its upper bound.
  session()->updatePackageItemCountById(kEventItem, 4);
  page->onActive();
  EXPECT_EQ(page->getChosenCount(), 4);
  auto* minus = static_cast<CCControlButton*>(page->member("m_minusBtn"));
  auto* plus = static_cast<CCControlButton*>(page->member("m_plusBtn"));
  EXPECT_TRUE(minus->isEnabled());
  EXPECT_FALSE(plus->isEnabled());
  // A touch-down steps once at once and then once per 0.1 s tick. The loop stops at 20 frames so a
  // repeat that never ends cannot hang the test. Going from 3 to 0 takes at least 3 ticks.
  page->onMinusBtnDown(minus, 0);  // one step at once
  EXPECT_EQ(page->getChosenCount(), 3);
  EXPECT_TRUE(page->isRepeating());
  int frames = 0;                  // then one step per 0.1 s down to the bound
  while (page->getChosenCount() > 0 && frames < 20) {
    const int before = page->getChosenCount();
    pump.step(1, 0.1);
    ++frames;
    EXPECT_GE(before - page->getChosenCount(), 0);
    EXPECT_LE(before - page->getChosenCount(), 1) << "one step per tick";
  }
  EXPECT_EQ(page->getChosenCount(), 0);
  EXPECT_GE(frames, 3);
  EXPECT_FALSE(page->isRepeating()) << "the repeat ends at the bound";
  EXPECT_FALSE(minus->isEnabled());
  EXPECT_TRUE(plus->isEnabled());
  EXPECT_FALSE(static_cast<CCControlButton*>(page->member("m_contributeBtn"))->isEnabled());
  // The release of "-" ends nothing here, since the repeat already stopped at 0. Each plus
  // touch-down steps once, and the release stops the repeat, so the count stays at 2 through the
  // later frames.
  page->onMinusBtn(minus, 0);
  page->onPlusBtnDown(plus, 0);
  page->onPlusBtnDown(plus, 0);  // a second touch-down restarts, one more step
  page->onPlusBtn(plus, 0);
  EXPECT_FALSE(page->isRepeating());
  EXPECT_EQ(page->getChosenCount(), 2);
  pump.step(3, 0.1);
  EXPECT_EQ(page->getChosenCount(), 2) << "released: no more steps";
  EXPECT_EQ(labelText(page->member("m_activityItemCount")), "2");
}

// Where a button's background is drawn in its parent: a nine-slice
// background never draws narrower than its two corners, so a button laid
// out narrower than them spills out to the right of its box.
CCRect drawnBox(CCControlButton* button) {
  const CCRect box = button->boundingBox();
  CCScale9Sprite* background = button->getBackgroundSprite();
  if (background == nullptr) return box;
  // The original width minus the cap insets' width is the fixed width of the two corners, scaled
  // like the button. For example, 60 - 20 = 40, so a button laid out 30 wide draws 40 wide from
  // the same left edge.
  const float corners =
      background->getOriginalSize().width - background->getCapInsets().size.width;
  const float width = std::max(box.size.width, corners * button->getScaleX());
  return CCRect(box.getMinX(), box.getMinY(), width, box.size.height);
}

// The count sits between its two buttons with room for three digits on
// either side: a wide count never runs under "-" or "+", and the row keeps
// clear of the contribute button.
TEST_F(EventTiers, TheCountKeepsClearOfItsButtons) {
  control("ContributeActivity", "start");
  loginForEvents(2);
  // None held (both buttons off) and a full count (only "-" on).
  for (int held : {0, 999}) {
    session()->updatePackageItemCountById(kEventItem,
                                          held - session()->getItemCountInPackageById(kEventItem));
    FBInviteActivityLayer* page = openTiers();
    ASSERT_NE(page, nullptr);
    page->onActive();
    pump.step(2, 0.1);
    ASSERT_EQ(labelText(page->member("m_activityItemCount")), std::to_string(held));
    CCNode* count = page->member("m_activityItemCount");
    const CCRect box = count->boundingBox();
    for (const char* name : {"m_minusBtn", "m_plusBtn", "m_contributeBtn"}) {
      auto* button = dynamic_cast<CCControlButton*>(page->member(name));
      ASSERT_NE(button, nullptr) << name;
      // Sharing a parent puts the bounding boxes in one coordinate space, so comparing them means
      // something.
      ASSERT_EQ(button->getParent(), count->getParent()) << name;
      const CCRect other = drawnBox(button);
      EXPECT_FALSE(box.intersectsRect(other))
          << name << " [" << other.getMinX() << ", " << other.getMaxX() << "] vs count ["
          << box.getMinX() << ", " << box.getMaxX() << "] with " << held;
    }
    // The "+" button's drawn width, spill included, must also stay clear of the contribute button.
    EXPECT_FALSE(drawnBox(static_cast<CCControlButton*>(page->member("m_plusBtn")))
                     .intersectsRect(page->member("m_contributeBtn")->boundingBox()));
    if (held == 0) screenshot("event_tiers_contribution_row.png", 1024, 768);
  }
}

TEST_F(EventTiers, ContributingTakesTheItemsCreditsTheRewardAndTakesTheServersFigures) {
  control("ContributeActivity", "start");
  loginForEvents(2);
  const int held = session()->getItemCountInPackageById(kEventItem);
  session()->updatePackageItemCountById(kEventItem, 5 - held);
  // The screen holds five; the server (its seed farm) six.
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  const int coins = player()->coin;
  const int userNum = state()->getUserNum();
  const int total = state()->getAllTotalPoints();
  // Giving 3 of the 5 held: the items go to 2, 3 × 5 coins are credited, the player's and all
  // players' figures rise by 3, and the chosen count is clamped to the 2 left.
  page->setChosenCount(3);
  page->onContributeBtn(page->member("m_contributeBtn"), 0);
  EXPECT_EQ(session()->getItemCountInPackageById(kEventItem), 2);
  EXPECT_EQ(player()->coin, coins + 3 * 5);
  EXPECT_EQ(page->getHeldCount(), 2);
  EXPECT_EQ(page->getChosenCount(), 2) << "limited to what is left";
  EXPECT_EQ(state()->getUserNum(), userNum + 3);
  EXPECT_EQ(state()->getAllTotalPoints(), total + 3);
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("ContributeItem");
  EXPECT_NE(body.find("\"num\":\"3\""), std::string::npos) << body;
  // The reply's figures win: three are left on the server.
  EXPECT_EQ(session()->getItemCountInPackageById(kEventItem), 3);
  EXPECT_EQ(page->getHeldCount(), 3);
  EXPECT_EQ(state()->getUserNum(), 3);
  EXPECT_EQ(player()->coin, coins + 3 * 5);
}

// A player's first contribution, made on the open board, makes them one who
// contributed: with the first tier reached the all-players reward is due
// without logging in again.
TEST_F(EventTiers, AFirstContributionMakesTheAllPlayersRewardDue) {
  control("ContributeActivity", "start");
  loginForEvents(2);
  std::string answer;
  // The server's package is set to 10 and so is the client's, so both agree and the contribution
  // of 10 is accepted.
  ASSERT_TRUE(server.postControl("/control/player",
                                 "{\"gameuid\":\"" + std::to_string(me()) + "\",\"package\":{\"" +
                                     std::to_string(kEventItem) + "\":\"10\"}}",
                                 &answer))
      << answer;
  session()->updatePackageItemCountById(kEventItem,
                                        10 - session()->getItemCountInPackageById(kEventItem));
  // Before contributing, the player has not taken part, so the all-players reward is not due.
  ASSERT_EQ(state()->getContributed(), 0);
  EXPECT_FALSE(state()->canGetGlobalReward());
  FBInviteActivityLayer* page = openTiers();
  ASSERT_NE(page, nullptr);
  page->setChosenCount(10);
  page->onContributeBtn(page->member("m_contributeBtn"), 0);
  ASSERT_TRUE(settled());
  // The reply makes the player one who contributed, and the reward becomes due with no new login.
  EXPECT_EQ(state()->getUserNum(), 10);
  EXPECT_EQ(state()->getContributed(), 1);
  EXPECT_TRUE(state()->canGetGlobalReward());
}

}  // namespace
