// Text and effects: system-font labels in two languages (the Chinese one
// falls back to the CJK font), a bitmap-font score counting up
// (Resources/fonts, made by tools/fntgen), two particle effects
// (Resources/particles, made by tools/particles) and a radial progress
// timer sweeping round and round.

#include <cstdio>
#include <vector>

#include "DemoRegistry.h"

// Builds a single scene whose labels, particles and timer are added directly to it. A ScoreCounter
// node sits beside the bitmap label it rewrites each frame. whiteSquare makes the texture that the
// progress timer sweeps over. When the score font or the fire plist cannot be loaded, the scene
// logs a line and leaves that part out instead of failing.
USING_NS_CC;

namespace {

// Counts the score up ten points a tenth of a second.
class ScoreCounter : public CCNode {
 public:
  static ScoreCounter* create(CCLabelBMFont* label) {
    ScoreCounter* counter = new ScoreCounter();
    counter->m_label = label;
    counter->init();
    counter->autorelease();
    return counter;
  }
  void onEnter() override {
    CCNode::onEnter();
    // Scheduling in onEnter rather than at creation means counting starts only once the node is
    // part of the running scene.
    scheduleUpdate();
  }
  void update(float dt) override {
    m_elapsed += dt;
    // The loop catches up after slow frames: with nothing left over, a dt of 0.25 s runs two steps
    // (the score rises by 20) and keeps 0.05 s for the next frame.
    while (m_elapsed >= 0.1f) {
      m_elapsed -= 0.1f;
      m_score += 10;
      char text[32];
      snprintf(text, sizeof(text), "Score: %d", m_score);
      m_label->setString(text);
    }
  }

 private:
  CCLabelBMFont* m_label = nullptr;
  float m_elapsed = 0;
  int m_score = 0;
};

// A solid white square texture of the given size.
CCTexture2D* whiteSquare(int size) {
  // Four bytes per pixel, all set to 255, give fully opaque white RGBA; a size of 80 makes 25,600
  // bytes.
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4, 255);
  CCTexture2D* texture = new CCTexture2D();
  texture->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, size, size,
                        CCSize(static_cast<float>(size), static_cast<float>(size)));
  texture->autorelease();
  return texture;
}

CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  if (scene == nullptr) {
    return nullptr;
  }
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  // Z order -1 keeps the background behind every other child of the scene.
  if (CCLayerColor* background = CCLayerColor::create(ccc4(24, 30, 48, 255))) {
    scene->addChild(background, -1);
  }

  if (CCLabelTTF* english = CCLabelTTF::create("Welcome to the farm", "Helvetica", 26)) {
    english->enableStroke(ccc3(90, 50, 10), 2);
    english->setColor(ccc3(255, 230, 150));
    english->setPosition(CCPoint(size.width / 2, size.height - 30));
    scene->addChild(english);
  }
  if (CCLabelTTF* chinese = CCLabelTTF::create("欢迎来到农场", "Helvetica", 26)) {
    chinese->setColor(ccc3(180, 240, 180));
    chinese->setPosition(CCPoint(size.width / 2, size.height - 66));
    scene->addChild(chinese);
  }

  if (CCLabelBMFont* score = CCLabelBMFont::create("Score: 0", "fonts/score.fnt")) {
    score->setAnchorPoint(CCPoint(0, 0.5f));
    score->setPosition(CCPoint(16, size.height - 110));
    score->setColor(ccc3(255, 210, 80));
    scene->addChild(score);
    scene->addChild(ScoreCounter::create(score));
  } else {
    CCLog("demo: fonts/score.fnt is missing (tools/fntgen/make_fonts.sh makes it)");
  }

  if (CCParticleSystemQuad* fire = CCParticleSystemQuad::create("particles/fire.plist")) {
    fire->setPosition(CCPoint(size.width * 0.25f, 40));
    scene->addChild(fire);
  } else {
    CCLog("demo: particles/fire.plist is missing (tools/particles/make_particles.py)");
  }
  // Unlike the fire, a missing ring plist is skipped without a log line.
  if (CCParticleSystemQuad* ring = CCParticleSystemQuad::create("particles/ring.plist")) {
    ring->setPosition(CCPoint(size.width * 0.5f, size.height * 0.4f));
    scene->addChild(ring);
  }

  // The texture is white, so setColor gives the disc exactly this green.
  CCSprite* disc = CCSprite::createWithTexture(whiteSquare(80));
  disc->setColor(ccc3(90, 200, 120));
  if (CCProgressTimer* timer = CCProgressTimer::create(disc)) {
    timer->setPosition(CCPoint(size.width * 0.8f, size.height * 0.35f));
    // Each three-second pass runs from 0 to 100 percent, and the next pass starts again from 0.
    timer->runAction(CCRepeatForever::create(CCProgressFromTo::create(3, 0, 100)));
    scene->addChild(timer);
  }
  return scene;
}

demo::Registration reg("Labels and effects", &makeScene);

}  // namespace
