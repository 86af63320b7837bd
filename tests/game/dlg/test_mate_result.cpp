// The breeding result panel as drawn: every member its layout binds, the
// boxes with the young (one spinning rainbow, the second box greyed when no
// twin comes), written as screenshots for review.

#include <gtest/gtest.h>

#include "Controller/PetManger.h"
#include "Controller/TKGameObjectManager.h"
#include "DlgTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimalHouse.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/PetMateResult/TKPetMateResultPanel.h"

using TillKeep::PetManger;
using TillKeep::TKPetMateResultPanel;

namespace {

class MateResult : public dlgtest::DlgTest {
 protected:
  // Resets the pet manager's home, young data and twin flag, and purges any panel. Each test then
  // opens a freshly built shared panel.
  void TearDown() override {
    PetManger::shared()->setAniHome(nullptr);
    PetManger::shared()->setChildrenData("");
    PetManger::shared()->setGet_twin(0);
    gamekit::resetPopupManager();
    if (TKPetMateResultPanel::current() != nullptr) TKPetMateResultPanel::shared()->purgePopup();
    DlgTest::TearDown();
  }
};

TEST_F(MateResult, TheLayoutBindsEveryPartAndShowsTheBoxes) {
  PetManger::shared()->setChildrenData("10020:10024");
  // Twin set to 0 means only one young comes, so the second box is drawn greyed.
  PetManger::shared()->setGet_twin(0);
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  manager()->showPopup(panel, true, nullptr, nullptr, true);
  ASSERT_EQ(panel, gamekit::currentPopup());
  EXPECT_NE(nullptr, panel->getBuyLabel());
  EXPECT_NE(nullptr, panel->getChooseTitle());
  EXPECT_NE(nullptr, panel->getNoNeedLabel());
  EXPECT_NE(nullptr, panel->getOkLabel());
  EXPECT_NE(nullptr, panel->getPointLabel());
  EXPECT_NE(nullptr, panel->getCashLayer());
  EXPECT_NE(nullptr, panel->getLeftLayer());
  EXPECT_NE(nullptr, panel->getOkLayer());
  EXPECT_NE(nullptr, panel->getRightLayer());
  EXPECT_NE(nullptr, panel->getDoubleButton());
  for (int box : {1, 2}) {
    ASSERT_NE(nullptr, panel->getRainbow(box));
    ASSERT_NE(nullptr, panel->getLid(box));
  }
  // One young: only the first box spins; the lids cover the boxes.
  EXPECT_GT(panel->getRainbow(1)->numberOfRunningActions(), 0u);
  EXPECT_FALSE(panel->getRainbow(2)->isVisible());
  EXPECT_TRUE(panel->getLid(2)->isVisible());
  // Thirty frames let the rainbow's spin advance before the screenshot.
  pump.step(30, 1.0 / 60);
  screenshot("mate_result_boxes.png", 1024, 768);
  // Opening box one removes its lid and shows the left layer.
  panel->onclickOneHandler(nullptr, 0);
  EXPECT_TRUE(panel->getLeftLayer()->isVisible());
  EXPECT_FALSE(panel->getLid(1)->isVisible());
  pump.step(5, 1.0 / 60);
  screenshot("mate_result_opened.png", 1024, 768);
}

// Counts the tutorial's notices and keeps the last text.
class TutorialHeard : public engine2d::CCObject {
 public:
  // Registers itself on construction and deregisters in the destructor, so a stack instance stops
  // hearing when the test ends.
  TutorialHeard() {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(TutorialHeard::heard),
                                                "NEW_TUTORIALNOTIFY", nullptr);
  }
  ~TutorialHeard() override { TillKeep::NotifyUtil::shared()->removeAllObservers(this); }
  void heard(engine2d::CCObject* text) {
    auto* s = dynamic_cast<engine2d::CCString*>(text);
    // A notice whose object is not a CCString leaves an empty text but is still counted.
    last = s != nullptr ? s->getCString() : "";
    ++times;
  }
  int times = 0;
  std::string last;
};

TEST_F(MateResult, AFullHouseKeepsTheYoungWaitingAndThePanelOpen) {
  TillKeep::TKNewAnimalHouse* house = TillKeep::TKNewAnimalHouse::create();
  house->itemId = 220051;
  house->buildingRow = TillKeep::TKModelRows::building(220051);
  house->houseLevel = 1;
  // Fills the house up to its capacity, so the free push cannot place the young.
  for (int i = 0; i < house->getCapacity(); ++i) house->addAnimal("10020:1:1:0:0:1");
  PetManger::shared()->setAniHome(house);
  PetManger::shared()->setChildrenData("10020:10024");
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  manager()->showPopup(panel, true, nullptr, nullptr, true);
  panel->onclickOneHandler(nullptr, 0);
  panel->onfreePushHanderClick(nullptr, 0);
  // The manager's message floats over the farm.
  EXPECT_EQ(1u, floating->getChildrenCount());
  EXPECT_TRUE(PetManger::shared()->hasMate());
  // The choice state stays 0, the panel stays open and the animal count is unchanged.
  EXPECT_EQ(0, panel->getChooseState());
  EXPECT_EQ(panel, gamekit::currentPopup());
  EXPECT_EQ(house->getCapacity(), house->getAnimalCount());
}

TEST_F(MateResult, ClosingDuringTheTutorialTellsTheTutorial) {
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  ASSERT_NE(nullptr, session);
  PetManger::shared()->setChildrenData("10020:10024");
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  manager()->showPopup(panel, true, nullptr, nullptr, true);
  // The listener is created after the panel is shown, so only notices from the close are counted.
  TutorialHeard heard;
  // The tutorial flag is set only around the close call and cleared right after, so it does not
  // leak into later tests.
  session->useGuide1 = 1;
  panel->onCloseButtonClick(nullptr, 0);
  session->useGuide1 = 0;
  EXPECT_EQ(1, heard.times);
  EXPECT_EQ("getLittlePig", heard.last);
  // Closed without collecting: the young still wait.
  EXPECT_TRUE(PetManger::shared()->hasMate());
}

}  // namespace
