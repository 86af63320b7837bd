// The tap menu on a running game scene: pages of tools and their dots, the
// order of the tools, the icons by kind, pressing a tool (a drag cursor or
// the shortage warning), drops, keeping the board on screen, the status
// bar's speed-up with its two-press confirmation and the tutorial blink.

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "game/stage/StageTestEnv.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/ClickTips/TKCircleTabBar.h"
#include "View/Dlg/ClickTips/TKWorkshopPanel.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Widget/TKShowScrollingText.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKSigningKey.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "testkit/Pixels.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSprite;
using engine2d::CCString;
using engine2d::extension::CCControlButton;
using TillKeep::ClickTips;
using TillKeep::TKIsoEntity;

namespace {

using Tools = std::vector<std::pair<std::string, int>>;

// A map object with the tools, type and times the test gives it.
class ToolView : public TKIsoEntity {
 public:
  static ToolView* make(const std::string& type, const std::string& name, int x = 40,
                        int y = 30) {
    auto* view = new ToolView();
    view->init();
    view->autorelease();
    struct Row : TillKeep::TKBuildingDefault {};
    auto* row = new Row();
    row->autorelease();
    row->retain();
    row->id = 230099;
    row->type = type;
    row->name = name;
    row->gridWidth = 2;
    row->gridHeight = 2;
    view->row = row;
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->isoX = x;
    model->isoY = y;
    model->buildingRow = row;
    model->setBuildingState(TillKeep::TKEntity::kProducing);
    view->initData(model);
    view->TKIsoEntity::initSkin();
    return view;
  }
  ~ToolView() override { CC_SAFE_RELEASE(row); }
  CCArray* currentActionTools() override {
    CCArray* first = CCArray::create();
    for (const auto& t : tools) {
      first->addObject(CCString::create(t.first));
      first->addObject(CCInteger::create(t.second));
    }
    CCArray* second = CCArray::create();
    for (const auto& t : buttons) {
      second->addObject(CCString::create(t.first));
      second->addObject(CCInteger::create(t.second));
    }
    return CCArray::create(first, second, nullptr);
  }
  CCArray* getStatusTips() override {
    if (statusTitle.empty()) return nullptr;
    CCArray* tips = CCArray::create(CCString::create(statusTitle), nullptr);
    for (const std::string& more : statusMore) tips->addObject(CCString::create(more));
    return tips;
  }
  int getLeftTime() override { return left; }
  int getTotalTime() override { return total; }
  engine2d::CCObject* getCurProduct() override { return TillKeep::TKModelRows::item(320004); }
  void speedUpProducing(int cash) override { paid.push_back(cash); }
  void doToolUpAction(CCNode*) override { ++drops; }

  TillKeep::TKBuildingDefault* row = nullptr;
  Tools tools;
  Tools buttons;
  std::string statusTitle;
  // The status texts after the title (a time and a price, or a state).
  std::vector<std::string> statusMore;
  int left = 1800;
  int total = 3600;
  std::vector<int> paid;
  int drops = 0;
};

// The drag arrow of an icon: the child below the picture (its tag, -1, is
// also the tag of every untagged node).
CCNode* child(CCNode* node, int z) {
  CCArray* children = node != nullptr ? node->getChildren() : nullptr;
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* c = static_cast<CCNode*>(children->objectAtIndex(i));
    if (c->getZOrder() == z) return c;
  }
  return nullptr;
}

Tools numbered(int n) {
  Tools out;
  for (int i = 0; i < n; ++i) out.emplace_back("9" + std::to_string(10000 + i), 0);
  return out;
}

// A progress bar opened for `view` through the popup manager.
struct ProgressBarProbe {
  explicit ProgressBarProbe(TKIsoEntity* view) {
    bar = TillKeep::ProgressBar::create();
    bar->retain();
    bar->setEntity(view);
    bar->setItemId(220001);
    TillKeep::TKPopupManager::shared()->showPopup(bar, false, nullptr, nullptr, true);
  }
  ~ProgressBarProbe() { bar->release(); }
  bool shown() {
    return bar->getDisplyObject() != nullptr && bar->getDisplyObject()->getParent() != nullptr;
  }
  TillKeep::ProgressBar* bar = nullptr;
};

