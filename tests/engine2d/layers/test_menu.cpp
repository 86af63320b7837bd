// Menus driven by touches entered through the GL view: which item is hit,
// which is activated, and what the items show.

#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using testkit::RGBA;

namespace {

// Shared by every LoggingItem and cleared in SetUp. The order of its entries records the exact
// sequence of select, unselect and activate calls.
std::vector<std::string> g_log;

// A sprite item that writes "<name> selected|unselected|activate" to g_log.
class LoggingItem : public CCMenuItemSprite {
 public:
  // The normal image is a tile of `colour`, the selected image is white, and the disabled image is
  // grey, or null when `withDisabledImage` is false. Each tile is 100 x 50, so the item is too.
  static LoggingItem* create(const std::string& name, const ccColor3B& colour,
                             bool withDisabledImage = true) {
    LoggingItem* item = new LoggingItem();
    item->m_name = name;
    item->initWithNormalSprite(tile(colour), tile(ccc3(255, 255, 255)),
                               withDisabledImage ? tile(ccc3(90, 90, 90)) : nullptr, nullptr,
                               nullptr);
    item->autorelease();
    return item;
  }
  static CCNode* tile(const ccColor3B& c) {
    // A coloured layer created with width 100 and height 50 serves as each image.
    return CCLayerColor::create(ccc4(c.r, c.g, c.b, 255), 100, 50);
  }
  void selected() override {
    g_log.push_back(m_name + " selected");
    CCMenuItemSprite::selected();
  }
  void unselected() override {
    g_log.push_back(m_name + " unselected");
    CCMenuItemSprite::unselected();
  }
  // Logs only when enabled, yet always calls the base. A disabled item's activation therefore
  // leaves no log entry, while the base behaviour still runs.
  void activate() override {
    if (isEnabled()) {
      g_log.push_back(m_name + " activate");
    }
    CCMenuItemSprite::activate();
  }

 private:
  std::string m_name;
};

// Takes every touch that reaches it (behind the menu).
using BackLayer = testkit::TouchCountingLayer;

// Target of a menu callback: paints the background layer.
class Painter : public CCObject {
 public:
  // Keeps a plain pointer to the background with no retain. The background stays alive only
  // because the scene holds it.
  explicit Painter(CCLayerColor* bg) : m_bg(bg) {}
  void paint(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    m_bg->setColor(ccc3(0, 0, 255));
  }

 private:
  CCLayerColor* m_bg;
};

class MenuTest : public layertest::SceneFixture {
 protected:
  // If the base setup failed fatally, `scene` cannot be relied on, so setup stops early. The back
  // layer is added before any menu, so it sits behind and catches every touch the menu refuses.
  void SetUp() override {
    SceneFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    g_log.clear();
    back = BackLayer::create();
    scene->addChild(back);
  }

  // The menu's origin is the window centre (240, 160); items are 100 x 50
  // and anchored at their centre.
  CCMenu* addMenu(LoggingItem* a, LoggingItem* b = nullptr, CCNode* parent = nullptr) {
    // The item list ends at the first null. Passing b = nullptr therefore gives a one-item menu.
    CCMenu* menu = CCMenu::create(a, b, nullptr);
    (parent ? parent : scene)->addChild(menu);
    return menu;
  }

  // Returns a copy so that whole-sequence comparisons read against a snapshot of the log.
  std::vector<std::string> log() const { return g_log; }

