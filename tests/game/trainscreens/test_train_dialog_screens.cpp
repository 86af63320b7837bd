// The train's order dialog, the countdown to the next train and the train
// ranking's rows drawn by the engine from the game's layouts, written as
// screenshots for review.

#include <cstdio>
#include <string>

#include "../deco/DecoTestEnv.h"
#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "View/Dlg/TrainOrder/TKNextTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderLayer.h"
#include "View/Dlg/TrainOrder/TKTrainOrderUtil.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCString;
using TillKeep::TKNextTrainOrderLayer;
using TillKeep::TKTrainOrderLayer;

namespace {

using namespace decotest;

class TrainDialogScreens : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // A train of twelve boxes: four loaded, one asking for help.
    const char* items[] = {"100003", "100001", "100705", "320001", "100002", "100704"};
    CCDictionary* boxes = CCDictionary::create();
    for (int i = 0; i < 12; ++i) {
      CCDictionary* box = CCDictionary::create();
      box->setObject(CCString::createWithFormat("%d", 1001 + i), "dataid");
      box->setObject(CCString::create("4"), "order_type");
      box->setObject(CCString::createWithFormat("%s:%d", items[i % 6], 2 + i % 4), "order_input");
      box->setObject(CCString::create(i % 3 == 1 ? "" : "coin:40,exp:4"), "order_output");
      box->setObject(CCString::create(i == 5 ? "1" : "0"), "helped");
      boxes->setObject(box, std::to_string(i));
    }
    session()->initTrainOrderList(boxes);
    session()->trainOrderReward = "coin:300,exp:40,item:100026";
    session()->trainOrderStart = TillKeep::CommUtil::getCurrentTime() - 3 * 3600;
    session()->updatePackageItemCountById(100003, 6);
  }
  void releaseDialogs() override {
    if (TKTrainOrderLayer::exists()) TKTrainOrderLayer::shared()->purgePopup();
  }
};

TEST_F(TrainDialogScreens, TheBoxesOfTheTrainAndTheSelectedBox) {
  TKTrainOrderLayer* dialog = TKTrainOrderLayer::shared();
  dialog->initData(nullptr, nullptr);
  dialog->setOpenEffect(false);  // drawn where it rests
  TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  ASSERT_EQ(dialog, gamekit::currentPopup());
  EXPECT_EQ(dialog->getBoxCells()->count(), 12u);
  fit(dialog);
  dialog->onOrderCellClicked(0);
  EXPECT_TRUE(dialog->getSingleLayer()->isVisible());
  EXPECT_FALSE(shoot("train-order").empty());
}

TEST_F(TrainDialogScreens, TheCountdownToTheNextTrain) {
  gamekit::ScopedDeviceTime clock(2000000000);  // the countdown does not move while drawn
  session()->trainOrderStart = TillKeep::CommUtil::getCurrentTime() + 2 * 3600 + 5 * 60 + 9;
  TKNextTrainOrderLayer* countdown = TKNextTrainOrderLayer::create();
  countdown->setOpenEffect(false);
  TillKeep::TKPopupManager::shared()->showPopup(countdown, true, nullptr, nullptr, true);
  ASSERT_EQ(countdown, gamekit::currentPopup());
  fit(countdown);
  EXPECT_EQ(std::string(countdown->getTimeTF()->getString()), "02:05:09");
  // Six kinds of items: the icons keep the layout's first crops.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(countdown->getIcon(i), nullptr);
    EXPECT_GT(countdown->getIcon(i)->getContentSize().width, 0) << i;
  }
  EXPECT_FALSE(shoot("train-countdown").empty());
}

}  // namespace
