#include "layers_scenes_transitions_nodes/CCTransition.h"

#include "CCCamera.h"
#include "CCDirector.h"
#include "actions/CCActionGrid.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionTiledGrid.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_BEGIN

namespace {

template <class T>
T* createTransition(float t, CCScene* scene) {
  T* transition = new T();
  if (transition->initWithDuration(t, scene)) {
    transition->autorelease();
    return transition;
  }
  delete transition;
  return nullptr;
}

// Tag of the action a transition runs on its outgoing scene.
constexpr int kTransitionActionTag = 0x7A4E;

void setTouchDispatch(bool on) {
  if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
    dispatcher->setDispatchEvents(on);
  }
}

// Back to the untransformed pose.
void resetPose(CCScene* scene) {
  scene->setPosition(CCPoint(0, 0));
  scene->setScale(1.0f);
  scene->setRotation(0.0f);
  scene->getCamera()->restore();
}

}  // namespace

// CCTransitionScene

CCTransitionScene::CCTransitionScene()
    : m_pInScene(nullptr),
      m_pOutScene(nullptr),
      m_fDuration(0.0f),
      m_bIsInSceneOnTop(false),
      m_bIsSendCleanupToScene(false) {}

CCTransitionScene::~CCTransitionScene() {
  CC_SAFE_RELEASE(m_pInScene);
  CC_SAFE_RELEASE(m_pOutScene);
}

CCTransitionScene* CCTransitionScene::create(float t, CCScene* scene) {
  return createTransition<CCTransitionScene>(t, scene);
}

bool CCTransitionScene::initWithDuration(float t, CCScene* scene) {
  if (!CCScene::init()) {
    return false;
  }
  if (scene == nullptr) {
    CCLog("transition: no scene to go to");
    return false;
  }
  m_fDuration = t;
  CC_SAFE_RETAIN(scene);
  CC_SAFE_RELEASE(m_pInScene);
  m_pInScene = scene;

  CCScene* out = CCDirector::sharedDirector()->getRunningScene();
  CC_SAFE_RELEASE_NULL(m_pOutScene);
  if (out == nullptr) {
    // Nothing runs yet: fade out of an empty scene.
    m_pOutScene = new CCScene();
    m_pOutScene->init();
  } else {
    m_pOutScene = out;
    m_pOutScene->retain();
  }
  sceneOrder();
  return true;
}

void CCTransitionScene::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionScene::draw() {
  CCScene::draw();
  CCScene* first = m_bIsInSceneOnTop ? m_pOutScene : m_pInScene;
  CCScene* last = m_bIsInSceneOnTop ? m_pInScene : m_pOutScene;
  if (first) {
    first->visit();
  }
  if (last) {
    last->visit();
  }
}

void CCTransitionScene::finish() {
  if (m_pInScene) {
    m_pInScene->setVisible(true);
    resetPose(m_pInScene);
  }
  m_pOutScene->setVisible(false);
  resetPose(m_pOutScene);
  schedule(schedule_selector(CCTransitionScene::setNewScene), 0);
}

void CCTransitionScene::setNewScene(float dt) {
  CC_UNUSED_PARAM(dt);
  unschedule(schedule_selector(CCTransitionScene::setNewScene));
  CCDirector* director = CCDirector::sharedDirector();
  m_bIsSendCleanupToScene = director->isSendCleanupToScene();
  if (m_pInScene) {
    m_bHandedOver = true;
    director->replaceScene(m_pInScene);
  }
  m_pOutScene->setVisible(true);
}

void CCTransitionScene::onEnter() {
  CCScene::onEnter();
  setTouchDispatch(false);
  // The empty scene that stands in when nothing ran has never entered; its
  // actions would stay paused and the transition would never end.
  if (!m_pOutScene->isRunning()) {
    m_pOutScene->onEnter();
  }
  m_pOutScene->onExitTransitionDidStart();
  if (m_pInScene) {
    m_pInScene->onEnter();
  }
}

void CCTransitionScene::onExit() {
  CCScene::onExit();
  setTouchDispatch(true);
  m_pOutScene->onExit();
  if (m_pInScene == nullptr) {
    return;
  }
  if (m_bHandedOver) {
    m_pInScene->onEnterTransitionDidFinish();
  } else {
    // Cut short (another scene replaced the transition, or the director
    // ended): the in-scene entered with the transition and leaves with it,
    // so its layers drop their touch and keypad registrations and its
    // schedules stop.
    m_pInScene->onExitTransitionDidStart();
    m_pInScene->onExit();
  }
}

void CCTransitionScene::cleanup() {
  CCScene::cleanup();
  // Cut short, the director's own wish to clean up holds for the outgoing
  // scene too (the cleanup reached this transition only because of it).
  if (m_bIsSendCleanupToScene || !m_bHandedOver) {
    m_pOutScene->cleanup();
  }
  // Torn down before its end (the director ends, or another scene replaces
  // it): the animation on the outgoing scene, which refers back to this
  // transition, stops with it.
  m_pOutScene->stopActionByTag(kTransitionActionTag);
}

// CCTransitionFadeTR

CCTransitionFadeTR* CCTransitionFadeTR::create(float t, CCScene* scene) {
  return createTransition<CCTransitionFadeTR>(t, scene);
}

void CCTransitionFadeTR::sceneOrder() { m_bIsInSceneOnTop = false; }

CCSize CCTransitionFadeTR::gridSizeForWindow(const CCSize& s) {
  const float aspect = s.width / s.height;
  const int x = static_cast<int>(12 * aspect);
  return CCSize(static_cast<float>(x), 12.0f);
}

void CCTransitionFadeTR::onEnter() {
  CCTransitionScene::onEnter();
  const CCSize grid = gridSizeForWindow(CCDirector::sharedDirector()->getWinSize());
  CCActionInterval* action = actionWithSize(grid);
  CCAction* fade =
      CCSequence::create(easeActionWithAction(action),
                         CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                         CCStopGrid::create(), nullptr);
  fade->setTag(kTransitionActionTag);
  m_pOutScene->runAction(fade);
}

CCActionInterval* CCTransitionFadeTR::actionWithSize(const CCSize& size) {
  return CCFadeOutTRTiles::create(m_fDuration, size);
}

CCActionInterval* CCTransitionFadeTR::easeActionWithAction(CCActionInterval* action) {
  return action;
}

// CCTransitionFadeDown

CCTransitionFadeDown* CCTransitionFadeDown::create(float t, CCScene* scene) {
  return createTransition<CCTransitionFadeDown>(t, scene);
}

CCActionInterval* CCTransitionFadeDown::actionWithSize(const CCSize& size) {
  return CCFadeOutDownTiles::create(m_fDuration, size);
}

NS_CC_END
