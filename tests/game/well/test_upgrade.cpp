// The wishing well's upgrade dialog against the local game server: the need
// and the cash price of the next star, the star bought through the
// confirmation, a refusal undone, the top level, and the stage hint.

#include <gtest/gtest.h>

#include "WellDialogsEnv.h"
#include "Model/TKPlayer.h"

using TillKeep::WishWellUpgradePopup;

namespace {

class WellUpgrade : public welltest::WellDialogsTest {
 protected:
  // Opens the well, moves the clock one second, taps the well and waits for the wish dialog,
  // presses its ask button, then waits for WishWellUpgradePopup::shared() to become the current
  // popup. It returns null if either wait fails, and records a failure when it does. *well is set
  // first, so the caller gets openedWell()'s result even when null comes back.
  WishWellUpgradePopup* shownUpgrade(TillKeep::TKIsoWishingWell** well) {
    *well = openedWell();
    if (*well == nullptr || !advance(1)) return nullptr;
    (*well)->onClick();
    if (!gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); })) {
      // The message names the popup shown instead, plus the well's level, data id and build state,
      // so the log shows where the well stood when the wish dialog failed to appear.
      ADD_FAILURE() << "the wish dialog did not show: "
                    << (gamekit::currentPopup() != nullptr ? gamekit::currentPopup()->getClassName()
                                                           : std::string("none"))
                    << " toast " << toastShown() << " level " << (*well)->getModel()->level
                    << " dataid " << (*well)->getModel()->dataId << " state "
                    << (*well)->getModel()->getBuildState();
      return nullptr;
    }
    wishDialog()->onAskBtn(nullptr, 0);
    WishWellUpgradePopup* upgrade = WishWellUpgradePopup::shared();
    if (!gamekit::pumpUntil([&] { return gamekit::currentPopup() == upgrade; })) {
      ADD_FAILURE() << "shown: "
                    << (gamekit::currentPopup() != nullptr ? gamekit::currentPopup()->getClassName()
                                                           : std::string("none"));
      return nullptr;
    }
    return upgrade;
  }
};

TEST_F(WellUpgrade, TheNeedAndThePriceOfEachStar) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = nullptr;
  WishWellUpgradePopup* upgrade = shownUpgrade(&well);
  ASSERT_NE(upgrade, nullptr);
  TillKeep::TKWishWell* model = well->getModel();
  // "upgradeCoin" 500,1500,3000,6000: 30 cash per 10,000 coins missing, up
  const struct {
    // The cases show that the need is cumulative. Level 2 needs 500+1500 = 2000, level 4 needs
    // 11000, and level 5 still needs 11000. Cash rounds up: 500 missing gives 500*30/10000 = 1.5,
    // so 2; 333 missing gives 0.999, so 1. Spending past the need, as 9000 of 2000 does, gives 0
    // and never a negative price.
    int level, spent, need, cash;
  } cases[] = {
      {1, 0, 500, 2},     {1, 167, 500, 1},   {1, 500, 500, 0},    {2, 100, 2000, 6},
      {3, 0, 5000, 15},   {4, 0, 11000, 33},  {5, 0, 11000, 33},   {2, 9000, 2000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.spent);
    model->level = c.level;
    model->costCoin = c.spent;
    EXPECT_EQ(upgrade->getNeedCoin(), c.need);
    EXPECT_EQ(upgrade->calculateNeedPoint(), c.cash);
  }
  // With no build set, both prices fall to 0 instead of reading a model.
  upgrade->setBuild(nullptr);
  EXPECT_EQ(upgrade->getNeedCoin(), 0);
  EXPECT_EQ(upgrade->calculateNeedPoint(), 0);
}

