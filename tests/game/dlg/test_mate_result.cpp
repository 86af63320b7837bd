// The breeding result panel as drawn: every member its layout binds, the
// boxes with the young (one spinning rainbow, the second box greyed when no
// twin comes), written as screenshots for review.

#include <gtest/gtest.h>

#include "Controller/PetManger.h"
#include "DlgTestEnv.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/PetMateResult/TKPetMateResultPanel.h"

using TillKeep::PetManger;
using TillKeep::TKPetMateResultPanel;

namespace {

class MateResult : public dlgtest::DlgTest {
 protected:
  void TearDown() override {
    PetManger::shared()->setChildrenData("");
    PetManger::shared()->setGet_twin(0);
    gamekit::resetPopupManager();
    if (TKPetMateResultPanel::current() != nullptr) TKPetMateResultPanel::shared()->purgePopup();
    DlgTest::TearDown();
  }
};

TEST_F(MateResult, TheLayoutBindsEveryPartAndShowsTheBoxes) {
  PetManger::shared()->setChildrenData("10020:10024");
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
  pump.step(30, 1.0 / 60);
  screenshot("mate_result_boxes.png", 1024, 768);
  panel->onclickOneHandler(nullptr, 0);
  EXPECT_TRUE(panel->getLeftLayer()->isVisible());
  EXPECT_FALSE(panel->getLid(1)->isVisible());
  pump.step(5, 1.0 / 60);
  screenshot("mate_result_opened.png", 1024, 768);
}

}  // namespace
