// Every property of every engine loader reaches its setter: each case is a
// node written with the layout writer, read back and inspected.

#include <algorithm>
#include <functional>

#include "LayoutTestSupport.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Loads the farm sprite sheet before each test so that SpriteFrame properties naming its frames
// can resolve.
class EngineLoaders : public layouttest::LayoutFixture {
 protected:
  void SetUp() override {
    LayoutFixture::SetUp();
    if (HasFatalFailure()) return;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites/farm.plist");
  }

 public:
  // Looks the frame up in the shared cache, so checks compare the same frame objects the loaders
  // used.
  CCSpriteFrame* frame(const char* name) {
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  }
};

struct LoaderCase {
  const char* what;
  const char* cls;
  const char* properties;  // the JSON list of the node's properties
  // Gets the fixture as well as the node so checks can look up sprite frames through frame().
  std::function<void(CCNode*, EngineLoaders*)> check;
  // Any log line containing this text fails the case, so by default every listed property must be
  // one the loader knows.
  const char* forbiddenLog = "Unexpected property";
};

template <class T>
T* as(CCNode* node) {
  // A non-fatal check, so a node of the wrong class is reported and null is returned.
  T* t = dynamic_cast<T*>(node);
  EXPECT_NE(t, nullptr);
  return t;
}

void expectColor(const ccColor3B& c, int r, int g, int b) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
}

