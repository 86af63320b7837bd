/*
 * Layers are window-sized nodes that connect to input and draw coloured quads. CCLayer keeps
 * touch, accelerometer and keypad flags that may be set at any time, but it only registers with
 * the director's dispatchers while the node runs. onEnter registers whatever is enabled, onExit
 * removes it, and the setters act at once only when m_bRunning is set. Touch callbacks are
 * forwarded to the script engine. CCLayerRGBA keeps the colour and opacity set on the layer apart
 * from the displayed ones a parent may scale, CCLayerColor turns the displayed values into the
 * vertex colours of one quad, and CCLayerGradient overrides updateColor to blend a start and an
 * end colour across that quad.
 */
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <cmath>

#include "CCDirector.h"
#include "base_nodes/CCRGBACascade.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCAccelerometer.h"
#include "script_support/CCScriptSupport.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_BEGIN

namespace {

CCScriptEngineProtocol* scriptEngine() {
  return CCScriptEngineManager::sharedManager()->getScriptEngine();
}

CCTouchDispatcher* touchDispatcher() {
  CCDirector* director = CCDirector::sharedDirector();
  // The three director helpers return null when no director exists, and every caller checks the
  // result before using it.
  return director ? director->getTouchDispatcher() : nullptr;
}

CCKeypadDispatcher* keypadDispatcher() {
  CCDirector* director = CCDirector::sharedDirector();
  return director ? director->getKeypadDispatcher() : nullptr;
}

CCAccelerometer* accelerometer() {
  CCDirector* director = CCDirector::sharedDirector();
  return director ? director->getAccelerometer() : nullptr;
}

void setAccelerometerDelegate(CCAccelerometerDelegate* delegate) {
  // Passing nullptr clears the delegate; disabling and onExit detach the layer this way.
  if (CCAccelerometer* acc = accelerometer()) {
    acc->setDelegate(delegate);
  }
}

}  // namespace

// CCLayer

CCLayer::CCLayer()
    : m_bTouchEnabled(false),
      m_bAccelerometerEnabled(false),
      m_bKeypadEnabled(false),
      m_pScriptTouchHandlerEntry(nullptr),
      m_nTouchPriority(0),
      m_eTouchMode(kCCTouchesAllAtOnce) {
  m_bIgnoreAnchorPointForPosition = true;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
}

// Releases the retained script touch entry, if one is held.
CCLayer::~CCLayer() { unregisterScriptTouchHandler(); }

bool CCLayer::init() {
  CCDirector* director = CCDirector::sharedDirector();
  if (director == nullptr) {
    return false;
  }
  // The layer starts as large as the window; without a director init fails and create returns
  // nullptr.
  setContentSize(director->getWinSize());
  m_bTouchEnabled = false;
  m_bAccelerometerEnabled = false;
  return true;
}

CCLayer* CCLayer::create() {
  CCLayer* pRet = new CCLayer();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

void CCLayer::registerWithTouchDispatcher() {
  CCTouchDispatcher* dispatcher = touchDispatcher();
  if (dispatcher == nullptr) {
    return;
  }
  // A registered script handler decides the registration and overrides m_eTouchMode and
  // m_nTouchPriority: a multi-touch script gets standard delivery at priority 0, and a
  // single-touch one gets targeted delivery with the script's own priority and swallowing flag.
  if (m_pScriptTouchHandlerEntry) {
    if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
      dispatcher->addStandardDelegate(this, 0);
    } else {
      dispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                      m_pScriptTouchHandlerEntry->getSwallowsTouches());
    }
  } else if (m_eTouchMode == kCCTouchesOneByOne) {
    // Targeted delivery uses the layer's priority with swallowing set; the all-at-once branch
    // below ignores m_nTouchPriority and always uses 0.
    dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
  } else {
    dispatcher->addStandardDelegate(this, 0);
  }
}

void CCLayer::registerScriptTouchHandler(int nHandler, bool bIsMultiTouches, int nPriority,
                                         bool bSwallowsTouches) {
  // Any earlier entry is released first, so a second registration replaces the first. The entry is
  // only read by registerWithTouchDispatcher, so a change takes effect at the next registration
  // (touch turned on, or onEnter).
  unregisterScriptTouchHandler();
  m_pScriptTouchHandlerEntry =
      CCTouchScriptHandlerEntry::create(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches);
  // Retained so the entry outlives this call; unregisterScriptTouchHandler, also run by the
  // destructor, releases it.
  CC_SAFE_RETAIN(m_pScriptTouchHandlerEntry);
}