class TapMenu : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    session()->useGuide1 = 0;
    me()->level = 10;
    gamekit::resetPopupManager();
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    if (ClickTips* m = ClickTips::peek()) {
      m->close();
      if (m->getEntity() != nullptr) m->forgetEntity(m->getEntity());
      m->setBlinkItemId("");
      m->purgePopup();  // a new scene next time: a new board
    }
    TillKeep::CursorController::shared()->removeCursor();
    TillKeep::UIUtil::setCursorDragging(false);
    TillKeep::TKConfirmCashLayer::shared()->setclickTimes(0);
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    TillKeep::TKTAConfig::shared()->setAction("ClickTips,-1");
    StageTest::TearDown();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  ToolView* place(ToolView* view) {
    view->setPosition(TillKeep::TKMap::gridToOpengl(view->getModel()->isoX, view->getModel()->isoY));
    stage->getBuildingLayer()->addChild(view);
    return view;
  }
  ClickTips* open(TKIsoEntity* view) {
    ClickTips* m = ClickTips::shared();
    m->show(view, 230099);
    frames(1);
    return m;
  }
  std::vector<bool> visibleButtons(ClickTips* m) {
    std::vector<bool> out;
    CCArray* buttons = m->getActiveButtons();
    for (unsigned int i = 0; i < buttons->count(); ++i) {
      out.push_back(static_cast<CCControlButton*>(buttons->objectAtIndex(i))->isVisible());
    }
    return out;
  }
  // The icon layer inside a button's normal background.
  CCNode* iconLayer(CCControlButton* button) {
    CCNode* bg = button->getBackgroundSpriteForState(engine2d::extension::CCControlStateNormal);
    CCNode* holder = bg != nullptr ? bg->getChildByTag(ClickTips::kIconTag) : nullptr;
    return holder != nullptr ? holder->getChildByTag(ClickTips::kIconTag) : nullptr;
  }
  int savedConfirm = 0;
};

TEST_F(TapMenu, PagesOfFiveWithDotsAndAWrappingNextButton) {
  const struct {
    int tools;
    int background;
    int pages;
    std::vector<std::vector<bool>> visible;  // per page
  } cases[] = {
      {1, 1, 1, {{true}}},
      {4, 4, 1, {{true, true, true, true}}},
      {5, 5, 1, {{true, true, true, true, true}}},
      {6, 5, 2, {{true, true, true, true, true}, {true, false, false, false, false}}},
      {11, 5, 3,
       {{true, true, true, true, true},
        {true, true, true, true, true},
        {true, false, false, false, false}}},
  };
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  for (const auto& c : cases) {
    view->tools = numbered(c.tools);
    ClickTips* m = open(view);
    ASSERT_NE(nullptr, m->getDisplyObject()) << c.tools;
    EXPECT_EQ(m->getPageBackground(c.background), m->getCurrentBackground()) << c.tools;
    EXPECT_TRUE(m->getCurrentBackground()->isVisible());
    EXPECT_EQ(c.pages, m->getPageCount()) << c.tools;
    EXPECT_EQ(c.pages > 1, m->getRefreshBtn()->isVisible()) << c.tools;
    if (c.pages > 1) {
      ASSERT_NE(nullptr, m->getPageDotsHolder());
      EXPECT_EQ(static_cast<unsigned int>(c.pages), m->getPageDotsHolder()->getChildrenCount());
    } else {
      EXPECT_EQ(nullptr, m->getPageDots());
    }
    for (int page = 1; page <= c.pages; ++page) {
      EXPECT_EQ(page, m->getCurrentPage()) << c.tools;
      EXPECT_EQ(c.visible[page - 1], visibleButtons(m)) << c.tools << " page " << page;
      if (m->getPageDots() != nullptr) {
        EXPECT_EQ(page - 1, m->getPageDots()->getSelectedIndex());
      }
      m->_onRefreshBtnClick();
    }
    EXPECT_EQ(1, m->getCurrentPage()) << c.tools << ": the last page wraps to the first";
    m->close();
  }
}

TEST_F(TapMenu, RefreshShowsThePageOfATool) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  view->tools = numbered(11);
  ClickTips* m = open(view);
  m->refreshClickTipBtn(910007);
  EXPECT_EQ(2, m->getCurrentPage());
  m->refreshClickTipBtn(123);  // not a tool: nothing changes
  EXPECT_EQ(2, m->getCurrentPage());
}

TEST_F(TapMenu, ToolsSortByUnlockLevelKeepingTiesAndStopAtAnUnknownId) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  // turnip 2, barley 1, sugarcane 5, wheat 1
  view->tools = {{"100002", 0}, {"100001", 0}, {"100705", 0}, {"100003", 0}};
  ClickTips* m = open(view);
  EXPECT_EQ((std::vector<std::string>{"100001", "100003", "100002", "100705"}), m->getToolIds());
  m->close();
  // A tool without an item row stops each pass that meets it.
  view->tools = {{"100002", 0}, {"999999", 0}, {"100001", 0}};
  m = open(view);
  EXPECT_EQ((std::vector<std::string>{"100002", "999999", "100001"}), m->getToolIds());
}

