// The item tip: placement near the screen's top, one tip per parent, the
// texts by item kind, durations, the go button during the tutorial and what
// a go press does; a screenshot of a tip.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKItemTipController.h"
#include "DlgTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Widget/TKItemTipNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "gamekit/ControllerState.h"
#include "gamekit/ShopProbe.h"
#include "gamekit/GameSceneKit.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

// Items of every kind the tip tells apart.
const char* const kDocument = R"(<db>
  <Group name="Item"/>
  <Group name="Building"/>
  <Group name="Animal"/>
  <Group name="ActivityGarbage"/>
  <Item id="100005" name="sugarcane" data_type="seed" map_item_id="0"/>
  <Item id="350011" name="golden wheat" data_type="seed" map_item_id="0"/>
  <Item id="100042" name="holystone" data_type="material" map_item_id="0"/>
  <Item id="123456" name="mystery" data_type="material" map_item_id="0"/>
  <Item id="100001" name="barley" data_type="seed" grow_second="5400" map_item_id="230001"/>
  <Item id="110001" name="apple" data_type="fruit" map_item_id="230001"/>
  <Item id="320001" name="bread" data_type="product" second_to_output="3600" map_item_id="230012"/>
  <Item id="320099" name="cake" data_type="product" second_to_output="60" map_item_id="230013"/>
  <Item id="410001" name="egg" data_type="product" map_item_id="500001"/>
  <Item id="410002" name="wool" data_type="product" map_item_id="500002"/>
  <Item id="600001" name="mushroom food" data_type="product" map_item_id="700001"/>
  <Building id="230001" name="field" type="farm" unlock_level="1"/>
  <Building id="230012" name="bakery" type="workshop" unlock_level="5"/>
  <Building id="230013" name="cake oven" type="workshop" unlock_level="9"/>
  <Building id="230099" name="coop" type="animalhouse" unlock_level="1"/>
  <Animal id="500001" name="hen" breed="" map_item_id="230099" grow_second="660"/>
  <Animal id="500002" name="sheep" breed="1" map_item_id="0" grow_second="600"/>
  <ActivityGarbage id="700001" name="mushroom"/>
</db>)";

// Each test gets a fresh database written from kDocument, the tutorial switched off, clean shop,
// stage and controller doubles, and a new panel node that parents the tips.
class ItemTip : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // Stops setup when the base fixture has already failed fatally.
    if (HasFatalFailure()) return;
    dir = gamekit::makeTempDir();
    std::ofstream(dir + "database.local.xml") << kDocument;
    useGameFiles(dir);
    // Both database singletons are purged after useGameFiles, so their next use parses the
    // temporary file.
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    TKGameObjectManager::shared()->getSession()->useGuide1 = 0;
    gamekit::resetShop();
    gamekit::resetIsoStage();
    gamekit::resetGameController();  // the stage double is the controller's stage
    panel = CCNode::create();
    scene->addChild(panel);
  }
  void TearDown() override {
    // Closing the tap menu first drops its hold on a placed workshop view before the stage is
    // reset. The second purge keeps this document out of later tests.
    closeMenu();
    gamekit::resetIsoStage();
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    DlgTest::TearDown();
  }
  // Adds a tip to the panel, or reuses the existing one, and returns the controller's current tip.
  // By default there is no go button and the tip is placed at (500, 300).
  TKItemTipNode* show(const char* id, bool go = false, CCPoint at = CCPoint(500, 300)) {
    TKItemTipController::shared()->addItemTip(panel, at, id, go);
    return TKItemTipController::shared()->getCurrentTip();
  }
  // The tap menu leaves the screen and forgets its object.
  void closeMenu() {
    // peek() returns null when no menu is open, so nothing is closed then.
    if (ClickTips* menu = ClickTips::peek()) {
      menu->close();
      if (menu->getEntity() != nullptr) menu->forgetEntity(menu->getEntity());
    }
  }
  std::string floated() {
    TKShowScrollingText* text = TKShowScrollingText::getCurrent();
    // Returns an empty string when no scrolling message or label exists.
    return text != nullptr && text->getLabel() != nullptr ? text->getLabel()->getString() : "";
  }
  // Builds a workshop model in the given state and wraps it in an iso view. The view goes on the
  // stage's building layer, where a go press can find it.
  TKIsoWorkshop* placeWorkshop(int itemId, TKEntity::BuildingState state) {
    TKWorkshop* model = TKWorkshop::create();
    model->itemId = itemId;
    model->setBuildingState(state);
    TKIsoWorkshop* view = TKIsoWorkshop::create();
    view->initData(model);
    gamekit::isoStage()->getBuildingLayer()->addChild(view);
    return view;
  }
  std::string dir;
  CCNode* panel = nullptr;
};

