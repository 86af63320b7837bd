// What the friend mailbox's answers credit on the farm, against the local
// game server: an accepted gift's charm and item land through the mailbox
// building; when the server refuses the accept, what landed is taken back
// and the gift is offered again.
#include <gtest/gtest.h>

#include "Controller/TKGameController.h"
#include "Controller/TKGiftController.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/NewMail/TKNewFriendMailLayer.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "VisitorTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GiftState.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/GameSceneKit.h"

using namespace TillKeep;
using engine2d::CCDictionary;

namespace {

constexpr int kNail = 100004;

class MailRewards : public visitortest::VisitorTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    VisitorTest::SetUp();
    clock.reset();  // the server checks envelope times against its own clock
    engine2d::CCPoolManager::sharedPoolManager()->push();
    readGameConfiguration();
    gamekit::resetGui();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
    ASSERT_TRUE(ServerFarmEnv::login("dev:mail-rewards", "mail-rewards-device"));
    player()->setData(loginData());
    session()->setLoginData(loginData());
    session()->setLoadGameData(loadGameData());
    buddy = server.makeFriend(player()->gameuid, "dev:mail-rewards-friend", "Bea");
    ASSERT_GT(buddy, 0);
    // The mailbox building credits what flies to the HUD.
    TKIsoUnmoveable* mailbox = TKIsoUnmoveable::create();
    mailbox->initDataById(200012);
    ASSERT_NE(mailbox->getModel(), nullptr);
    mailbox->initSkin();
    gamekit::isoStage()->addIsoObject(mailbox, 1300, 0, false);
  }
  void TearDown() override {
    if (TKNewFriendMailLayer::hasShared()) TKNewFriendMailLayer::shared()->purgePopup();
    stopServer();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    VisitorTest::TearDown();
  }
  bool settled() {
    return gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); });
  }
  void gift(int item) {
    ASSERT_TRUE(server.sendMail("{\"gameuid\":" + std::to_string(player()->gameuid) +
                                ",\"from\":" + std::to_string(buddy) +
                                ",\"kind\":\"gift\",\"itemid\":" + std::to_string(item) + "}"));
  }
  /// The gifts of the server's load-game, read as the game reads them.
  bool reloadGifts() {
    if (!ServerFarmEnv::login("dev:mail-rewards", "mail-rewards-device")) return false;
    TKGiftController::shared()->initData(
        dynamic_cast<CCDictionary*>(loadGameData()->objectForKey("gifts")));
    // A new farm holds no materials yet: the package the credit goes to.
    if (session()->materialPackage == nullptr) {
      session()->materialPackage = CCDictionary::create();
      session()->materialPackage->retain();
    }
    return true;
  }
  /// What the panel's receive button does for the received gift at `index`.
  void accept(int index) {
    auto* record =
        static_cast<CCDictionary*>(TKGiftController::shared()->giftRecive->objectAtIndex(index));
    TKNewFriendMailLayer::shared()->confirmSendGift(record, 1, index);
  }

  int buddy = 0;
};

TEST_F(MailRewards, AnAcceptedGiftLandsItsCharmAndItsItem) {
  gift(kNail);
  ASSERT_TRUE(reloadGifts());
  const int charm = player()->getCharm();
  const int nails = session()->getItemCountInPackageById(kNail);
  accept(0);
  landFlights();
  const int landed = player()->getCharm();
  ASSERT_TRUE(settled());
  landFlights();
  EXPECT_EQ(landed, charm + 1);
  EXPECT_EQ(player()->getCharm(), charm + 1);
  EXPECT_EQ(session()->getItemCountInPackageById(kNail), nails + 1);
  EXPECT_EQ(TKGiftController::shared()->giftRecive->count(), 0u);
}

TEST_F(MailRewards, ARefusedAcceptTakesBackWhatLanded) {
  gift(kNail);
  gift(100005);
  ASSERT_TRUE(reloadGifts());
  TKGiftController::shared()->doAcceptAction(0);  // the server's wait starts
  ASSERT_TRUE(settled());
  TKGiftController::shared()->acceptTime = 5;     // the screen believes it is over
  const int charm = player()->getCharm();
  const int screws = session()->getItemCountInPackageById(100005);
  // The answer comes late: the flights land first.
  ASSERT_TRUE(server.setFaults(R"([{"kind":"delay","command":"GiftCmd","seconds":2}])"));
  accept(0);
  EXPECT_EQ(session()->getItemCountInPackageById(100005), screws + 1);
  landFlights();
  EXPECT_EQ(player()->getCharm(), charm + 1);
  ASSERT_TRUE(settled());
  landFlights();
  EXPECT_EQ(player()->getCharm(), charm);
  EXPECT_EQ(session()->getItemCountInPackageById(100005), screws);
  EXPECT_EQ(TKGiftController::shared()->giftRecive->count(), 1u);
  EXPECT_EQ(TKGiftController::shared()->acceptTime, 5);
}

TEST_F(MailRewards, AnAcceptRefusedBeforeItsFlightsLandCreditsNothing) {
  gift(kNail);
  gift(100005);
  ASSERT_TRUE(reloadGifts());
  TKGiftController::shared()->doAcceptAction(0);
  ASSERT_TRUE(settled());
  TKGiftController::shared()->acceptTime = 5;
  const int charm = player()->getCharm();
  const int screws = session()->getItemCountInPackageById(100005);
  accept(0);
  ASSERT_TRUE(settled());  // the refusal, before the icons arrive
  landFlights();
  EXPECT_EQ(player()->getCharm(), charm);
  EXPECT_EQ(session()->getItemCountInPackageById(100005), screws);
}

}  // namespace