void CCLayer::unregisterScriptTouchHandler() { CC_SAFE_RELEASE_NULL(m_pScriptTouchHandlerEntry); }

int CCLayer::executeScriptTouchHandler(int nEventType, CCTouch* pTouch) {
  // There is no null check here; the touch callbacks below confirm scriptEngine() is non-null
  // before calling.
  return scriptEngine()->executeLayerTouchEvent(this, nEventType, pTouch);
}

int CCLayer::executeScriptTouchesHandler(int nEventType, CCSet* pTouches) {
  return scriptEngine()->executeLayerTouchesEvent(this, nEventType, pTouches);
}

bool CCLayer::isTouchEnabled() { return m_bTouchEnabled; }

void CCLayer::setTouchEnabled(bool enabled) {
  if (m_bTouchEnabled == enabled) {
    return;
  }
  m_bTouchEnabled = enabled;
  // Off stage the flag is only stored, and onEnter registers if it is still on.
  if (!m_bRunning) {
    return;
  }
  if (enabled) {
    registerWithTouchDispatcher();
  } else if (CCTouchDispatcher* dispatcher = touchDispatcher()) {
    dispatcher->removeDelegate(this);
  }
}

void CCLayer::setTouchMode(ccTouchesMode mode) {
  if (m_eTouchMode == mode) {
    return;
  }
  m_eTouchMode = mode;
  if (m_bTouchEnabled) {
    // Toggling off and on re-registers with the new mode. When the layer is not running, both
    // calls only flip the flag back, and onEnter uses the new mode later.
    setTouchEnabled(false);
    setTouchEnabled(true);
  }
}

int CCLayer::getTouchMode() { return m_eTouchMode; }

void CCLayer::setTouchPriority(int priority) {
  if (m_nTouchPriority == priority) {
    return;
  }
  m_nTouchPriority = priority;
  if (m_bTouchEnabled) {
    // Same re-registration as setTouchMode; the priority only matters for one-by-one mode without
    // a script entry.
    setTouchEnabled(false);
    setTouchEnabled(true);
  }
}

int CCLayer::getTouchPriority() { return m_nTouchPriority; }

bool CCLayer::isAccelerometerEnabled() { return m_bAccelerometerEnabled; }

void CCLayer::setAccelerometerEnabled(bool enabled) {
  if (m_bAccelerometerEnabled == enabled) {
    return;
  }
  m_bAccelerometerEnabled = enabled;
  if (m_bRunning) {
    // Enabling makes this layer the accelerometer's delegate; disabling sets the delegate to null
    // rather than removing only this layer.
    setAccelerometerDelegate(enabled ? this : nullptr);
  }
}

void CCLayer::setAccelerometerInterval(double interval) {
  // Ignored unless the layer is both enabled and running; the double is narrowed to float, so 1/60
  // s becomes about 0.016667f.
  if (m_bAccelerometerEnabled && m_bRunning) {
    if (CCAccelerometer* acc = accelerometer()) {
      acc->setAccelerometerInterval(static_cast<float>(interval));
    }
  }
}

bool CCLayer::isKeypadEnabled() { return m_bKeypadEnabled; }

void CCLayer::setKeypadEnabled(bool enabled) {
  if (m_bKeypadEnabled == enabled) {
    return;
  }
  m_bKeypadEnabled = enabled;
  if (!m_bRunning) {
    return;
  }
  // Like touches, keypad registration happens here only while running; otherwise onEnter and
  // onExit handle it.
  if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
    if (enabled) {
      dispatcher->addDelegate(this);
    } else {
      dispatcher->removeDelegate(this);
    }
  }
}

void CCLayer::keyBackClicked() {
  if (CCScriptEngineProtocol* engine = scriptEngine()) {
    engine->executeLayerKeypadEvent(this, kTypeBackClicked);
  }
}

// Does nothing; only the back key is passed to the script engine.
void CCLayer::keyMenuClicked() {}

void CCLayer::onEnter() {
  // Registered before the children enter, so a layer precedes its children
  // among handlers of equal priority.
  if (m_bTouchEnabled) {
    registerWithTouchDispatcher();
  }
  CCNode::onEnter();
  // Accelerometer and keypad are attached after the children have entered, unlike touches.
  if (m_bAccelerometerEnabled) {
    setAccelerometerDelegate(this);
  }
  if (m_bKeypadEnabled) {
    if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
      dispatcher->addDelegate(this);
    }
  }
}

