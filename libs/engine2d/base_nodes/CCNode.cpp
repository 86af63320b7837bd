/*
 * The scene-graph node. It holds placement (position, anchor, scale, rotation, skew, z), a
 * children array sorted lazily by z order and then order of arrival, and retained links to the
 * director's action manager and scheduler, a shader, grid, camera and user object. Placement
 * setters only mark the cached transform and its inverse dirty; nodeToParentTransform rebuilds it
 * on demand, and visit pushes it before drawing children below zero, the node itself, then the
 * rest. Adding a child to a running parent enters it at once; removal exits it and, with cleanup,
 * stops its actions and timers. CCNodeRGBA adds real and displayed colour and opacity that can
 * pass down to children.
 */
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBACascade.h"

#include <cmath>

#include "CCCamera.h"
#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "effects/CCGrid.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptSupport.h"
#include "shaders/CCGLProgram.h"
#include "support/component/CCComponentContainer.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_BEGIN

namespace {

// Stamped on a child by addChild and reorderChild; the first stamp is 1.
unsigned int s_globalOrderOfArrival = 1;

// Degrees to radians, for rotation and skew.
constexpr float kDegreesToRadians = 0.017453292f;

CCScriptEngineProtocol* scriptEngine() {
  return CCScriptEngineManager::sharedManager()->getScriptEngine();
}

// The raw item, cast without a null check.
inline CCNode* childAt(ccArray* arr, unsigned int i) { return static_cast<CCNode*>(arr->items[i]); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CCNode::CCNode()
    : m_fRotationX(0.0f),
      m_fRotationY(0.0f),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_fVertexZ(0.0f),
      m_obPosition(CCPointZero),
      m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_obAnchorPointInPoints(CCPointZero),
      m_obAnchorPoint(CCPointZero),
      m_obContentSize(CCSizeZero),
      m_sTransform(CCAffineTransformIdentity),
      m_sInverse(CCAffineTransformIdentity),
      m_pCamera(nullptr),
      m_pGrid(nullptr),
      m_nZOrder(0),
      m_pChildren(nullptr),
      m_pParent(nullptr),
      m_nTag(kCCNodeTagInvalid),
      m_pUserData(nullptr),
      m_pUserObject(nullptr),
      m_pShaderProgram(nullptr),
      m_eGLServerState(CC_GL_ALL),
      m_uOrderOfArrival(0),
      m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_bRunning(false),
      m_bTransformDirty(true),
      m_bInverseDirty(true),
      m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false),
      m_bReorderChildDirty(false),
      m_nScriptHandler(0),
      m_nUpdateScriptHandler(0),
      m_eScriptType(kScriptTypeNone),
      m_pComponentContainer(nullptr) {
  CCDirector* director = CCDirector::sharedDirector();
  // The director's action manager and scheduler are retained at construction, so runAction and
  // schedule can be called before the node is in a scene; the destructor releases both.
  m_pActionManager = director->getActionManager();
  CC_SAFE_RETAIN(m_pActionManager);
  m_pScheduler = director->getScheduler();
  CC_SAFE_RETAIN(m_pScheduler);

  CCScriptEngineProtocol* engine = scriptEngine();
  m_eScriptType = engine != nullptr ? engine->getScriptType() : kScriptTypeNone;

  // Owned by the node outright and deleted in the destructor rather than released.
  m_pComponentContainer = new CCComponentContainer(this);
}

CCNode::~CCNode() {
  // Both script handlers are removed from the engine, when one exists, and cleared.
  unregisterScriptHandler();
  if (m_nUpdateScriptHandler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->removeScriptHandler(m_nUpdateScriptHandler);
    }
    m_nUpdateScriptHandler = 0;
  }
  CC_SAFE_RELEASE(m_pActionManager);
  CC_SAFE_RELEASE(m_pCamera);
  CC_SAFE_RELEASE(m_pGrid);
  CC_SAFE_RELEASE(m_pShaderProgram);
  CC_SAFE_RELEASE(m_pUserObject);

