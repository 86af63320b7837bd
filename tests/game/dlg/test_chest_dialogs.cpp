// The chest dialogs against the local game server: the chest dialog's free
// and paid look, opening (free, paid with exactly the price, on a friend's
// farm), the reveal showing and crediting what the server paid, a refused
// opening given back, too little cash keeping the chest, throwing a chest
// away, and the no-chest notice. Screenshots of the chest dialog and the
// reveal go to the test output folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Controller/TKChestManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "DlgTestEnv.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerChest.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Chest/CashChestUI.h"
#include "View/Dlg/Chest/ChestUI.h"
#include "View/Dlg/Chest/TKChestOpening.h"
#include "View/Dlg/ChestNotFind/TKChestNotFindLayer.h"
#include "View/Iso/TKIsoChest.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using TillKeep::CashChestUI;
using TillKeep::ChestUI;
using TillKeep::TKChestManager;

// The carrot is the item at index 1 of the seed-style chest line, so a record ending in ",1" names
// "320001:5": five carrots.
const int kCarrot = 320001;
const int kBlueTicket = 100026;
// The seed farm's chest line, replaced by each test's own.
const char* const kSeedBox =
    R"("boxData": {"item": "100026:2,320001:5,100027:1,1", "free": "1", "fitem": "0", "ffree": "1"})";

// How the chest was told the dialog ended: "true", "false" or "none".
class Outcomes : public CCObject {
 public:
  // This is the chest's end callback. A CCBool is recorded as "true" or "false", and anything
  // else, null included, as "none". `seen` keeps every call in order, so a test can check both how
  // many calls came and their order.
  void done(CCObject* result) {
    auto* flag = dynamic_cast<CCBool*>(result);
    seen.push_back(flag == nullptr ? "none" : flag->getValue() ? "true" : "false");
  }
  std::vector<std::string> seen;
};

// Joins the dialog scene with the server-backed farm. Most tests call start() first, but the
// no-chest notice test does not, so the fixture must cope with no server and a null `chest`.
class ChestDialogs : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    // If the base setup failed fatally, the rest is skipped, and TearDown must still cope with a
    // null `chest`.
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetRechargeLayer();
    // Created with new and released in TearDown. Each test gets a fresh, empty `seen`.
    outcomes = new Outcomes();
    // Drawn at full size at once, for the screenshots.
    CashChestUI::shared()->setOpenEffect(false);
    ChestUI::shared()->setOpenEffect(false);
  }
  void TearDown() override {
    // Order matters here. The popup manager is emptied and frames are pumped so closing dialogs
    // finish. Then the shared dialogs and the chest state are purged before the server stops. The
    // base TearDown runs last because it detaches the popup container.
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    CashChestUI::shared()->purgePopup();
    ChestUI::shared()->purgePopup();
    TillKeep::TKChestNotFindLayer::shared()->purgePopup();
    TKChestManager::shared()->reset();
    // This is null-safe, so tests that never called start() (the no-chest notice) tear down
    // cleanly.
    CC_SAFE_RELEASE_NULL(chest);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    // Balances the new in SetUp.
    outcomes->release();
    DlgTest::TearDown();
  }
  // A server whose new farms hold `box` as their chest record, and the
  // player's farm loaded from it.
  void start(const std::string& box) {
    // Reads the seed farm as text so that one exact line can be swapped without parsing the JSON.
    std::ifstream in(std::string(FARM_SOURCE_DIR) + "/server/seed_farm.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string seed = text.str();
    // This matches `kSeedBox` character for character. Any reformatting of the seed file makes
    // this assert fail instead of silently keeping the seed's chest.
    const std::size_t at = seed.find(kSeedBox);
    ASSERT_NE(at, std::string::npos) << "the seed farm's chest line changed";
    // For example, box `{"item": "0", "free": "0"}` yields `"boxData": {"item": "0", "free": "0"}`
    // in place of the seed's line.
    seed.replace(at, std::string(kSeedBox).size(), "\"boxData\": " + box);
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    // One file per process: the program's shards run side by side.
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/chest_seed_" +
                             std::to_string(::getpid()) + ".json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server reads it.
    std::ofstream(path) << seed;
    gamekit::FarmServer::Options options;
    options.control = true;
    options.seed = path;
    // The search paths are empty while the server starts. useGameFiles() restores the game's order
    // straight after.
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:chest-player", "chest-device"));
    // The reset drops any chest record kept from an earlier farm. getChestData() then takes the
    // record from the farm just loaded.
    TKChestManager::shared()->reset();
    TKChestManager::shared()->getChestData();
    TillKeep::TKPlayerChest* model = TillKeep::TKPlayerChest::create();
    model->itemId = TKChestManager::kChestItemId;
    model->setChestRow(TillKeep::TKBuildingDefault::create("110001"));
    // create() returns an autoreleased chest. The retain keeps it across frames until TearDown
    // releases it.
    chest = TillKeep::TKIsoChest::create();
    chest->retain();
    chest->initData(model);
  }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  // This sets the cash on both the client and the server, so the server's own check of the price
  // agrees with what the dialog sees.
  void setCash(int cash) {
    player()->points = cash;
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":" + std::to_string(cash) + "}"));
  }
  // Shows the chest dialog as the chest's tap does.
  CashChestUI* open(bool paid) {
    CashChestUI* dialog = CashChestUI::shared();
    dialog->setPaid(paid);
    // The callback goes to `outcomes`, so every end of the dialog lands in `seen`. showPopup then
    // puts it on screen, as the chest's tap would.
    dialog->show(chest, CCCallFuncO::create(outcomes, callfuncO_selector(Outcomes::done), nullptr));
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  std::string labelOf(CCNode* node) {
    auto* label = dynamic_cast<CCLabelTTF*>(node);
    return label != nullptr ? label->getString() : "<none>";
  }
  // A missing node counts as not shown.
  bool shown(CCNode* node) { return node != nullptr && node->isVisible(); }
  std::string record(const char* key) {
    CCDictionary* box = TKChestManager::shared()->getChestRecord();
    return box != nullptr ? box->valueForKey(key)->getCString() : "<none>";
  }
  // Pumps frames until the opening is gone, answered or refused. It is false only if pumpUntil
  // gives up waiting.
  bool answered() {
    return gamekit::pumpUntil([] {
      TillKeep::TKChestOpening* opening = ChestUI::shared()->getOpening();
      return opening == nullptr || opening->isAnswered() || opening->isRefused();
    });
  }

  TillKeep::TKIsoChest* chest = nullptr;
  Outcomes* outcomes = nullptr;
};