TEST_F(TapMenu, IconsByKind) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  ClickTips* m = open(view);
  // An item tool: enlarged, with its count and the drag arrow.
  CCNode* holder = m->_menuDragIconMake("100001", "farmland", 12, 0, false, false);
  ASSERT_NE(nullptr, holder);
  CCNode* layer = holder->getChildByTag(ClickTips::kIconTag);
  ASSERT_NE(nullptr, layer);
  EXPECT_FLOAT_EQ(1.11f, layer->getChildByTag(0)->getScale());
  auto* badge = layer->getChildByTag(1);
  ASSERT_NE(nullptr, badge);
  EXPECT_STREQ("12", static_cast<engine2d::CCLabelTTF*>(badge->getChildByTag(2))->getString());
  EXPECT_NE(nullptr, child(layer, -1));
  // A rotate button: unscaled, no badge, no arrow, no nail.
  layer = m->_menuDragIconMake("100001", "farmland", 3, 11, false, false)
              ->getChildByTag(ClickTips::kIconTag);
  EXPECT_FLOAT_EQ(1.0f, layer->getChildByTag(0)->getScale());
  EXPECT_EQ(nullptr, layer->getChildByTag(1));
  EXPECT_EQ(nullptr, child(layer, -1));
  EXPECT_EQ(nullptr, layer->getChildByTag(3));
  // A harvest tool: an arrow but no count.
  layer = m->_menuDragIconMake("220001_harvest", "farmland", 3, 1, false, false)
              ->getChildByTag(ClickTips::kIconTag);
  EXPECT_EQ(nullptr, layer->getChildByTag(1));
  EXPECT_NE(nullptr, child(layer, -1));
  // An animal of the mate house whose row is sold in the store: smaller.
  layer = m->_menuDragIconMake("10002", "zoo", 1, 22, false, false)
              ->getChildByTag(ClickTips::kIconTag);
  EXPECT_FLOAT_EQ(0.8f, layer->getChildByTag(0)->getScale());
  // Nothing for an empty id or type.
  EXPECT_EQ(nullptr, m->_menuDragIconMake("", "farmland", 1, 0, false, false));
  EXPECT_EQ(nullptr, m->_menuDragIconMake("100001", "", 1, 0, false, false));
}

// The lifted object's turn button and a decoration's put-back button (the
// only ways to turn and store an object) show their pictures from the tap
// menu's sheet; a name the sheets lack would draw an empty button.
TEST_F(TapMenu, TheTurnAndPutBackButtonsHaveTheirPictures) {
  for (const char* name : {"refreshBtn", "dec_recover"}) {
    const std::string file = std::string(name) + ".png";
    EXPECT_NE(nullptr, TillKeep::TKTextureController::shared()->createSpriteFrameFromSheet(
                           file.c_str()))
        << file;
  }
}

TEST_F(TapMenu, TheLastPlainButtonIsBare) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  view->tools = {{"100001", 0}};
  view->buttons = {{"100003", 0}};
  ClickTips* m = open(view);
  EXPECT_EQ("100003", m->getButtonToolId());
  auto* tool = static_cast<CCControlButton*>(m->getActiveButtons()->objectAtIndex(0));
  auto* bare = static_cast<CCControlButton*>(m->getActiveButtons()->objectAtIndex(1));
  EXPECT_NE(nullptr, iconLayer(tool)->getChildByTag(1));
  EXPECT_NE(nullptr, child(iconLayer(tool), -1));
  EXPECT_EQ(nullptr, iconLayer(bare)->getChildByTag(1));
  EXPECT_EQ(nullptr, child(iconLayer(bare), -1));
}

TEST_F(TapMenu, PressingASeedMakesACursorOrOffersToBuyIt) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  view->tools = {{"100001", 0}};
  session()->updatePackageItemCountById(100001, -session()->getItemCountInPackageById(100001));
  ClickTips* m = open(view);
  auto* button = static_cast<CCControlButton*>(m->getActiveButtons()->objectAtIndex(0));
  // A plain map object with no stock: a cursor all the same.
  m->_onTipButtonClick(button, 0);
  CCNode* cursors = TillKeep::UIUtil::getContainerByTag(2600);
  ASSERT_NE(nullptr, cursors);
  CCNode* cursor = cursors->getChildByTag(2601);
  ASSERT_NE(nullptr, cursor);
  auto* tool = dynamic_cast<TillKeep::GameTool*>(
      TillKeep::CursorController::shared()->getCurrentTool());
  ASSERT_NE(nullptr, tool);
  EXPECT_EQ(0, tool->kind);
  EXPECT_EQ(view, tool->target);
  EXPECT_EQ(100001, tool->item->id);
  EXPECT_TRUE(TillKeep::UIUtil::getCursorDragging());
  // Farmland closes once the drag has started.
  EXPECT_EQ(nullptr, m->getDisplyObject()->getParent());
  TillKeep::CursorController::shared()->removeCursor();
  TillKeep::UIUtil::setCursorDragging(false);

  // A crop plot without the seed: the shortage warning, no cursor.
  auto* model = TillKeep::TKFarm::create();
  model->placeTime = 1;
  model->isoX = 50;
  model->isoY = 30;
  model->itemId = 220001;
  model->buildingRow = TillKeep::TKModelRows::building(220001);
  TillKeep::TKIsoFarm* plot = TillKeep::TKIsoFarm::create();
  plot->initData(model);
  model->setState();
  plot->initSkin();
  stage->getBuildingLayer()->addChild(plot);
  m = open(plot);
  ASSERT_FALSE(m->getToolIds().empty());
  const std::string first = m->getToolIds()[0];
  session()->updatePackageItemCountById(first, -session()->getItemCountInPackageById(first));
  button = static_cast<CCControlButton*>(m->getActiveButtons()->objectAtIndex(0));
  m->_onTipButtonClick(button, 0);
  EXPECT_EQ(nullptr, cursors->getChildByTag(2601));
  // The shortage warning is up for the missing seed.
  TillKeep::TKWarnLayer* warn = TillKeep::TKWarnLayer::shared();
  EXPECT_EQ(gamekit::currentPopup(), warn);
  ASSERT_NE(nullptr, warn->getLackDict());
  ASSERT_EQ(1u, warn->getLackDict()->count());
  auto* lacking = dynamic_cast<engine2d::CCString*>(warn->getLackDict()->objectForKey(first));
  ASSERT_NE(nullptr, lacking);
  EXPECT_STREQ("1", lacking->getCString());
  gamekit::resetPopupManager();
  EXPECT_EQ(first, plot->getPlantIdString());
  EXPECT_FALSE(TillKeep::UIUtil::getCursorDragging());
}

