// Fishing against the local game server: the catch is reported with
// "goFishing" and the server's answer (the bait used, the fish it drew, the
// pond's new cool-down start) is what the farm keeps; a refused catch
// leaves the pond stocked. Ending the rest for cash ("calmDown") is taken
// back when the server refuses the price.

#include "Controller/TKFishController.h"
#include "Dev/TKDevPanel.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "game/fish/FishTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/TwoCommands.h"

using engine2d::CCPoint;
using TillKeep::TKFishController;
using TillKeep::TKIsoFish;
using TillKeep::TKIsoFishpond;

namespace {

class FishServerTest : public isotest::WorkshopServerTest {
 protected:
  void SetUp() override {
    WorkshopServerTest::SetUp();
    TKFishController::shared()->reset();
    TKFishController::setRandomSource([this] { return feed.next(); });
  }
  void TearDown() override {
    gamekit::resetIsoStage();
    TillKeep::CursorController::shared()->removeCursor();
    TKFishController::setRandomSource(nullptr);
    TKFishController::shared()->reset();
    WorkshopServerTest::TearDown();
  }

  // The seed farm's ponds on the stage (280011 open since game time 0).
  TKIsoFishpond* placeOwnPonds() {
    engine2d::CCDictionary* record = engine2d::CCDictionary::create();
    record->setObject(engine2d::CCString::create("280011:0"), "fishpond");
    TKFishController::shared()->start(record);
    TKFishController::shared()->addFishBuild();
    TKIsoFishpond* pond = fishtest::pondOnStage(280011);
    if (pond != nullptr) pond->onEnter();
    return pond;
  }

  // Casts, hooks the chosen fish at the bait and holds it in the ring until
  // it is caught; the caught fish.
  TKIsoFish* catchOne(TKIsoFishpond* pond) {
    fishtest::castBait(pond);
    fishtest::run(2.2f);
    if (!pond->isUpdating()) return nullptr;
    TKIsoFish* fish = pond->getFish(pond->getChosenFish());
    const CCPoint bait = pond->getBaitPosition();
    for (int i = 0; i < 3; ++i) pond->getFish(i)->stopAllActions();
    fish->setPosition(bait);
    fishtest::holdRodAt(pond, bait + CCPoint(40, 0));
    pond->setHook(true);
    feed.queued.assign(80, 1);  // no jerks
    for (int frame = 0; frame < 40 && !pond->getCaught() && pond->isUpdating(); ++frame) {
      pond->update(1.0f / 60.0f);
    }
    feed.queued.clear();
    return fish;
  }

  int bait() { return session()->getItemCountInPackageById(520001); }

  fishtest::RandomFeed feed;
};

TEST_F(FishServerTest, ACatchIsReportedAndTheServersAnswerKept) {
  ASSERT_TRUE(login());
  TKIsoFishpond* pond = placeOwnPonds();
  ASSERT_NE(pond, nullptr);
  ASSERT_EQ(bait(), 5);
  TKIsoFish* fish = catchOne(pond);
  ASSERT_NE(fish, nullptr);
  // Fishing has ended without showing the fish again; the caught one shows
  // its body.
  EXPECT_FALSE(pond->isUpdating());
  EXPECT_EQ(fishtest::rodNode(), nullptr);
  EXPECT_TRUE(fish->getBodyNode() != nullptr);
  for (int i = 0; i < 3; ++i) {
    TKIsoFish* other = pond->getFish(i);
    if (other != nullptr && other != fish) {
      EXPECT_EQ(other->numberOfRunningActions(), 0u) << i;
    }
  }
  ASSERT_TRUE(gamekit::pumpUntil([&] { return bait() == 4; }));
  EXPECT_EQ(commandsSeen("FishCmd"), 1);
  // The last animation ends: the pond rests with its lap swimmer.
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return pond->getChildByTag(TKIsoFishpond::kCoolingFishTag) != nullptr; }));
  EXPECT_EQ(pond->getFish(0), nullptr);
  EXPECT_GT(pond->getLeftTime(), 3500);
  // The server's pond text is kept, and the fish it drew is in the package.
  const std::string text = TKFishController::shared()->getFishpondText()->getCString();
  EXPECT_EQ(text.rfind("280011:", 0), 0u) << text;
  EXPECT_NE(text, "280011:0");
  int caught = 0;
  for (int id : {360001, 360002, 360003}) caught += session()->getItemCountInPackageById(id);
  EXPECT_LE(caught, 1);
}

