// The growth fund with its real layout against the local game server: the
// rows of a fund not bought, bought and partly claimed; buying it through
// the local store (the server credits it from the verified payment, the
// next login shows it); a claim the server pays once, and a claim it
// refuses, undone.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/Shader/TKShaderCache.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/TKLocalStore.h"
#include "Support/Channel/TKPaySheet.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/GrowthFund/TKGrowthFundLayer.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKGrowthFundLayer;

// The payment sheet of a player who always pays.
class PayingPlayer : public TillKeep::TKLocalStore::Sheet {
 public:
  void ask(const std::string& text, CCObject* target, SEL_CallFunc pay, SEL_CallFunc) override {
    asked = text;
    (target->*pay)();
  }
  std::string asked;
};

class GrowthFund : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetConfirmLayer();
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:growth-fund", "growth-fund-device"));
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
    TillKeep::TKLocalStore::shared()->setSheet(&payer);
    // The game's shaders (the grey look of what cannot be had yet).
    if (CCShaderCache::sharedShaderCache()->programForKey("TKShaderDisableNodeRGBA") == nullptr) {
      TillKeep::TKShaderCache::shared()->loadAllShader();
    }
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    pump.step(10, 0.1);
    TillKeep::TKLocalStore::shared()->setSheet(nullptr);
    TKGrowthFundLayer::shared()->purgePopup();
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  TKGrowthFundLayer* open() {
    TKGrowthFundLayer* fund = TKGrowthFundLayer::shared();
    fund->setOpenEffect(false);
    manager()->showPopup(fund, true, nullptr, nullptr, true);
    return fund;
  }
  // Buys the fund through the local store at `level`, then logs in again.
  void buyAtLevel(int level) {
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":" + std::to_string(level) + "}"));
    ASSERT_TRUE(loginAndLoad("dev:growth-fund", "growth-fund-device"));
    open()->onbuyClick();
    ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("UpayCmd") == 1; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(payer.asked, "Pay 30.00 for the growth fund?");
    // The after-payment question (once the store is done): the player says
    // it is paid.
    EXPECT_TRUE(gamekit::pumpUntil([] { return gamekit::confirmState().okText == "Paid"; }));
    gamekit::resetPopupManager();
    ASSERT_TRUE(loginAndLoad("dev:growth-fund", "growth-fund-device"));
    ASSERT_NE(session()->growthFundBuyLevel, 0);
  }
  bool grey(CCSprite* sprite) {
    return sprite->getShaderProgram() ==
           CCShaderCache::sharedShaderCache()->programForKey("TKShaderDisableNodeRGBA");
  }
  PayingPlayer payer;
};

// With the store's own payment sheet up, the after-payment question waits
// for the sheet and then shows (it used to be lost behind the sheet).
TEST_F(GrowthFund, TheAfterPaymentQuestionShowsOnceTheSheetIsDone) {
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":12}"));
  ASSERT_TRUE(loginAndLoad("dev:growth-fund", "growth-fund-device"));
  TillKeep::TKLocalStore::shared()->setSheet(nullptr);
  open()->onbuyClick();
  auto sheet = [] { return dynamic_cast<TillKeep::TKPaySheet*>(gamekit::currentPopup()); };
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sheet() != nullptr; }));
  EXPECT_EQ(sheet()->getInfo(), "Pay 30.00 for the growth fund?");
  sheet()->onOkClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil(
      [] { return gamekit::currentPopup() == TillKeep::TKConfirmLayer::shared(); }));
  EXPECT_EQ(TillKeep::TKConfirmLayer::shared()->getInfo(),
            TillKeep::TKLocalization::sharedLocalization()->getRawText("支付完成后请根据支付情况点击"));
  EXPECT_NE(TillKeep::TKConfirmLayer::shared()->getOkFunction(), nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("UpayCmd"), 1);
  gamekit::resetPopupManager();
  ASSERT_TRUE(loginAndLoad("dev:growth-fund", "growth-fund-device"));
  EXPECT_NE(session()->growthFundBuyLevel, 0);
}

