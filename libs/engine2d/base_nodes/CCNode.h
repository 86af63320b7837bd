#pragma once
// The element of the scene graph: an ordered list of children, a 2-D affine
// placement relative to the parent, a per-frame visit that draws it and its
// children, and the glue to the scheduler. CCNodeRGBA adds a colour and an
// opacity that can cascade down the tree.

#include "CCScheduler.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "ccTypes.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"
#include "shaders/ccGLStateCache.h"

NS_CC_BEGIN

class CCAction;
class CCActionManager;
class CCTouch;
class CCCamera;
class CCGridBase;
class CCGLProgram;
class CCComponent;
class CCComponentContainer;

/// The tag of a node that has none.
enum {
  kCCNodeTagInvalid = -1,
};

class CCNode : public CCObject {
 public:
  CCNode();
  ~CCNode() override;

  /// A new autoreleased node; null when init() fails.
  static CCNode* create();
  virtual bool init();

  // --- placement ---

  /// Sets the z order and, with a parent, has the parent re-sort this child.
  virtual void setZOrder(int zOrder);
  /// Stores the z order only.
  virtual void _setZOrder(int z);
  virtual int getZOrder();
  /// The depth written into the node's GL matrix.
  virtual void setVertexZ(float vertexZ);
  virtual float getVertexZ();

  virtual void setScaleX(float fScaleX);
  virtual float getScaleX();
  virtual void setScaleY(float fScaleY);
  virtual float getScaleY();
  /// Both scales.
  virtual void setScale(float scale);
  /// The X scale.
  virtual float getScale();

  /// Every position change goes through this setter.
  virtual void setPosition(const CCPoint& position);
  virtual const CCPoint& getPosition();
  virtual void setPosition(float x, float y);
  virtual void getPosition(float* x, float* y);
  virtual void setPositionX(float x);
  virtual float getPositionX();
  virtual void setPositionY(float y);
  virtual float getPositionY();

  /// Degrees.
  virtual void setSkewX(float fSkewX);
  virtual float getSkewX();
  virtual void setSkewY(float fSkewY);
  virtual float getSkewY();

  /// Normalised (0..1 across the content).
  virtual void setAnchorPoint(const CCPoint& anchorPoint);
  virtual const CCPoint& getAnchorPoint();
  /// The anchor point times the content size.
  virtual const CCPoint& getAnchorPointInPoints();

  virtual void setContentSize(const CCSize& contentSize);
  virtual const CCSize& getContentSize() const;

  virtual void setVisible(bool visible);
  virtual bool isVisible();

  /// Degrees clockwise; sets both rotations.
  virtual void setRotation(float fRotation);
  /// The X rotation.
  virtual float getRotation();
  virtual void setRotationX(float fRotaionX);
  virtual float getRotationX();
  virtual void setRotationY(float fRotationY);
  virtual float getRotationY();

  /// Tie-break among siblings of equal z order.
  virtual void setOrderOfArrival(unsigned int uOrderOfArrival);
  virtual unsigned int getOrderOfArrival();

  /// GL server state bits, read by drawing subclasses.
  virtual void setGLServerState(ccGLServerState glServerState);
  virtual ccGLServerState getGLServerState();

  /// With true the node's origin sits at its position (the anchor offset is
  /// cancelled).
  virtual void ignoreAnchorPointForPosition(bool ignore);
  virtual bool isIgnoreAnchorPointForPosition();

  // --- children ---

  /// addChild(child, child's z order, child's tag).
  virtual void addChild(CCNode* child);
  virtual void addChild(CCNode* child, int zOrder);
  /// The one form subclasses override. The child must not be null and must
  /// not have a parent.
  virtual void addChild(CCNode* child, int zOrder, int tag);

  /// The first child with the tag, or null.
  CCNode* getChildByTag(int tag);
  /// The children array (null before the first child).
  virtual CCArray* getChildren();
  unsigned int getChildrenCount() const;

  virtual void setParent(CCNode* parent);
  virtual CCNode* getParent();

  virtual void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(CCNode* child);
  virtual void removeChild(CCNode* child, bool cleanup);
  virtual void removeChildByTag(int tag);
  virtual void removeChildByTag(int tag, bool cleanup);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  /// Stamps the child with a new order of arrival and stores its z order; the
  /// child moves at the next sort.
  virtual void reorderChild(CCNode* child, int zOrder);
  /// Sorts by (z order, order of arrival) when the order changed.
  virtual void sortAllChildren();

  /// The grid the node is drawn through while it is active (retained).
  virtual CCGridBase* getGrid();
  virtual void setGrid(CCGridBase* pGrid);

  // --- user data ---

  virtual int getTag() const;
  virtual void setTag(int nTag);
  /// Not owned.
  virtual void* getUserData();
  virtual void setUserData(void* pUserData);
  /// Retained.
  virtual CCObject* getUserObject();
  virtual void setUserObject(CCObject* pUserObject);

  /// The program drawing subclasses draw with; retained.
  virtual CCGLProgram* getShaderProgram();
  virtual void setShaderProgram(CCGLProgram* pShaderProgram);
  /// The node's camera, made on the first request and owned by the node.
  virtual CCCamera* getCamera();

  /// Whether the node is between onEnter and onExit.
  virtual bool isRunning();

  // --- script hooks ---

  /// Replaces the node's script handler.
  virtual void registerScriptHandler(int handler);
  virtual void unregisterScriptHandler();
  int getScriptHandler() { return m_nScriptHandler; }