TEST_F(TapMenu, AWorkshopTakesADropOnlyOnItselfAndNeverOnTheRotateBoard) {
  ToolView* shop = place(ToolView::make("workshop", "Bakery"));
  shop->tools = {{"320004", 0}};
  ClickTips* m = open(shop);
  EXPECT_TRUE(m->isWorkshop());
  m->doToolUpAction(70, 70);
  EXPECT_EQ(0, shop->drops);
  m->doToolUpAction(40, 30);
  EXPECT_EQ(1, shop->drops);
  EXPECT_TRUE(shop->getIsOverMyContent());
  m->close();
  CCArray* pairs = CCArray::create(CCString::create("refreshBtn"), CCInteger::create(11), nullptr);
  m->showRotate(shop, pairs);
  frames(1);
  EXPECT_EQ(1, m->getMenuMode());
  EXPECT_TRUE(m->getHasRotateOrRecover());
  m->doToolUpAction(40, 30);
  EXPECT_EQ(1, shop->drops);
  // Other objects never take a drop through the menu.
  ToolView* plain = place(ToolView::make("decoration", "Flower", 60, 30));
  m->close();
  m = open(plain);
  m->doToolUpAction(60, 30);
  EXPECT_EQ(0, plain->drops);
}

TEST_F(TapMenu, TheBoardComesBackFromTheLeftEdgeByWholePoints) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  view->tools = numbered(2);
  // In the middle of the window the board fits.
  view->setPosition(stage->getBuildingLayer()->convertToNodeSpace(CCPoint(512, 300)));
  ClickTips* m = open(view);
  CCNode* root = m->getDisplyObject();
  const CCRect rect = m->getNodeRect();
  // Put the object so that the board would start 37.6 points left of the
  // window.
  const float left = root->convertToWorldSpace(CCPoint(rect.getMinX(), 0)).x;
  const float s = view->getParent()->convertToWorldSpace(CCPoint(1, 0)).x -
                  view->getParent()->convertToWorldSpace(CCPoint(0, 0)).x;
  view->setPositionX(view->getPositionX() - (left + 37.6f) / s);
  const float stageX = stage->getPositionX();
  m->updatePosition(false);
  // Moved back by whole points: what is left over is less than one point.
  const float after = root->convertToWorldSpace(CCPoint(rect.getMinX(), 0)).x;
  EXPECT_GT(after, -1.0f);
  EXPECT_LE(after, 0.0f);
  frames(40, 0.02);
  EXPECT_FLOAT_EQ(stageX, stage->getPositionX());  // without scrolling the farm
  // With scrolling the farm follows by the same whole amount.
  view->setPositionX(view->getPositionX() - 10 / s);
  m->updatePosition(true);
  const float moved = root->convertToWorldSpace(CCPoint(rect.getMinX(), 0)).x;
  frames(40, 0.02);
  const float scrolled = stage->getPositionX() - stageX;
  EXPECT_GT(scrolled, 9.0f);
  EXPECT_FLOAT_EQ(scrolled, std::trunc(scrolled));
  EXPECT_GT(moved, -1.0f);
}