TEST_F(ItemTip, OneTipPerParentReusedAndMoved) {
  // The first tip's node has zero width, while its tip content is 250 by 185. Its tag is 999 and
  // its z order 100.
  TKItemTipNode* first = show("100005", false, CCPoint(400, 300));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), panel);
  EXPECT_EQ(first->getTag(), 999);
  EXPECT_EQ(first->getZOrder(), 100);
  EXPECT_EQ(first->getPosition().x, 400);
  EXPECT_EQ(first->getContentSize().width, 0);
  EXPECT_EQ(first->getTipContentSize().width, 250);
  EXPECT_EQ(first->getTipContentSize().height, 185);
  TKItemTipNode* second = show("350011", false, CCPoint(600, 200));
  // A second show on the same parent moves and refills the same tip rather than adding another
  // one.
  EXPECT_EQ(second, first);
  EXPECT_EQ(panel->getChildrenCount(), 1u);
  EXPECT_EQ(second->getPosition().x, 600);
  EXPECT_EQ(second->getItemId(), 350011);
  // Disabling hides the tip but keeps it under its parent.
  TKItemTipController::shared()->disableItemTip(panel);
  EXPECT_FALSE(first->isVisible());
}

// The tip is 250 by 185, so the halves are 125 and 92.5. At y 700, 700 + 92.5 = 792.5 passes 768,
// so the tip drops to 607.5 and moves left to 375. At x 60 a left move would give -65, so it goes
// right to 185 instead. At y 675.5, 675.5 + 92.5 = 768 exactly, so it stays.
TEST_F(ItemTip, KeepsInsideTheTopOfTheScreen) {
  struct Case {
    CCPoint at;
    CCPoint expected;
  } cases[] = {
      {CCPoint(500, 300), CCPoint(500, 300)},                // room above: stays
      {CCPoint(500, 700), CCPoint(500 - 125, 700 - 92.5f)},  // near the top: below-left
      {CCPoint(60, 700), CCPoint(60 + 125, 700 - 92.5f)},    // top-left corner: below-right
      {CCPoint(500, 675.5f), CCPoint(500, 675.5f)},          // just fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    TKItemTipNode* tip = show("100005", false, c.at);
    EXPECT_NEAR(tip->getPositionX(), c.expected.x, 0.01);
    EXPECT_NEAR(tip->getPositionY(), c.expected.y, 0.01);
  }
}

TEST_F(ItemTip, TextsOfItemsOfNoBuilding) {
  struct Case {
    const char* id;
    const char* key;
  } cases[] = {{"100005", "seedUpgradeTip"},
               {"350011", "LoadingMsg6"},
               {"100042", "holystone_tip"},
               {"123456", "123456_tip"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TKItemTipNode* tip = show(c.id);
    // No language is loaded: a text shows its key.
    EXPECT_EQ(tip->getDescriptionLabel()->getString(), std::string(c.key));
    EXPECT_EQ(tip->getTimeLabel()->getString(), std::string(""));
    EXPECT_FALSE(tip->getGoButton()->isVisible());
  }
  // The title shows the item's name from the database row.
  EXPECT_EQ(show("100005")->getTitleLabel()->getString(), std::string("sugarcane"));
}

TEST_F(ItemTip, TextsByOwner) {
  struct Case {
    const char* id;
    const char* description;
    const char* time;
  } cases[] = {
      {"100001", "seedTip", "1timeHour30timeMinute"},  // a seed: its grow time
      {"110001", "fruitTip", ""},
      {"320001", "workShopTip", "1timeHour"},
      {"410001", "foodTip", "11timeMinute"},  // an animal: its house's name
      {"410002", "foodTip", ""},              // a bred animal
      {"600001", "foodTip", ""},              // an activity garbage
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    TKItemTipNode* tip = show(c.id);
    EXPECT_EQ(tip->getDescriptionLabel()->getString(), std::string(c.description));
    EXPECT_EQ(tip->getTimeLabel()->getString(), std::string(c.time));
  }
}

// Only whole hours and minutes are shown, and leftover seconds are dropped. Under 60 s the text is
// empty. Hours are not rolled into days: 90061 = 25 × 3600 + 60 + 1.
TEST_F(ItemTip, DurationTexts) {
  TKItemTipNode* tip = TKItemTipNode::create();
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{0, ""},
               {59, ""},
               {60, "1timeMinute"},
               {3600, "1timeHour"},
               {3659, "1timeHour"},
               {5400, "1timeHour30timeMinute"},
               {90061, "25timeHour1timeMinute"}};
  for (const Case& c : cases) EXPECT_EQ(tip->getTimeStr(c.seconds), c.text) << c.seconds;
}