  if (m_pChildren && m_pChildren->count() > 0) {
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
      // No exit or cleanup: the children only lose their parent.
      static_cast<CCNode*>(child)->m_pParent = nullptr;
    }
  }
  // Releasing the array drops this node's hold on each child; a child nothing else holds goes with
  // it.
  CC_SAFE_RELEASE(m_pChildren);

  // Emptied while the scheduler is still held: removing components
  // unschedules this node's update.
  if (!m_pComponentContainer->isEmpty()) {
    m_pComponentContainer->removeAll();
  }
  CC_SAFE_DELETE(m_pComponentContainer);

  CC_SAFE_RELEASE(m_pScheduler);
}

bool CCNode::init() { return true; }

CCNode* CCNode::create() {
  CCNode* pRet = new CCNode();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Placement

void CCNode::setZOrder(int z) {
  // The field is set here, then the parent restamps the child's order of arrival and marks its
  // children for sorting.
  _setZOrder(z);
  if (m_pParent) {
    m_pParent->reorderChild(this, z);
  }
}

// Field only, so the parent's reorderChild does not call back into setZOrder.
void CCNode::_setZOrder(int z) { m_nZOrder = z; }

int CCNode::getZOrder() { return m_nZOrder; }

void CCNode::setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }

float CCNode::getVertexZ() { return m_fVertexZ; }