// A board opened for an object near the window's top goes down below the
// HUD's level and currency bars, and its next-page button and page dots lie
// inside its background.
TEST_F(TapMenu, TheBoardStaysBelowTheHudBarsWithItsPageControlsInside) {
  const float hudBottom = TillKeep::Gui::topBarsBottom();
  ASSERT_LT(hudBottom, 700.0f) << "the HUD's top bars are on screen";
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  view->tools = numbered(7);
  auto worldBox = [](CCNode* n) {
    const CCRect b = n->boundingBox();
    const CCPoint lo = n->getParent()->convertToWorldSpace(b.origin);
    const CCPoint hi =
        n->getParent()->convertToWorldSpace(b.origin + CCPoint(b.size.width, b.size.height));
    return CCRect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  };
  for (float y : {560.0f, 700.0f}) {
    view->setPosition(stage->getBuildingLayer()->convertToNodeSpace(CCPoint(820, y)));
    ClickTips* m = open(view);
    CCNode* root = m->getDisplyObject();
    const CCRect rect = m->getNodeRect();
    const float top = root->convertToWorldSpace(CCPoint(rect.getMinX(), rect.getMaxY())).y;
    const float bottom = root->convertToWorldSpace(CCPoint(rect.getMinX(), rect.getMinY())).y;
    EXPECT_LE(top, hudBottom + 0.5f) << y;
    EXPECT_GE(bottom, 0.0f) << y;
    const CCRect panel = worldBox(m->getCurrentBackground());
    const CCRect arrow = worldBox(m->getRefreshBtn());
    EXPECT_TRUE(TillKeep::UIUtil::containsRect(panel, arrow)) << y;
    CCArray* dots = m->getPageDotsHolder()->getChildren();
    ASSERT_EQ(2u, dots->count());
    for (unsigned int i = 0; i < dots->count(); ++i) {
      CCNode* dot = static_cast<CCNode*>(dots->objectAtIndex(i));
      EXPECT_TRUE(TillKeep::UIUtil::containsRect(panel, worldBox(dot))) << y << " dot " << i;
    }
    m->close();
  }
}

TEST_F(TapMenu, SpeedUpAsksTwiceWhileCashIsConfirmed) {
  ToolView* shop = place(ToolView::make("workshop", "Bakery"));
  shop->tools = {{"320004", 0}};
  shop->statusTitle = "bread";
  me()->points = 100;
  ClickTips* m = open(shop);
  ASSERT_NE(nullptr, m->getprogressBar());
  EXPECT_TRUE(m->isSpeedBtnVisible());
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  TillKeep::TKConfirmCashLayer::shared()->setclickTimes(0);
  m->speedUpClick();
  EXPECT_TRUE(shop->paid.empty());
  TillKeep::TKShowScrollingText* notice = TillKeep::TKShowScrollingText::getCurrent();
  ASSERT_NE(nullptr, notice);
  EXPECT_STREQ(TillKeep::TKLocalization::sharedLocalization()->getRawText("cashconfirm3"),
               notice->getLabel()->getString());
  EXPECT_EQ(1, TillKeep::TKConfirmCashLayer::shared()->getclickTimes());
  m->speedUpClick();
  // total 3600, left 1800, speed_cash 1: ceil(1795 / 3600) = 1
  EXPECT_EQ(std::vector<int>{1}, shop->paid);
  EXPECT_EQ(0, TillKeep::TKConfirmCashLayer::shared()->getclickTimes());
}

