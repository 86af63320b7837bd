/*
 * Builds the process-wide game scene and its three layers, and hands each layer to the shared game
 * controller. onEnter preloads art and popups, places the player's map once, and schedules two
 * ticks, one per frame and one per second. Each tick goes first to the stage and then to the
 * controller, and both are skipped while the controller is loading a world.
 */
#include "View/Scene/TKGameScene.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKInputController.h"
#include "Controller/TKPayController.h"
#include "Ext/Shader/TKSkeletonDataManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TKPopup.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKGameUILayer.h"

using engine2d::CCPoint;

using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

engine2d::CCScene* s_scene = nullptr;     // the game's own scene
// Retained by useScene and released when it is replaced; scene() returns it ahead of the game's
// own.
engine2d::CCScene* s_override = nullptr;  // a test's scene, retained

// Frames above 480 x 320 pixels may zoom further out.
const float kSmallFramePixels = 153600.0f;

// Objects that are not a TKPopup, null included, are skipped silently, since dynamic_cast yields
// null for them.
void preloadPopup(engine2d::CCObject* object) {
  if (auto* popup = dynamic_cast<TKPopup*>(object)) popup->preload();
}

}  // namespace

engine2d::CCScene* TKGameScene::scene() {
  if (s_override != nullptr) return s_override;
  if (s_scene == nullptr) {
    // On failure s_scene stays null, so the next call tries to build the scene again.
    TKGameScene* layer = TKGameScene::create();
    if (layer == nullptr) return nullptr;
    s_scene = engine2d::CCScene::create();
    // Kept for the whole process: the game never leaves this scene, and a
    // director that lets it go must not leave this pointer dangling.
    s_scene->retain();
    s_scene->addChild(layer, 0, kRootLayerTag);
  }
  return s_scene;
}

void TKGameScene::useScene(engine2d::CCScene* scene) {
  // Retaining before releasing keeps a scene alive when the same one is passed again. Null
  // releases the old scene and clears the override.
  CC_SAFE_RETAIN(scene);
  CC_SAFE_RELEASE(s_override);
  s_override = scene;
}

