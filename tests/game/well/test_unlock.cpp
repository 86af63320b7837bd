// The wishing well's unlock dialog against the local game server: the
// materials held and missing, one bought on its cell, the unlock paying the
// rest, and what the server kept.

#include <gtest/gtest.h>

#include "WellDialogsEnv.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "engine2d.h"

using TillKeep::WishWellUnlockCell;
using TillKeep::WishWellUnlockPopup;

namespace {

using WellUnlock = welltest::WellDialogsTest;

WishWellUnlockCell* materialCell(int k) {
  engine2d::CCNode* layer = WishWellUnlockPopup::shared()->getCellLayer();
  return dynamic_cast<WishWellUnlockCell*>(layer->getChildren()->objectAtIndex(k));
}

TEST_F(WellUnlock, TheCellsShowHeldAndMissingAndTheTotal) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = placeWell();
  ASSERT_NE(well, nullptr);
  well->onClick();
  WishWellUnlockPopup* dialog = WishWellUnlockPopup::shared();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  ASSERT_EQ(dialog->getCellLayer()->getChildrenCount(), 3u);
  struct Case {
    int id;
    const char* num;
    bool red;
    bool done;
    int price;
  } cases[] = {
      {welltest::kBrick, "2/5", true, false, 6},  // 3 missing at 2 cash
      {welltest::kTape, "5/5", false, true, 0},   // 7 held
      {welltest::kHinge, "5/5", false, true, 0},
  };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    WishWellUnlockCell* cell = materialCell(k);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getItemId(), cases[k].id);
    EXPECT_EQ(labelText(cell->getNum()), cases[k].num);
    EXPECT_EQ(cell->getNum()->getColor().g, cases[k].red ? 0 : 255);
    EXPECT_EQ(cell->getImgOk()->isVisible(), cases[k].done);
    EXPECT_EQ(cell->getBuyBtn()->isVisible(), !cases[k].done);
    EXPECT_EQ(cell->getBuyPrice(), cases[k].price);
    EXPECT_FLOAT_EQ(cell->getPositionX(), 83.0f * k - 155);
  }
  EXPECT_EQ(dialog->getAllPrice(), 6);
  EXPECT_EQ(labelText(dialog->getBtnTitle2()), "6");

  // The tip of material 0 shows while its button is held.
  engine2d::extension::CCControlButton tip;
  tip.setTag(0);
  dialog->onTipBtnClick(&tip, engine2d::extension::CCControlEventTouchDown);
  EXPECT_TRUE(dialog->getMakeInfoLayer()->isVisible());
  EXPECT_EQ(labelText(dialog->getTitleTTF()), text("brick"));
  dialog->onTipBtnClick(&tip, engine2d::extension::CCControlEventTouchUpInside);
  EXPECT_FALSE(dialog->getMakeInfoLayer()->isVisible());
}

// Whether a label is drawn with an outline, and its colour: read through
// members named via a derived class (the label keeps them protected).
struct Outline : engine2d::CCLabelTTF {
  static bool on(engine2d::CCLabelTTF* label) { return label->*(&Outline::m_strokeEnabled); }
  static engine2d::ccColor3B colour(engine2d::CCLabelTTF* label) {
    return label->*(&Outline::m_strokeColor);
  }
};

// White on the cell's light colour reads only with a dark outline.
bool readsOnTheCell(engine2d::CCLabelTTF* label) {
  const engine2d::ccColor3B c = label->getColor();
  if (c.r + c.g + c.b < 3 * 200) return true;
  const engine2d::ccColor3B o = Outline::colour(label);
  return Outline::on(label) && o.r + o.g + o.b < 3 * 100;
}

TEST_F(WellUnlock, CountsReadOnTheLightCellAndTipsStandOnlyOverMaterials) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = placeWell();
  ASSERT_NE(well, nullptr);
  well->onClick();
  WishWellUnlockPopup* dialog = WishWellUnlockPopup::shared();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  ASSERT_EQ(dialog->getCellLayer()->getChildrenCount(), 3u);
  // Duct tape is held in full: "5/5" in white, which needs its outline.
  engine2d::CCLabelTTF* held = materialCell(1)->getNum();
  ASSERT_EQ(labelText(held), "5/5");
  EXPECT_TRUE(readsOnTheCell(held)) << "a white count with no outline vanishes on the cell";
  // Bought on its cell, the brick's count turns white too and keeps reading.
  WishWellUnlockCell* brick = materialCell(0);
  brick->onBuyBtn(brick->getBuyBtn(), engine2d::extension::CCControlEventTouchUpInside);
  ASSERT_EQ(labelText(brick->getNum()), "5/5");
  EXPECT_TRUE(readsOnTheCell(brick->getNum()));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("BuyItemCommand") == 1; }));

  // Three materials: the fourth tip button of the layout is hidden.
  int tips = 0;
  engine2d::CCArray* nodes = dialog->getCellLayer()->getParent()->getChildren();
  for (unsigned int i = 0; i < nodes->count(); ++i) {
    auto* tip = dynamic_cast<engine2d::extension::CCControlButton*>(nodes->objectAtIndex(i));
    if (tip == nullptr || tip->getTag() < 0 || tip->getTag() > 3) continue;
    ++tips;
    EXPECT_EQ(tip->isVisible(), tip->getTag() < 3) << "tip " << tip->getTag();
  }
  EXPECT_EQ(tips, 4);
}