// The status bar's speed-up button shows for a title alone and for a
// producing object's title, time and price; a title with a state ("hungry",
// "ready to collect") has nothing to speed up. A chicken's bar lost its
// button while it produced, so the tutorial's speed-up step pointed at
// nothing.
TEST_F(TapMenu, TheSpeedUpButtonShowsWhileThereIsSomethingToSpeedUp) {
  const struct {
    const char* what;
    std::vector<std::string> more;
    bool shown;
  } cases[] = {
      {"title alone", {}, true},
      {"title, time and price", {"12", "1"}, true},
      {"hungry", {"hungry"}, false},
      {"ready", {"ready to collect"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ToolView* shop = place(ToolView::make("workshop", "Bakery"));
    shop->tools = {{"320004", 0}};
    shop->statusTitle = "bread";
    shop->statusMore = c.more;
    ClickTips* m = open(shop);
    TillKeep::ProgressBar* bar = m->getprogressBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(c.shown, m->isSpeedBtnVisible());
    EXPECT_EQ(c.shown, bar->getSpeedBtnNode() != nullptr && bar->getSpeedBtnNode()->isVisible());
    m->close();
    shop->removeFromParentAndCleanup(true);
  }
}

// The workshop panel draws on the menu's own nodes: the stars and the button
// to the star dialog show on a workshop's board from level 15 (the board kept
// them hidden, so the star dialog had no way in).
TEST_F(TapMenu, AWorkshopsBoardShowsItsStarsFromLevelFifteen) {
  ToolView* shop = place(ToolView::make("workshop", "Bakery"));
  shop->tools = {{"320004", 0}};
  ToolView* plain = place(ToolView::make("decoration", "Flower", 60, 30));
  struct Case {
    ToolView* view;
    int level;
    bool shown;
  } cases[] = {{shop, 15, true}, {shop, 14, false}, {plain, 20, false}};
  for (const Case& c : cases) {
    me()->level = c.level;
    ClickTips* m = open(c.view);
    TillKeep::TKWorkshopPanel* panel = TillKeep::TKWorkshopPanel::shared();
    EXPECT_EQ(c.view, panel->getEntity());
    CCNode* layer = panel->member("upgradeInfoLayer");
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(c.shown, layer->isVisible()) << c.level;
    EXPECT_NE(nullptr, panel->member("upgradeInfoBtn"));
    EXPECT_NE(nullptr, panel->member("levelstar5"));
    m->close();
    EXPECT_EQ(nullptr, panel->getEntity());  // the menu closed: the panel forgets it
  }
}

// The stars and the star dialog's button of a workshop's board sat under
// the HUD's "+100%" offer badge: the board keeps clear of what the HUD draws.
TEST_F(TapMenu, AWorkshopsBoardAndStarsStayClearOfTheHud) {
  TillKeep::Gui* hud = TillKeep::Gui::peek();
  ASSERT_NE(nullptr, hud);
  CCNode* offer = hud->getMember("rechargeActLayer");
  ASSERT_NE(nullptr, offer);
  offer->setVisible(true);
  me()->level = 15;
  ToolView* shop = place(ToolView::make("workshop", "Bakery"));
  shop->tools = {{"320004", 0}};
  auto worldBox = [](CCNode* n) {
    const CCRect b = n->boundingBox();
    const CCPoint lo = n->getParent()->convertToWorldSpace(b.origin);
    const CCPoint hi =
        n->getParent()->convertToWorldSpace(b.origin + CCPoint(b.size.width, b.size.height));
    return CCRect(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x),
                  std::fabs(hi.y - lo.y));
  };
  auto overlap = [](const CCRect& a, const CCRect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0.5f && h > 0.5f;
  };
  int checked = 0;
  // Workshops in the window's right half, where the boards meet the badge.
  for (float y : {420.0f, 480.0f, 540.0f}) {
    for (float x : {640.0f, 720.0f, 800.0f, 880.0f}) {
      shop->setPosition(stage->getBuildingLayer()->convertToNodeSpace(CCPoint(x, y)));
      ClickTips* m = open(shop);
      const std::vector<CCRect> covered = hud->drawnRects();  // what the HUD draws now
      ASSERT_FALSE(covered.empty());
      CCNode* stars = TillKeep::TKWorkshopPanel::shared()->member("upgradeInfoLayer");
      ASSERT_NE(nullptr, stars);
      ASSERT_TRUE(stars->isVisible());
      std::vector<CCRect> board{worldBox(m->getCurrentBackground())};
      CCArray* children = stars->getChildren();
      for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->isVisible()) board.push_back(worldBox(child));
      }
      for (const CCRect& b : board) {
        for (const CCRect& r : covered) {
          EXPECT_FALSE(overlap(b, r)) << "workshop at " << x << "," << y << ": board part "
                                      << b.origin.x << "," << b.origin.y << " " << b.size.width
                                      << "x" << b.size.height << " under HUD " << r.origin.x
                                      << "," << r.origin.y << " " << r.size.width << "x"
                                      << r.size.height;
        }
      }
      ++checked;
      m->close();
    }
  }
  EXPECT_EQ(12, checked);
  offer->setVisible(false);
}

// A workshop's timer runs on its bar, as a crop's does: the bar shows with
// the board, filled by the share of the work done, and follows the clock.
TEST_F(TapMenu, AWorkshopsTimerRunsOnItsBarOnTheBoard) {
  ToolView* shop = place(ToolView::make("workshop", "Bakery"));
  shop->tools = {{"320004", 0}};
  shop->statusTitle = "bread";
  shop->left = 2700;  // a quarter of 3600 done
  ClickTips* m = open(shop);
  TillKeep::ProgressBar* bar = m->getprogressBar();
  ASSERT_NE(nullptr, bar);
  CCSprite* fill = bar->getProgressbar();
  CCSprite* track = bar->getProgressbarBG();
  ASSERT_NE(nullptr, fill);
  ASSERT_NE(nullptr, track);
  EXPECT_TRUE(fill->isVisible());
  EXPECT_TRUE(track->isVisible());
  EXPECT_NEAR(0.25f, fill->getScaleX(), 0.01f);
  auto worldBox = [](CCNode* n) {
    const CCRect b = n->boundingBox();
    const CCPoint lo = n->getParent()->convertToWorldSpace(b.origin);
    const CCPoint hi =
        n->getParent()->convertToWorldSpace(b.origin + CCPoint(b.size.width, b.size.height));
    return CCRect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  };
  const CCRect trackBox = worldBox(track);
  EXPECT_TRUE(TillKeep::UIUtil::containsRect(CCRect(0, 0, static_cast<float>(width),
                                                   static_cast<float>(height)),
                                            trackBox))
      << "on screen";
  // Drawn: the filled start of the track differs from its empty end.
  frames(20, 0.02);
  std::printf("screenshot: %s\n", testkit::dumpFramebuffer("tap_menu_workshop_timer").c_str());
  const int y = static_cast<int>(trackBox.getMidY());
  const testkit::RGBA filled =
      testkit::readPixel(static_cast<int>(trackBox.getMinX() + trackBox.size.width * 0.12f), y);
  const testkit::RGBA empty =
      testkit::readPixel(static_cast<int>(trackBox.getMinX() + trackBox.size.width * 0.8f), y);
  EXPECT_GT(std::abs(filled.r - empty.r) + std::abs(filled.g - empty.g) +
                std::abs(filled.b - empty.b),
            60)
      << "filled " << int(filled.r) << "," << int(filled.g) << "," << int(filled.b) << " empty "
      << int(empty.r) << "," << int(empty.g) << "," << int(empty.b);
  // The clock goes on: three quarters done.
  shop->left = 900;
  bar->onGameTick();
  EXPECT_NEAR(0.75f, fill->getScaleX(), 0.01f);
}

