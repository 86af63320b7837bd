#include "gamekit/doubles/TKGameScene.h"

#include "gamekit/doubles/TKGameIsoStageLayer.h"

namespace {

engine2d::CCNode* addLayer(engine2d::CCNode* parent, int tag) {
  engine2d::CCNode* layer = engine2d::CCLayer::create();
  parent->addChild(layer, tag, tag);
  return layer;
}

engine2d::CCScene* build() {
  engine2d::CCScene* scene = engine2d::CCScene::create();
  scene->retain();
  engine2d::CCLayer* root = engine2d::CCLayer::create();
  scene->addChild(root, 0, TillKeep::TKGameScene::kRootLayerTag);
  root->addChild(gamekit::isoStage(), 1000, 1000);
  auto* ui = new TillKeep::TKGameUILayer();
  ui->init();
  ui->autorelease();
  root->addChild(ui, 2000, 2000);
  for (int tag : {2100, 2300, 2500, 2501, 2600}) {
    addLayer(ui, tag);
  }
  engine2d::CCNode* popups = addLayer(ui, 2400);
  for (int tag : {2401, 2402, 2403, 2404, 2467}) {
    addLayer(popups, tag);
  }
  return scene;
}

}  // namespace

namespace gamekit {

TillKeep::TKGameUILayer* uiLayer() {
  return static_cast<TillKeep::TKGameUILayer*>(
      TillKeep::TKGameScene::scene()->getChildByTag(TillKeep::TKGameScene::kRootLayerTag)
          ->getChildByTag(2000));
}

void resetGameScene() {
  engine2d::CCNode* ui = uiLayer();
  for (int tag : {2500, 2501, 2600}) {
    ui->getChildByTag(tag)->removeAllChildrenWithCleanup(true);
    ui->getChildByTag(tag)->setScale(1.0f);
  }
  for (int tag : {1400, 1500}) {
    isoStage()->getChildByTag(tag)->removeAllChildrenWithCleanup(true);
  }
  ui->setPosition(engine2d::CCPointZero);
  isoStage()->setPosition(engine2d::CCPointZero);
  isoStage()->setScale(1.0f);
}

}  // namespace gamekit

namespace TillKeep {

engine2d::CCScene* TKGameScene::scene() {
  static engine2d::CCScene* s_scene = build();
  return s_scene;
}

}  // namespace TillKeep