void CCNode::setScaleX(float fScaleX) {
  m_fScaleX = fScaleX;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getScaleX() { return m_fScaleX; }

void CCNode::setScaleY(float fScaleY) {
  m_fScaleY = fScaleY;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getScaleY() { return m_fScaleY; }

void CCNode::setScale(float scale) {
  // Both axes; getScale reports X only, so after setScaleX(2) and setScaleY(3) it returns 2.
  m_fScaleX = m_fScaleY = scale;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getScale() { return m_fScaleX; }

void CCNode::setPosition(const CCPoint& position) {
  // Both caches are marked dirty; the transform is rebuilt on the next nodeToParentTransform, the
  // inverse on the next parentToNodeTransform.
  m_obPosition = position;
  m_bTransformDirty = m_bInverseDirty = true;
}

const CCPoint& CCNode::getPosition() { return m_obPosition; }

void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }

void CCNode::getPosition(float* x, float* y) {
  *x = m_obPosition.x;
  *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }

float CCNode::getPositionX() { return m_obPosition.x; }

void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }

float CCNode::getPositionY() { return m_obPosition.y; }

void CCNode::setSkewX(float fSkewX) {
  m_fSkewX = fSkewX;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getSkewX() { return m_fSkewX; }

void CCNode::setSkewY(float fSkewY) {
  m_fSkewY = fSkewY;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getSkewY() { return m_fSkewY; }

void CCNode::setAnchorPoint(const CCPoint& point) {
  // An unchanged anchor leaves the caches valid. The point form follows the content size: size
  // 100×50 with anchor (0.5, 0.5) gives (50, 25).
  if (point.x != m_obAnchorPoint.x || point.y != m_obAnchorPoint.y) {
    m_obAnchorPoint = point;
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * m_obAnchorPoint.x,
                                      m_obContentSize.height * m_obAnchorPoint.y);
    m_bTransformDirty = m_bInverseDirty = true;
  }
}

const CCPoint& CCNode::getAnchorPoint() { return m_obAnchorPoint; }

const CCPoint& CCNode::getAnchorPointInPoints() { return m_obAnchorPointInPoints; }

void CCNode::setContentSize(const CCSize& size) {
  // The anchor in points follows the size: 100×50 becoming 200×50 with anchor (0.5, 0.5) moves it
  // from (50, 25) to (100, 25).
  if (size.width != m_obContentSize.width || size.height != m_obContentSize.height) {
    m_obContentSize = size;
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * m_obAnchorPoint.x,
                                      m_obContentSize.height * m_obAnchorPoint.y);
    m_bTransformDirty = m_bInverseDirty = true;
  }
}

const CCSize& CCNode::getContentSize() const { return m_obContentSize; }

void CCNode::setVisible(bool var) { m_bVisible = var; }

bool CCNode::isVisible() { return m_bVisible; }

void CCNode::setRotation(float newRotation) {
  // Both rotation axes; getRotation reports X only.
  m_fRotationX = m_fRotationY = newRotation;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getRotation() { return m_fRotationX; }

void CCNode::setRotationX(float fRotationX) {
  m_fRotationX = fRotationX;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getRotationX() { return m_fRotationX; }

void CCNode::setRotationY(float fRotationY) {
  m_fRotationY = fRotationY;
  m_bTransformDirty = m_bInverseDirty = true;
}

float CCNode::getRotationY() { return m_fRotationY; }

void CCNode::setOrderOfArrival(unsigned int uOrderOfArrival) {
  m_uOrderOfArrival = uOrderOfArrival;
}

unsigned int CCNode::getOrderOfArrival() { return m_uOrderOfArrival; }

void CCNode::ignoreAnchorPointForPosition(bool newValue) {
  if (newValue != m_bIgnoreAnchorPointForPosition) {
    m_bIgnoreAnchorPointForPosition = newValue;
    m_bTransformDirty = m_bInverseDirty = true;
  }
}

bool CCNode::isIgnoreAnchorPointForPosition() { return m_bIgnoreAnchorPointForPosition; }

// ---------------------------------------------------------------------------
// User data

int CCNode::getTag() const { return m_nTag; }

void CCNode::setTag(int var) { m_nTag = var; }

void* CCNode::getUserData() { return m_pUserData; }

void CCNode::setUserData(void* var) { m_pUserData = var; }

CCObject* CCNode::getUserObject() { return m_pUserObject; }

void CCNode::setUserObject(CCObject* pUserObject) {
  // Retain first: setting the same object again is safe.
  CC_SAFE_RETAIN(pUserObject);
  CC_SAFE_RELEASE(m_pUserObject);
  m_pUserObject = pUserObject;
}

bool CCNode::isRunning() { return m_bRunning; }

// ---------------------------------------------------------------------------
// Children

void CCNode::childrenAlloc() {
  // Created on the first addChild and retained; the destructor releases it.
  m_pChildren = CCArray::createWithCapacity(4);
  m_pChildren->retain();
}

CCArray* CCNode::getChildren() { return m_pChildren; }

// Zero before the first child, when the array does not yet exist.
unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

void CCNode::setParent(CCNode* var) { m_pParent = var; }

CCNode* CCNode::getParent() { return m_pParent; }

CCNode* CCNode::getChildByTag(int aTag) {
  // Linear search; when tags repeat, the earliest child in array order wins.
  CCAssert(aTag != kCCNodeTagInvalid, "Invalid tag");
  if (m_pChildren && m_pChildren->count() > 0) {
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
      CCNode* node = static_cast<CCNode*>(child);
      if (node && node->m_nTag == aTag) {
        return node;
      }
    }
  }
  return nullptr;
}

void CCNode::addChild(CCNode* child) {
  // The null checks only pick the defaults; the three-argument form rejects a null child.
  addChild(child, child ? child->m_nZOrder : 0, child ? child->m_nTag : 0);
}

void CCNode::addChild(CCNode* child, int zOrder) {
  addChild(child, zOrder, child ? child->m_nTag : 0);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
  CCAssert(child != nullptr, "Argument must be non-nil");
  if (child == nullptr) {
    return;
  }
  CCAssert(child->m_pParent == nullptr, "child already added. It can't be added again");
  if (child->m_pParent != nullptr) {
    // In two children arrays at once the tree would break on the first
    // removal; the child stays where it is.
    return;
  }

  if (!m_pChildren) {
    childrenAlloc();
  }
  // The child is appended unsorted; the flag defers the sort to the next visit.
  m_bReorderChildDirty = true;
  m_pChildren->addObject(child);
  child->_setZOrder(zOrder);
  child->m_nTag = tag;
  child->setParent(this);
  // Later arrivals get larger stamps, so among equal z the child added last draws on top.
  child->setOrderOfArrival(s_globalOrderOfArrival++);

  // A running parent enters the child now; otherwise the child enters with the parent's own
  // onEnter.
  if (m_bRunning) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
  CCAssert(child != nullptr, "Child must be non-nil");
  if (child == nullptr) {
    return;
  }
  // Only restamps and marks dirty; the array order changes at the next sortAllChildren, and the
  // fresh stamp puts the child after its siblings of equal z.
  m_bReorderChildDirty = true;
  child->setOrderOfArrival(s_globalOrderOfArrival++);
  child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren() {
  if (!m_bReorderChildDirty || m_pChildren == nullptr) {
    return;
  }
  const int length = static_cast<int>(m_pChildren->data->count);
  CCNode** x = reinterpret_cast<CCNode**>(m_pChildren->data->items);
  // Insertion sort by (z order, order of arrival): the children are nearly
  // sorted, and equal keys keep their order.
  for (int i = 1; i < length; ++i) {
    CCNode* tempItem = x[i];
    int j = i - 1;
    // z orders [0, -1, 0] with arrivals [1, 2, 3] sort to z -1 (arrival 2), then z 0 (arrival 1),
    // then z 0 (arrival 3).
    while (j >= 0 && (tempItem->m_nZOrder < x[j]->m_nZOrder ||
                      (tempItem->m_nZOrder == x[j]->m_nZOrder &&
                       tempItem->m_uOrderOfArrival < x[j]->m_uOrderOfArrival))) {
      x[j + 1] = x[j];
      --j;
    }
    x[j + 1] = tempItem;
  }
  // Cleared only after a full pass.
  m_bReorderChildDirty = false;
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
  if (m_pParent != nullptr) {
    // The parent does the removal, so a node with no parent is left as it is.
    m_pParent->removeChild(this, cleanup);
  }
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
  if (m_pChildren == nullptr || child == nullptr) {
    return;
  }
  // A node that is not a child here is ignored.
  if (m_pChildren->containsObject(child)) {
    // Detached first because the array may hold the last reference, and detachChild still uses the
    // child.
    detachChild(child, cleanup);
    m_pChildren->removeObject(child);  // may destroy the child
  }
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup) {
  CCAssert(tag != kCCNodeTagInvalid, "Invalid tag");
  // Only the first child with the tag is removed.
  CCNode* child = getChildByTag(tag);
  if (child != nullptr) {
    removeChild(child, cleanup);
  }
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_pChildren == nullptr || m_pChildren->count() == 0) {
    return;
  }
  // The count is read again each step: a child's exit may change the array.
  for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
    CCNode* child = childAt(m_pChildren->data, i);
    if (child) {
      detachChild(child, cleanup);
    }
  }
  // Children are detached one by one in array order, then released together.
  m_pChildren->removeAllObjects();
}

void CCNode::detachChild(CCNode* child, bool doCleanup) {
  // Exit the child only while it runs: a child removed from a running parent
  // leaves the stage.
  if (m_bRunning) {
    // Exit-transition-start before exit, the reverse of the enter then enter-transition-finished
    // pair in addChild.
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // With cleanup the child's timers go now; without, they stay (paused) so
  // the child can be added elsewhere and resume.
  if (doCleanup) {
    child->cleanup();
  }
  child->setParent(nullptr);
}

// ---------------------------------------------------------------------------
// Script hooks

void CCNode::registerScriptHandler(int nHandler) {
  // Any previous handler is removed from the engine first, so registering twice leaves only the
  // second.
  unregisterScriptHandler();
  m_nScriptHandler = nHandler;
}

void CCNode::unregisterScriptHandler() {
  if (m_nScriptHandler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->removeScriptHandler(m_nScriptHandler);
    }
    m_nScriptHandler = 0;
  }
}

// ---------------------------------------------------------------------------
// Lifecycle

void CCNode::onEnter() {
  // Children first: they are running before their parent. The count is read
  // again each step in case an entering child adds a sibling.
  if (m_pChildren) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      childAt(m_pChildren->data, i)->onEnter();
    }
  }
  // Resumes this node's timers and actions, which were scheduled or added paused while it was not
  // running.
  resumeSchedulerAndActions();
  m_bRunning = true;

  if (m_eScriptType != kScriptTypeNone) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeNodeEvent(this, kCCNodeOnEnter);
    }
  }
}