TEST_F(TapMenu, TutorialBlinkStates) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  view->tools = {{"100001", 0}, {"100003", 0}};
  ClickTips* m = open(view);
  TillKeep::TKTAConfig* config = TillKeep::TKTAConfig::shared();
  config->setAction("ClickTips,100003");
  m->doOnGameTick();
  EXPECT_EQ("100003", m->getBlinkItemId());
  config->setAction("ClickTips,-1");  // changes nothing
  m->doOnGameTick();
  EXPECT_EQ("100003", m->getBlinkItemId());
  config->setAction("ClickTips,0");  // stops the blink and says so
  m->doOnGameTick();
  EXPECT_EQ("", m->getBlinkItemId());
  EXPECT_EQ("-1", config->getActionState("ClickTips"));
}

TEST_F(TapMenu, PageDotsSelectOnlyExistingDots) {
  TillKeep::TKCircleTabBar* bar = TillKeep::TKCircleTabBar::create();
  CCNode* holder = CCNode::create();
  bar->show(3, holder);
  ASSERT_EQ(3u, holder->getChildrenCount());
  EXPECT_FLOAT_EQ(56, holder->getChildByTag(2)->getPositionX());
  auto selectedDots = [&]() {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += holder->getChildByTag(i)->getChildByTag(1)->isVisible();
    return n;
  };
  bar->select(1, holder);
  EXPECT_EQ(1, selectedDots());
  EXPECT_TRUE(holder->getChildByTag(1)->getChildByTag(1)->isVisible());
  EXPECT_FALSE(holder->getChildByTag(1)->getChildByTag(0)->isVisible());
  for (int index : {-1, 3}) {
    bar->select(index, holder);
    EXPECT_EQ(0, selectedDots()) << index;
  }
}

TEST_F(TapMenu, CareMeterFillsUpwardsAndGuardsAnEmptyMaximum) {
  ClickTips* m = ClickTips::shared();
  const struct {
    int value, max;
    float percent;
    bool arrow;
  } cases[] = {{3, 5, 60, true}, {5, 5, 100, false}, {3, 0, 0, false}};
  for (const auto& c : cases) {
    engine2d::CCLayer* meter = m->menuCareIconMake(c.value, c.max);
    auto* timer = dynamic_cast<engine2d::CCProgressTimer*>(meter->getChildByTag(5));
    ASSERT_NE(nullptr, timer);
    EXPECT_FLOAT_EQ(c.percent, timer->getPercentage()) << c.value << "/" << c.max;
    EXPECT_STREQ(std::to_string(c.value).c_str(),
                 static_cast<engine2d::CCLabelTTF*>(meter->getChildByTag(6))->getString());
    EXPECT_EQ(c.arrow, child(meter, -1) != nullptr) << c.value << "/" << c.max;
  }
}

