// The charm gift dialog drawn by the engine from the game's layouts, written
// as screenshots for review: the first tab as it opens and the second tab
// after a tap.

#include <string>

#include "../deco/DecoTestEnv.h"
#include "Controller/TKGameController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/ConGift/TKConGiftLayer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "testkit/Pixels.h"

using TillKeep::TKConGiftLayer;

namespace {

using namespace decotest;

// Fixture that, before each test, opens the charm gift dialog as a popup while a neighbour with a
// known uid, name and value is set on the controller; releaseDialogs clears that neighbour and
// purges the dialog.
class ConGiftScreens : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    // A fatal failure in the base set-up leaves no scene, so the game resources and dialog are not
    // set up at all.
    if (HasFatalFailure()) return;
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(
        gamekit::gameResourceDir() + "/text_en.xml");
    gamekit::useGameResources();
    TillKeep::TKPlayer* visited = TillKeep::TKPlayer::create();
    visited->gameuid = 700001;
    visited->displayName = "Ann";
    visited->reserveValue2 = 250;
    TillKeep::TKGameController::shared()->setNeighbor(visited);
    // The open effect is turned off before the popup is shown, so the first screenshot is taken on
    // the dialog as it is placed.
    TKConGiftLayer::shared()->setOpenEffect(false);
    TillKeep::TKPopupManager::shared()->showPopup(TKConGiftLayer::shared(), false, nullptr, nullptr,
                                                  true);
  }
  void releaseDialogs() override {
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    // hasShared is checked first so tear-down does not create the dialog only to purge it.
    if (TKConGiftLayer::hasShared()) TKConGiftLayer::shared()->purgePopup();
  }
};

TEST_F(ConGiftScreens, TheFirstTabAsItOpensThenTheSecond) {
  TKConGiftLayer* dialog = TKConGiftLayer::shared();
  ASSERT_EQ(dialog, gamekit::currentPopup());
  fit(dialog);
  EXPECT_FALSE(shoot("congift-tab1").empty());
  // Taps the second tab by calling its handler directly, with that tab's own button as the sender.
  dialog->onTab2Click(dialog->getTab2Btn(), 0);
  EXPECT_FALSE(shoot("congift-tab2").empty());
}

}  // namespace