void CCNode::onEnterTransitionDidFinish() {
  if (m_pChildren) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      childAt(m_pChildren->data, i)->onEnterTransitionDidFinish();
    }
  }
  // Only JavaScript engines get this event; onEnter, onExit and cleanup go to any script type but
  // none.
  if (m_eScriptType == kScriptTypeJavascript) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeNodeEvent(this, kCCNodeOnEnterTransitionDidFinish);
    }
  }
}

void CCNode::onExitTransitionDidStart() {
  if (m_pChildren) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      childAt(m_pChildren->data, i)->onExitTransitionDidStart();
    }
  }
  if (m_eScriptType == kScriptTypeJavascript) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeNodeEvent(this, kCCNodeOnExitTransitionDidStart);
    }
  }
}

void CCNode::onExit() {
  // The reverse of onEnter: this node pauses and reports before its children exit.
  pauseSchedulerAndActions();
  m_bRunning = false;

  if (m_eScriptType != kScriptTypeNone) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeNodeEvent(this, kCCNodeOnExit);
    }
  }

  if (m_pChildren) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      childAt(m_pChildren->data, i)->onExit();
    }
  }
}

void CCNode::cleanup() {
  // This node's actions and timers stop first, then each child's, down the whole subtree; the
  // running flag is not touched.
  stopAllActions();
  m_pScheduler->unscheduleAllForTarget(this);

  if (m_eScriptType != kScriptTypeNone) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeNodeEvent(this, kCCNodeOnCleanup);
    }
  }

  if (m_pChildren) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      childAt(m_pChildren->data, i)->cleanup();
    }
  }
}