TEST_F(ChestDialogs, AFreeChestIsOpenedAndTheRevealCreditsWhatTheServerPaid) {
  // Free chest, index 1: the pick is "320001:5", five carrots. The candidate counts shown are 2, 5
  // and 1.
  start(R"({"item": "100026:2,320001:5,100027:1,1", "free": "1"})");
  const int carrots = session()->getItemCountInPackageById(kCarrot);
  const int tickets = session()->getItemCountInPackageById(kBlueTicket);
  const int cash = player()->points;
  CashChestUI* dialog = open(false);
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  // The free look: no price, no close button; the three candidates.
  EXPECT_TRUE(shown(dialog->member("m_pFreeBtnInfoTTF")));
  EXPECT_FALSE(shown(dialog->member("m_pointTTF")));
  EXPECT_FALSE(shown(dialog->member("m_pPointSpr")));
  EXPECT_FALSE(shown(dialog->member("m_closeBtn")));
  EXPECT_FALSE(shown(dialog->member("herdingDog")));
  EXPECT_EQ(labelOf(dialog->member("m_pRewardCount1")), "2");
  EXPECT_EQ(labelOf(dialog->member("m_pRewardCount2")), "5");
  EXPECT_EQ(labelOf(dialog->member("m_pRewardCount3")), "1");
  pump.step(20, 1.0 / 60);
  screenshot("chest_dialog_free.png", 1024, 768);

  // Opening reports "true" at once and empties the client record before any server answer.
  dialog->onBuyBtn(nullptr, 0);
  EXPECT_EQ(outcomes->seen, std::vector<std::string>{"true"});
  EXPECT_EQ(record("item"), "0");
  ChestUI* reveal = ChestUI::shared();
  ASSERT_EQ(gamekit::currentPopup(), reveal);
  EXPECT_EQ(reveal->getItemId(), std::to_string(kCarrot));
  EXPECT_EQ(reveal->getCount(), 5);
  ASSERT_NE(reveal->getDisplyObject()->getChildByTag(ChestUI::kItemTag), nullptr);
  EXPECT_EQ(labelOf(reveal->getDisplyObject()->getChildByTag(ChestUI::kCountTag)), "x5");
  pump.step(20, 1.0 / 60);
  screenshot("chest_reveal.png", 1024, 768);
  ASSERT_TRUE(answered());
  // The request names the picked candidate and its index, with useCash 0 because the chest is
  // free.
  const std::string body = lastBodyWith("reward/RewardBoxCmd");
  EXPECT_NE(body.find(R"("action":"open","rewardItem":"320001:5","rewardIndex":"1","useCash":0)"),
            std::string::npos)
      << body;
  // Nothing is credited before the collect, and the closing chest stays.
  EXPECT_EQ(session()->getItemCountInPackageById(kCarrot), carrots);
  // Collecting credits the five carrots and leaves the other candidates and the cash untouched.
  // The reveal's own close adds "none" after the earlier "true".
  reveal->onClickBtn(nullptr, 0);
  EXPECT_GT(floating->getChildrenCount(), 0u);  // the carrots fly
  EXPECT_EQ(session()->getItemCountInPackageById(kCarrot), carrots + 5);
  EXPECT_EQ(session()->getItemCountInPackageById(kBlueTicket), tickets);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(outcomes->seen, (std::vector<std::string>{"true", "none"}));
  // Closing the chest dialog after the opening throws nothing away.
  gamekit::pumpFrames(10);
  // Exactly one chest command was sent, and none carried "clear", so the opened chest was not also
  // thrown away.
  EXPECT_EQ(commandsSeen("reward/RewardBoxCmd"), 1);
  EXPECT_EQ(lastBodyWith("\"clear\""), "");
}

