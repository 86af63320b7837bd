// Grid actions: a picture of coloured bands breaks into tiles that fade out
// row by row from the top, then comes back whole, over and over.

#include "DemoRegistry.h"

USING_NS_CC;

namespace {

CCScene* makeScene() {
  CCScene* scene = CCScene::create();
  if (scene == nullptr) {
    return nullptr;
  }
  scene->addChild(CCLayerColor::create(ccc4(20, 20, 30, 255)));

  // The gridded node: a gradient with three bars on it.
  CCNode* picture = CCNode::create();
  picture->addChild(CCLayerGradient::create(ccc4(250, 200, 60, 255), ccc4(200, 60, 120, 255)));
  for (int i = 0; i < 3; ++i) {
    CCLayerColor* bar = CCLayerColor::create(ccc4(40, 90 + 60 * i, 200, 255), 60, 200);
    bar->setPosition(CCPoint(100.0f + 110 * i, 60));
    picture->addChild(bar);
  }
  picture->runAction(CCRepeatForever::create(CCSequence::create(
      CCDelayTime::create(0.3f), CCFadeOutDownTiles::create(1.5f, CCSize(16, 12)),
      CCStopGrid::create(), CCDelayTime::create(0.6f), nullptr)));
  scene->addChild(picture);
  return scene;
}

demo::Registration reg("Grid", &makeScene);

}  // namespace