// ---------------------------------------------------------------------------
// Drawing

void CCNode::draw() {
  // A plain node draws nothing; drawing subclasses override this.
}

void CCNode::visit() {
  // An invisible node skips its whole subtree, its grid included.
  if (!m_bVisible) {
    return;
  }
  kmGLPushMatrix();
  if (m_pGrid && m_pGrid->isActive()) {
    // beforeDraw comes before this node's transform is pushed; afterDraw comes after the children,
    // before the pop.
    m_pGrid->beforeDraw();
  }
  transform();

  if (m_pChildren && m_pChildren->count() > 0) {
    // Sorted just before drawing, so many reorders in one frame cost one sort.
    sortAllChildren();
    ccArray* arrayData = m_pChildren->data;
    // The index carries over, so the second loop starts at the first child with z of 0 or more.
    unsigned int i = 0;
    // Children below zero are drawn under this node.
    for (; i < arrayData->count; ++i) {
      CCNode* node = childAt(arrayData, i);
      if (node && node->m_nZOrder < 0) {
        node->visit();
      } else {
        // The sort puts every negative z first, so the first child at 0 or above ends the lower
        // layer.
        break;
      }
    }
    draw();
    // The rest on top; the count is read again so that a child appended
    // during the pass is drawn too.
    for (; i < arrayData->count; ++i) {
      CCNode* node = childAt(arrayData, i);
      if (node) {
        node->visit();
      }
    }
  } else {
    draw();
  }

  // Siblings of equal z keep their current order from now on.
  m_uOrderOfArrival = 0;

  if (m_pGrid && m_pGrid->isActive()) {
    m_pGrid->afterDraw(this);
  }
  kmGLPopMatrix();
}

