// The drag tool's cursors and information box, and the progress bar: its
// price, clock and fill, its speed-up (confirmation, too little cash, a
// price below one) and its place beside a crop plot near the window edge.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "game/stage/StageTestEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/RechargeProbe.h"
#include "testkit/Pixels.h"

using engine2d::CCArray;
using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;
using TillKeep::GameTool;
using TillKeep::ProgressBar;

namespace {

// A producing object with the times the test gives it.
class Producer : public TillKeep::TKIsoEntity {
 public:
  // Builds the view around a fresh entity model at grid 40,30 carrying the configured building row
  // for itemId. The bar and the tool therefore read real configuration, while the overrides below
  // supply the timing, the product and the payment.
  static Producer* make(int itemId) {
    auto* view = new Producer();
    view->init();
    view->autorelease();
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->isoX = 40;
    model->isoY = 30;
    model->itemId = itemId;
    model->buildingRow = TillKeep::TKModelRows::building(itemId);
    view->initData(model);
    // The qualified call binds statically to TKIsoEntity's own initSkin, so the skin is built by
    // the base implementation regardless of any override.
    view->TKIsoEntity::initSkin();
    return view;
  }
  // The four overrides replace the entity's timing and product with the test's fields.
  // speedUpProducing only appends the cash it is handed, so a test reads how often and how much
  // was paid from `paid`.
  int getLeftTime() override { return left; }
  int getTotalTime() override { return total; }
  engine2d::CCObject* getCurProduct() override { return TillKeep::TKModelRows::item(320004); }
  void speedUpProducing(int cash) override { paid.push_back(cash); }
  // With the defaults, half of the total is left, so the bar's clock reads "30:00" and its fill
  // scale is 0.5.
  int left = 1800;
  int total = 3600;
  std::vector<int> paid;
};

// An empty subclass that lets a test create an item row with new and set its fields by hand, as
// the information box test does.
struct ItemRow : TillKeep::TKItemDefault {};

class ToolAndBar : public stagetest::StageTest {
 protected:
  // Level 10 and the guide turned off let the tools and bars open without the guide. The
  // confirm-cash setting is saved and set to 0, so a speed-up press pays at once unless a test
  // turns confirmation on. Resetting the recharge probe makes rechargeCashOpenings count from zero
  // in each test.
  void SetUp() override {
    StageTest::SetUp();
    me()->level = 10;
    session()->useGuide1 = 0;
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    gamekit::resetRechargeLayer();
  }
  // Popups are cleared before the confirm layer's click count and the saved confirm setting are
  // restored. Only then is the stage torn down, so later tests start without an open dialog or an
  // armed confirmation.
  void TearDown() override {
    gamekit::resetPopupManager();
    TillKeep::TKConfirmCashLayer::shared()->setclickTimes(0);
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    StageTest::TearDown();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  // Creates either package dictionary if the session has none and retains it so it outlives the
  // autorelease pool. The last call then adds the difference from the current count, so the stock
  // ends at `count` whatever it was before. For example, a stock of 5 set to 3 passes -2.
  void setStock(const std::string& id, int count) {
    if (session()->materialPackage == nullptr) {
      session()->materialPackage = engine2d::CCDictionary::create();  // the session's own
      session()->materialPackage->retain();
    }
    if (session()->cropPackage == nullptr) {
      session()->cropPackage = engine2d::CCDictionary::create();
      session()->cropPackage->retain();
    }
    session()->updatePackageItemCountById(id, count - session()->getItemCountInPackageById(id));
  }
  // The entity and item are set before the bar is shown. One frame then runs so the bar fills its
  // labels, fill and button before the test reads them.
  ProgressBar* openBar(TillKeep::TKIsoEntity* view, int itemId) {
    ProgressBar* bar = ProgressBar::create();
    bar->setEntity(view);
    bar->setItemId(itemId);
    TillKeep::TKPopupManager::shared()->showPopup(bar, false, nullptr, nullptr, true);
    frames(1);
    return bar;
  }
  int savedConfirm = 0;
};

// Each row pairs a tool kind and building type with the cursor makeCursor must return: an icon, an
// icon with a count, an icon with the information box, a plain sprite, or none (null).
TEST_F(ToolAndBar, CursorsByKind) {
  const struct {
    int kind;
    const char* type;
    const char* what;  // "icon", "count", "info", "sprite", "none"
  } cases[] = {
      {1, "farmland", "icon"},  {22, "zoo", "icon"},         {0, "farmland", "count"},
      {3, "pasture", "count"},  {0, "workshop", "info"},    {20, "workshop", "info"},
      {10, "farmland", "sprite"}, {11, "decoration", "none"}, {13, "decoration", "none"},
      {18, "zoo", "none"},
  };
  for (const auto& c : cases) {
    GameTool* tool = GameTool::create();
    tool->kind = c.kind;
    tool->item = TillKeep::TKModelRows::item(320004);
    // Kind 10 is given an image file name and expects a plain sprite; every other kind is given
    // the item id.
    const std::string id = c.kind == 10 ? "100001.png" : "320004";
    CCNode* cursor = tool->makeCursor(c.type, "Bakery", id, 7, c.kind);
    const std::string what = c.what;
    if (what == "none") {
      EXPECT_EQ(nullptr, cursor) << c.kind;
      continue;
    }
    ASSERT_NE(nullptr, cursor) << c.kind;
    if (what == "sprite") {
      EXPECT_NE(nullptr, dynamic_cast<engine2d::CCSprite*>(cursor)) << c.kind;
      continue;
    }
    // For the icon kinds the tool stores the id with ".png" appended and the cursor holds the icon
    // at tag 0. Only the "count" rows get a count label showing the 7 passed in, and only the
    // "info" rows get a child at kInfoTag.
    EXPECT_EQ(id + ".png", tool->imageName) << c.kind;
    EXPECT_NE(nullptr, cursor->getChildByTag(0)) << c.kind;
    EXPECT_EQ(what == "count", tool->countLabel != nullptr) << c.kind;
    EXPECT_EQ(what == "info", cursor->getChildByTag(GameTool::kInfoTag) != nullptr) << c.kind;
    if (what == "count") {
      EXPECT_STREQ("7", tool->countLabel->getString());
    }
  }
}

// The inputs are id:count pairs. The stock is 3 of the 2 needed, 0 of the 1 needed and 5 of the 5
// needed, so only the second input is short and only its count label may be red.
TEST_F(ToolAndBar, TheInformationBoxListsMaterialsWithShortStockInRed) {
  auto* row = new ItemRow();
  row->autorelease();
  row->id = 320004;
  row->name = "bread";
  row->make_num_onetime = 2;
  row->unlock_level = 1;
  row->second_to_output = 5400;
  row->input_idVec = {"100001:2", "100002:1", "100003:5"};
  setStock("100001", 3);
  setStock("100002", 0);
  setStock("100003", 5);
  GameTool* tool = GameTool::create();
  tool->item = row;
  CCNode* node = tool->createMakeInfoNode("320004");
  CCNode* box = node->getChildByTag(GameTool::kInfoTag);
  ASSERT_NE(nullptr, box);
  std::vector<std::string> red;
  std::vector<std::string> texts;
  int icons = 0;
  CCArray* children = box->getChildren();
  // The box's labels are collected as texts, and any other child at scale 0.7 counts as a material
  // icon. Three inputs must give three icons.
  for (unsigned int i = 0; i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (auto* label = dynamic_cast<CCLabelTTF*>(child)) {
      texts.push_back(label->getString());
      // A label counts as red when its colour has red 255 and green 0.
      if (label->getColor().r == 255 && label->getColor().g == 0) red.push_back(label->getString());
    } else if (child->getScale() == 0.7f) {
      ++icons;
    }
  }
  EXPECT_EQ(3, icons);
  EXPECT_EQ(std::vector<std::string>{"0"}, red);  // 0 of the 1 turnip needed
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  // The title is the localized item name followed by " x" and make_num_onetime, here "x2".
  const std::string title = std::string(loc->getRawText("bread")) + " x2";
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), title));
  // second_to_output 5400 is 1 hour and 30 minutes, so the box must contain that time text.
  const std::string time = std::string("1") + loc->getRawText("timeHour") + "30" +
                           loc->getRawText("timeMinute");
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), time));

  // Above the player's level: the lock panel instead.
  me()->level = 0;
  // Player level 0 is below unlock_level 1, so createMakeInfoNode returns the lock panel tagged
  // kLockTag instead of the information box.
  GameTool* locked = GameTool::create();
  locked->item = row;
  CCNode* panel = locked->createMakeInfoNode("320004");
  EXPECT_EQ(GameTool::kLockTag, panel->getTag());
}

