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

engine2d::CCScene* g_override = nullptr;

// The node of `tag` under `parent`, made (a plain node at the origin) when
// missing.
engine2d::CCNode* pathNode(engine2d::CCNode* parent, int tag) {
  engine2d::CCNode* node = parent->getChildByTag(tag);
  if (node == nullptr) {
    node = engine2d::CCNode::create();
    parent->addChild(node, tag, tag);
  }
  return node;
}

}  // namespace

namespace gamekit {

void useGameScene(engine2d::CCScene* scene) {
  if (scene != nullptr) scene->retain();
  if (g_override != nullptr) g_override->release();
  g_override = scene;
}

void setContainer(int tag, engine2d::CCNode* node) {
  engine2d::CCNode* top = node;
  while (top->getParent() != nullptr) top = top->getParent();
  auto* scene = dynamic_cast<engine2d::CCScene*>(top);
  if (scene == nullptr || scene == node) return;
  useGameScene(scene);
  engine2d::CCNode* root = pathNode(scene, TillKeep::TKGameScene::kRootLayerTag);
  // The number of the layer the container sits in: the stage 1000 for
  // 1100 to 1500, the popup layer 2400 for 2401 to 2467, the interface
  // layer 2000 for the rest of 2100 to 2600; the root layer for 1000, 2000.
  int parentTag = 0;
  if (tag > 1000 && tag < 2000) parentTag = 1000;
  if (tag > 2000 && tag < 3000) parentTag = tag > 2400 && tag < 2500 ? 2400 : 2000;
  // Moves `child` under `parent` as `childTag`, keeping its z-order.
  auto adopt = [](engine2d::CCNode* parent, engine2d::CCNode* child, int childTag) {
    if (child->getParent() == parent) {
      child->setTag(childTag);
      return;
    }
    engine2d::CCNode* old = parent->getChildByTag(childTag);
    if (old != nullptr) parent->removeChild(old, true);
    child->retain();
    const int z = child->getZOrder();
    child->removeFromParentAndCleanup(false);
    parent->addChild(child, z, childTag);
    child->release();
  };
  if (parentTag == 0) {
    adopt(root, node, tag);
    return;
  }
  engine2d::CCNode* holder = node->getParent();
  if (holder == scene) {
    // A container straight in the scene: plain layers lead to it.
    engine2d::CCNode* parent = root;
    if (parentTag == 2400) parent = pathNode(root, 2000);
    adopt(pathNode(parent, parentTag), node, tag);
    return;
  }
  // A container inside a node of the test's (a scaled stage, say): that
  // node becomes the layer it sits in.
  node->setTag(tag);
  if (parentTag == 2400) {
    adopt(pathNode(root, 2000), holder, 2400);
  } else {
    adopt(root, holder, parentTag);
  }
}

void resetContainers() { useGameScene(nullptr); }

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
  return g_override != nullptr ? g_override : s_scene;
}

}  // namespace TillKeep
