// The gift package offer against the local game server: a collected reward
// is an animal of the package in the house with the character the server
// drew, the last one closes the dialog; a collection the server refuses
// gives the reward back; a full house takes nothing and sends nothing.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimalHouse.h"
#include "TreesTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetController.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Offers/TKRechargePkg.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "gamekit/PopupKit.h"

using engine2d::CCArray;
using engine2d::CCString;
using engine2d::extension::CCControlButton;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKNewAnimalHouse;
using TillKeep::TKRechargePkg;

namespace {

class GiftPackage : public treestest::ServerTest {
 protected:
  void TearDown() override {
    gamekit::resetPopupManager();
    TKRechargePkg::shared()->purgePopup();
    // The book turned to the package's animal: the next case opens it afresh.
    if (TillKeep::TKAnimalBookLayer::hasShared()) TillKeep::TKAnimalBookLayer::shared()->purgePopup();
    if (m_house != nullptr) m_house->removeFromParentAndCleanup(true);
    PetManger* manager = PetManger::shared();
    CCArray* views = manager->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      static_cast<engine2d::CCNode*>(views->objectAtIndex(i))->removeFromParentAndCleanup(true);
    }
    manager->stop();
    manager->clearMyPetData();
    treestest::ServerTest::TearDown();
  }
  // A farm at level 14 with its house on the stage and an offer of `can`
  // rewards.
  void offer(int can) {
    ASSERT_TRUE(login());
    ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":14}"));
    startOffer(can);
    ASSERT_TRUE(login());
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    ASSERT_NE(nullptr, model);
    m_house = TKIsoNewAnimalHouse::create();
    m_house->initData(model);
    m_house->initSkin();
    gamekit::isoStage()->getBuildingLayer()->addChild(m_house);
    ASSERT_EQ(m_house, PetManger::shared()->getIsoNewAnimalHouse());
  }
  void startOffer(int can) {
    std::string reply;
    ASSERT_TRUE(server.postControl("/control/paypackage",
                                   "{\"gameuid\":" + std::to_string(gameuid()) +
                                       ",\"can\":" + std::to_string(can) + ",\"seconds\":86400}",
                                   &reply))
        << reply;
  }
  TKRechargePkg* open() {
    TKRechargePkg* dialog = TKRechargePkg::shared();
    dialog->setOpenEffect(false);
    TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  CCControlButton* rewardButton(TKRechargePkg* dialog) {
    return dynamic_cast<CCControlButton*>(dialog->nodeByTag(102));
  }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  std::vector<std::string> animal(int index) {
    std::vector<std::string> fields;
    TillKeep::CommUtil::splitStr(
        static_cast<CCString*>(m_house->getHouseModel()->getAnimalArray()->objectAtIndex(index))
            ->getCString(),
        ":", fields);
    return fields;
  }
  TKIsoNewAnimalHouse* m_house = nullptr;
};

TEST_F(GiftPackage, TheLastRewardIsTheServersAnimalAndClosesTheDialog) {
  offer(1);
  ASSERT_EQ(treestest::session()->getRechargePkgRewardCount(), 1);
  TKRechargePkg* dialog = open();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  ASSERT_NE(rewardButton(dialog), nullptr);
  EXPECT_TRUE(rewardButton(dialog)->isEnabled());
  EXPECT_NE(std::string(dialog->getLeftTimeLb()->getString()), "");
  dialog->onBuyClick1();  // an analytics event only
  EXPECT_EQ(commandsSeen("other/ActivityBase"), 0);
  dialog->onRewardClick();
  EXPECT_EQ(treestest::session()->getRechargePkgRewardCount(), 0);
  EXPECT_NE(gamekit::currentPopup(), dialog);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("other/ActivityBase") == 1; }));
  ASSERT_TRUE(settled());
  ASSERT_EQ(m_house->getHouseModel()->getAnimalCount(), 1);
  // The animal book opens on the spread that shows the new alpaca (its
  // configured page used to lie past the book's last spread: empty pages).
  {
    TillKeep::TKAnimalBookLayer* book = TillKeep::TKAnimalBookLayer::shared();
    ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == book; }));
    const int spread = book->getCurrentSpread();
    EXPECT_LE(spread, book->getSpreadCount());
    bool onSpread = false;
    CCArray* list = book->getAnimalList();
    for (int i = std::max(0, 4 * spread - 6); i <= 4 * spread - 3 && i < static_cast<int>(list->count()); ++i) {
      auto* row = static_cast<TillKeep::TKAnimalDefault*>(list->objectAtIndex(static_cast<unsigned int>(i)));
      if (row->id == TKRechargePkg::kAnimal) onSpread = true;
    }
    EXPECT_TRUE(onSpread) << "spread " << spread << " of " << book->getSpreadCount();
  }
  const std::vector<std::string> shown = animal(0);
  ASSERT_GE(shown.size(), 6u);
  EXPECT_EQ(shown[0], std::to_string(TKRechargePkg::kAnimal));
  // The server kept the same animal with the character it drew.
  m_house->removeFromParentAndCleanup(true);
  m_house = nullptr;
  gamekit::resetPopupManager();
  ASSERT_TRUE(login());
  TKNewAnimalHouse* model = treestest::farmAnimalHouse();
  ASSERT_NE(nullptr, model);
  ASSERT_EQ(model->getAnimalCount(), 1);
  std::vector<std::string> kept;
  TillKeep::CommUtil::splitStr(
      static_cast<CCString*>(model->getAnimalArray()->objectAtIndex(0))->getCString(), ":", kept);
  ASSERT_GE(kept.size(), 6u);
  EXPECT_EQ(kept[0], shown[0]);
  EXPECT_EQ(kept[5], shown[5]);
  EXPECT_EQ(treestest::session()->getRechargePkgRewardCount(), 0);
}

TEST_F(GiftPackage, ARefusedCollectionGivesTheRewardBack) {
  offer(2);
  startOffer(0);  // the server has none left
  TKRechargePkg* dialog = open();
  dialog->onRewardClick();
  EXPECT_EQ(treestest::session()->getRechargePkgRewardCount(), 1);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([] { return treestest::session()->getRechargePkgRewardCount() == 2; }));
  EXPECT_EQ(m_house->getHouseModel()->getAnimalCount(), 0);
}

TEST_F(GiftPackage, AFullHouseTakesNothing) {
  offer(1);
  TKNewAnimalHouse* model = m_house->getHouseModel();
  // A reward goes up to nine beyond the capacity.
  for (int i = 0; i < model->getCapacity() + 10; ++i) model->addAnimal("10020:1:1:0:0:1");
  ASSERT_TRUE(m_house->isFull());
  TKRechargePkg* dialog = open();
  dialog->onRewardClick();
  EXPECT_EQ(treestest::session()->getRechargePkgRewardCount(), 1);
  EXPECT_TRUE(rewardButton(dialog)->isEnabled());
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("other/ActivityBase"), 0);
}

}  // namespace
