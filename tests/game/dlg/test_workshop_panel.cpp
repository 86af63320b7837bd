// The tap menu's workshop panel on nodes laid out as the tap menu's layout
// names them: the cells and the price by slot count, the waiting label,
// previews that do not pile up, buying a cell with the two-press button,
// the upgrade stars; a screenshot of a queue of three.
#include <gtest/gtest.h>

#include <string>

#include "Controller/CursorController.h"
#include "Controller/TKGameObjectManager.h"
#include "DlgTestEnv.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/ClickTips/TKWorkshopPanel.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using TillKeep::TKEntity;
using TillKeep::TKWorkshopPanel;

// Builds by hand the nodes that the panel looks up by member name, and hands them to the shared
// panel before each test.
class WorkshopPanel : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetRechargeLayer();
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    board = CCNode::create();
    // The board holds every node built here, so TearDown removes them all with it.
    scene->addChild(board, 7);
    TKWorkshopPanel* panel = TKWorkshopPanel::shared();
    // nine cells in a row, each with its "empty" label
    for (int i = 0; i < TKWorkshopPanel::kCells; ++i) {
      CCSprite* cell =
          TillKeep::TKTextureController::shared()->createSpriteTryFromSheet("rotatecellbg.png");
      // Cells sit 80 apart from x = 150, with each label on its cell.
      cell->setPosition(CCPoint(150 + 80.0f * i, 300));
      board->addChild(cell);
      CCLabelTTF* label = CCLabelTTF::create("empty", "CCBackBeatRegular.ttf", 16);
      label->setPosition(cell->getPosition());
      board->addChild(label);
      // Cell 0 is named "cell" and "cellTTF"; the others carry their index, e.g. cell3 and
      // cellTTF3.
      const std::string suffix = i == 0 ? "" : std::to_string(i);
      panel->assignMember(("cell" + suffix).c_str(), cell);
      panel->assignMember(("cellTTF" + suffix).c_str(), label);
    }
    CCLabelTTF* wait = CCLabelTTF::create("Waiting", "CCBackBeatRegular.ttf", 18);
    wait->setPosition(CCPoint(150, 360));
    board->addChild(wait);
    panel->assignMember("Wait", wait);
    // The buy node holds the two-press button, the price label and the cash sprite; tests read the
    // node's visibility and the button's.
    buyNode = CCNode::create();
    board->addChild(buyNode);
    panel->assignMember("buyCellButtonNode", buyNode);
    buy = TillKeep::TKConfirmButton::create();
    buyNode->addChild(buy);
    panel->assignMember("buyCellButton", buy);
    CCLabelTTF* price = CCLabelTTF::create("", "CCBackBeatRegular.ttf", 18);
    buyNode->addChild(price);
    panel->assignMember("buyCellTTF", price);
    CCSprite* cash =
        TillKeep::TKTextureController::shared()->createSpriteTryFromSheet("100020.png");
    buyNode->addChild(cash);
    panel->assignMember("buyCellSpr", cash);
    CCNode* upgrade = CCNode::create();
    board->addChild(upgrade);
    panel->assignMember("upgradeInfoLayer", upgrade);
    // Five stars, levelstar1 to levelstar5, placed 30 apart inside the upgrade layer.
    for (int i = 1; i <= 5; ++i) {
      CCSprite* star = CCSprite::create();
      star->setPosition(CCPoint(30.0f * i, 0));
      upgrade->addChild(star);
      panel->assignMember(("levelstar" + std::to_string(i)).c_str(), star);
    }
  }
  // The panel is closed and its members released before the views are disposed; each view is
  // released once, matching the retain in workshop().
  void TearDown() override {
    TKWorkshopPanel::shared()->close();
    TKWorkshopPanel::shared()->releaseMembers();
    // Clears the cursor tool, which the preview test sets.
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    for (TillKeep::TKIsoWorkshop* v : views) {
      v->dispose();
      v->release();
    }
    board->removeFromParentAndCleanup(true);
    DlgTest::TearDown();
    TillKeep::TKGameObjectManager::shared()->reset();
  }
  // The model has the given grids and lv, and its building row is looked up by item id; the view
  // is kept in views for TearDown.
  TillKeep::TKIsoWorkshop* workshop(int grids, int lv = 1, int itemId = 230013) {
    TillKeep::TKWorkshop* model = TillKeep::TKWorkshop::create();
    model->itemId = itemId;
    model->dataId = 4;
    model->level = 1;
    model->lv = lv;
    model->grids = grids;
    model->placeTime = 1;
    model->buildingRow = TillKeep::TKModelRows::building(itemId);
    TillKeep::TKIsoWorkshop* view = TillKeep::TKIsoWorkshop::create();
    view->initData(model);
    view->retain();  // the test's frames drain the pool
    views.push_back(view);
    return view;
  }
  // Appends n entries that carry only the product text 334005.
  static void queue(TillKeep::TKIsoWorkshop* v, int n) {
    for (int i = 0; i < n; ++i) {
      TKEntity::ProducingInfo info;
      info.itemIdText = "334005";
      v->getModel()->producingList->push_back(info);
    }
  }
  // "L" a cell with its label, "P" a cell with a product, "-" a bare cell,
  // "." hidden.
  std::string cells() {
    TKWorkshopPanel* panel = TKWorkshopPanel::shared();
    std::string out;
    for (int i = 0; i < TKWorkshopPanel::kCells; ++i) {
      // A hidden cell wins over the rest; a product is found as a child with kItemTag on the cell.
      auto* cell = static_cast<CCNode*>(panel->getCellSprites()->objectAtIndex(i));
      auto* label = static_cast<CCNode*>(panel->getCellLabels()->objectAtIndex(i));
      if (!cell->isVisible()) {
        out += ".";
      } else if (cell->getChildByTag(TKWorkshopPanel::kItemTag) != nullptr) {
        out += "P";
      } else {
        out += label->isVisible() ? "L" : "-";
      }
    }
    return out;
  }
  std::string price() {
    return static_cast<CCLabelTTF*>(TKWorkshopPanel::shared()->member("buyCellTTF"))->getString();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }

  CCNode* board = nullptr;
  CCNode* buyNode = nullptr;
  TillKeep::TKConfirmButton* buy = nullptr;
  std::vector<TillKeep::TKIsoWorkshop*> views;
  int savedConfirm = 0;
};