TEST_F(ChestDialogs, TheServersRewardIsTheOneCreditedWhenTheClientExpectsAnother) {
  start(R"({"item": "100026:2,320001:5,100027:1,1", "free": "1"})");
  // The client's record names the first candidate; the server keeps the second.
  session()->getChestData()->setObject(CCString::create("100026:2,320001:5,100027:1,0"), "item");
  const int carrots = session()->getItemCountInPackageById(kCarrot);
  const int tickets = session()->getItemCountInPackageById(kBlueTicket);
  open(false)->onBuyBtn(nullptr, 0);
  ChestUI* reveal = ChestUI::shared();
  // The reveal shows the client's guess, the tickets.
  EXPECT_EQ(reveal->getItemId(), std::to_string(kBlueTicket));
  // Collected before the answer: only the icons fly.
  reveal->onClickBtn(nullptr, 0);
  // Collecting before the answer credits nothing. The server's five carrots arrive with the reply,
  // and the tickets never do.
  EXPECT_EQ(session()->getItemCountInPackageById(kBlueTicket), tickets);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return session()->getItemCountInPackageById(kCarrot) == carrots + 5; }));
  EXPECT_EQ(session()->getItemCountInPackageById(kBlueTicket), tickets);
}

TEST_F(ChestDialogs, APaidChestTakesExactlyTheLastThreeCash) {
  // Paid chest, index 2: the pick is "100021:60". With cash set to exactly 3, the shown price, the
  // purchase leaves 0.
  start(R"({"item": "100021:40,100021:50,100021:60,2", "free": "0"})");
  setCash(3);
  const int coins = player()->coin;
  CashChestUI* dialog = open(true);
  EXPECT_FALSE(shown(dialog->member("m_pFreeBtnInfoTTF")));
  EXPECT_TRUE(shown(dialog->member("m_pointTTF")));
  EXPECT_EQ(labelOf(dialog->member("m_pointTTF")), "3");
  EXPECT_TRUE(shown(dialog->member("m_pPointSpr")));
  EXPECT_TRUE(shown(dialog->member("m_closeBtn")));
  pump.step(20, 1.0 / 60);
  screenshot("chest_dialog_paid.png", 1024, 768);
  dialog->onBuyBtn(nullptr, 0);
  // Cash is taken on the tap, before the server answers, and the answer does not change it again.
  EXPECT_EQ(player()->points, 0);  // at once
  ASSERT_TRUE(answered());
  EXPECT_NE(lastBodyWith("reward/RewardBoxCmd").find(
                R"("rewardItem":"100021:60","rewardIndex":"2","useCash":1)"),
            std::string::npos)
      << lastBodyWith("reward/RewardBoxCmd");
  EXPECT_EQ(player()->points, 0);
  ChestUI::shared()->onClickBtn(nullptr, 0);
  // The coins fly to the HUD and count when they land.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->coin == coins + 60; }));
}

