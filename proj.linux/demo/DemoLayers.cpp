// Colour and gradient layers: a translucent colour layer over a gradient
// whose direction turns, and a small colour layer that pulses.

#include <cmath>

#include "DemoRegistry.h"

// Builds one scene of three stacked layers: a TurningGradient that schedules its own update when
// created, a white band at alpha 96 over it, and a green box whose opacity pulses. Each update
// adds the elapsed seconds to the angle and sets the gradient vector to the unit vector at that
// angle, so the gradient turns one radian per second.
USING_NS_CC;

namespace {

class TurningGradient : public CCLayerGradient {
 public:
  static TurningGradient* create() {
    TurningGradient* layer = new TurningGradient();
    if (layer->initWithColor(ccc4(230, 120, 40, 255), ccc4(40, 60, 160, 255))) {
      layer->scheduleUpdate();
      layer->autorelease();
      return layer;
    }
    delete layer;
    return nullptr;
  }

  void update(float dt) override {
    m_angle += dt;
    setVector(CCPoint(std::cos(m_angle), std::sin(m_angle)));
  }

 private:
  // Starting at minus a quarter turn makes the first vector (0, -1), pointing straight down.
  float m_angle = -1.5707963f;
};

CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  if (scene == nullptr) {
    return nullptr;
  }
  scene->addChild(TurningGradient::create());

  CCLayerColor* band = CCLayerColor::create(ccc4(255, 255, 255, 96), 480, 60);
  band->setPosition(CCPoint(0, 130));
  scene->addChild(band);

  CCLayerColor* box = CCLayerColor::create(ccc4(40, 200, 90, 255), 80, 80);
  box->setPosition(CCPoint(200, 200));
  // Opacity falls to 60 and climbs back to 255, one full pulse every 1.6 s.
  box->runAction(CCRepeatForever::create(
      CCSequence::create(CCFadeTo::create(0.8f, 60), CCFadeTo::create(0.8f, 255), nullptr)));
  scene->addChild(box);
  return scene;
}

demo::Registration reg("Layers", &makeScene);

}  // namespace