  BackLayer* back = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(MenuTest, InitPutsTheOriginAtTheCentreAndItemsInArgumentOrder) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  LoggingItem* b = LoggingItem::create("B", ccc3(0, 255, 0));
  CCMenu* menu = addMenu(a, b);
  EXPECT_EQ(menu->getTouchPriority(), kCCMenuHandlerPriority);
  EXPECT_EQ(menu->getTouchMode(), kCCTouchesOneByOne);
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(a->getZOrder(), 0);
  EXPECT_EQ(b->getZOrder(), 1);
  // The item's local point (50, 25) is its centre. With the item at position (0, 0) in a menu
  // whose origin is the window centre, that point maps to (240, 160).
  const CCPoint centre = a->convertToWorldSpace(CCPoint(50, 25));
  EXPECT_FLOAT_EQ(centre.x, 240);
  EXPECT_FLOAT_EQ(centre.y, 160);
  EXPECT_EQ(CCMenu::create()->getChildrenCount(), 0u);
}

TEST_F(MenuTest, TapRunsTheCallbackWhichRecoloursTheBackground) {
  CCLayerColor* bg = CCLayerColor::create(ccc4(0, 0, 0, 255));
  // z -1 puts the background under the menu, so the red item is still visible at (240, 260).
  scene->addChild(bg, -1);
  Painter* painter = new Painter(bg);
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  a->setTarget(painter, menu_selector(Painter::paint));
  a->setPosition(CCPoint(0, 100));  // item spans (190..290, 235..285)
  addMenu(a);
  pump.step();
  testkit::expectPixel(240, 260, RGBA{255, 0, 0, 255});
  testkit::expectPixel(20, 20, RGBA{0, 0, 0, 255});

  // A tap is a begin and an end. The log shows the press selecting the item, and the lift
  // unselecting it and then activating it.
  tap(240, 260);
  pump.step();
  EXPECT_EQ(log(), (Log{"A selected", "A unselected", "A activate"}));
  EXPECT_EQ(back->touches, 0) << "the menu swallowed the touch";
  // The callback's recolouring shows only after another frame has been drawn, hence the pump step
  // before this check.
  testkit::expectPixel(20, 20, RGBA{0, 0, 255, 255});
  painter->release();
}

TEST_F(MenuTest, PressedItemShowsItsSelectedImage) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  addMenu(a);
  // While the finger is down, the selected (white) image covers the item. Lifting the finger at
  // 508 brings back the normal red.
  touchBegin(240, 160);
  pump.step();
  testkit::expectPixel(240, 160, RGBA{255, 255, 255, 255});
  touchEnd(240, 160);
  pump.step();
  testkit::expectPixel(240, 160, RGBA{255, 0, 0, 255});
}

TEST_F(MenuTest, TheItemUnderTheLiftedFingerIsActivated) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  LoggingItem* b = LoggingItem::create("B", ccc3(0, 255, 0));
  a->setPosition(CCPoint(-100, 0));  // (90..190, 135..185)
  b->setPosition(CCPoint(100, 0));   // (290..390, 135..185)
  addMenu(a, b);

  // Dragging from A onto B moves the selection. Only the item under the lifted finger, B, is
  // activated.
  touchBegin(140, 160);
  touchMove(340, 160);
  touchEnd(340, 160);
  EXPECT_EQ(log(), (Log{"A selected", "A unselected", "B selected", "B unselected", "B activate"}));

  g_log.clear();
  touchBegin(140, 160);
  touchMove(240, 30);  // off every item
  touchEnd(240, 30);
  // Lifting off every item activates nothing. The back layer still sees no touch, because the menu
  // claimed the touch when it began.
  EXPECT_EQ(log(), (Log{"A selected", "A unselected"}));
  EXPECT_EQ(back->touches, 0);
}

TEST_F(MenuTest, TouchesOffTheItemsOrUnderAnInvisibleParentReachTheHandlerBehind) {
  CCNode* parent = CCNode::create();
  scene->addChild(parent);
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  CCMenu* menu = addMenu(a, nullptr, parent);

  // (20, 20) is outside the item's span (190..290, 135..185), so the menu refuses the touch and
  // the back layer receives it.
  tap(20, 20);
  EXPECT_EQ(back->touches, 1) << "no item under the touch: refused";

  // The menu itself stays visible; only its parent is hidden. The hit test therefore depends on
  // the visibility of ancestors, not just of the menu.
  parent->setVisible(false);
  ASSERT_TRUE(menu->isVisible());
  tap(240, 160);
  EXPECT_EQ(back->touches, 2) << "an invisible ancestor: refused";
  EXPECT_TRUE(log().empty());

  parent->setVisible(true);
  menu->setEnabled(false);
  tap(240, 160);
  EXPECT_EQ(back->touches, 3) << "a disabled menu refuses";
  EXPECT_TRUE(log().empty());
}