// Tap an empty plot, press the first seed and drag it: over another plot
// first nothing happens, over the plot it came from it plants, and from then
// on every empty plot of the kind it passes plants one seed each; the count
// on the cursor follows the package.
TEST_F(TapMenu, ASeedDraggedFromItsPlotPlantsEachEmptyPlotItPasses) {
  // The plantings go to the local game server.
  gamekit::ScopedGameServer local;
  ASSERT_TRUE(local.started());
  gamekit::FarmServer& server = local.server;
  auto plantsSent = [&] {
    int n = 0;
    for (const auto& request : server.captured()) {
      for (const auto& seen : request.commands) n += seen == "building/FarmlandPlant" ? 1 : 0;
    }
    return n;
  };
  auto plotAt = [&](int x, int y) {
    auto* model = TillKeep::TKFarm::create();
    model->isoX = x;
    model->isoY = y;
    model->itemId = 220001;
    model->dataId = x;
    model->placeTime = 1;
    model->buildingRow = TillKeep::TKModelRows::building(220001);
    TillKeep::TKIsoFarm* plot = TillKeep::TKIsoFarm::create();
    plot->initData(model);
    model->setState();
    plot->initSkin();
    plot->setPositionByModel();
    stage->getBuildingLayer()->addChild(plot);
    return plot;
  };
  TillKeep::TKIsoFarm* a = plotAt(40, 30);
  TillKeep::TKIsoFarm* b = plotAt(44, 30);
  if (session()->cropPackage == nullptr) {
    session()->cropPackage = engine2d::CCDictionary::create();  // the session's own
    session()->cropPackage->retain();
  }
  const int have = session()->getItemCountInPackageById(100001);
  session()->updatePackageItemCountById(100001, 2 - have);
  ASSERT_EQ(2, session()->getItemCountInPackageById(100001));
  auto windowOf = [&](TillKeep::TKIsoFarm* plot) {
    const CCPoint p = TillKeep::TKMap::gridToOpengl(plot->getModel()->isoX + 1,
                                                    plot->getModel()->isoY + 1);
    const CCPoint w = stage->convertToWorldSpace(p);
    return CCPoint(w.x, static_cast<float>(height) - w.y);
  };
  // Plot A in the middle of the window, B beside it (objects off screen are
  // culled and take no touches).
  const CCPoint corner = stage->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(41, 31));
  stage->setPosition(stage->getPosition() + CCPoint(512, 384) - corner);
  frames(1);
  const CCPoint aw = windowOf(a);
  ASSERT_GT(aw.x, 0);
  ASSERT_LT(aw.x, width);
  ASSERT_GT(aw.y, 0);
  ASSERT_LT(aw.y, height);

  touchDown(1, aw.x, aw.y);
  touchUp(1, aw.x, aw.y);
  frames(1);
  ClickTips* m = ClickTips::peek();
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(a, m->getEntity());
  ASSERT_FALSE(m->getToolIds().empty());
  EXPECT_EQ("100001", m->getToolIds()[0]);
  ASSERT_NE(nullptr, m->getDisplyObject()->getParent());
  EXPECT_GT(m->getPageCount(), 1);  // the seeds of level 10 fill two pages
  frames(20, 0.02);
  std::printf("screenshot: %s\n", testkit::dumpFramebuffer("tap_menu_seeds").c_str());
  auto* button = static_cast<CCControlButton*>(m->getActiveButtons()->objectAtIndex(0));
  const CCPoint bw = button->getParent()->convertToWorldSpace(button->getPosition());
  const CCPoint press(bw.x, static_cast<float>(height) - bw.y);

  touchDown(2, press.x, press.y);
  auto* tool = dynamic_cast<TillKeep::GameTool*>(
      TillKeep::CursorController::shared()->getCurrentTool());
  ASSERT_NE(nullptr, tool);
  ASSERT_NE(nullptr, tool->countLabel);
  EXPECT_STREQ("2", tool->countLabel->getString());
  const CCPoint bwin = windowOf(b);
  touchMove(2, (press.x + bwin.x) / 2, (press.y + bwin.y) / 2);
  touchMove(2, bwin.x, bwin.y);
  EXPECT_EQ(0, static_cast<TillKeep::TKFarm*>(b->getModel())->plantId) << "not started yet";
  touchMove(2, aw.x, aw.y);
  EXPECT_EQ(100001, static_cast<TillKeep::TKFarm*>(a->getModel())->plantId);
  EXPECT_STREQ("1", tool->countLabel->getString());
  touchMove(2, bwin.x, bwin.y);
  frames(2);
  std::printf("screenshot: %s\n", testkit::dumpFramebuffer("tap_menu_seed_drag").c_str());
  EXPECT_EQ(100001, static_cast<TillKeep::TKFarm*>(b->getModel())->plantId);
  EXPECT_STREQ("0", tool->countLabel->getString());
  EXPECT_EQ(0, session()->getItemCountInPackageById(100001));
  touchUp(2, bwin.x, bwin.y);
  CCNode* cursors = TillKeep::UIUtil::getContainerByTag(2600);
  EXPECT_EQ(nullptr, cursors->getChildByTag(2601));
  EXPECT_FALSE(TillKeep::UIUtil::getCursorDragging());
  // The planting goes to the server, which knows no such player here and
  // refuses: the screen goes back to what the server kept.
  EXPECT_TRUE(gamekit::pumpUntil([&] { return plantsSent() >= 1; }));
  EXPECT_TRUE(gamekit::pumpUntil(
      [&] { return static_cast<TillKeep::TKFarm*>(a->getModel())->plantId == 0; }));
  frames(150, 0.02);  // the seeds' flights end
}

// While the menu is open a touch elsewhere closes it and taps nothing; a
// touch on the farm while the progress bar is up closes the bar.
TEST_F(TapMenu, ATouchBesideTheOpenMenuClosesItAndTapsNothing) {
  ToolView* view = place(ToolView::make("farmland", "Farmland"));
  view->tools = numbered(2);
  view->setPosition(stage->getBuildingLayer()->convertToNodeSpace(CCPoint(512, 300)));
  ToolView* other = place(ToolView::make("farmland", "Farmland", 60, 30));
  ClickTips* m = open(view);
  ASSERT_NE(nullptr, m->getDisplyObject()->getParent());
  const CCPoint w = stage->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(61, 31));
  touchDown(1, w.x, static_cast<float>(height) - w.y);
  touchUp(1, w.x, static_cast<float>(height) - w.y);
  frames(1);
  EXPECT_EQ(nullptr, m->getDisplyObject()->getParent());
  EXPECT_EQ(view, m->getEntity()) << "the other object was not tapped";
  EXPECT_FALSE(other->getIsHighLight());

  // The progress bar goes with the next touch on the farm.
  ProgressBarProbe bar(view);
  ASSERT_TRUE(bar.shown());
  touchDown(2, 100, 100);
  touchUp(2, 100, 100);
  frames(1);
  EXPECT_FALSE(bar.shown());
}

}  // namespace