TKGameScene* TKGameScene::create() {
  auto* layer = new TKGameScene();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

TKGameScene::~TKGameScene() = default;

bool TKGameScene::init() {
  if (!engine2d::CCLayer::init()) return false;
  setTouchMode(engine2d::kCCTouchesAllAtOnce);
  setAccelerometerEnabled(false);
  initGameLayers();
  // All three layers must exist. initGameLayers stops at the first one that fails and leaves the
  // rest null.
  if (stageLayer != nullptr && uiLayer != nullptr && mapViewLayer != nullptr) return true;
  // A scene that could not be made frees its layers with it: the controller
  // must not keep pointing at them.
  TKGameController* controller = TKGameController::shared();
  // Each pointer is cleared only if the controller still holds this scene's layer, so a layer
  // another scene registered is not touched.
  if (controller->getIsoStage() == stageLayer) controller->setIsoStage(nullptr);
  if (controller->getUILayer() == uiLayer) controller->setUILayer(nullptr);
  if (controller->getMapViewport() == mapViewLayer) controller->setMapViewport(nullptr);
  return false;
}

float TKGameScene::minimumZoom(float rate, float frameWidth, float frameHeight) {
  // Example at rate 1: a 960 x 640 frame (614400 pixels) gets 0.27, while a 480 x 320 frame
  // (exactly 153600) is not above the bound and gets 0.5.
  return frameWidth * frameHeight > kSmallFramePixels ? rate * 0.3f * 0.9f : rate * 0.5f;
}

// 1.23 x 1.3 = 1.599 times the rate, e.g. about 3.2 at rate 2.
float TKGameScene::maximumZoom(float rate) { return rate * 1.23f * 1.3f; }

void TKGameScene::initGameLayers() {
  TKGameController* controller = TKGameController::shared();

  stageLayer = TKGameIsoStageLayer::create();
  if (stageLayer == nullptr) return;
  stageLayer->setPosition(CCPoint(0, 0));
  stageLayer->setAnchorPoint(CCPoint(0, 0));
  // Each layer is registered with the controller before it is added as a child, which is why init
  // must undo these registrations when a later layer fails.
  controller->setIsoStage(stageLayer);

  uiLayer = TKGameUILayer::create();
  if (uiLayer == nullptr) return;
  uiLayer->setPosition(CCPoint(0, 0));
  uiLayer->setAnchorPoint(CCPoint(0, 0));
  controller->setUILayer(uiLayer);

  mapViewLayer = TKViewport::create();
  if (mapViewLayer == nullptr) return;
  mapViewLayer->setTarget(stageLayer);
  mapViewLayer->setWorldBound(engine2d::CCRect(0, 0, kWorldWidth, kWorldHeight));
  const float rate = UIUtil::getResolutionRate(true);
  const engine2d::CCSize frame = engine2d::CCEGLView::sharedOpenGLView()->getFrameSize();
  mapViewLayer->setZoomLimitationMax(maximumZoom(rate));
  mapViewLayer->setZoomLimitationMin(minimumZoom(rate, frame.width, frame.height));
  mapViewLayer->alignWithTargetCenter();
  controller->setMapViewport(mapViewLayer);

  // The stage and the interface layer use their z order as their tag. The viewport is added
  // untagged between them, above the stage and below the interface.
  addChild(stageLayer, kStageTag, kStageTag);
  addChild(uiLayer, kUiTag, kUiTag);
  addChild(mapViewLayer, kViewportZ);
}

void TKGameScene::doPreload() {
  engine2d::CCSpriteFrameCache* frames = engine2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  frames->addSpriteFramesWithFile("seed.plist");
  frames->addSpriteFramesWithFile("clicktips.plist");
  TKTextureController* textures = TKTextureController::shared();
  textures->preloadImage("CropHarvest.png");
  textures->preloadImage("SecretOriginsBB.png");
  preloadPopup(ClickTips::shared());
  TKSkeletonDataManager::shared()->getSkeletonData("CropHarvest", 1.0f);
  preloadPopup(ShopUI::shared());
}

void TKGameScene::onEnter() {
  engine2d::CCLayer::onEnter();
  doPreload();
  if (TKGlobalData::shared()->model.find("GT-I9100") != std::string::npos) {
    // That phone runs out of sound memory with more effects loaded.
    TKAudioEngine::shared()->setEffectLimitSize(15);
  }
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MGameLoaded", this);
  TKGameController* controller = TKGameController::shared();
  if (!worldPlaced) {
    worldPlaced = true;
    controller->addPlayerMapObjects(TKGameObjectManager::shared()->getActivePlayer());
  }
  // This runs on every entry, unlike the map placement above.
  controller->registerForNotify();
  schedule(schedule_selector(TKGameScene::onEnterFrame));
  // onEnterFrame runs every frame and onGameTick once a second. Both use stageLayer without a
  // check, which a successful init guarantees is set.
  schedule(schedule_selector(TKGameScene::onGameTick), 1.0f);
  // Called only so that the input controller exists.
  TKInputController::shared();
  // Store payments start only on the Google Play and Apple channels.
  if (SNSPlatform::shared()->isGoogleOrIosChannal()) TKPayController::shared()->initPayment();
}

void TKGameScene::onEnterTransitionDidFinish() {}

void TKGameScene::onExit() { engine2d::CCLayer::onExit(); }

void TKGameScene::onEnterFrame(float) {
  TKGameController* controller = TKGameController::shared();
  // While a world loads, neither the stage nor the controller gets its frame work.
  if (controller->isLoadingWorld()) return;
  stageLayer->onEnterFrame();
  controller->doOnEnterFrame();
}

void TKGameScene::onGameTick(float) {
  TKGameController* controller = TKGameController::shared();
  if (controller->isLoadingWorld()) return;
  stageLayer->onGameTick();
  controller->doOnGameTick();
}

}  // namespace TillKeep