// Each entry's properties list becomes the "properties" of a single root node of class cls; the
// check then reads the values back through getters.
const LoaderCase kCases[] = {
    {"layer switches", "CCLayer",
     R"([{"name": "isTouchEnabled", "type": "Check", "value": true},
         {"name": "isAccelerometerEnabled", "type": "Check", "value": true},
         {"name": "isMouseEnabled", "type": "Check", "value": true},
         {"name": "isKeyboardEnabled", "type": "Check", "value": true}])",
     [](CCNode* n, EngineLoaders*) {
       // Only two of the four switches have getters checked here; the mouse and keyboard switches
       // are covered only by the absence of an unexpected-property line.
       EXPECT_TRUE(as<CCLayer>(n)->isTouchEnabled());
       EXPECT_TRUE(as<CCLayer>(n)->isAccelerometerEnabled());
     }},
    {"layer colour", "CCLayerColor",
     R"([{"name": "color", "type": "Color3", "value": [10, 20, 30]},
         {"name": "opacity", "type": "Byte", "value": 99},
         {"name": "blendFunc", "type": "BlendFunc", "value": ["GL_ONE", "GL_ONE"]}])",
     [](CCNode* n, EngineLoaders*) {
       auto* l = as<CCLayerColor>(n);
       expectColor(l->getColor(), 10, 20, 30);
       EXPECT_EQ(l->getOpacity(), 99);
       // Blend functions are given by GL name here and as plain numbers in later cases; both forms
       // must give the same numeric factors.
       EXPECT_EQ(l->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
       EXPECT_EQ(l->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
     }},
    {"layer gradient", "CCLayerGradient",
     R"([{"name": "startColor", "type": "Color3", "value": [1, 2, 3]},
         {"name": "endColor", "type": "Color3", "value": [4, 5, 6]},
         {"name": "startOpacity", "type": "Byte", "value": 7},
         {"name": "endOpacity", "type": "Byte", "value": 8},
         {"name": "vector", "type": "Point", "value": [0, -1]},
         {"name": "blendFunc", "type": "BlendFunc", "value": [770, 1]},
         {"name": "anchorPoint", "type": "Point", "value": [0.5, 0.5]}])",
     [](CCNode* n, EngineLoaders*) {
       auto* l = as<CCLayerGradient>(n);
       expectColor(l->getStartColor(), 1, 2, 3);
       expectColor(l->getEndColor(), 4, 5, 6);
       EXPECT_EQ(l->getStartOpacity(), 7);
       EXPECT_EQ(l->getEndOpacity(), 8);
       EXPECT_FLOAT_EQ(l->getVector().y, -1);
       EXPECT_EQ(l->getBlendFunc().src, 770u);
       EXPECT_FLOAT_EQ(l->getAnchorPoint().x, 0.5f);
     }},
    {"menu is a layer", "CCMenu",
     R"([{"name": "isTouchEnabled", "type": "Check", "value": false}])",
     [](CCNode* n, EngineLoaders*) { EXPECT_FALSE(as<CCMenu>(n)->isTouchEnabled()); }},
    {"menu item image frames", "CCMenuItemImage",
     R"([{"name": "normalSpriteFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "hen_1.png"]},
         {"name": "selectedSpriteFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "hen_2.png"]},
         {"name": "disabledSpriteFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "hen_3.png"]},
         {"name": "selectedSpriteFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "no_such.png"]},
         {"name": "isEnabled", "type": "Check", "value": false}])",
     [](CCNode* n, EngineLoaders* t) {
       // The second selectedSpriteFrame names a frame missing from the sheet and is listed after a
       // valid one.
       auto* item = as<CCMenuItemImage>(n);
       EXPECT_TRUE(
           static_cast<CCSprite*>(item->getNormalImage())->isFrameDisplayed(t->frame("hen_1.png")));
       // The missing frame keeps the earlier selected image.
       EXPECT_TRUE(static_cast<CCSprite*>(item->getSelectedImage())
                       ->isFrameDisplayed(t->frame("hen_2.png")));
       EXPECT_TRUE(static_cast<CCSprite*>(item->getDisabledImage())
                       ->isFrameDisplayed(t->frame("hen_3.png")));
       // isEnabled comes last in the list, after all three images have been set.
       EXPECT_FALSE(item->isEnabled());
     }},
    {"sprite", "CCSprite",
     R"([{"name": "displayFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "crop_2.png"]},
         {"name": "displayFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "no_such.png"]},
         {"name": "flip", "type": "Flip", "value": [true, false]},
         {"name": "color", "type": "Color3", "value": [200, 100, 50]},
         {"name": "opacity", "type": "Byte", "value": 128},
         {"name": "blendFunc", "type": "BlendFunc", "value": ["GL_SRC_ALPHA", "GL_ONE_MINUS_SRC_ALPHA"]}])",
     [](CCNode* n, EngineLoaders* t) {
       auto* s = as<CCSprite>(n);
       EXPECT_TRUE(s->isFrameDisplayed(t->frame("crop_2.png")));  // the missing one changed nothing
       EXPECT_TRUE(s->isFlipX());
       EXPECT_FALSE(s->isFlipY());
       expectColor(s->getColor(), 200, 100, 50);
       EXPECT_EQ(s->getOpacity(), 128);
       EXPECT_EQ(s->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
     }},
    {"sprite from a texture file", "CCSprite",
     R"([{"name": "displayFrame", "type": "SpriteFrame", "value": "particles/fire.png"}])",
     [](CCNode* n, EngineLoaders*) {
       // The frame value is a single file path rather than a sheet and frame pair, so the sprite
       // is made from the whole texture.
       auto* s = as<CCSprite>(n);
       ASSERT_NE(s->getTexture(), nullptr);
       // addImage returns the cache's texture for that path, so pointer equality shows the sprite
       // uses the cached texture.
       EXPECT_EQ(s->getTexture(),
                 CCTextureCache::sharedTextureCache()->addImage("particles/fire.png"));
       // With no frame rectangle, the sprite's width must equal the full texture width.
       EXPECT_FLOAT_EQ(s->getContentSize().width, s->getTexture()->getContentSize().width);
     }},
    {"bitmap-font label", "CCLabelBMFont",
     R"([{"name": "fntFile", "type": "FntFile", "value": "fonts/score.fnt"},
         {"name": "string", "type": "Text", "value": "123"},
         {"name": "color", "type": "Color3", "value": [9, 8, 7]},
         {"name": "opacity", "type": "Byte", "value": 60},
         {"name": "blendFunc", "type": "BlendFunc", "value": [1, 771]}])",
     [](CCNode* n, EngineLoaders*) {
       auto* l = as<CCLabelBMFont>(n);
       EXPECT_STREQ(l->getFntFile(), "fonts/score.fnt");
       EXPECT_STREQ(l->getString(), "123");
       expectColor(l->getColor(), 9, 8, 7);
       EXPECT_EQ(l->getOpacity(), 60);
       EXPECT_EQ(l->getBlendFunc().dst, 771u);
       // A positive width shows the glyphs of "123" were laid out with the font file.
       EXPECT_GT(l->getContentSize().width, 0);
     }},
    {"system-font label", "CCLabelTTF",
     R"([{"name": "fontName", "type": "FontTTF", "value": "Arial"},
         {"name": "fontSize", "type": "FloatScale", "value": [18, "absolute"]},
         {"name": "string", "type": "Text", "value": "Hello"},
         {"name": "horizontalAlignment", "type": "IntegerLabeled", "value": 2},
         {"name": "verticalAlignment", "type": "IntegerLabeled", "value": 1},
         {"name": "dimensions", "type": "Size", "value": [200, 40]},
         {"name": "color", "type": "Color3", "value": [1, 1, 1]},
         {"name": "opacity", "type": "Byte", "value": 77},
         {"name": "blendFunc", "type": "BlendFunc", "value": [1, 1]}])",
     [](CCNode* n, EngineLoaders*) {
       auto* l = as<CCLabelTTF>(n);
       EXPECT_STREQ(l->getFontName(), "Arial");
       // The FloatScale value is given as a number and a scale kind, and the label gets the plain
       // 18 back.
       EXPECT_FLOAT_EQ(l->getFontSize(), 18);
       EXPECT_STREQ(l->getString(), "Hello");
       // Alignments are compared as integers, matching the labelled numbers given in the JSON.
       EXPECT_EQ(static_cast<int>(l->getHorizontalAlignment()), 2);
       EXPECT_EQ(static_cast<int>(l->getVerticalAlignment()), 1);
       EXPECT_FLOAT_EQ(l->getDimensions().width, 200);
       EXPECT_EQ(l->getOpacity(), 77);
       EXPECT_EQ(l->getBlendFunc().src, 1u);
     }},
    {"particle system", "CCParticleSystemQuad",
     R"([{"name": "emitterMode", "type": "IntegerLabeled", "value": 1},
         {"name": "posVar", "type": "Point", "value": [3, 4]},
         {"name": "gravity", "type": "Point", "value": [0, -10]},
         {"name": "emissionRate", "type": "Float", "value": 25},
         {"name": "duration", "type": "Float", "value": -1},
         {"name": "totalParticles", "type": "Integer", "value": 40},
         {"name": "life", "type": "FloatVar", "value": [2, 0.5]},
         {"name": "startSize", "type": "FloatVar", "value": [10, 1]},
         {"name": "endSize", "type": "FloatVar", "value": [11, 2]},
         {"name": "startSpin", "type": "FloatVar", "value": [12, 3]},
         {"name": "endSpin", "type": "FloatVar", "value": [13, 4]},
         {"name": "angle", "type": "FloatVar", "value": [90, 5]},
         {"name": "speed", "type": "FloatVar", "value": [14, 6]},
         {"name": "tangentialAccel", "type": "FloatVar", "value": [15, 7]},
         {"name": "radialAccel", "type": "FloatVar", "value": [16, 8]},
         {"name": "startRadius", "type": "FloatVar", "value": [17, 9]},
         {"name": "endRadius", "type": "FloatVar", "value": [18, 10]},
         {"name": "rotatePerSecond", "type": "FloatVar", "value": [19, 11]},
         {"name": "startColor", "type": "Color4FVar", "value": [[1, 0.5, 0.25, 1], [0, 0.125, 0, 0]]},
         {"name": "endColor", "type": "Color4FVar", "value": [[0, 0, 1, 0.5], [0.25, 0, 0, 0]]},
         {"name": "blendFunc", "type": "BlendFunc", "value": ["GL_SRC_ALPHA", "GL_ONE"]},
         {"name": "texture", "type": "Texture", "value": "particles/fire.png"}])",
     [](CCNode* n, EngineLoaders*) {
       auto* p = as<CCParticleSystemQuad>(n);
       EXPECT_EQ(p->getEmitterMode(), 1);
       EXPECT_FLOAT_EQ(p->getPosVar().y, 4);
       EXPECT_FLOAT_EQ(p->getGravity().y, -10);
       EXPECT_FLOAT_EQ(p->getEmissionRate(), 25);
       EXPECT_FLOAT_EQ(p->getDuration(), -1);
       EXPECT_EQ(p->getTotalParticles(), 40u);
       EXPECT_FLOAT_EQ(p->getLife(), 2);
       EXPECT_FLOAT_EQ(p->getLifeVar(), 0.5f);
       // Each row pairs a value with its variance, in the same order as the FloatVar properties in
       // the JSON.
       const float values[][2] = {{p->getStartSize(), p->getStartSizeVar()},
                                  {p->getEndSize(), p->getEndSizeVar()},
                                  {p->getStartSpin(), p->getStartSpinVar()},
                                  {p->getEndSpin(), p->getEndSpinVar()},
                                  {p->getAngle(), p->getAngleVar()},
                                  {p->getSpeed(), p->getSpeedVar()},
                                  {p->getTangentialAccel(), p->getTangentialAccelVar()},
                                  {p->getRadialAccel(), p->getRadialAccelVar()},
                                  {p->getStartRadius(), p->getStartRadiusVar()},
                                  {p->getEndRadius(), p->getEndRadiusVar()},
                                  {p->getRotatePerSecond(), p->getRotatePerSecondVar()}};
       const float want[][2] = {{10, 1}, {11, 2}, {12, 3}, {13, 4},  {90, 5}, {14, 6},
                                {15, 7}, {16, 8}, {17, 9}, {18, 10}, {19, 11}};
       // Row i of the readings must equal row i of want; i = 4 is the angle, 90 with variance 5.
       // The streamed index names the failing row.
       for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) {
         EXPECT_FLOAT_EQ(values[i][0], want[i][0]) << i;
         EXPECT_FLOAT_EQ(values[i][1], want[i][1]) << i;
       }
       // For Color4FVar, the first array is the colour and the second its variance; one channel of
       // each is checked.
       EXPECT_FLOAT_EQ(p->getStartColor().g, 0.5f);
       EXPECT_FLOAT_EQ(p->getStartColorVar().g, 0.125f);
       EXPECT_FLOAT_EQ(p->getEndColor().a, 0.5f);
       EXPECT_FLOAT_EQ(p->getEndColorVar().r, 0.25f);
       EXPECT_EQ(p->getBlendFunc().dst, static_cast<GLenum>(GL_ONE));
       EXPECT_EQ(p->getTexture(),
                 CCTextureCache::sharedTextureCache()->addImage("particles/fire.png"));
     }},
    {"nine-slice sprite", "CCScale9Sprite",
     R"([{"name": "spriteFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "cloud.png"]},
         {"name": "color", "type": "Color3", "value": [5, 6, 7]},
         {"name": "opacity", "type": "Byte", "value": 90},
         {"name": "blendFunc", "type": "BlendFunc", "value": [1, 1]},
         {"name": "contentSize", "type": "Size", "value": [999, 999]},
         {"name": "insetLeft", "type": "Float", "value": 4},
         {"name": "insetTop", "type": "Float", "value": 5},
         {"name": "insetRight", "type": "Float", "value": 6},
         {"name": "insetBottom", "type": "Float", "value": 7},
         {"name": "preferedSize", "type": "Size", "value": [120, 60]}])",
     [](CCNode* n, EngineLoaders*) {
       auto* s = as<CCScale9Sprite>(n);
       expectColor(s->getColor(), 5, 6, 7);
       EXPECT_EQ(s->getOpacity(), 90);
       // preferedSize, listed after contentSize, is what sets the sprite's size.
       EXPECT_FLOAT_EQ(s->getPreferredSize().width, 120);
       EXPECT_FLOAT_EQ(s->getContentSize().width, 120);  // the layout's content size is ignored
       EXPECT_FLOAT_EQ(s->getContentSize().height, 60);
       EXPECT_FLOAT_EQ(s->getInsetLeft(), 4);
       EXPECT_FLOAT_EQ(s->getInsetTop(), 5);
       EXPECT_FLOAT_EQ(s->getInsetRight(), 6);
       EXPECT_FLOAT_EQ(s->getInsetBottom(), 7);
     }},
    {"button", "CCControlButton",
     R"([{"name": "zoomOnTouchDown", "type": "Check", "value": false},
         {"name": "title|1", "type": "String", "value": "Buy"},
         {"name": "title|3", "type": "String", "value": "Sold out"},
         {"name": "titleTTF|1", "type": "FontTTF", "value": "Arial"},
         {"name": "titleTTFSize|1", "type": "FloatScale", "value": 21},
         {"name": "titleColor|2", "type": "Color3", "value": [250, 0, 0]},
         {"name": "labelAnchorPoint", "type": "Point", "value": [0.5, 0]},
         {"name": "preferedSize", "type": "Size", "value": [150, 44]},
         {"name": "backgroundSpriteFrame|1", "type": "SpriteFrame", "value": ["sprites/farm.plist", "cloud.png"]},
         {"name": "backgroundSpriteFrame|1", "type": "SpriteFrame", "value": ["sprites/farm.plist", "no_such.png"]},
         {"name": "selected", "type": "Check", "value": true},
         {"name": "enabled", "type": "Check", "value": false},
         {"name": "note", "type": "String", "value": "custom"}])",
     [](CCNode* n, EngineLoaders*) {
       // Names of the form "name|n" target a control state; the checks pair 1 with
       // CCControlStateNormal, 2 with CCControlStateHighlighted and 3 with CCControlStateDisabled.
       auto* b = as<CCControlButton>(n);
       EXPECT_FALSE(b->getZoomOnTouchDown());
       CCDictionary* titles = b->getTitleDispatchTable();
       ASSERT_NE(titles, nullptr);
       EXPECT_NE(titles->objectForKey(static_cast<long>(CCControlStateNormal)), nullptr);
       EXPECT_NE(titles->objectForKey(static_cast<long>(CCControlStateDisabled)), nullptr);
       // No title was given for state 2, so the highlighted slot stays empty even though
       // titleColor|2 was set.
       EXPECT_EQ(titles->objectForKey(static_cast<long>(CCControlStateHighlighted)), nullptr);
       EXPECT_STREQ(b->getTitleForState(CCControlStateDisabled)->getCString(), "Sold out");
       EXPECT_STREQ(b->getTitleTTFForState(CCControlStateNormal), "Arial");
       EXPECT_FLOAT_EQ(b->getTitleTTFSizeForState(CCControlStateNormal), 21);
       EXPECT_EQ(b->getTitleColorForState(CCControlStateHighlighted).r, 250);
       EXPECT_FLOAT_EQ(b->getLabelAnchorPoint().y, 0);
       EXPECT_FLOAT_EQ(b->getPreferredSize().width, 150);
       // The missing frame left the state-1 background as the cloud made it.
       EXPECT_NE(b->getBackgroundSpriteDispatchTable()->objectForKey(
                     static_cast<long>(CCControlStateNormal)),
                 nullptr);
       EXPECT_TRUE(b->isSelected());
       // "note" is not a button property, yet the case passes only if it logs no "Unexpected
       // property" line, as a String-typed unknown name.
       EXPECT_FALSE(b->isEnabled());
     }},
};