// The paid chest shows its close button in the panel's top corner; the
// title (the herding dog's find, the longest one) keeps clear of it.
TEST_F(ChestDialogs, ThePaidChestsTitleKeepsClearOfTheCloseButton) {
  start(R"({"item": "100021:40,100021:50,100021:60,2", "free": "0"})");
  CashChestUI* dialog = open(true);
  CCNode* title = dialog->member("m_titleTTF");
  CCNode* close = dialog->member("m_closeBtn");
  ASSERT_TRUE(shown(title));
  ASSERT_TRUE(shown(close));
  // Same parent, so the two bounding boxes share one coordinate space and their overlap is
  // meaningful.
  ASSERT_EQ(title->getParent(), close->getParent());
  EXPECT_FALSE(title->boundingBox().intersectsRect(close->boundingBox()));
  EXPECT_EQ(labelOf(title),
            TillKeep::TKLocalization::sharedLocalization()->getRawText("ShepherdDogMsg1"));
}

TEST_F(ChestDialogs, ARefusedOpeningGivesTheCashBackAndCreditsNothing) {
  // The server has no chest; the client believes in a paid one.
  start(R"({"item": "0", "free": "0"})");
  session()->getChestData()->setObject(CCString::create("100021:40,100021:50,100021:60,0"),
                                       "item");
  setCash(10);
  const int coins = player()->coin;
  open(true)->onBuyBtn(nullptr, 0);
  // 10 minus the price of 3 leaves 7, taken at once. The refusal brings the cash back to 10, and
  // no coins arrive even after 30 more frames.
  EXPECT_EQ(player()->points, 7);
  ASSERT_TRUE(answered());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 10; }));
  EXPECT_EQ(record("item"), "0");
  EXPECT_EQ(ChestUI::shared()->getOpening(), nullptr);
  // The reveal closed (the protocol's error question took its place): the
  // chest ends.
  EXPECT_EQ(outcomes->seen, (std::vector<std::string>{"true", "none"}));
  gamekit::pumpFrames(30);
  EXPECT_EQ(player()->coin, coins);
}

TEST_F(ChestDialogs, TooLittleCashOpensTheRechargeDialogAndKeepsTheChest) {
  // Cash of 2 is one short of the price of 3.
  start(R"({"item": "100021:40,100021:50,100021:60,0", "free": "0"})");
  setCash(2);
  // The tap marks the chest as clicked. Falling short must clear the mark, or later taps would not
  // reopen the dialog.
  chest->setIsClicked(true);  // as the chest's tap leaves it
  open(true)->onBuyBtn(nullptr, 0);
  // No end callback, no cash taken, the record unchanged, and no command sent even after 20
  // frames.
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(player()->points, 2);
  EXPECT_TRUE(outcomes->seen.empty());
  EXPECT_EQ(record("item"), "100021:40,100021:50,100021:60,0");
  EXPECT_FALSE(chest->getIsClicked());  // a tap opens the dialog again
  gamekit::pumpFrames(20);
  EXPECT_EQ(commandsSeen("reward/RewardBoxCmd"), 0);
}

TEST_F(ChestDialogs, ClosingWithoutOpeningThrowsTheChestAway) {
  start(R"({"item": "100021:40,100021:50,100021:60,0", "free": "0"})");
  setCash(10);
  CashChestUI* dialog = open(true);
  // Closing unopened reports "false" and sends a "clear". The record becomes "0" only once the
  // server's reply arrives.
  dialog->onCloseBtn(nullptr, 0);
  EXPECT_EQ(outcomes->seen, std::vector<std::string>{"false"});
  // Taken once the server agrees.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return record("item") == "0"; }));
  EXPECT_NE(lastBodyWith("reward/RewardBoxCmd").find(R"("action":"clear")"), std::string::npos);
  EXPECT_EQ(player()->points, 10);
}