void CCLayer::onEnterTransitionDidFinish() {
  // The accelerometer delegate is set again once the transition ends, so this layer is the
  // delegate after it even if another one was set during the transition.
  if (m_bAccelerometerEnabled) {
    setAccelerometerDelegate(this);
  }
  CCNode::onEnterTransitionDidFinish();
}

void CCLayer::onExit() {
  // Everything enabled is detached before the children exit; the flags stay set, so a later
  // onEnter registers again.
  if (m_bTouchEnabled) {
    if (CCTouchDispatcher* dispatcher = touchDispatcher()) {
      dispatcher->removeDelegate(this);
    }
  }
  if (m_bAccelerometerEnabled) {
    setAccelerometerDelegate(nullptr);
  }
  if (m_bKeypadEnabled) {
    if (CCKeypadDispatcher* dispatcher = keypadDispatcher()) {
      dispatcher->removeDelegate(this);
    }
  }
  CCNode::onExit();
}

void CCLayer::didAccelerate(CCAcceleration* pAccelerationValue) {
  if (CCScriptEngineProtocol* engine = scriptEngine()) {
    engine->executeAccelerometerEvent(this, pAccelerationValue);
  }
}

bool CCLayer::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  // With no script engine a targeted layer claims every touch by returning true; with one, a
  // nonzero script result claims it.
  if (scriptEngine()) {
    return executeScriptTouchHandler(CCTOUCHBEGAN, pTouch) != 0;
  }
  return true;
}

void CCLayer::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  if (scriptEngine()) {
    executeScriptTouchHandler(CCTOUCHMOVED, pTouch);
  }
}

void CCLayer::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  if (scriptEngine()) {
    executeScriptTouchHandler(CCTOUCHENDED, pTouch);
  }
}

void CCLayer::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  if (scriptEngine()) {
    executeScriptTouchHandler(CCTOUCHCANCELLED, pTouch);
  }
}

void CCLayer::ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  if (scriptEngine()) {
    executeScriptTouchesHandler(CCTOUCHBEGAN, pTouches);
  }
}

void CCLayer::ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  if (scriptEngine()) {
    executeScriptTouchesHandler(CCTOUCHMOVED, pTouches);
  }
}

void CCLayer::ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  if (scriptEngine()) {
    executeScriptTouchesHandler(CCTOUCHENDED, pTouches);
  }
}

void CCLayer::ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) {
  CC_UNUSED_PARAM(pEvent);
  if (scriptEngine()) {
    executeScriptTouchesHandler(CCTOUCHCANCELLED, pTouches);
  }
}

// CCLayerRGBA

CCLayerRGBA::CCLayerRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeOpacityEnabled(false),
      _cascadeColorEnabled(false) {}

CCLayerRGBA::~CCLayerRGBA() {}

bool CCLayerRGBA::init() {
  if (!CCLayer::init()) {
    return false;
  }
  _displayedOpacity = _realOpacity = 255;
  _displayedColor = _realColor = ccWHITE;
  // Cascading starts off, so colour and opacity changes stay on this layer until it is turned on.
  setCascadeOpacityEnabled(false);
  setCascadeColorEnabled(false);
  return true;
}

CCLayerRGBA* CCLayerRGBA::create() {
  CCLayerRGBA* pRet = new CCLayerRGBA();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

GLubyte CCLayerRGBA::getOpacity() { return _realOpacity; }

GLubyte CCLayerRGBA::getDisplayedOpacity() { return _displayedOpacity; }

void CCLayerRGBA::setOpacity(GLubyte opacity) {
  // Displayed opacity equals the real one unless cascading is on; then it is recomputed from the
  // parent's cascaded opacity and passed on to the children.
  _displayedOpacity = _realOpacity = opacity;
  if (_cascadeOpacityEnabled) {
    updateDisplayedOpacity(ccCascadedOpacityFrom(m_pParent));
  }
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
  // Called with the parent's opacity; children receive the new displayed value only when this
  // layer cascades.
  _displayedOpacity = ccScaleOpacity(_realOpacity, parentOpacity);
  if (_cascadeOpacityEnabled) {
    ccPassOpacityToChildren(m_pChildren, _displayedOpacity);
  }
}

bool CCLayerRGBA::isCascadeOpacityEnabled() { return _cascadeOpacityEnabled; }

void CCLayerRGBA::setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }

const ccColor3B& CCLayerRGBA::getColor() { return _realColor; }

const ccColor3B& CCLayerRGBA::getDisplayedColor() { return _displayedColor; }