TEST_F(EngineLoaders, EveryPropertyReachesItsSetter) {
  for (const LoaderCase& c : kCases) {
    // Each case gets its own trace label and its own log sink, so a failure names its case and log
    // lines do not carry over between cases.
    SCOPED_TRACE(c.what);
    testkit::LogSink log;
    // For "CCMenu" this builds {"root": {"class": "CCMenu", "properties": [...]}} around the
    // case's list.
    CCNode* node = load(std::string(R"({"root": {"class": ")") + c.cls + R"(", "properties": )" +
                        c.properties + "}}");
    // A null root stops the whole loop, leaving later cases unrun.
    ASSERT_NE(node, nullptr);
    c.check(node, this);
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(line.find(c.forbiddenLog), std::string::npos) << line;
    }
  }
}

TEST_F(EngineLoaders, ButtonNamesOutsideItsTableGoToTheBase) {
  testkit::LogSink log;
  CCNode* node = load(R"({"root": {"class": "CCControlButton", "properties": [
      {"name": "title|4", "type": "String", "value": "x"},
      {"name": "fancyFont", "type": "FontTTF", "value": "Arial"},
      {"name": "titleTTFSize|9", "type": "FloatScale", "value": 3}]}})");
  ASSERT_NE(node, nullptr);
  // An unknown String-typed name is taken quietly as a custom property, while the FontTTF and
  // FloatScale names below are logged as unexpected.
  EXPECT_FALSE(log.contains("Unexpected property: 'title|4'!"));  // a custom property
  EXPECT_TRUE(log.contains("Unexpected property: 'fancyFont'!"));
  EXPECT_TRUE(log.contains("Unexpected property: 'titleTTFSize|9'!"));
}

