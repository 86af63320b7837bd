#pragma once
// Full-screen nodes that receive input, and the coloured and gradient layers.

#include <GLES2/gl2.h>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "ccTypes.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "platform/CCAccelerometerDelegate.h"
#include "platform/CCPlatformMacros.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

NS_CC_BEGIN

class CCTouchScriptHandlerEntry;

/// How a layer takes its touches: all at once (standard delegate) or one by
/// one (targeted delegate that swallows the touches it claims).
typedef enum {
  kCCTouchesAllAtOnce = 0,
  kCCTouchesOneByOne = 1,
} ccTouchesMode;

/// A node the size of the window that can receive touches, keys and
/// accelerometer readings. Its registrations follow its running state: a
/// layer enabled while not running registers when it enters, and every
/// registration is dropped when it exits (the flags survive).
class CCLayer : public CCNode,
                public CCTouchDelegate,
                public CCAccelerometerDelegate,
                public CCKeypadDelegate {
 public:
  CCLayer();
  ~CCLayer() override;

  /// False only without a director; takes the window size as content size.
  bool init() override;
  static CCLayer* create();

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  /// The default targeted handler claims every touch offered.
  bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
  void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
  void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
  void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
  void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
  void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
  void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
  void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;
  void didAccelerate(CCAcceleration* pAccelerationValue) override;

  /// Registers with the director's touch dispatcher: through the script
  /// handler entry when one is set, else targeted (mode one by one, with the
  /// layer's priority, swallowing) or standard (priority 0).
  virtual void registerWithTouchDispatcher();
  /// Replaces the script touch handler; does not re-register.
  virtual void registerScriptTouchHandler(int nHandler, bool bIsMultiTouches = false,
                                          int nPriority = 0, bool bSwallowsTouches = false);
  virtual void unregisterScriptTouchHandler();

  virtual bool isTouchEnabled();
  virtual void setTouchEnabled(bool value);
  virtual void setTouchMode(ccTouchesMode mode);
  virtual int getTouchMode();
  virtual void setTouchPriority(int priority);
  virtual int getTouchPriority();

  virtual bool isAccelerometerEnabled();
  virtual void setAccelerometerEnabled(bool value);
  virtual void setAccelerometerInterval(double interval);

  virtual bool isKeypadEnabled();
  virtual void setKeypadEnabled(bool value);
  void keyBackClicked() override;
  void keyMenuClicked() override;

  CCTouchScriptHandlerEntry* getScriptTouchHandlerEntry() { return m_pScriptTouchHandlerEntry; }

 protected:
  bool m_bTouchEnabled;
  bool m_bAccelerometerEnabled;
  bool m_bKeypadEnabled;

 private:
  CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry;
  int m_nTouchPriority;
  ccTouchesMode m_eTouchMode;

  int executeScriptTouchHandler(int nEventType, CCTouch* pTouch);
  int executeScriptTouchesHandler(int nEventType, CCSet* pTouches);
};

/// A layer with a colour and an opacity that may cascade to its children.
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
 public:
  CCLayerRGBA();
  ~CCLayerRGBA() override;

  bool init() override;
  static CCLayerRGBA* create();

  GLubyte getOpacity() override;
  GLubyte getDisplayedOpacity() override;
  void setOpacity(GLubyte opacity) override;
  void updateDisplayedOpacity(GLubyte parentOpacity) override;
  bool isCascadeOpacityEnabled() override;
  void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override;

  const ccColor3B& getColor() override;
  const ccColor3B& getDisplayedColor() override;
  void setColor(const ccColor3B& color) override;
  void updateDisplayedColor(const ccColor3B& parentColor) override;
  bool isCascadeColorEnabled() override;
  void setCascadeColorEnabled(bool cascadeColorEnabled) override;

  void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
  bool isOpacityModifyRGB() override { return false; }

 protected:
  GLubyte _displayedOpacity;
  GLubyte _realOpacity;
  ccColor3B _displayedColor;
  ccColor3B _realColor;
  bool _cascadeOpacityEnabled;
  bool _cascadeColorEnabled;
};

/// A solid rectangle over the layer's content size, blended with its own
/// blend function. A colour cascaded from a parent is drawn only after the
/// layer's own next setColor/setOpacity.
class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
 public:
  CCLayerColor();
  ~CCLayerColor() override;

  /// Transparent black over the window.
  bool init() override;
  virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);
  virtual bool initWithColor(const ccColor4B& color);

  static CCLayerColor* create();
  static CCLayerColor* create(const ccColor4B& color);
  static CCLayerColor* create(const ccColor4B& color, GLfloat width, GLfloat height);

  void setContentSize(const CCSize& size) override;
  void draw() override;
  void setColor(const ccColor3B& color) override;
  void setOpacity(GLubyte opacity) override;

  ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
  void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }

  void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
  bool isOpacityModifyRGB() override { return false; }

  /// Corners in triangle-strip order: lower-left, lower-right, upper-left,
  /// upper-right.
  const ccVertex2F* getSquareVertices() const { return m_pSquareVertices; }
  const ccColor4F* getSquareColors() const { return m_pSquareColors; }

 protected:
  virtual void updateColor();

  ccVertex2F m_pSquareVertices[4];
  ccColor4F m_pSquareColors[4];
  ccBlendFunc m_tBlendFunc;
};

/// A four-corner linear gradient from the start colour (the layer's own
/// colour) to the end colour along a direction vector.
class CCLayerGradient : public CCLayerColor {
 public:
  CCLayerGradient();
  ~CCLayerGradient() override;

  /// Opaque black to opaque black.
  bool init() override;
  /// Top (start) to bottom (end): the vector (0, -1).
  virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
  virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);
  using CCLayerColor::initWithColor;

  static CCLayerGradient* create();
  static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end);
  static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);

  virtual const ccColor3B& getStartColor();
  virtual void setStartColor(const ccColor3B& color);
  virtual const ccColor3B& getEndColor();
  virtual void setEndColor(const ccColor3B& color);
  virtual GLubyte getStartOpacity();
  virtual void setStartOpacity(GLubyte opacity);
  virtual GLubyte getEndOpacity();
  virtual void setEndOpacity(GLubyte opacity);
  virtual const CCPoint& getVector();
  virtual void setVector(const CCPoint& v);
  /// With compressed interpolation the corners reach the full start and end
  /// colours whatever the direction.
  virtual void setCompressedInterpolation(bool compress);
  virtual bool isCompressedInterpolation();

 protected:
  void updateColor() override;

  ccColor3B m_startColor;
  ccColor3B m_endColor;
  GLubyte m_cStartOpacity;
  GLubyte m_cEndOpacity;
  CCPoint m_AlongVector;
  bool m_bCompressedInterpolation;
};

NS_CC_END
