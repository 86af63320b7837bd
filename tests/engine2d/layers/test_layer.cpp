// Layers register with the touch, keypad and accelerometer dispatchers while
// they run, and only then.

#include <string>
#include <vector>

#include "LayerTestSupport.h"

using namespace engine2d;

namespace {

// Counts what reaches it; claims targeted touches as the default layer does.
class RecordingLayer : public CCLayer {
 public:
  // Follows the engine's create pattern: init, then autorelease. The caller gets a layer that only
  // a parent or an explicit retain keeps alive past the next pool drain.
  static RecordingLayer* create() {
    RecordingLayer* layer = new RecordingLayer();
    layer->init();
    layer->autorelease();
    return layer;
  }
  // Counts the touch, then lets the default layer decide whether to claim it. The base claims it,
  // so the same touch's end also reaches ccTouchEnded and is counted in `ended`.
  bool ccTouchBegan(CCTouch* t, CCEvent* e) override {
    ++began;
    return CCLayer::ccTouchBegan(t, e);
  }
  void ccTouchEnded(CCTouch*, CCEvent*) override { ++ended; }
  // Counted only when the layer receives all-at-once (set) delivery, so `setsBegan` and `began`
  // together tell which mode the layer was registered in.
  void ccTouchesBegan(CCSet*, CCEvent*) override { ++setsBegan; }
  void keyBackClicked() override { ++backKeys; }

  int began = 0;
  int ended = 0;
  int setsBegan = 0;
  int backKeys = 0;
};

class LayerTest : public layertest::SceneFixture {
 protected:
  // Asks the director's touch dispatcher for the layer's registration. Null means the layer is not
  // registered, which lets tests check registration without sending touches.
  CCTouchHandler* handlerOf(CCLayer* layer) {
    return director->getTouchDispatcher()->findHandler(layer);
  }
};

// The default layer takes the 480 x 320 window size and ignores its anchor point, so its local
// origin lands exactly on its position: (0, 0) maps to world (10, 20).
TEST_F(LayerTest, InitTakesTheWindowSizeAndPositionsByTheLowerLeftCorner) {
  CCLayer* layer = CCLayer::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getContentSize().width, 480);
  EXPECT_EQ(layer->getContentSize().height, 320);
  EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_EQ(layer->getTouchMode(), kCCTouchesAllAtOnce);
  layer->setPosition(CCPoint(10, 20));
  const CCPoint world = layer->convertToWorldSpace(CCPoint(0, 0));
  EXPECT_FLOAT_EQ(world.x, 10);
  EXPECT_FLOAT_EQ(world.y, 20);
}

TEST_F(LayerTest, TouchRegistrationFollowsEnterAndExit) {
  RecordingLayer* layer = RecordingLayer::create();
  layer->setTouchMode(kCCTouchesOneByOne);
  layer->setTouchEnabled(true);
  // Enabling touch on a layer that is not running only sets the flag; registration waits for the
  // layer to enter a running scene.
  EXPECT_EQ(handlerOf(layer), nullptr) << "not running: nothing registered yet";
  tap(100, 100);
  EXPECT_EQ(layer->began, 0);

  scene->addChild(layer);
  ASSERT_NE(handlerOf(layer), nullptr);
  tap(100, 100);
  EXPECT_EQ(layer->began, 1);
  EXPECT_EQ(layer->ended, 1);

  // Removing the layer drops the scene's reference to it. The retain keeps the layer alive until
  // it is re-added, and the release at 97 hands ownership back to the scene.
  layer->retain();
  layer->removeFromParent();
  EXPECT_EQ(handlerOf(layer), nullptr);
  tap(100, 100);
  EXPECT_EQ(layer->began, 1);

  // The flag survives: re-entering registers again.
  EXPECT_TRUE(layer->isTouchEnabled());
  scene->addChild(layer);
  layer->release();
  tap(100, 100);
  EXPECT_EQ(layer->began, 2);

  // Switching off while running unregisters at once.
  layer->setTouchEnabled(false);
  EXPECT_EQ(handlerOf(layer), nullptr);
}