TEST_F(WellUpgrade, AStarBoughtThroughTheConfirmationAndKeptByTheServer) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = nullptr;
  WishWellUpgradePopup* upgrade = shownUpgrade(&well);
  ASSERT_NE(upgrade, nullptr);
  TillKeep::TKWishWell* model = well->getModel();
  const int cash = player()->points;
  EXPECT_TRUE(upgrade->getProgressLayer()->isVisible());
  // At level 1 with nothing spent, 500 coins are missing, which costs 2 cash, the first row of the
  // price table.
  EXPECT_EQ(labelText(upgrade->getNeedPointLabel()), "2");
  // Each level's wish time as the server runs wishes ("wishingTimes").
  const char* times[] = {"1h", "50m", "40m", "30m", "20m"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(labelText(upgrade->getInfoHTF(k)), times[k]) << k;
  EXPECT_TRUE(upgrade->getStar(0)->isVisible());

  // The upgrade button only opens the confirmation; the level moves once its OK is pressed.
  upgrade->onupgradeBtn(nullptr, 0);
  EXPECT_EQ(gamekit::confirmState().info, text("upgradeconfirm"));
  ASSERT_TRUE(gamekit::pressConfirmOk());
  // The star shows before the server answers: level 2, the missing 500 coins counted as spent, and
  // 2 cash taken.
  EXPECT_EQ(model->level, 2);
  EXPECT_EQ(model->costCoin, 500);
  EXPECT_EQ(player()->points, cash - 2);
  // Waits until two WishingWellCmd requests have gone out, and the extra frames let the reply be
  // handled. The last body must carry the levelUp action and the 2 cash the screen charged.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  gamekit::pumpFrames(10);
  const std::string body = lastBodyWith("WishingWellCmd");
  EXPECT_NE(body.find("\"action\":\"levelUp\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"s_points\":2"), std::string::npos) << body;
  EXPECT_EQ(model->level, 2);
  // start() loads the farm again from the server, so the cash, level and coins checked next are
  // what the server kept.
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 2);
  TillKeep::TKWishWell* kept = loadedWell();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->level, 2);
  EXPECT_EQ(kept->costCoin, 500);
}

TEST_F(WellUpgrade, ARefusedStarIsUndoneAndTooLittleCashOpensTheRecharge) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = nullptr;
  WishWellUpgradePopup* upgrade = shownUpgrade(&well);
  ASSERT_NE(upgrade, nullptr);
  TillKeep::TKWishWell* model = well->getModel();
  const int cash = player()->points;
  // The screen believes the coins were spent (no price); the server knows
  // they were not and refuses the free star.
  model->costCoin = 500;
  // upgradeStar raises the level at once. The refusal then brings it back to 1 and leaves both
  // coins and cash as they were.
  upgrade->upgradeStar();
  EXPECT_EQ(model->level, 2);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return model->level == 1; }));
  EXPECT_EQ(model->costCoin, 500);
  EXPECT_EQ(player()->points, cash);

  // With the need back at 500 coins (2 cash) and only 1 cash held, the upgrade button opens the
  // recharge dialog instead of a confirmation, and the level stays at 1.
  model->costCoin = 0;
  player()->points = 1;
  upgrade->onupgradeBtn(nullptr, 0);
  EXPECT_TRUE(gamekit::pumpUntil(
      [] { return gamekit::currentPopup() == TillKeep::TKRechargeLayer::shared(); }));
  EXPECT_EQ(model->level, 1);
  // Cash is put back to what start() loaded.
  player()->points = cash;
}

TEST_F(WellUpgrade, TheTopLevelHidesTheOfferAndTheStageHintFollowsTheFinger) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = nullptr;
  WishWellUpgradePopup* upgrade = shownUpgrade(&well);
  ASSERT_NE(upgrade, nullptr);
  // A stand-alone button plays a stage of the panel: its x places the hint and its tag picks the
  // level shown. Traced: tag 3 gives "0.5" hours and tag 1 gives "0.83", the 30m and 50m at those
  // indexes of the wish times above.
  engine2d::extension::CCControlButton stage;
  stage.setTag(3);
  stage.setPositionX(657);
  upgrade->onStagePanelDown(&stage, engine2d::extension::CCControlEventTouchDown);
  EXPECT_TRUE(upgrade->getMakeInfoLayer()->isVisible());
  EXPECT_FLOAT_EQ(upgrade->getMakeInfoLayer()->getPositionX(), 657);
  EXPECT_EQ(labelText(upgrade->getMakeInfoTTF()),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("WishingDesc10", "0.5"));
  stage.setTag(1);
  upgrade->onStagePanelDown(&stage, engine2d::extension::CCControlEventTouchDown);
  EXPECT_EQ(labelText(upgrade->getMakeInfoTTF()),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("WishingDesc10", "0.83"));
  // Lifting the finger inside the button hides the hint again.
  upgrade->onStagePanelDown(&stage, engine2d::extension::CCControlEventTouchUpInside);
  EXPECT_FALSE(upgrade->getMakeInfoLayer()->isVisible());

  // Level 5 is the top level, so refreshing with onActive hides both the progress toward the next
  // star and the upgrade button.
  well->getModel()->level = 5;
  upgrade->onActive();
  EXPECT_FALSE(upgrade->getProgressLayer()->isVisible());
  EXPECT_FALSE(upgrade->getUpgradeBtnLayer()->isVisible());
  // the wish dialog hides its upgrade button too
  gamekit::resetPopupManager();
  well->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); }));
  EXPECT_FALSE(wishDialog()->getUpdateBtn()->isVisible());
}

}  // namespace