CCRect CCNode::boundingBox() {
  // The content rectangle in parent space: a 100×50 node at (10, 20) with anchor (0, 0), scale 1
  // and no rotation gives (10, 20, 100, 50).
  CCRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
  return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// ---------------------------------------------------------------------------
// Scheduling

void CCNode::setScheduler(CCScheduler* scheduler) {
  if (scheduler != m_pScheduler) {
    if (m_pScheduler) {
      // Timers on the old scheduler are dropped, not moved to the new one.
      m_pScheduler->unscheduleAllForTarget(this);
    }
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
  }
}

CCScheduler* CCNode::getScheduler() { return m_pScheduler; }

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
  // A node that is not running is scheduled paused; its onEnter resumes it.
  m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
  m_pScheduler->unscheduleUpdateForTarget(this);
  if (m_nUpdateScriptHandler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->removeScriptHandler(m_nUpdateScriptHandler);
    }
    m_nUpdateScriptHandler = 0;
  }
}

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval) {
  schedule(selector, interval, kCCRepeatForever, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  CCAssert(selector, "Argument must be non-nil");
  CCAssert(interval >= 0, "Argument must be positive");
  // Scheduled paused while the node is not running, like scheduleUpdate.
  m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) {
  schedule(selector, 0.0f, 0, delay);
}

void CCNode::unschedule(SEL_SCHEDULE selector) {
  if (selector == nullptr) {
    return;
  }
  m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::resumeSchedulerAndActions() {
  // Both are keyed by this node; the action manager ignores a node that has no actions.
  m_pScheduler->resumeTarget(this);
  m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
  m_pScheduler->pauseTarget(this);
  m_pActionManager->pauseTarget(this);
}

// ---------------------------------------------------------------------------
// Actions

void CCNode::setActionManager(CCActionManager* actionManager) {
  if (actionManager != m_pActionManager) {
    if (m_pActionManager) {
      // Actions on the old manager are removed, not moved, so they do not carry over to the new
      // one.
      m_pActionManager->removeAllActionsFromTarget(this);
    }
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
  }
}

CCActionManager* CCNode::getActionManager() { return m_pActionManager; }

CCAction* CCNode::runAction(CCAction* action) {
  CCAssert(action != nullptr, "runAction: the action must not be null");
  // The manager starts the action on this node at once. A node that is not running adds it paused,
  // and it steps once onEnter resumes the node; the flag counts only when the node has no action
  // list yet.
  m_pActionManager->addAction(action, this, !m_bRunning);
  return action;
}

// The actions are removed without being stopped.
void CCNode::stopAllActions() { m_pActionManager->removeAllActionsFromTarget(this); }

void CCNode::stopAction(CCAction* action) { m_pActionManager->removeAction(action); }

void CCNode::stopActionByTag(int tag) {
  // The tag is compared as unsigned bits on both sides, so a negative tag matches the same
  // negative tag on an action.
  m_pActionManager->removeActionByTag(static_cast<unsigned int>(tag), this);
}

CCAction* CCNode::getActionByTag(int tag) {
  return m_pActionManager->getActionByTag(static_cast<unsigned int>(tag), this);
}

unsigned int CCNode::numberOfRunningActions() {
  return m_pActionManager->numberOfRunningActionsInTarget(this);
}

void CCNode::update(float fDelta) {
  // The script update runs before the components.
  if (m_nUpdateScriptHandler) {
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
      engine->executeSchedule(m_nUpdateScriptHandler, fDelta, this);
    }
  }
  if (!m_pComponentContainer->isEmpty()) {
    m_pComponentContainer->visit(fDelta);
  }
}

// ---------------------------------------------------------------------------
// Transforms

void CCNode::transform() {
  kmMat4 transfrom4x4;
  CCAffineTransform tmpAffine = nodeToParentTransform();
  // OpenGL matrices are column-major, so element 14, set next, is the z translation.
  CGAffineToGL(&tmpAffine, transfrom4x4.mat);
  // The node's depth.
  transfrom4x4.mat[14] = m_fVertexZ;
  kmGLMultMatrix(&transfrom4x4);

  // The camera's look-at, about the anchor point. A node with an active grid
  // applies it after the grab instead.
  if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
    // The camera turns about the anchor: move to it, apply the camera, move back; both moves are
    // skipped when the anchor is the origin.
    const bool translate = m_obAnchorPointInPoints.x != 0.0f || m_obAnchorPointInPoints.y != 0.0f;
    if (translate) {
      kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0);
    }
    m_pCamera->locate();
    if (translate) {
      kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0);
    }
  }
}

