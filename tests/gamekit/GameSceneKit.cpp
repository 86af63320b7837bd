#include "gamekit/GameSceneKit.h"
#include "Controller/TKIsoInitManager.h"
#include "Util/Conf/TKDatabaseDefault.h"

#include "View/Dlg/Hud/Gui.h"

#include "View/Iso/TKIsoEntity.h"

#include <cstdlib>
#include <string>

#include "Ext/TKTextureController.h"
#include "View/Layer/IsoStage/TKLayerBuilding.h"
#include "View/Layer/TKGameUILayer.h"
#include "gamekit/GameEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "platform/linux/CCEGLView.h"

// The test harness's GL view when the program has it (the tests); the
// benchmarks, which do not, open the engine's view themselves.
namespace testkit {
engine2d::CCEGLView* ensureGLView(int width, int height) __attribute__((weak));
}
#include "View/Layer/IsoStage/TKLayerMovable.h"
#include "View/Layer/IsoStage/TKLayerAnimation.h"

namespace {

engine2d::CCNode* addLayer(engine2d::CCNode* parent, int tag) {
  engine2d::CCNode* layer = engine2d::CCLayer::create();
  parent->addChild(layer, tag, tag);
  return layer;
}

bool g_made = false;
engine2d::CCScene* g_scene = nullptr;       // the game's scene in this GL context, retained
engine2d::CCEGLView* g_view = nullptr;      // the view it was made in
unsigned int g_windowId = 0;                // and that view's window
engine2d::CCScene* g_testScene = nullptr;   // a test's own scene, retained

// Whether the scene's view is still the current one. No view at all means
// a director that ended took it (a screenshot test's, say): the scene's
// pictures went with it, and drawing needs a new view and scene.
bool sameView() {
  engine2d::CCEGLView* view = engine2d::CCEGLView::existingOpenGLView();
  return view != nullptr && view == g_view && view->getWindowID() == g_windowId;
}

// The game scene for UIUtil: a test's own, else the game's.
void install() { TillKeep::TKGameScene::useScene(g_testScene != nullptr ? g_testScene : g_scene); }

// The game's scene, with the containers the HUD and dialogs add. Made again
// when the GL view changed (a director that ended took its view, and the
// pictures and buffers of the old scene with it); in the game the scene
// lives as long as its one view.
engine2d::CCScene* ownScene(bool fresh = false) {
  if (g_scene != nullptr && sameView() && !fresh) return g_scene;
  g_made = true;
  // The old scene goes first: its pictures give their GL names back, and in
  // a new context those names must not be the new scene's.
  TillKeep::TKGameScene::useScene(g_testScene);
  // The HUD the old scene showed drew with the old context's pictures.
  TillKeep::Gui::purgeShared();
  if (g_scene != nullptr) g_scene->release();
  g_scene = nullptr;
  // The stage draws the game's scenery: made in a GL context, from the
  // game's resources whatever the test reads otherwise.
  if (engine2d::CCEGLView::existingOpenGLView() == nullptr && testkit::ensureGLView != nullptr) {
    testkit::ensureGLView(480, 320);
  } else if (engine2d::CCEGLView::existingOpenGLView() == nullptr) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
    view->setFrameSize(480, 320);
    view->makeCurrent();
  }
  // The frame index stays the test's own (it is read once, when the
  // texture controller is made).
  TillKeep::TKTextureController::shared();
  const std::string root = engine2d::CCFileUtilsLinux::getResourceRoot();
  engine2d::CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
  TillKeep::TKGameScene* layer = TillKeep::TKGameScene::create();
  engine2d::CCFileUtilsLinux::setResourceRoot(root);
  if (layer == nullptr) std::abort();  // the game scene could not be made
  engine2d::CCScene* scene = engine2d::CCScene::create();
  scene->addChild(layer, 0, TillKeep::TKGameScene::kRootLayerTag);
  engine2d::CCNode* ui = layer->getChildByTag(TillKeep::TKGameScene::kUiTag);
  for (int tag : {2100, 2300}) addLayer(ui, tag);
  engine2d::CCNode* popups = ui->getChildByTag(2400);
  for (int tag : {2401, 2402, 2403, 2404, 2467}) addLayer(popups, tag);
  scene->retain();
  g_scene = scene;
  g_view = engine2d::CCEGLView::existingOpenGLView();
  g_windowId = g_view != nullptr ? g_view->getWindowID() : 0;
  install();
  return g_scene;
}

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