TEST_F(ChestDialogs, OnAFriendsFarmTheFriendsChestIsOpenedThere) {
  // The own chest and the friend's chest differ. The friend's record is free, at index 2:
  // "100021:30".
  start(R"({"item": "100026:2,320001:5,100027:1,1", "free": "0",
            "fitem": "100021:10,100021:20,100021:30,2", "ffree": "1"})");
  // A neighbour's farm: the friend list makes them.
  gamekit::CommandReplies* friends = new gamekit::CommandReplies();
  TillKeep::TKNetCommand* list = TillKeep::TKNetCommand::create();
  list->setCommand("GetFriendList");
  friends->attachTo(list);
  list->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return friends->answers > 0; }));
  auto* game = friends->last != nullptr
                   ? dynamic_cast<CCDictionary*>(friends->last->objectForKey("gamefriendlist"))
                   : nullptr;
  ASSERT_NE(game, nullptr);
  ASSERT_GT(game->count(), 0u);
  CCDictElement* first = nullptr;
  // Takes the first entry the dictionary yields; which friend that is does not matter.
  CCDICT_FOREACH(game, first) { break; }
  TillKeep::TKPlayer* neighbour = TillKeep::TKPlayer::create();
  neighbour->gameuid = std::atoi(first->getStrKey());
  friends->release();
  const int coins = player()->coin;
  const int cash = player()->points;
  {
    // While this object lives, the game is on the neighbour's farm. The dialog reads the friend's
    // chest (count 30), and opening empties only "fitem".
    gamekit::ScopedNeighbor visiting(neighbour);
    CashChestUI* dialog = open(false);
    EXPECT_EQ(labelOf(dialog->member("m_pRewardCount3")), "30");
    dialog->onBuyBtn(nullptr, 0);
    EXPECT_EQ(ChestUI::shared()->getCount(), 30);
    EXPECT_EQ(record("fitem"), "0");
    EXPECT_NE(record("item"), "0");
    ASSERT_TRUE(answered());
    ChestUI::shared()->onClickBtn(nullptr, 0);
  }
  // The request carries the neighbour's gameuid as "fgameuid". Thirty coins are credited to the
  // player, with cash unchanged.
  EXPECT_NE(lastBodyWith("reward/RewardBoxCmd")
                .find(R"("rewardItem":"100021:30","fgameuid":)" + std::to_string(neighbour->gameuid) +
                      R"(,"rewardIndex":"2","useCash":0)"),
            std::string::npos)
      << lastBodyWith("reward/RewardBoxCmd");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->coin == coins + 30; }));
  EXPECT_EQ(player()->points, cash);
}

TEST_F(ChestDialogs, ChestGoodsAreNeitherFlownNorCredited) {
  // Free chest at index 0, "100023:1". The test expects nothing to fly or be credited, and no
  // coins.
  start(R"({"item": "100023:1,100021:5,100021:6,0", "free": "1"})");
  const int goods = session()->getItemCountInPackageById(100023);
  const int coins = player()->coin;
  open(false)->onBuyBtn(nullptr, 0);
  EXPECT_EQ(ChestUI::shared()->getItemId(), "100023");
  ASSERT_TRUE(answered());
  ChestUI::shared()->onClickBtn(nullptr, 0);
  EXPECT_EQ(floating->getChildrenCount(), 0u);  // nothing flies
  // The end callback order matches a normal opening: "true", then "none" from the reveal's close.
  EXPECT_EQ(outcomes->seen, (std::vector<std::string>{"true", "none"}));
  gamekit::pumpFrames(30);
  EXPECT_EQ(session()->getItemCountInPackageById(100023), goods);
  EXPECT_EQ(player()->coin, coins);
}

TEST_F(ChestDialogs, TheNoChestNoticeSaysSo) {
  // This test never calls start(), so no server runs and `chest` stays null.
  TillKeep::TKChestNotFindLayer* notice = TillKeep::TKChestNotFindLayer::shared();
  manager()->showPopup(notice, true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), notice);
  ASSERT_NE(notice->getInfoLabel(), nullptr);
  EXPECT_EQ(notice->getInfoLabel()->getString(),
            std::string(TillKeep::TKLocalization::sharedLocalization()->getRawText(
                "ShepherdDogInfo3")));
  // Closing the notice leaves no popup current.
  notice->onCloseButtonClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

}  // namespace