CCGridBase* CCNode::getGrid() { return m_pGrid; }

void CCNode::setGrid(CCGridBase* pGrid) {
  CC_SAFE_RETAIN(pGrid);
  CC_SAFE_RELEASE(m_pGrid);
  m_pGrid = pGrid;
}

CCCamera* CCNode::getCamera() {
  if (!m_pCamera) {
    // Created on first request and kept; the destructor releases it.
    m_pCamera = new CCCamera();
  }
  return m_pCamera;
}

CCGLProgram* CCNode::getShaderProgram() { return m_pShaderProgram; }

void CCNode::setShaderProgram(CCGLProgram* pShaderProgram) {
  CC_SAFE_RETAIN(pShaderProgram);
  CC_SAFE_RELEASE(m_pShaderProgram);
  m_pShaderProgram = pShaderProgram;
}

void CCNode::setGLServerState(ccGLServerState glServerState) { m_eGLServerState = glServerState; }

ccGLServerState CCNode::getGLServerState() { return m_eGLServerState; }

void CCNode::transformAncestors() {
  // Applies each ancestor's transform from the root down, leaving the matrix in the parent's
  // space; the node's own transform is not applied.
  if (m_pParent != nullptr) {
    m_pParent->transformAncestors();
    m_pParent->transform();
  }
}

void CCNode::updateTransform() {
  // The base only passes the call down to each child.
  if (m_pChildren) {
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
      childAt(m_pChildren->data, i)->updateTransform();
    }
  }
}

CCAffineTransform CCNode::nodeToParentTransform() {
  if (m_bTransformDirty) {
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // The anchor offset subtracted below is added back here, so the position places the node's
    // origin: position (10, 0) with anchor (50, 25) at scale 1 gives tx 10 instead of -40.
    if (m_bIgnoreAnchorPointForPosition) {
      x += m_obAnchorPointInPoints.x;
      y += m_obAnchorPointInPoints.y;
    }

    float cx = 1, sx = 0, cy = 1, sy = 0;
    // A rotation of 0 keeps the identity values and skips the trig; angles are negated, so
    // positive degrees turn clockwise.
    if (m_fRotationX || m_fRotationY) {
      const float radiansX = -m_fRotationX * kDegreesToRadians;
      const float radiansY = -m_fRotationY * kDegreesToRadians;
      cx = cosf(radiansX);
      sx = sinf(radiansX);
      cy = cosf(radiansY);
      sy = sinf(radiansY);
    }

    const bool needsSkewMatrix = (m_fSkewX || m_fSkewY);
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;
    const bool hasAnchor = (ax != 0.0f || ay != 0.0f);

    // Without skew the anchor offset folds into the translation.
    if (!needsSkewMatrix && hasAnchor) {
      // Rotation 0, scale 2, anchor (50, 25), position (100, 100): x = 100 − 100 = 0 and y = 100 −
      // 50 = 50, so the anchor lands on the position.
      x += cy * -ax * m_fScaleX + -sx * -ay * m_fScaleY;
      y += sy * -ax * m_fScaleX + cx * -ay * m_fScaleY;
    }

    m_sTransform = CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY,
                                         cx * m_fScaleY, x, y);

    if (needsSkewMatrix) {
      const CCAffineTransform skewMatrix =
          CCAffineTransformMake(1.0f, tanf(m_fSkewY * kDegreesToRadians),
                                tanf(m_fSkewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
      // The skew applies in node space before scale and rotation.
      m_sTransform = CCAffineTransformConcat(skewMatrix, m_sTransform);
      if (hasAnchor) {
        // With skew the anchor cannot be folded in earlier, so it goes through the combined
        // matrix: tx gains −(a·ax + c·ay), ty gains −(b·ax + d·ay).
        m_sTransform.tx += -ax * m_sTransform.a - ay * m_sTransform.c;
        m_sTransform.ty += -ax * m_sTransform.b - ay * m_sTransform.d;
      }
    }
    m_bTransformDirty = false;
  }
  return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
  if (m_bInverseDirty) {
    // Built from the forward transform, which is rebuilt first if dirty.
    m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
    m_bInverseDirty = false;
  }
  return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
  CCAffineTransform t = nodeToParentTransform();
  // Each parent's transform is applied after the node's, up to the root; nothing is cached.
  for (CCNode* p = m_pParent; p != nullptr; p = p->getParent()) {
    t = CCAffineTransformConcat(t, p->nodeToParentTransform());
  }
  return t;
}

CCAffineTransform CCNode::worldToNodeTransform() {
  return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
  return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
  return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
  // Measured from the anchor: anchor (50, 25) and a world point that maps to (60, 25) give (10,
  // 0).
  return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
  return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
  return convertToNodeSpace(touch->getLocation());
}

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) {
  return convertToNodeSpaceAR(touch->getLocation());
}