TEST_F(MenuTest, DisabledItemsShowTheirDisabledImageAndAreNotHit) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  // B has no disabled image, so when disabled it keeps showing its normal green image, as 565 and
  // 568 confirm.
  LoggingItem* b = LoggingItem::create("B", ccc3(0, 255, 0), /*withDisabledImage=*/false);
  a->setPosition(CCPoint(-100, 0));
  b->setPosition(CCPoint(100, 0));
  addMenu(a, b);
  a->setEnabled(false);
  b->setEnabled(false);
  EXPECT_FALSE(a->getNormalImage()->isVisible());
  EXPECT_TRUE(a->getDisabledImage()->isVisible());
  EXPECT_TRUE(b->getNormalImage()->isVisible());
  pump.step();
  testkit::expectPixel(140, 160, RGBA{90, 90, 90, 255});
  testkit::expectPixel(340, 160, RGBA{0, 255, 0, 255});

  tap(140, 160);
  tap(340, 160);
  EXPECT_TRUE(log().empty());
  // Neither tap is taken by the menu: both disabled items are skipped, so both touches reach the
  // back layer.
  EXPECT_EQ(back->touches, 2);

  a->setEnabled(true);
  EXPECT_TRUE(a->getNormalImage()->isVisible());
  EXPECT_FALSE(a->getDisabledImage()->isVisible());
}

TEST_F(MenuTest, OfTwoOverlappingItemsTheLowerZOrderIsHit) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  LoggingItem* b = LoggingItem::create("B", ccc3(0, 255, 0));
  // B now spans x 210..310 and A spans 190..290, so x 250 lies in both. A, the item with z 0, is
  // the one hit.
  b->setPosition(CCPoint(20, 0));
  addMenu(a, b);  // A z 0, B z 1 (drawn on top)
  tap(250, 160);
  EXPECT_EQ(log(), (Log{"A selected", "A unselected", "A activate"}));
}

TEST_F(MenuTest, ExitWhileTrackingUnselectsTheItem) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  CCMenu* menu = addMenu(a);
  touchBegin(240, 160);
  EXPECT_TRUE(a->isSelected());
  EXPECT_EQ(menu->getState(), kCCMenuStateTrackingTouch);
  // Leaving the stage while a touch is tracked unselects the item, returns the menu to waiting and
  // clears its selected item.
  menu->removeFromParent();
  EXPECT_FALSE(a->isSelected());
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  // After the exit, the touch's end neither unselects nor activates, so the log stays at two
  // entries.
  touchEnd(240, 160);
  EXPECT_EQ(log(), (Log{"A selected", "A unselected"}));
}

TEST_F(MenuTest, DisablingDuringATrackedTouch) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  CCMenu* menu = addMenu(a);

  // The menu's own switch does not stop a touch it tracks.
  touchBegin(240, 160);
  // The menu's switch is checked only when a touch begins. A touch already being tracked still
  // ends in activation.
  menu->setEnabled(false);
  touchEnd(240, 160);
  EXPECT_EQ(log(), (Log{"A selected", "A unselected", "A activate"}));

  // The item's switch makes its activation do nothing.
  menu->setEnabled(true);
  g_log.clear();
  touchBegin(240, 160);
  // Disabling the item mid-touch still lets the lift unselect it, but the activation adds no
  // entry.
  a->setEnabled(false);
  touchEnd(240, 160);
  EXPECT_EQ(log(), (Log{"A selected", "A unselected"}));
}

TEST_F(MenuTest, AnItemRemovedWhileTrackedGetsNoFurtherCalls) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  CCMenu* menu = addMenu(a);
  touchBegin(240, 160);
  // Removing the tracked item clears the selection. The touch's move and end then make no further
  // calls on the item.
  menu->removeChild(a, true);
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  touchMove(250, 160);
  touchEnd(250, 160);
  EXPECT_EQ(log(), (Log{"A selected"}));
}

// Removing every item (a shop or friend list rebuilt while a finger is down)
// forgets the tracked item too; after a frame has freed it, the touch's move
// and end must not reach it.
TEST_F(MenuTest, ItemsRemovedAllAtOnceWhileTrackedGetNoFurtherCalls) {
  // Runs both removal variants; each pass builds a fresh menu and removes it at the end, so the
  // next pass starts alone.
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "removeAllChildrenWithCleanup(true)" : "(false)");
    g_log.clear();
    LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
    CCMenu* menu = addMenu(a);
    touchBegin(240, 160);
    if (cleanup) {
      menu->removeAllChildren();
    } else {
      menu->removeAllChildrenWithCleanup(false);
    }
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    pump.step();  // drains the pool: the item is freed here
    touchMove(250, 160);
    touchEnd(250, 160);
    EXPECT_EQ(log(), (Log{"A selected"}));
    // The end of the touch still returns the menu to waiting, although no item was left to receive
    // it.
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
    menu->removeFromParent();
  }
}