TEST_F(FishServerTest, ARefusedCatchLeavesThePondStocked) {
  ASSERT_TRUE(login());
  // Another device fished first: the server's pond rests.
  isotest::ServerReplies* replies = new isotest::ServerReplies();
  TillKeep::TKNetCommand* first = TillKeep::TKNetCommand::create();
  first->setCommand("FishCmd");
  first->add("action", "goFishing");
  first->add("tid", 280011);
  first->add("fid", "");
  first->add("bid", 520001);
  attach(first, replies);
  first->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return replies->answers > 0; }));
  replies->release();
  session()->updatePackageItemCountById(520001, 4 - bait());

  TKIsoFishpond* pond = placeOwnPonds();
  ASSERT_NE(pond, nullptr);
  auto* hooked = catchOne(pond);
  ASSERT_NE(hooked, nullptr);
  hooked->retain();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("FishCmd") == 2; }));
  // The caught fish's last animation ends (the pond is stocked anew) ...
  ASSERT_TRUE(gamekit::pumpUntil([&] { return hooked->getParent() == nullptr; }));
  hooked->release();
  // ... and the refusal, whether before or after it: no rest, three fish.
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return pond->getFish(0) != nullptr && pond->getFish(2) != nullptr &&
           pond->getChildByTag(TKIsoFishpond::kCoolingFishTag) == nullptr &&
           pond->getModel()->plantTime == 0;
  }));
  gamekit::pumpFrames(120);
  EXPECT_EQ(pond->getModel()->plantTime, 0);
  EXPECT_EQ(pond->getLeftTime() <= 0, true);
  EXPECT_EQ(bait(), 4);
}

TEST_F(FishServerTest, CalmingDownTakesTheCashOrGivesItBackWhenRefused) {
  ASSERT_TRUE(login());
  TKIsoFishpond* pond = placeOwnPonds();
  ASSERT_NE(pond, nullptr);
  ASSERT_NE(catchOne(pond), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return pond->getChildByTag(TKIsoFishpond::kCoolingFishTag) != nullptr; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return bait() == 4; }));
  const int cash = player()->points;
  ASSERT_GT(cash, 6);
  const int start = pond->getModel()->plantTime;

  // Below the clock's price: refused, the rest and the cash come back.
  pond->speedUpProducing(0);
  EXPECT_LE(pond->getLeftTime(), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("FishCmd") == 2; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return pond->getModel()->plantTime == start; }));
  EXPECT_EQ(player()->points, cash);

  // The price: taken at once and kept; the resting fish stays until the
  // farm is built again.
  pond->speedUpProducing(6);
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_LE(pond->getLeftTime(), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("FishCmd") == 3; }));
  gamekit::pumpFrames(30);
  EXPECT_LE(pond->getLeftTime(), 0);
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_NE(pond->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);
}

}  // namespace

namespace {

// Two calm-downs of one resting pond before either is answered: the server
// keeps the first and refuses the second (the pond rests no longer). The
// refused one gives back its own cash alone, the kept one costs what the
// server charged.
TEST_F(FishServerTest, TwoCalmDownsTheSecondRefused) {
  ASSERT_TRUE(login());
  TKIsoFishpond* pond = placeOwnPonds();
  ASSERT_NE(pond, nullptr);
  ASSERT_NE(catchOne(pond), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return pond->getChildByTag(TKIsoFishpond::kCoolingFishTag) != nullptr; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return bait() == 4; }));
  const int rest = pond->getTotalTime();
  bool reloaded = false;
  gamekit::TwoCommands two;
  two.first = [pond] { pond->speedUpProducing(9); };
  two.second = [pond] { pond->speedUpProducing(9); };
  two.screen = [&] {
    int resting = reloaded ? -1 : (pond->getLeftTime() > 0 ? 1 : 0);
    if (reloaded) {
      auto* text = dynamic_cast<engine2d::CCString*>(loadGameData()->objectForKey("fishpond"));
      for (const auto& entry :
           TKFishController::parseFishpond(text != nullptr ? text->getCString() : "")) {
        if (entry.first == 280011) {
          resting = entry.second + rest > TillKeep::CommUtil::getCurrentTime() ? 1 : 0;
        }
      }
    }
    return gamekit::figure("cash", player()->points) + gamekit::figure("resting", resting);
  };
  two.reload = [&] { return reloaded = login(); };
  EXPECT_TRUE(gamekit::screenMatchesServer(two));
}