// timeText keeps whole hours and minutes and drops leftover seconds. 3659 gives 1 hour, 45 gives
// an empty text, 3600 gives no minute part and 7260 gives 2 hours 1 minute.
TEST_F(ToolAndBar, TimeTextHasWholeHoursAndMinutesOnly) {
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  const std::string h = loc->getRawText("timeHour");
  const std::string m = loc->getRawText("timeMinute");
  const struct {
    int seconds;
    std::string text;
  } cases[] = {{5400, "1" + h + "30" + m}, {3000, "50" + m}, {3600, "1" + h}, {45, ""},
               {3659, "1" + h}, {7260, "2" + h + "1" + m}};
  for (const auto& c : cases) EXPECT_EQ(c.text, GameTool::timeText(c.seconds)) << c.seconds;
}

// Each cursor position maps to the entry of infoPos that adjustInfoNodePosition must choose. The
// centre keeps placement 0, and corners and edges move the box below, left or right so it stays on
// screen.
TEST_F(ToolAndBar, TheInformationBoxStaysInsideTheWindow) {
  const CCSize win = engine2d::CCDirector::sharedDirector()->getWinSize();
  const struct {
    CCPoint at;
    int placement;
  } cases[] = {
      {CCPoint(win.width / 2, win.height / 2), 0},        // room above
      {CCPoint(win.width - 10, win.height - 10), 6},      // top right: below-left
      {CCPoint(10, win.height - 10), 7},                  // top left: below-right
      {CCPoint(win.width - 10, win.height / 2), 2},       // right edge: left
      {CCPoint(10, win.height / 2), 3},                   // left edge: right
  };
  for (const auto& c : cases) {
    GameTool* tool = GameTool::create();
    tool->item = TillKeep::TKModelRows::item(320004);
    CCNode* cursor = tool->createMakeInfoNode("320004");
    // The cursor goes into the cursor layer before positioning, so the box's world position is
    // defined when it is adjusted.
    ui->getCursorLayer()->addChild(cursor);
    cursor->setPosition(c.at);
    CCNode* box = cursor->getChildByTag(GameTool::kInfoTag);
    ASSERT_NE(nullptr, box);
    tool->adjustInfoNodePosition(box);
    EXPECT_FLOAT_EQ(tool->infoPos[c.placement].x, box->getPositionX()) << c.at.x << "," << c.at.y;
    EXPECT_FLOAT_EQ(tool->infoPos[c.placement].y, box->getPositionY()) << c.at.x << "," << c.at.y;
    // Removing the cursor lets each case start with an empty cursor layer.
    cursor->removeFromParentAndCleanup(true);
  }
}