TEST_F(EngineLoaders, ScrollViewTakesItsViewSizeAndNestedContainer) {
  // The nested file is written as cells.ccbi into the scratch folder, which is searched first,
  // while the layout names cells.ccb; the test expects the reader to find the written file.
  layouttest::writeFile("cells.ccbi", layouttest::compile(R"({"root": {"class": "CCLayerColor",
      "properties": [{"name": "contentSize", "type": "Size", "value": [300, 900]},
                     {"name": "color", "type": "Color3", "value": [0, 255, 0]}]}})"));
  CCNode* node = load(R"({"root": {"class": "CCScrollView", "properties": [
      {"name": "container", "type": "CCBFile", "value": "cells.ccb"},
      {"name": "contentSize", "type": "Size", "value": [300, 200]},
      {"name": "clipsToBounds", "type": "Check", "value": false},
      {"name": "bounces", "type": "Check", "value": false},
      {"name": "scale", "type": "Float", "value": 1.5},
      {"name": "direction", "type": "IntegerLabeled", "value": 1}]}})");
  ASSERT_NE(node, nullptr);
  auto* view = as<CCScrollView>(node);
  // The view size comes from the layout's contentSize of 300 x 200.
  EXPECT_FLOAT_EQ(view->getViewSize().width, 300);
  EXPECT_FLOAT_EQ(view->getViewSize().height, 200);
  ASSERT_NE(dynamic_cast<CCLayerColor*>(view->getContainer()), nullptr);
  EXPECT_FLOAT_EQ(view->getContentSize().height, 900);  // the container's, untouched
  // These flags have no getters, so the test reads the members directly.
  EXPECT_FALSE(view->m_bClippingToBounds);
  EXPECT_FALSE(view->m_bBounceable);
  EXPECT_FLOAT_EQ(view->getScale(), 1.5f);
  EXPECT_EQ(static_cast<int>(view->getDirection()), 1);
}