bool gameSceneMade() { return g_made; }

TillKeep::TKGameScene* gameSceneLayer() {
  return static_cast<TillKeep::TKGameScene*>(
      ownScene()->getChildByTag(TillKeep::TKGameScene::kRootLayerTag));
}

TillKeep::TKGameIsoStageLayer* isoStage() { return gameSceneLayer()->getStageLayer(); }

TillKeep::TKViewport* viewport() { return gameSceneLayer()->getmapViewLayer(); }

TillKeep::TKGameUILayer* uiLayer() { return gameSceneLayer()->getUILayer(); }

void resetIsoStage() {
  if (!g_made) return;  // nothing placed yet
  isoStage()->moveStateRefresh();
  isoStage()->getMovableLayer()->removeAllChildrenWithCleanup(true);
  isoStage()->setIsBuy(false);
  isoStage()->getBuildingLayer()->removeAllChildrenWithCleanup(true);
  // Reward flights still in the air land in nobody's account: an icon an
  // earlier test flew would otherwise credit its experience to the next
  // test's player when it lands there.
  if (engine2d::CCNode* loot = uiLayer()->getChildByTag(TillKeep::TKGameUILayer::kLootTag)) {
    loot->removeAllChildrenWithCleanup(true);
  }
}

void purgeConfiguration() {
  if (g_made) {
    TillKeep::TKIsoInitManager::shared()->clear();
    isoStage()->dispose();
    resetIsoStage();
  }
  TillKeep::TKDatabaseDefault::purgeShared();
}

void setViewportMap(const engine2d::CCSize& mapSize, float zoom) {
  viewport()->setMapSize(engine2d::CCSize(mapSize.width / zoom, mapSize.height / zoom));
  viewport()->setCurZoomScale(zoom);
  isoStage()->setScale(zoom);
}

void resetViewport() {
  TillKeep::TKViewport* v = viewport();
  v->unscheduleAll();
  v->setForceStopScroll(false);
  v->setMovable(true);
  v->setTouchable(true);
  setViewportMap(engine2d::CCSize(2000, 1000), 1.0f);
}

void useGameScene(engine2d::CCScene* scene) {
  if (scene != nullptr) scene->retain();
  if (g_testScene != nullptr) g_testScene->release();
  g_testScene = scene;
  ownScene();
  install();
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

namespace {
// Hands every node of the tree to the director's scheduler and action
// manager: a director that ended and started again has new ones, and the
// game scene outlives it.
void adoptDirector(engine2d::CCNode* node, engine2d::CCScheduler* scheduler,
                   engine2d::CCActionManager* actions) {
  node->setScheduler(scheduler);
  node->setActionManager(actions);
  engine2d::CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    adoptDirector(static_cast<engine2d::CCNode*>(children->objectAtIndex(i)), scheduler, actions);
  }
}
}  // namespace

void resetGameScene() {
  // A new scene whenever the tests start their scene again: the director
  // may have changed its GL context since (its pictures and buffers went
  // with the old one).
  ownScene(true);
  engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
  adoptDirector(ownScene(), director->getScheduler(), director->getActionManager());
  engine2d::CCNode* ui = uiLayer();
  for (int tag : {2500, 2501, 2600}) {
    ui->getChildByTag(tag)->removeAllChildrenWithCleanup(true);
    ui->getChildByTag(tag)->setScale(1.0f);
  }
  isoStage()->getAnimationLayer()->removeAllChildrenWithCleanup(true);
  isoStage()->getMovableLayer()->removeAllChildrenWithCleanup(true);
  ui->setPosition(engine2d::CCPointZero);
  isoStage()->setPosition(engine2d::CCPointZero);
  isoStage()->setScale(1.0f);
}

void setIsoStageViewPorts(const engine2d::CCRect& viewPort, const engine2d::CCRect& initViewPort) {
  isoStage()->setViewPorts(viewPort, initViewPort);
}

std::vector<TillKeep::TKIsoEntity*> outTileObjects() {
  std::vector<TillKeep::TKIsoEntity*> out;
  engine2d::CCArray* list = isoStage()->getOutTileArray();
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    out.push_back(dynamic_cast<TillKeep::TKIsoEntity*>(list->objectAtIndex(i)));
  }
  return out;
}

}  // namespace gamekit