// With the default all-at-once mode, the set callback fires and the one-by-one callback does not.
// The handler's priority is 0, because none was set.
TEST_F(LayerTest, AllAtOnceModeRegistersAStandardDelegate) {
  RecordingLayer* layer = RecordingLayer::create();
  scene->addChild(layer);
  // The layer is already running here, so enabling touch registers the layer at once.
  layer->setTouchEnabled(true);
  tap(10, 10);
  EXPECT_EQ(layer->setsBegan, 1);
  EXPECT_EQ(layer->began, 0);
  ASSERT_NE(handlerOf(layer), nullptr);
  EXPECT_EQ(handlerOf(layer)->getPriority(), 0);
}

TEST_F(LayerTest, PriorityChangeReRegistersOnlyWhileTouchIsEnabled) {
  RecordingLayer* layer = RecordingLayer::create();
  scene->addChild(layer);
  layer->setTouchMode(kCCTouchesOneByOne);

  layer->setTouchPriority(5);
  EXPECT_EQ(handlerOf(layer), nullptr) << "disabled: the priority is only stored";
  EXPECT_EQ(layer->getTouchPriority(), 5);

  layer->setTouchEnabled(true);
  ASSERT_NE(handlerOf(layer), nullptr);
  EXPECT_EQ(handlerOf(layer)->getPriority(), 5);

  // While touch is enabled, a new priority re-registers the layer. Negative values are accepted,
  // and the handler reports the new value.
  layer->setTouchPriority(-7);
  ASSERT_NE(handlerOf(layer), nullptr);
  EXPECT_EQ(handlerOf(layer)->getPriority(), -7);
}

TEST_F(LayerTest, OneByOneModeSwallowsTheTouchesItClaims) {
  RecordingLayer* front = RecordingLayer::create();
  RecordingLayer* back = RecordingLayer::create();
  for (RecordingLayer* l : {front, back}) {
    l->setTouchMode(kCCTouchesOneByOne);
    l->setTouchEnabled(true);
  }
  // The lower priority value is asked first, so `front` at -1 gets the touch before `back` at 1,
  // whatever the order of addChild.
  front->setTouchPriority(-1);
  back->setTouchPriority(1);
  scene->addChild(back);
  scene->addChild(front);

  tap(50, 50);
  EXPECT_EQ(front->began, 1);
  EXPECT_EQ(back->began, 0) << "the front layer claimed and swallowed the touch";
}

TEST_F(LayerTest, KeypadAndAccelerometerFollowEnterAndExit) {
  RecordingLayer* layer = RecordingLayer::create();
  layer->setKeypadEnabled(true);
  layer->setAccelerometerEnabled(true);
  CCAccelerometer* acc = director->getAccelerometer();
  ASSERT_NE(acc, nullptr);
  // The interval is saved so the test can show that a layer which is not running does not pass its
  // own interval on to the accelerometer.
  const float interval = acc->getAccelerometerInterval();

  director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(layer->backKeys, 0);
  EXPECT_NE(acc->getDelegate(), layer);
  // Adding 1.0 guarantees a value different from the current one, so an unchanged reading proves
  // the set was not forwarded.
  layer->setAccelerometerInterval(interval + 1.0);
  EXPECT_EQ(acc->getAccelerometerInterval(), interval) << "not running: not passed on";

  scene->addChild(layer);
  director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(layer->backKeys, 1);
  // getDelegate returns the delegate base pointer. The cast converts the layer to that base so the
  // comparison checks the same subobject.
  EXPECT_EQ(acc->getDelegate(), static_cast<CCAccelerometerDelegate*>(layer));
  layer->setAccelerometerInterval(0.25);
  EXPECT_FLOAT_EQ(acc->getAccelerometerInterval(), 0.25f);

  layer->removeFromParent();
  director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(layer->backKeys, 1);
  // Exit clears the accelerometer delegate to null instead of leaving the old layer in place.
  EXPECT_EQ(acc->getDelegate(), nullptr);
}