// A labelled integer outside its labels is refused with a line; the node
// keeps the value it had (an enum cannot hold an arbitrary file number).
TEST_F(EngineLoaders, LabelledIntegersOutsideTheirLabelsAreIgnored) {
  testkit::LogSink log;
  CCNode* view = load(R"({"root": {"class": "CCScrollView", "properties": [
      {"name": "direction", "type": "IntegerLabeled", "value": 7}]}})");
  ASSERT_NE(view, nullptr);
  // The default direction is left in place after the refused 7.
  EXPECT_EQ(as<CCScrollView>(view)->getDirection(), kCCScrollViewDirectionBoth);
  EXPECT_TRUE(log.contains("scroll direction 7 is not 0 to 2"));
  CCNode* label = load(R"({"root": {"class": "CCLabelTTF", "properties": [
      {"name": "horizontalAlignment", "type": "IntegerLabeled", "value": -1},
      {"name": "verticalAlignment", "type": "IntegerLabeled", "value": 3}]}})");
  ASSERT_NE(label, nullptr);
  // Both out-of-range alignments leave the label's defaults, left and top.
  EXPECT_EQ(as<CCLabelTTF>(label)->getHorizontalAlignment(), kCCTextAlignmentLeft);
  EXPECT_EQ(as<CCLabelTTF>(label)->getVerticalAlignment(), kCCVerticalTextAlignmentTop);
  EXPECT_TRUE(log.contains("horizontalAlignment -1 is not 0 to 2"));
  EXPECT_TRUE(log.contains("verticalAlignment 3 is not 0 to 2"));
}

}  // namespace