// The price is cash scaled by the share of time left: 10 × 1800 / 3600 = 5. Four seconds of an
// hour price below one, and a zero or negative total gives 0 instead of a division.
TEST_F(ToolAndBar, SpeedUpPrice) {
  EXPECT_EQ(5, ProgressBar::speedUpPrice(10, 1800, 3600));
  EXPECT_LT(ProgressBar::speedUpPrice(10, 4, 3600), 1);
  EXPECT_EQ(0, ProgressBar::speedUpPrice(10, 1800, 0));  // no total: no price
  EXPECT_EQ(0, ProgressBar::speedUpPrice(10, 1800, -5));
}

TEST_F(ToolAndBar, TheBarShowsTimeFillAndPriceAndSpeedsUp) {
  Producer* view = Producer::make(220001);  // farmland: the bar asks twice itself
  stage->getBuildingLayer()->addChild(view);
  // 20 cash is enough for the bar's price of 1.
  me()->points = 20;
  ProgressBar* bar = openBar(view, 220001);
  ASSERT_NE(nullptr, bar->getDisplyObject());
  EXPECT_EQ("farmland", bar->getTypeName());
  // 1800 seconds left are shown as minutes and seconds.
  EXPECT_STREQ("30:00", bar->getProgressTTF()->getString());
  EXPECT_FLOAT_EQ(0.5f, bar->getProgressbar()->getScaleX());
  EXPECT_STREQ("1", bar->getSpeedCash()->getString());  // ceil(1 x 1795 / 3600)

  // With cash confirmation the first press only arms the button; the
  // second (its touch confirms the button) pays.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  TillKeep::TKConfirmButton* button = bar->getSpeedBtn();
  ASSERT_NE(nullptr, button);
  // Before any press the speed-up button is not armed.
  ASSERT_FALSE(button->getCanhandle());
  // With confirmation on, the first press only arms the button and pays nothing.
  bar->speedUpClick();
  EXPECT_TRUE(view->paid.empty());
  // Arming by hand stands for the confirming touch. The second press then pays the bar's price of
  // 1 once and leaves the button unarmed.
  button->setCanhandle(true);
  bar->speedUpClick();
  EXPECT_EQ(std::vector<int>{1}, view->paid);
  EXPECT_FALSE(button->getCanhandle()) << "the button is idle again";
}