TEST_F(LayerTest, SwitchingInputOffWhileRunningUnregisters) {
  RecordingLayer* layer = RecordingLayer::create();
  scene->addChild(layer);
  layer->setKeypadEnabled(true);
  layer->setAccelerometerEnabled(true);
  director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(layer->backKeys, 1);
  EXPECT_EQ(director->getAccelerometer()->getDelegate(),
            static_cast<CCAccelerometerDelegate*>(layer));

  // The layer is still running here, so turning input off unregisters at once rather than waiting
  // for exit.
  layer->setKeypadEnabled(false);
  layer->setAccelerometerEnabled(false);
  director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(layer->backKeys, 1);
  EXPECT_EQ(director->getAccelerometer()->getDelegate(), nullptr);
}

}  // namespace

// A colour layer passes its opacity and colour on like a colour node: to its
// colour children when it cascades, taking its parent's when that cascades.
TEST_F(LayerTest, RGBALayerCascadesOpacityAndColourBothWays) {
  CCNodeRGBA* root = CCNodeRGBA::create();
  CCLayerRGBA* layer = CCLayerRGBA::create();
  CCNodeRGBA* child = CCNodeRGBA::create();
  root->addChild(layer);
  layer->addChild(child);
  child->setCascadeOpacityEnabled(true);
  child->setCascadeColorEnabled(true);

  // Not cascading: the child keeps its own values.
  layer->setOpacity(128);
  // The child cascades, but its parent layer does not yet. The child's displayed values therefore
  // stay at their own 255.
  layer->setColor(ccc3(128, 255, 0));
  EXPECT_EQ(255, child->getDisplayedOpacity());
  EXPECT_EQ(255, child->getDisplayedColor().r);

  layer->setCascadeOpacityEnabled(true);
  layer->setCascadeColorEnabled(true);
  layer->setOpacity(128);
  layer->setColor(ccc3(128, 255, 0));
  // The displayed value is the child's own value scaled by the parent's: 255 * 128 / 255 = 128 for
  // opacity. Colour follows the same rule per channel: (128, 255, 0).
  EXPECT_EQ(128, child->getDisplayedOpacity());
  EXPECT_EQ(128, child->getDisplayedColor().r);
  EXPECT_EQ(255, child->getDisplayedColor().g);
  EXPECT_EQ(0, child->getDisplayedColor().b);
  // Cascading changes only displayed values. The child's own opacity stays 255.
  EXPECT_EQ(255, child->getOpacity());

  // A cascading parent scales the layer and, through it, the child.
  root->setCascadeOpacityEnabled(true);
  root->setCascadeColorEnabled(true);
  root->setOpacity(128);
  root->setColor(ccc3(255, 128, 255));
  // The layer's own opacity stays 128; only its displayed opacity is scaled by the root.
  EXPECT_EQ(128, layer->getOpacity());
  EXPECT_EQ(64, layer->getDisplayedOpacity());  // 128 * 128 / 255 = 64.25
  EXPECT_EQ(64, child->getDisplayedOpacity());
  // Red is 128 * 255 / 255 = 128 from the layer's own red. Green is 255 * 128 / 255 = 128 from the
  // root's green.
  EXPECT_EQ(128, layer->getDisplayedColor().r);
  EXPECT_EQ(128, layer->getDisplayedColor().g);
  // The child inherits the layer's displayed green: 255 * 128 / 255 = 128. Its blue stays 0
  // because the layer's blue is 0.
  EXPECT_EQ(128, child->getDisplayedColor().g);
  EXPECT_EQ(0, child->getDisplayedColor().b);
}