TEST_F(GrowthFund, NotBoughtShowsTheBuyButtonAndNoClaims) {
  ASSERT_EQ(session()->growthFundList->count(), 4u);
  TKGrowthFundLayer* fund = open();
  ASSERT_EQ(gamekit::currentPopup(), fund);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(fund->getBtnEnabled(i), nullptr) << i;
    EXPECT_FALSE(fund->getBtnEnabled(i)->isVisible()) << i;
    EXPECT_FALSE(fund->getBtnEnabled(i)->isEnabled()) << i;
    EXPECT_TRUE(grey(fund->getPointSpr(i))) << i;
    EXPECT_FALSE(fund->getRightSpr(i)->isVisible()) << i;
  }
  EXPECT_EQ(std::string(fund->getLevelLb(0)->getString()), "Lv:10");
  EXPECT_EQ(std::string(fund->getNumLb(0)->getString()), "x30");
  EXPECT_TRUE(fund->getBuyBtn()->isVisible());
  EXPECT_EQ(std::string(fund->getTextInfo()->getString()),
            TillKeep::TKLocalization::sharedLocalization()->getRawText("Fund_propaganda"));
  screenshot("growth_fund_not_bought.png", 1024, 768);
}

TEST_F(GrowthFund, ClaimedIsAWholeLevel) {
  EXPECT_TRUE(TKGrowthFundLayer::isClaimed("Lv:10Lv:20", "10"));
  EXPECT_TRUE(TKGrowthFundLayer::isClaimed("Lv:10Lv:20", "20"));
  EXPECT_FALSE(TKGrowthFundLayer::isClaimed("Lv:10", "1"));
  EXPECT_FALSE(TKGrowthFundLayer::isClaimed("", "10"));
}

TEST_F(GrowthFund, BoughtThroughTheStoreThenRowsPayOnce) {
  buyAtLevel(24);
  TKGrowthFundLayer* fund = open();
  EXPECT_FALSE(fund->getBuyBtn()->isVisible());
  // Levels 10 and 20 are reached (their icons pulse), 25 and 30 are not.
  for (int i : {0, 1}) {
    EXPECT_TRUE(fund->getBtnEnabled(i)->isVisible()) << i;
    EXPECT_TRUE(fund->getBtnEnabled(i)->isEnabled()) << i;
    EXPECT_GT(fund->getPointSpr(i)->numberOfRunningActions(), 0u) << i;
  }
  for (int i : {2, 3}) {
    EXPECT_FALSE(fund->getBtnEnabled(i)->isVisible()) << i;
    EXPECT_TRUE(grey(fund->getPointSpr(i))) << i;
  }
  screenshot("growth_fund_bought.png", 1024, 768);
  const int cash = player()->points;
  fund->onRewardClick(fund->getBtnEnabled(1));
  EXPECT_EQ(player()->points, cash + 50);  // shown at once
  EXPECT_TRUE(fund->getRightSpr(1)->isVisible());
  EXPECT_FALSE(fund->getBtnEnabled(1)->isVisible());
  EXPECT_EQ(session()->growthFundGet, "Lv:20");
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("getGrownAward").find("\"lv\":20"), std::string::npos)
      << lastBodyWith("getGrownAward");
  EXPECT_EQ(player()->points, cash + 50);
  // A second tap on the claimed row sends nothing.
  fund->onRewardClick(fund->getBtnEnabled(1));
  EXPECT_EQ(commandsSeen("other/ActivityBase"), 1);
  // The next login shows row 20 claimed.
  gamekit::resetPopupManager();
  ASSERT_TRUE(loginAndLoad("dev:growth-fund", "growth-fund-device"));
  EXPECT_EQ(session()->growthFundGet, "Lv:20");
  EXPECT_EQ(player()->points, cash + 50);
}

TEST_F(GrowthFund, AClaimTheServerRefusesIsUndone) {
  buyAtLevel(24);
  // The server's farm is at level 12 now: row 20 is not reached there.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":12}"));
  TKGrowthFundLayer* fund = open();
  const int cash = player()->points;
  fund->onRewardClick(fund->getBtnEnabled(1));
  EXPECT_EQ(player()->points, cash + 50);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }));
  EXPECT_EQ(session()->growthFundGet, "");
  EXPECT_TRUE(fund->getBtnEnabled(1)->isVisible());
  EXPECT_FALSE(fund->getRightSpr(1)->isVisible());
}

}  // namespace