  // --- lifecycle; overrides must call the base ---

  /// Children first, then the node resumes its timers and becomes running.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  /// The node pauses its timers and stops running, then its children exit.
  virtual void onExit();
  virtual void onExitTransitionDidStart();
  /// Drops the node's timers and update, then cleans up the children.
  virtual void cleanup();

  // --- drawing ---

  /// Draws the node itself; the base node draws nothing.
  virtual void draw();
  /// Transforms, then draws the children below zero, the node and the other
  /// children.
  virtual void visit();
  /// The rectangle (0, 0, content size) in the parent's space.
  CCRect boundingBox();

  // --- scheduling ---

  /// Removes this node's actions from the old action manager first; they are
  /// not moved to the new one.
  virtual void setActionManager(CCActionManager* actionManager);
  virtual CCActionManager* getActionManager();

  /// Starts the action on this node (paused while the node is not running)
  /// and returns it.
  CCAction* runAction(CCAction* action);
  /// Removes every action of this node (they are not stopped).
  void stopAllActions();
  void stopAction(CCAction* action);
  /// The first action with the tag.
  void stopActionByTag(int tag);
  CCAction* getActionByTag(int tag);
  /// Actions of this node in its action manager.
  unsigned int numberOfRunningActions();

  /// Unschedules everything of this node in the old scheduler first.
  virtual void setScheduler(CCScheduler* scheduler);
  virtual CCScheduler* getScheduler();

  /// The node's update(dt) every frame, at priority 0.
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  /// Every frame.
  void schedule(SEL_SCHEDULE selector);
  void schedule(SEL_SCHEDULE selector, float interval);
  /// repeat + 1 firings in all (kCCRepeatForever: forever).
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  /// Once, after `delay` seconds.
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  /// Resumes (pauses) the node's timers and update.
  void resumeSchedulerAndActions();
  void pauseSchedulerAndActions();

  /// Calls the components; subclasses override it for their per-frame work.
  void update(float delta) override;

  // --- transforms ---

  /// Multiplies the node's placement onto the current model-view matrix.
  void transform();
  /// transform() of every ancestor, the root first.
  void transformAncestors();
  virtual void updateTransform();
  /// Node to parent, cached while nothing changes.
  virtual CCAffineTransform nodeToParentTransform();
  virtual CCAffineTransform parentToNodeTransform();
  virtual CCAffineTransform nodeToWorldTransform();
  virtual CCAffineTransform worldToNodeTransform();

  CCPoint convertToNodeSpace(const CCPoint& worldPoint);
  CCPoint convertToWorldSpace(const CCPoint& nodePoint);
  /// Relative to the anchor point in points.
  CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
  CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
  /// The touch's GL location in the node's space.
  CCPoint convertTouchToNodeSpace(CCTouch* touch);
  CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);

  // --- components ---

  virtual bool addComponent(CCComponent* pComponent);
  virtual bool removeComponent(const char* pName);
  virtual void removeAllComponents();

 private:
  void childrenAlloc();
  // The shared removal steps: exit (when running), cleanup (when asked) and
  // parent reset; the caller takes the child out of the array.
  void detachChild(CCNode* child, bool doCleanup);

 protected:
  float m_fRotationX;
  float m_fRotationY;
  float m_fScaleX;
  float m_fScaleY;
  float m_fVertexZ;
  CCPoint m_obPosition;
  float m_fSkewX;
  float m_fSkewY;
  CCPoint m_obAnchorPointInPoints;
  CCPoint m_obAnchorPoint;
  CCSize m_obContentSize;
  CCAffineTransform m_sTransform;
  CCAffineTransform m_sInverse;
  CCCamera* m_pCamera;
  CCGridBase* m_pGrid;
  int m_nZOrder;
  CCArray* m_pChildren;
  CCNode* m_pParent;
  int m_nTag;
  void* m_pUserData;
  CCObject* m_pUserObject;
  CCGLProgram* m_pShaderProgram;
  ccGLServerState m_eGLServerState;
  unsigned int m_uOrderOfArrival;
  CCScheduler* m_pScheduler;
  CCActionManager* m_pActionManager;
  bool m_bRunning;
  bool m_bTransformDirty;
  bool m_bInverseDirty;
  bool m_bVisible;
  bool m_bIgnoreAnchorPointForPosition;
  bool m_bReorderChildDirty;
  int m_nScriptHandler;
  int m_nUpdateScriptHandler;
  int m_eScriptType;
  CCComponentContainer* m_pComponentContainer;
};

/// A node with a colour and an opacity, both of which may cascade to the
/// children that have them.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
 public:
  CCNodeRGBA();
  ~CCNodeRGBA() override;

  bool init() override;
  static CCNodeRGBA* create();

  GLubyte getOpacity() override;
  GLubyte getDisplayedOpacity() override;
  /// Own and displayed opacity; with cascading, the displayed one follows the
  /// parent's.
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

  /// Does nothing: a plain node has no texture whose colours the opacity
  /// could modify.
  void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
  bool isOpacityModifyRGB() override { return false; }

 protected:
  GLubyte _displayedOpacity;
  GLubyte _realOpacity;
  ccColor3B _displayedColor;
  ccColor3B _realColor;
  bool _cascadeColorEnabled;
  bool _cascadeOpacityEnabled;
};

NS_CC_END
