// A small farm of animated sprites from a packed sheet (Resources/sprites,
// made by tools/sheetpack), all drawn by one batch node in one draw call, over
// a background whose colour answers input:
//
//   click / tap      next colour                (targeted touch handler)
//   type r, g or b   red, green or blue         (text-input delegate)

#include "DemoRegistry.h"

USING_NS_CC;

namespace {

struct Colour {
  const char* name;
  GLubyte r, g, b;
};

const Colour kColours[] = {
    {"night", 26, 31, 56}, {"red", 204, 51, 51},     {"green", 51, 179, 77},
    {"blue", 51, 89, 217}, {"orange", 242, 153, 26},
};
constexpr int kColourCount = sizeof(kColours) / sizeof(kColours[0]);

// The background: takes taps and typed letters and changes colour.
class FarmBackground : public CCLayerColor, public CCIMEDelegate {
 public:
  static FarmBackground* create() {
    FarmBackground* layer = new FarmBackground();
    if (layer->initWithColor(ccc4(0, 0, 0, 255))) {
      layer->setTouchMode(kCCTouchesOneByOne);
      layer->setTouchEnabled(true);
      layer->apply(0);
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  void apply(int index) {
    m_index = index;
    const Colour& c = kColours[index];
    setColor(ccc3(c.r, c.g, c.b));
  }

  bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
    apply((m_index + 1) % kColourCount);
    const CCPoint p = touch->getLocation();
    CCLog("demo: touch at (%.0f, %.0f) -> %s", p.x, p.y, kColours[m_index].name);
    return true;
  }

  void onEnter() override {
    CCLayerColor::onEnter();
    attachWithIME();
  }
  void onExit() override {
    detachWithIME();
    CCLayerColor::onExit();
  }

  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void insertText(const char* text, int len) override {
    const char wanted[] = {'r', 'g', 'b'};
    for (int i = 0; i < len; ++i) {
      for (int k = 0; k < 3; ++k) {
        if (text[i] == wanted[k]) {
          apply(k + 1);
          CCLog("demo: typed '%c' -> %s", text[i], kColours[m_index].name);
        }
      }
    }
  }

 private:
  int m_index = 0;
};

// Rows of crops that grow and start over, hens walking to and fro, clouds
// drifting, every sprite a frame of one sheet under one batch node. Null
// (logged) when the sheet cannot be loaded.
CCSpriteBatchNode* makeFarm() {
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  frames->addSpriteFramesWithFile("sprites/farm.plist");
  CCAnimationCache* animations = CCAnimationCache::sharedAnimationCache();
  animations->addAnimationsWithFile("sprites/farm_animations.plist");
  CCAnimation* grow = animations->animationByName("crop_grow");
  CCAnimation* walk = animations->animationByName("hen_walk");
  CCSpriteBatchNode* farm = CCSpriteBatchNode::create("sprites/farm.png", 64);
  if (farm == nullptr || grow == nullptr || walk == nullptr ||
      frames->spriteFrameByName("cloud.png") == nullptr) {
    CCLog("demo: the farm sheet is missing; showing the plain screen");
    return nullptr;
  }

  // Three rows of crops, each plant a little behind its neighbour.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 8; ++col) {
      CCSprite* crop = CCSprite::createWithSpriteFrame(frames->spriteFrameByName("crop_1.png"));
      crop->setAnchorPoint(CCPoint(0.5f, 0));
      crop->setPosition(CCPoint(100.0f + col * 40 + (row % 2) * 20, 30.0f + row * 36));
      const float wait = 0.3f * static_cast<float>((col + row * 3) % 8);
      crop->runAction(CCRepeatForever::create(
          CCSequence::create(CCDelayTime::create(wait), CCAnimate::create(grow),
                             CCDelayTime::create(2.4f - wait), nullptr)));
      farm->addChild(crop, 2 - row);  // nearer rows in front
    }
  }

  // Hens pacing between the field and the fence.
  for (int i = 0; i < 4; ++i) {
    CCSprite* hen = CCSprite::createWithSpriteFrame(frames->spriteFrameByName("hen_1.png"));
    hen->setAnchorPoint(CCPoint(0.5f, 0));
    const float y = 150.0f + i * 22;
    hen->setPosition(CCPoint(60.0f + i * 50, y));
    const float distance = 180.0f - i * 20;
    const float seconds = distance / 45;
    hen->runAction(CCRepeatForever::create(CCAnimate::create(walk)));
    hen->runAction(CCRepeatForever::create(CCSequence::create(
        CCMoveBy::create(seconds, CCPoint(distance, 0)), CCFlipX::create(true),
        CCMoveBy::create(seconds, CCPoint(-distance, 0)), CCFlipX::create(false), nullptr)));
    farm->addChild(hen, 10 - i);
  }

  // Clouds drifting over everything.
  for (int i = 0; i < 3; ++i) {
    CCSprite* cloud = CCSprite::createWithSpriteFrame(frames->spriteFrameByName("cloud.png"));
    cloud->setPosition(CCPoint(60.0f + i * 150, 290.0f - (i % 2) * 18));
    cloud->setScale(1.0f + 0.25f * static_cast<float>(i % 2));
    const float drift = 40.0f + i * 10;
    cloud->runAction(CCRepeatForever::create(
        CCSequence::create(CCMoveBy::create(6.0f, CCPoint(drift, 0)),
                           CCMoveBy::create(6.0f, CCPoint(-drift, 0)), nullptr)));
    farm->addChild(cloud, 20);
  }
  return farm;
}

CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  if (scene == nullptr) {
    return nullptr;
  }
  if (FarmBackground* background = FarmBackground::create()) {
    scene->addChild(background, -1);
  }
  if (CCSpriteBatchNode* farm = makeFarm()) {
    scene->addChild(farm);
    CCLog("demo: %u farm sprites in one batch node", farm->getDescendants()->count());
  }
  return scene;
}

demo::Registration reg("Sprite farm", &makeScene);

}  // namespace