TEST_F(WorkshopPanel, CellsAndPriceBySlotCount) {
  // Grids is the number of cells owned and queued the number of queue entries; the price rises by
  // 3 for each grid: 3 gives 6, 4 gives 9, 5 gives 12, and 1 still gives 6.
  struct Case {
    int grids, queued;
    const char* cells;
    const char* price;
    bool buyShown, waitShown;
  } cases[] = {
      {3, 0, "LLL-.....", "6", true, false},  // input_max 3: the next cell costs 6
      {4, 1, "PLLL-....", "9", true, false},  // one queued: no waiting label
      {5, 2, "PPLLL-...", "12", true, true},  // two: waiting
      {9, 0, "LLLLLLLLL", "", false, false},  // all nine: nothing to buy
      {1, 0, "L-.......", "6", true, false},  // fewer than the row starts with: still 6
  };
  for (const Case& c : cases) {
    TillKeep::TKIsoWorkshop* v = workshop(c.grids);
    queue(v, c.queued);
    // Every case opens a fresh view and closes the panel afterwards.
    TKWorkshopPanel::shared()->open(v);
    EXPECT_EQ(c.cells, cells()) << c.grids;
    EXPECT_EQ(c.buyShown, buyNode->isVisible()) << c.grids;
    // The buy button must be both visible and enabled.
    EXPECT_EQ(c.buyShown, buy->isVisible() && buy->isEnabled()) << c.grids;
    // With nine grids there is no price to read, so it is checked only when buying is offered.
    if (c.buyShown) {
      EXPECT_EQ(c.price, price()) << c.grids;
    }
    EXPECT_EQ(c.waitShown, TKWorkshopPanel::shared()->member("Wait")->isVisible()) << c.grids;
    TKWorkshopPanel::shared()->close();
  }
  // True for a workshop view, false for null.
  EXPECT_TRUE(TKWorkshopPanel::isWorkshop(workshop(3)));
  EXPECT_FALSE(TKWorkshopPanel::isWorkshop(nullptr));
}