// A catch through the tap menu's bait; the pond rests until its rest is
// ended at the progress bar's price, and the next tick stocks it again. A
// tap on the locked pond asks to open it for its coins: below its level the
// level dialog answers instead; the server's refusal gives the coins back;
// the server's purse after the opening is the one the game keeps. The
// developer panel has no pond actions left.
TEST_F(FishServerTest, CatchCalmStockAndUnlockByTap) {
  ASSERT_TRUE(login());
  const int uid = player()->gameuid;
  ASSERT_TRUE(server.setPlayer(uid, "{\"coin\":5000}"));
  ASSERT_TRUE(login());
  ASSERT_EQ(player()->coin, 5000);
  TKIsoFishpond* pond = placeOwnPonds();
  ASSERT_NE(pond, nullptr);
  ASSERT_NE(catchOne(pond), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return bait() == 4; }));
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return pond->getChildByTag(TKIsoFishpond::kCoolingFishTag) != nullptr; }));
  // Resting: a tick changes nothing.
  pond->onGameTick();
  EXPECT_NE(pond->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);
  EXPECT_EQ(pond->getFish(0), nullptr);
  const int cash = player()->points;
  TillKeep::TKBuildingDefault* row = pond->getModel()->buildingRow;
  ASSERT_NE(row, nullptr);
  pond->speedUpProducing(TillKeep::ProgressBar::speedUpPrice(row->speed_cash, pond->getLeftTime(),
                                                             pond->getTotalTime()));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("FishCmd") == 2; }));
  gamekit::pumpFrames(30);
  EXPECT_LT(player()->points, cash);
  EXPECT_LE(pond->getLeftTime(), 0);
  // The rest is over: the next tick stocks the pond.
  pond->onGameTick();
  EXPECT_NE(pond->getFish(2), nullptr);
  EXPECT_EQ(pond->getChildByTag(TKIsoFishpond::kCoolingFishTag), nullptr);

  TKIsoFishpond* locked = fishtest::pondOnStage(280012);
  ASSERT_NE(locked, nullptr);
  ASSERT_TRUE(locked->getModel()->getIslock());
  ASSERT_NE(locked->getModel()->buildingRow, nullptr);
  ASSERT_EQ(locked->getModel()->buildingRow->unlock_level, 5);
  const int price = locked->getModel()->buildingRow->coin_cost;
  ASSERT_EQ(price, 1200);
  // The question is the shared confirmation, made anew after each reset of
  // the popups.
  TillKeep::TKConfirmLayer* confirm = nullptr;
  // Level 3: the level dialog, no question and no command.
  locked->onClick();
  auto* levelDialog = dynamic_cast<TillKeep::TKLevelOpenLayer*>(gamekit::currentPopup());
  ASSERT_NE(levelDialog, nullptr);
  // It tells what the pond is for (the pond's own level text), not the
  // fishing hint of an open pond's tap.
  const std::string intro = levelDialog->getIntroInfo();
  EXPECT_EQ(intro,
            TillKeep::TKLocalization::sharedLocalization()->getRawText("levelInfo_fishpond"));
  EXPECT_NE(intro, TillKeep::TKLocalization::sharedLocalization()->getRawText("diaoyuinfo1"));
  gamekit::resetPopupManager();
  EXPECT_FALSE(locked->isUnlockPending());

  // The game believes level 5, the server does not: the coins go at once
  // and come back with the refusal.
  player()->level = 5;
  locked->onClick();
  confirm = TillKeep::TKConfirmLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), confirm);
  EXPECT_EQ(confirm->getInfo(),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("fishpondUnlockConfirm", "1200"));
  confirm->onOkClick(nullptr, 0);
  EXPECT_EQ(player()->coin, 5000 - price);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("FishCmd") == 3; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !locked->isUnlockPending(); }));
  // Told by the short notice alone, without the server-error dialog.
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_EQ(player()->coin, 5000);
  EXPECT_TRUE(locked->getModel()->getIslock());
  EXPECT_EQ(locked->getFish(0), nullptr);

  // Cancelled: nothing taken, nothing sent.
  locked->onClick();
  confirm = TillKeep::TKConfirmLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), confirm);
  confirm->onCancelClick(nullptr, 0);
  gamekit::pumpFrames(10);
  EXPECT_EQ(player()->coin, 5000);
  EXPECT_EQ(commandsSeen("FishCmd"), 3);

  // Level 5 on the server too, and other coins spent there meanwhile: the
  // reply's purse replaces the game's guess and the pond opens stocked.
  ASSERT_TRUE(server.setPlayer(uid, "{\"level\":5,\"coin\":4000}"));
  locked->onClick();
  confirm = TillKeep::TKConfirmLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), confirm);
  confirm->onOkClick(nullptr, 0);
  EXPECT_EQ(player()->coin, 5000 - price);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !locked->getModel()->getIslock(); }));
  EXPECT_EQ(player()->coin, 4000 - price);
  EXPECT_NE(locked->getFish(2), nullptr);
  EXPECT_LE(locked->getLeftTime(), 0);
  // The farm's pond text is the server's: the opened pond without a rest.
  EXPECT_FALSE(TKFishController::shared()->isLock(280012));
  engine2d::CCString* ponds = TKFishController::shared()->getFishpondText();
  ASSERT_NE(ponds, nullptr);
  EXPECT_NE(std::string(ponds->getCString()).find("280012:"), std::string::npos)
      << ponds->getCString();

  // The panel holds no pond actions.
  for (const TillKeep::TKDevPanel::Entry& entry : TillKeep::TKDevPanel::entries()) {
    EXPECT_NE(entry.group, "Fishponds") << entry.label;
  }
}

}  // namespace