// ---------------------------------------------------------------------------
// Components

bool CCNode::addComponent(CCComponent* pComponent) {
  return m_pComponentContainer->add(pComponent);
}

bool CCNode::removeComponent(const char* pName) { return m_pComponentContainer->remove(pName); }

void CCNode::removeAllComponents() { m_pComponentContainer->removeAll(); }

// ---------------------------------------------------------------------------
// CCNodeRGBA

CCNodeRGBA::CCNodeRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeColorEnabled(false),
      _cascadeOpacityEnabled(false) {}

CCNodeRGBA::~CCNodeRGBA() {}

bool CCNodeRGBA::init() {
  if (CCNode::init()) {
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
  }
  return false;
}

CCNodeRGBA* CCNodeRGBA::create() {
  CCNodeRGBA* pRet = new CCNodeRGBA();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

GLubyte CCNodeRGBA::getOpacity() { return _realOpacity; }

GLubyte CCNodeRGBA::getDisplayedOpacity() { return _displayedOpacity; }

void CCNodeRGBA::setOpacity(GLubyte opacity) {
  // Sets both values; without cascade the displayed opacity is the set one, with it the displayed
  // value is derived again from the parent and passed to the children.
  _displayedOpacity = _realOpacity = opacity;
  if (_cascadeOpacityEnabled) {
    updateDisplayedOpacity(ccCascadedOpacityFrom(m_pParent));
  }
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
  // Derived from this node's real opacity and the parent's; it reaches the children only when
  // cascade is on.
  _displayedOpacity = ccScaleOpacity(_realOpacity, parentOpacity);
  if (_cascadeOpacityEnabled) {
    ccPassOpacityToChildren(m_pChildren, _displayedOpacity);
  }
}

bool CCNodeRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }

void CCNodeRGBA::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
  // Only the flag changes; displayed values follow on the next setOpacity or parent update.
  _cascadeOpacityEnabled = cascadeOpacityEnabled;
}

const ccColor3B& CCNodeRGBA::getColor() { return _realColor; }

const ccColor3B& CCNodeRGBA::getDisplayedColor() { return _displayedColor; }

void CCNodeRGBA::setColor(const ccColor3B& color) {
  _displayedColor = _realColor = color;
  if (_cascadeColorEnabled) {
    updateDisplayedColor(ccCascadedColorFrom(m_pParent));
  }
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
  // Derived from this node's real colour and the parent's; it reaches the children only when
  // cascade is on.
  _displayedColor = ccScaleColor(_realColor, parentColor);
  if (_cascadeColorEnabled) {
    ccPassColorToChildren(m_pChildren, _displayedColor);
  }
}

bool CCNodeRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }

void CCNodeRGBA::setCascadeColorEnabled(bool cascadeColorEnabled) {
  _cascadeColorEnabled = cascadeColorEnabled;
}

NS_CC_END