TEST_F(WorkshopPanel, PreviewsDoNotPileUp) {
  TillKeep::TKIsoWorkshop* v = workshop(3);
  queue(v, 1);
  TKWorkshopPanel* panel = TKWorkshopPanel::shared();
  panel->open(v);
  // With a tool that targets this workshop, addCell puts its picture in the cell as a preview.
  TillKeep::GameTool* tool = TillKeep::GameTool::create();
  tool->imageName = "335002.png";
  tool->target = v;
  TillKeep::CursorController::shared()->setCurrentTool(tool);
  panel->addCell(1, "");
  EXPECT_TRUE(panel->getCursorCellFilled());
  // Adding again to cell 1, or to cell 0 that a queued product holds, adds no child.
  panel->addCell(1, "");
  panel->addCell(0, "");  // filled by the queue already
  EXPECT_EQ("PPL-.....", cells());
  auto* cell = static_cast<CCNode*>(panel->getCellSprites()->objectAtIndex(1));
  EXPECT_EQ(1u, cell->getChildrenCount());
  // Clearing removes the preview and the filled flag; clearing an empty cell, or the label-only
  // cell 2, changes nothing.
  panel->clearCell(1);
  EXPECT_FALSE(panel->getCursorCellFilled());
  panel->clearCell(1);  // empty: nothing
  panel->clearCell(2);
  EXPECT_EQ("PLL-.....", cells());
  // a full queue announces itself instead of a preview
  queue(v, 2);
  panel->updateCells(true, v->getModel()->producingList);
  EXPECT_EQ("PPP-.....", cells());
}

TEST_F(WorkshopPanel, BuyingACellTakesTwoPressesAndIsUndoneWhenNotSent) {
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  me()->points = 10;
  TillKeep::TKIsoWorkshop* v = workshop(3);
  TKWorkshopPanel* panel = TKWorkshopPanel::shared();
  panel->open(v);
  buy->setCanhandle(false);  // the first press only arms it
  // The click handler is called directly with the button and 0.
  panel->_onbuyCellButtonClick(buy, 0);
  EXPECT_EQ(3, v->getModel()->grids);
  EXPECT_EQ(10, me()->points);
  buy->setCanhandle(true);  // the second buys
  panel->_onbuyCellButtonClick(buy, 0);
  // No game server is set up here: the command cannot be sent, and the
  // cell and the cash go back at once.
  EXPECT_EQ(3, v->getModel()->grids);
  EXPECT_EQ(10, me()->points);
  EXPECT_EQ("LLL-.....", cells());

  // too little cash: the recharge dialog, nothing spent
  TillKeep::TKStaticData::shared()->setConfirmCash(0);
  me()->points = 5;
  panel->_onbuyCellButtonClick(buy, 0);
  EXPECT_EQ(3, v->getModel()->grids);
  EXPECT_EQ(5, me()->points);
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
}

TEST_F(WorkshopPanel, UpgradeStarsFromLevelFifteen) {
  TKWorkshopPanel* panel = TKWorkshopPanel::shared();
  CCNode* layer = panel->member("upgradeInfoLayer");
  // At player level 14 the upgrade info stays hidden; at 15 it shows for a workshop with lv 2.
  me()->level = 14;
  panel->open(workshop(3, 2));
  EXPECT_FALSE(layer->isVisible());
  me()->level = 15;
  panel->open(workshop(3, 2));
  EXPECT_TRUE(layer->isVisible());
  CCSpriteFrame* full = TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet(
      "upgradeStar_full.png");
  auto* first = static_cast<CCSprite*>(panel->member("levelstar1"));
  auto* third = static_cast<CCSprite*>(panel->member("levelstar3"));
  // With lv 2 the first star is full and the third is not.
  EXPECT_TRUE(first->isFrameDisplayed(full));
  EXPECT_FALSE(third->isFrameDisplayed(full));
  // The layer sits at x = 334, and 70 further right, at 404, when open gets true as its second
  // argument.
  EXPECT_FLOAT_EQ(334, layer->getPositionX());
  panel->open(workshop(3, 2), true);
  EXPECT_FLOAT_EQ(404, layer->getPositionX());
}

TEST_F(WorkshopPanel, ScreenshotOfAQueueOfThree) {
  // Five grids with three queued; two frames draw it before the screenshot.
  TillKeep::TKIsoWorkshop* v = workshop(5);
  queue(v, 3);
  TKWorkshopPanel::shared()->open(v);
  pump.step(2, 1.0 / 60);
  const std::string path = screenshot("dlg_workshop_panel.png", 1024, 768);
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