void CCLayerRGBA::setColor(const ccColor3B& color) {
  _displayedColor = _realColor = color;
  if (_cascadeColorEnabled) {
    updateDisplayedColor(ccCascadedColorFrom(m_pParent));
  }
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
  _displayedColor = ccScaleColor(_realColor, parentColor);
  if (_cascadeColorEnabled) {
    ccPassColorToChildren(m_pChildren, _displayedColor);
  }
}

bool CCLayerRGBA::isCascadeColorEnabled() { return _cascadeColorEnabled; }

void CCLayerRGBA::setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }

// CCLayerColor

CCLayerColor::CCLayerColor() : m_pSquareVertices(), m_pSquareColors() {
  // initWithColor switches the source factor to GL_SRC_ALPHA, matching updateColor, which stores
  // colours not multiplied by alpha.
  m_tBlendFunc.src = GL_ONE;
  m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
}

CCLayerColor::~CCLayerColor() {}

CCLayerColor* CCLayerColor::create() {
  CCLayerColor* pRet = new CCLayerColor();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
  CCLayerColor* pRet = new CCLayerColor();
  if (pRet->initWithColor(color)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, GLfloat width, GLfloat height) {
  CCLayerColor* pRet = new CCLayerColor();
  if (pRet->initWithColor(color, width, height)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

// The default is fully transparent black at window size.
bool CCLayerColor::init() { return initWithColor(ccc4(0, 0, 0, 0)); }

bool CCLayerColor::initWithColor(const ccColor4B& color) {
  CCDirector* director = CCDirector::sharedDirector();
  // Without a director the quad gets zero size.
  const CCSize size = director ? director->getWinSize() : CCSizeZero;
  return initWithColor(color, size.width, size.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat width, GLfloat height) {
  if (CCLayer::init()) {
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    // Vertex 0 stays at the origin, and setContentSize fills in the other corners.
    for (ccVertex2F& v : m_pSquareVertices) {
      v.x = 0.0f;
      v.y = 0.0f;
    }
    // updateColor is virtual, so a gradient layer computes its gradient here from fields its own
    // init set before calling this.
    updateColor();
    // This resolves to the override below, so the quad's vertices follow the size.
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
  }
  return true;
}

void CCLayerColor::setContentSize(const CCSize& size) {
  // Corners are in triangle-strip order 0 (0,0), 1 (w,0), 2 (0,h), 3 (w,h): a 480 by 320 layer
  // gives (0,0), (480,0), (0,320), (480,320); the coordinates not written here stay 0.
  m_pSquareVertices[1].x = size.width;
  m_pSquareVertices[2].y = size.height;
  m_pSquareVertices[3].x = size.width;
  m_pSquareVertices[3].y = size.height;
  CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::updateColor() {
  for (ccColor4F& c : m_pSquareColors) {
    // Every vertex gets the same colour normalised from bytes: displayed red 255 and opacity 128
    // give r 1.0 and a about 0.502.
    c.r = _displayedColor.r / 255.0f;
    c.g = _displayedColor.g / 255.0f;
    c.b = _displayedColor.b / 255.0f;
    c.a = _displayedOpacity / 255.0f;
  }
}

void CCLayerColor::draw() {
  ccGLEnable(m_eGLServerState);
  if (m_pShaderProgram) {
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
  }
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
  // Both pointers are client-side arrays read at draw time, four 2-float positions and four
  // 4-float colours, one per vertex of the 4-vertex strip.
  glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
  glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
  ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++g_uNumberOfDraws;
}

void CCLayerColor::setColor(const ccColor3B& color) {
  CCLayerRGBA::setColor(color);
  // The base setter only updates the stored colour; the vertex colours are rebuilt here, and the
  // same holds for setOpacity below.
  updateColor();
}

void CCLayerColor::setOpacity(GLubyte opacity) {
  CCLayerRGBA::setOpacity(opacity);
  updateColor();
}

// CCLayerGradient

CCLayerGradient::CCLayerGradient()
    : m_startColor(),
      m_endColor(),
      m_cStartOpacity(0),
      m_cEndOpacity(0),
      m_AlongVector(0.0f, 0.0f),
      m_bCompressedInterpolation(false) {}

CCLayerGradient::~CCLayerGradient() {}

CCLayerGradient* CCLayerGradient::create() {
  CCLayerGradient* pRet = new CCLayerGradient();
  if (pRet->init()) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end) {
  CCLayerGradient* pRet = new CCLayerGradient();
  if (pRet->initWithColor(start, end)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end,
                                         const CCPoint& v) {
  CCLayerGradient* pRet = new CCLayerGradient();
  if (pRet->initWithColor(start, end, v)) {
    pRet->autorelease();
    return pRet;
  }
  delete pRet;
  return nullptr;
}

bool CCLayerGradient::init() { return initWithColor(ccc4(0, 0, 0, 255), ccc4(0, 0, 0, 255)); }

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
  return initWithColor(start, end, CCPoint(0.0f, -1.0f));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end,
                                    const CCPoint& v) {
  // These fields are set before CCLayerColor::initWithColor because that call runs updateColor,
  // which reads them.
  m_endColor.r = end.r;
  m_endColor.g = end.g;
  m_endColor.b = end.b;
  m_cEndOpacity = end.a;
  m_cStartOpacity = start.a;
  m_AlongVector = v;
  m_bCompressedInterpolation = true;
  // The start colour becomes the layer's own colour with layer opacity 255, while the start alpha
  // lives in m_cStartOpacity. Compressed interpolation is on for every init path, since all of
  // them end here.
  return CCLayerColor::initWithColor(ccc4(start.r, start.g, start.b, 255));
}

void CCLayerGradient::updateColor() {
  CCLayerColor::updateColor();

  const float h = sqrtf(m_AlongVector.x * m_AlongVector.x + m_AlongVector.y * m_AlongVector.y);
  // A zero vector keeps the flat colour from the base call, so every vertex shows the start colour
  // at layer opacity.
  if (h == 0.0f) {
    return;
  }
  float ux = m_AlongVector.x / h;
  float uy = m_AlongVector.y / h;
  if (m_bCompressedInterpolation) {
    // Stretching makes the farthest corner reach the full sqrt(2) projection for any direction.
    // For the default (0, -1) the stretch is 1.414, so uy becomes -1.414.
    const float stretch = 1.4142135f / (fabsf(ux) + fabsf(uy));
    ux *= stretch;
    uy *= stretch;
  }

  const float o = _displayedOpacity / 255.0f;
  // Both end alphas are scaled by the layer's displayed opacity: start 255, end 0 and layer
  // opacity 128 give alphas of about 0.502 and 0.
  const ccColor4F S = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f,
                       _displayedColor.b / 255.0f, m_cStartOpacity * o / 255.0f};
  const ccColor4F E = {m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                       m_cEndOpacity * o / 255.0f};

  const float c = 1.4142135f;
  const float twoC = 2.828427f;
  // f[i] is the start colour's weight at corner i, from the projection of that corner at (±1, ±1)
  // onto the vector. With the default compressed vector f is 0, 0, 1, 1, so the top corners show
  // the start colour; uncompressed it is about 0.146 and 0.854, so neither colour is reached. With
  // (1, 1), f0 is 1 and f3 is 0.
  const float f[4] = {(c + ux + uy) / twoC, (c - ux + uy) / twoC, (c + ux - uy) / twoC,
                      (c - ux - uy) / twoC};
  for (int i = 0; i < 4; ++i) {
    m_pSquareColors[i].r = E.r + (S.r - E.r) * f[i];
    m_pSquareColors[i].g = E.g + (S.g - E.g) * f[i];
    m_pSquareColors[i].b = E.b + (S.b - E.b) * f[i];
    m_pSquareColors[i].a = E.a + (S.a - E.a) * f[i];
  }
}

// The start colour is stored as the layer's real colour.
const ccColor3B& CCLayerGradient::getStartColor() { return _realColor; }

// CCLayerColor::setColor calls the virtual updateColor, so the gradient is rebuilt.
void CCLayerGradient::setStartColor(const ccColor3B& color) { setColor(color); }

const ccColor3B& CCLayerGradient::getEndColor() { return m_endColor; }

void CCLayerGradient::setEndColor(const ccColor3B& color) {
  m_endColor = color;
  updateColor();
}

GLubyte CCLayerGradient::getStartOpacity() { return m_cStartOpacity; }

void CCLayerGradient::setStartOpacity(GLubyte opacity) {
  m_cStartOpacity = opacity;
  updateColor();
}

GLubyte CCLayerGradient::getEndOpacity() { return m_cEndOpacity; }

void CCLayerGradient::setEndOpacity(GLubyte opacity) {
  m_cEndOpacity = opacity;
  updateColor();
}

const CCPoint& CCLayerGradient::getVector() { return m_AlongVector; }

void CCLayerGradient::setVector(const CCPoint& v) {
  m_AlongVector = v;
  updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool compress) {
  m_bCompressedInterpolation = compress;
  updateColor();
}

bool CCLayerGradient::isCompressedInterpolation() { return m_bCompressedInterpolation; }

NS_CC_END