// An item whose callback empties its own menu: it is activated once and the
// menu is ready for the next touch.
class MenuEmptier : public CCObject {
 public:
  // Holds the address of the test's local menu pointer, because the target is set before the menu
  // exists. The pointer is filled in at 674, before any tap.
  explicit MenuEmptier(CCMenu** menu) : m_menu(menu) {}
  void empty(CCObject*) { (*m_menu)->removeAllChildren(); }

 private:
  CCMenu** m_menu;
};

TEST_F(MenuTest, ACallbackThatEmptiesItsMenuRunsOnce) {
  CCMenu* menu = nullptr;
  MenuEmptier* emptier = new MenuEmptier(&menu);
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  a->setTarget(emptier, menu_selector(MenuEmptier::empty));
  menu = addMenu(a);
  tap(240, 160);
  pump.step();
  EXPECT_EQ(log(), (Log{"A selected", "A unselected", "A activate"}));
  EXPECT_EQ(menu->getChildrenCount(), 0u);
  EXPECT_EQ(menu->getSelectedItem(), nullptr);
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
  // The emptied menu has no item under the touch. The second tap adds nothing, and the log stays
  // at 3 entries.
  tap(240, 160);
  EXPECT_EQ(log().size(), 3u);
  emptier->release();
}

TEST_F(MenuTest, CancelledTouchActivatesNothing) {
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  CCMenu* menu = addMenu(a);
  touchBegin(240, 160);
  touchCancel(240, 160);
  EXPECT_EQ(log(), (Log{"A selected", "A unselected"}));
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
}

TEST_F(MenuTest, ImageItemTakesTheFrameSizeWithTheSpriteAtItsCorner) {
  // A 32 x 16 RGBA texture with every byte 255, which makes it opaque white.
  std::vector<unsigned char> pixels(32 * 16 * 4, 255);
  CCTexture2D* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 32, 16,
                                    CCSize(32, 16)));
  // The frame covers only a 20 x 12 part of the texture; the item's size comes from this
  // rectangle.
  CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 20, 12));
  texture->release();

  CCMenuItemImage* item = CCMenuItemImage::create();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(item->getNormalImage(), nullptr);
  item->setNormalSpriteFrame(frame);
  item->setSelectedSpriteFrame(frame);
  ASSERT_NE(item->getNormalImage(), nullptr);
  // The item takes the frame's 20 x 12 size, not the texture's 32 x 16.
  EXPECT_EQ(item->getContentSize().width, 20);
  EXPECT_EQ(item->getContentSize().height, 12);
  // Anchor (0, 0) places the sprite at the item's lower left corner.
  EXPECT_EQ(item->getNormalImage()->getAnchorPoint().x, 0);
  EXPECT_EQ(item->getNormalImage()->getAnchorPoint().y, 0);
  EXPECT_EQ(item->getChildByTag(kCCNormalTag), item->getNormalImage());
  EXPECT_EQ(item->getChildByTag(kCCSelectedTag), item->getSelectedImage());
  EXPECT_FALSE(item->getSelectedImage()->isVisible());

  // Replacing the normal image removes the old child.
  item->setNormalSpriteFrame(frame);
  EXPECT_EQ(item->getChildrenCount(), 2u);
}

// Removes the menu that holds the activated item, and so the item.
class MenuRemover : public CCObject {
 public:
  void remove(CCObject* sender) {
    // The sender is the item, and its parent is the menu. Removing the menu with cleanup also
    // takes the item out of the scene.
    static_cast<CCNode*>(sender)->getParent()->removeFromParentAndCleanup(true);
  }
};

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
  MenuRemover remover;
  LoggingItem* a = LoggingItem::create("A", ccc3(255, 0, 0));
  a->setTarget(&remover, menu_selector(MenuRemover::remove));
  CCMenu* menu = addMenu(a);
  // Retained so the menu can still be inspected after its callback has removed it from the scene.
  menu->retain();
  tap(240, 160);
  EXPECT_EQ(menu->getParent(), nullptr);
  // The menu still tracks the touch while the item activates, so its exit
  // unselects the item once more.
  EXPECT_EQ(log(), (Log{"A selected", "A unselected", "A activate", "A unselected"}));
  EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
  menu->release();
  // Drains the pool after the last release, so the next tap runs with the removed menu gone.
  pump.step();
  tap(240, 160);
  EXPECT_EQ(back->touches, 1) << "the removed menu takes no more touches";
}

}  // namespace