// With 0 cash a press pays nothing and opens the recharge dialog exactly once. Popups are then
// cleared so the bar can be opened again.
TEST_F(ToolAndBar, TooLittleCashOpensTheRechargeDialogAndAFewSecondsCostNothing) {
  Producer* view = Producer::make(220001);
  stage->getBuildingLayer()->addChild(view);
  me()->points = 0;
  ProgressBar* bar = openBar(view, 220001);
  bar->speedUpClick();
  EXPECT_TRUE(view->paid.empty());
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
  gamekit::resetPopupManager();

  // Four seconds left price below one, so the press closes the bar without calling
  // speedUpProducing.
  view->left = 4;
  me()->points = 20;
  bar = openBar(view, 220001);
  // The bar and its root are retained so they survive the bar closing itself; the test then checks
  // that the root was detached and releases both.
  bar->retain();
  CCNode* root = bar->getDisplyObject();
  root->retain();
  bar->speedUpClick();
  EXPECT_TRUE(view->paid.empty());
  EXPECT_EQ(nullptr, root->getParent()) << "closed without paying";
  root->release();
  bar->release();
}

TEST_F(ToolAndBar, ABarNearTheEdgeComesBackInAndTheFarmFollows) {
  // A fixed device time makes a crop planted 20 seconds earlier still growing, so a click opens
  // the bar.
  gamekit::ScopedDeviceTime now(2000000000);
  auto* model = TillKeep::TKFarm::create();
  model->isoX = 40;
  model->isoY = 30;
  model->itemId = 220001;
  model->placeTime = 1;
  model->dataId = 7;
  model->buildingRow = TillKeep::TKModelRows::building(220001);
  model->plantId = 320001;
  model->plantTime = 2000000000 - 20;
  TillKeep::TKIsoFarm* plot = TillKeep::TKIsoFarm::create();
  plot->initData(model);
  // The model's state is set after initData and before initSkin, so the skin is drawn for the
  // growing crop.
  model->setState();
  plot->initSkin();
  plot->setPositionByModel();
  stage->getBuildingLayer()->addChild(plot);
  // The plot at the right edge of the window.
  const CCPoint corner = stage->convertToWorldSpace(TillKeep::TKMap::gridToOpengl(42, 32));
  stage->setPosition(stage->getPosition() + CCPoint(static_cast<float>(width) - 20, 300) - corner);
  frames(1);
  // The stage position is taken after one frame, so the scroll below is measured from the placed
  // stage.
  const float stageX = stage->getPositionX();
  plot->onClick();  // growing: the bar, not the menu
  frames(1);
  auto* bar = dynamic_cast<ProgressBar*>(gamekit::currentPopup());
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(plot, bar->getEntity());
  CCNode* root = bar->getDisplyObject();
  const CCRect rect = bar->getNodeRect();
  // The bottom-right corner of the bar's rect, in world space, must end within the window width
  // and less than a pixel inside it, that is, pushed back in to the edge.
  const CCPoint right = root->convertToWorldSpace(CCPoint(rect.getMaxX(), rect.getMinY()));
  EXPECT_LE(right.x, static_cast<float>(width) + 0.01f);
  EXPECT_GT(right.x, static_cast<float>(width) - 1.0f);
  // Thirty frames of 0.02 seconds let the farm follow the bar. The stage must then have moved left
  // by more than a pixel, by a whole number of pixels.
  frames(30, 0.02);
  // The framebuffer is written out and its path printed, so the bar's look can be checked by eye.
  std::printf("screenshot: %s\n", testkit::dumpFramebuffer("progress_bar_speedup").c_str());
  const float scrolled = stage->getPositionX() - stageX;
  EXPECT_LT(scrolled, -1.0f);
  EXPECT_FLOAT_EQ(std::trunc(scrolled), scrolled);
}

}  // namespace