TEST_F(ItemTip, GoButtonOnlyForWorkshopItemsAndGreyDuringTheTutorial) {
  // Bread is made in the bakery workshop, so a requested go button shows.
  TKItemTipNode* tip = show("320001", true);
  EXPECT_TRUE(tip->getGoButton()->isVisible());
  EXPECT_TRUE(tip->getGoButton()->isEnabled());
  tip = show("320001", false);
  EXPECT_FALSE(tip->getGoButton()->isVisible());
  tip = show("100001", true);  // a seed: no button
  EXPECT_FALSE(tip->getGoButton()->isVisible());

  // With the tutorial flag set, the button still shows but is disabled. Its disabled background is
  // its own sprite, not the normal one.
  TKGameObjectManager::shared()->getSession()->useGuide1 = 1;
  tip = show("320001", true);
  EXPECT_TRUE(tip->getGoButton()->isVisible());
  EXPECT_FALSE(tip->getGoButton()->isEnabled());
  CCScale9Sprite* grey = tip->getGoButton()->getBackgroundSpriteForState(CCControlStateDisabled);
  ASSERT_NE(grey, nullptr);
  EXPECT_NE(grey, tip->getGoButton()->getBackgroundSpriteForState(CCControlStateNormal));
}

TEST_F(ItemTip, GoPressOutcomes) {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // Level 3 is below the bakery's unlock level of 5.
  player->level = 3;
  // Built and producing but locked: the message, the popup closed, and the
  // tap menu still opens.
  TKIsoWorkshop* bakery = placeWorkshop(230012, TKEntity::kProducing);
  show("320001", true)->onGoBtnClick(nullptr, 0);
  EXPECT_EQ(floated(), "wsNotUnlocked");
  ClickTips* menu = ClickTips::peek();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getEntity(), bakery);
  EXPECT_EQ(menu->getEntityItemIdText(), "230012");
  closeMenu();

  // Unlocked, still being built.
  player->level = 10;
  bakery->getModel()->setBuildingState(TKEntity::kConstructionComplete);
  show("320001", true)->onGoBtnClick(nullptr, 0);
  EXPECT_EQ(floated(), "wsNotConstructed");
  // The same menu object was emptied by closeMenu, and this press does not give it an entity
  // again.
  EXPECT_EQ(menu->getEntity(), nullptr);

  // Not on the farm: the shop is queued on its buildings tab.
  show("320099", true)->onGoBtnClick(nullptr, 0);
  EXPECT_EQ(floated(), "wsNeedConstruct");
  EXPECT_EQ(gamekit::shopScroll().tab, 3);
  EXPECT_EQ(gamekit::shopScroll().itemId, 230013);
  EXPECT_TRUE(gamekit::shopScroll().flag);
  EXPECT_EQ(gamekit::currentPopup(), ShopUI::shared());

  // No building row at all.
  show("100005", true)->onGoBtnClick(nullptr, 0);
  EXPECT_EQ(floated(), "error");
}

TEST_F(ItemTip, TipsGoWithTheirParent) {
  CCNode* dialog = CCNode::create();
  scene->addChild(dialog);
  TKItemTipController::shared()->addItemTip(dialog, CCPoint(300, 300), "100005", false);
  ASSERT_NE(TKItemTipController::shared()->getCurrentTip(), nullptr);
  // Popping and pushing the pool releases the autoreleased dialog and, with it, the tip.
  scene->removeChild(dialog, true);
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  // The dialog and its tip are gone; the controller forgot the tip.
  EXPECT_EQ(TKItemTipController::shared()->getCurrentTip(), nullptr);
  // With no parent given and no tip left, disabling must do nothing.
  TKItemTipController::shared()->disableItemTip();  // nothing to hide, no crash
}

TEST_F(ItemTip, Screenshot) {
  CCLayerColor* backdrop = CCLayerColor::create(ccc4(90, 140, 70, 255), 1024, 768);
  // The backdrop is placed at z -1, behind the tip.
  scene->addChild(backdrop, -1);
  show("320001", true, CCPoint(512, 384));
  screenshot("dlg_item_tip.png", 1024, 768);
}

}  // namespace