TEST_F(WellUnlock, AMaterialBoughtOnItsCellThenTheUnlockTakesOnlyMaterials) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = placeWell();
  ASSERT_NE(well, nullptr);
  well->onClick();
  WishWellUnlockPopup* dialog = WishWellUnlockPopup::shared();
  const int cash = player()->points;
  // With the cash confirmation on, the first tap only arms the button.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  WishWellUnlockCell* brick = materialCell(0);
  brick->getBuyBtn()->setCanhandle(false);
  brick->onBuyBtn(brick->getBuyBtn(), 0);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(count(welltest::kBrick), 2);
  brick->getBuyBtn()->setCanhandle(true);
  brick->onBuyBtn(brick->getBuyBtn(), 0);
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_EQ(count(welltest::kBrick), 5);
  EXPECT_EQ(labelText(brick->getNum()), "5/5");
  EXPECT_EQ(brick->getNum()->getColor().g, 255);
  EXPECT_TRUE(brick->getImgOk()->isVisible());
  EXPECT_EQ(dialog->getAllPrice(), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("BuyItemCommand") == 1; }));
  const std::string bought = lastBodyWith("BuyItemCommand");
  EXPECT_NE(bought.find("\"itemId\":100007"), std::string::npos) << bought;
  EXPECT_NE(bought.find("\"itemAccount\":3"), std::string::npos) << bought;

  TillKeep::TKStaticData::shared()->setConfirmCash(0);
  ASSERT_TRUE(advance(1));
  dialog->onBuyBtnClick(dialog->getConfirmBtn(), 0);
  EXPECT_NE(gamekit::currentPopup(), dialog);
  EXPECT_EQ(well->getModel()->level, 1);
  EXPECT_EQ(count(welltest::kBrick), 0);
  EXPECT_EQ(count(welltest::kTape), 2);  // 7 held, 5 taken
  EXPECT_EQ(count(welltest::kHinge), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return well->getModel()->dataId > 0; }));
  const std::string open = lastBodyWith("WishingWellCmd");
  EXPECT_NE(open.find("\"useCash\":0"), std::string::npos) << open;
  EXPECT_NE(open.find("\"s_points\":0"), std::string::npos) << open;
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_EQ(count(welltest::kBrick), 0);
  EXPECT_EQ(count(welltest::kTape), 2);
}

TEST_F(WellUnlock, TheUnlockPaysForWhatIsMissingAndTooLittleCashOpensTheRecharge) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = placeWell();
  ASSERT_NE(well, nullptr);
  well->onClick();
  WishWellUnlockPopup* dialog = WishWellUnlockPopup::shared();
  const int cash = player()->points;
  player()->points = 5;  // one below the total
  dialog->onBuyBtnClick(dialog->getConfirmBtn(), 0);
  EXPECT_TRUE(gamekit::pumpUntil(
      [] { return gamekit::currentPopup() == TillKeep::TKRechargeLayer::shared(); }));
  EXPECT_EQ(count(welltest::kBrick), 2);
  EXPECT_EQ(well->getModel()->level, 0);
  player()->points = cash;
  gamekit::resetPopupManager();

  well->onClick();
  // (a dialog closed on a small screen lets its singleton go)
  dialog = WishWellUnlockPopup::shared();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == dialog; }));
  dialog->onBuyBtnClick(dialog->getConfirmBtn(), 0);
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_EQ(count(welltest::kBrick), 0);  // the 2 held, the 3 missing paid
  ASSERT_TRUE(gamekit::pumpUntil([&] { return well->getModel()->dataId > 0; }));
  const std::string open = lastBodyWith("WishingWellCmd");
  EXPECT_NE(open.find("\"useCash\":1"), std::string::npos) << open;
  EXPECT_NE(open.find("\"s_points\":6"), std::string::npos) << open;
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_EQ(count(welltest::kBrick), 0);
  EXPECT_EQ(count(welltest::kTape), 2);
}

TEST_F(WellUnlock, ARefusedOpeningGivesBackExactlyWhatItTook) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = placeWell();
  ASSERT_NE(well, nullptr);
  well->onClick();
  WishWellUnlockPopup* dialog = WishWellUnlockPopup::shared();
  const int cash = player()->points;
  // The server opens the well from level 19 on: a farm below is refused
  // while the screen (level 24) lets the tap through.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":18}"));
  dialog->onBuyBtnClick(dialog->getConfirmBtn(), 0);
  EXPECT_EQ(count(welltest::kTape), 2);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return well->getModel()->level == 0; }));
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(count(welltest::kBrick), 2);
  EXPECT_EQ(count(welltest::kTape), 7);
  EXPECT_EQ(count(welltest::kHinge), 5);
}

}  // namespace