// A load that fails after a particle system was made frees it: the system
// schedules its update when made, and the scheduler kept every dropped one
// alive (and stepped it every frame) for ever.
TEST_F(EngineLoaders, AFailedLoadLetsGoOfItsParticleSystems) {
  // The particle system is handed to the owner as member m_fire before the trailing CCLayer child
  // is read, so each broken variant below fails after the system exists.
  const layouttest::Bytes good = layouttest::compile(R"({"root": {"class": "CCNode",
    "children": [{"class": "CCParticleSystemQuad", "member": {"name": "m_fire", "target": "owner"},
                  "properties": [{"name": "totalParticles", "type": "Integer", "value": 10}]},
                 {"class": "CCLayer"}]}})");
  // Empty bytes mean the writer refused the layout and compile() already reported it.
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* what;
    layouttest::Bytes bytes;
  };
  layouttest::Bytes noLoader = good;
  // The last child's class renamed to one without a loader.
  const std::string cls = "CCLayer";
  // The first "CCLayer" in the stream gets its first byte changed to 'X', giving a class name with
  // no loader.
  auto at = std::search(noLoader.begin(), noLoader.end(), cls.begin(), cls.end());
  ASSERT_NE(at, noLoader.end());
  *at = 'X';
  const Case cases[] = {
      {"cut before the last child", layouttest::Bytes(good.begin(), good.end() - 3)},
      {"a child without a loader", noLoader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The owner records the member assignment, which is the only handle the test gets on the
    // particle system once the load fails.
    layouttest::RecordingTarget* owner = layouttest::RecordingTarget::create();
    testkit::LogSink log;
    // Read through readBytes rather than load, because there is no root to keep.
    EXPECT_EQ(layouttest::readBytes(c.bytes, owner), nullptr);
    ASSERT_EQ(owner->members.size(), 1u);
    CCNode* fire = owner->members[0].second;
    ASSERT_NE(dynamic_cast<CCParticleSystemQuad*>(fire), nullptr);
    // The test's own retain keeps the node alive across the frame, and the recorded pointer is
    // dropped from the owner.
    fire->retain();
    owner->members.clear();
    pump.step();  // the dropped tree's autoreleased nodes go
    // A count of 1 means only the test's retain is left, so neither the scheduler nor the dropped
    // tree still holds the system.
    EXPECT_EQ(fire->retainCount(), 1u);
    // This release is the last one, so the system is freed here.
    fire->release();
  }
}
