#pragma once
// Actions that take time. Each turns the time elapsed since its start into a
// normalised time t in [0, 1] and hands it to update(t), which sets a
// property of the target node or drives inner actions. Containers
// (sequence, spawn, repeat, repeat forever, reverse time) combine others.

#include <cstdarg>

#include "actions/CCAction.h"
#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCArray;

/// The base of the timed actions. The first step after a start counts as
/// time 0 (its dt is dropped); the step that makes the elapsed time reach the
/// duration calls update(1) exactly.
class CCActionInterval : public CCFiniteTimeAction {
 public:
  CCActionInterval();

  /// Seconds since the start.
  float getElapsed() { return m_elapsed; }

  /// A duration of 0 is stored as FLT_EPSILON. Always true.
  bool initWithDuration(float d);

  CCObject* copyWithZone(CCZone* pZone) override;
  bool isDone() override;
  void startWithTarget(CCNode* pTarget) override;
  void step(float dt) override;
  /// Null: a kind without a reverse of its own has none.
  CCActionInterval* reverse() override;

 protected:
  float m_elapsed;
  bool m_bFirstTick;
};

/// Runs actions one after the other. Longer lists are nested pairs:
/// ((A, B), C), D.
class CCSequence : public CCActionInterval {
 public:
  CCSequence();
  ~CCSequence() override;

  /// A null-terminated list; null when the first action is null. A lone
  /// action is paired with an empty partner.
  static CCSequence* create(CCFiniteTimeAction* pAction1, ...);
  static CCSequence* createWithVariableList(CCFiniteTimeAction* pAction1, va_list args);
  /// Null for an empty (or null) array.
  static CCSequence* create(CCArray* arrayOfActions);
  /// Null when either action is null.
  static CCSequence* createWithTwoActions(CCFiniteTimeAction* pActionOne,
                                          CCFiniteTimeAction* pActionTwo);

  bool initWithTwoActions(CCFiniteTimeAction* pActionOne, CCFiniteTimeAction* pActionTwo);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void stop() override;
  void update(float t) override;
  /// The two actions reversed, in reverse order; null when either has no
  /// reverse.
  CCActionInterval* reverse() override;

 protected:
  CCFiniteTimeAction* m_pActions[2];
  float m_split;
  int m_last;
};

/// Runs an action a number of times.
class CCRepeat : public CCActionInterval {
 public:
  CCRepeat();
  ~CCRepeat() override;

  /// Null when the action is null.
  static CCRepeat* create(CCFiniteTimeAction* pAction, unsigned int times);
  bool initWithAction(CCFiniteTimeAction* pAction, unsigned int times);

  /// The repeat count given at creation.
  unsigned int getTimes() { return m_uTimes; }
  CCFiniteTimeAction* getInnerAction() { return m_pInnerAction; }

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void stop() override;
  void update(float t) override;
  /// Done when every repetition has been counted.
  bool isDone() override;
  CCActionInterval* reverse() override;

 protected:
  unsigned int m_uTimes;
  unsigned int m_uTotal;
  float m_fNextDt;
  bool m_bActionInstant;
  CCFiniteTimeAction* m_pInnerAction;
};

/// Runs an interval action again and again until it is removed.
class CCRepeatForever : public CCActionInterval {
 public:
  CCRepeatForever();
  ~CCRepeatForever() override;

  /// Null when the action is null.
  static CCRepeatForever* create(CCActionInterval* pAction);
  bool initWithAction(CCActionInterval* pAction);

  CCActionInterval* getInnerAction() { return m_pInnerAction; }

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  /// Steps the inner action; when it is done it restarts and continues with
  /// the time left over.
  void step(float dt) override;
  /// Never: it ends only when removed.
  bool isDone() override;
  CCActionInterval* reverse() override;

 protected:
  CCActionInterval* m_pInnerAction;
};

/// Runs actions at the same time; the shorter one is padded with a delay.
class CCSpawn : public CCActionInterval {
 public:
  CCSpawn();
  ~CCSpawn() override;

  static CCSpawn* create(CCFiniteTimeAction* pAction1, ...);
  static CCSpawn* createWithVariableList(CCFiniteTimeAction* pAction1, va_list args);
  static CCSpawn* create(CCArray* arrayOfActions);
  /// Null when either action is null.
  static CCSpawn* createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);
  bool initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void stop() override;
  void update(float t) override;
  CCActionInterval* reverse() override;

 protected:
  CCFiniteTimeAction* m_pOne;
  CCFiniteTimeAction* m_pTwo;
};

/// Turns the node to an angle by the shorter way round.
class CCRotateTo : public CCActionInterval {
 public:
  CCRotateTo();
  /// The angle (degrees) for both the X and the Y rotation.
  static CCRotateTo* create(float fDuration, float fDeltaAngle);
  using CCActionInterval::initWithDuration;
  virtual bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  float m_fDstAngleX;
  float m_fStartAngleX;
  float m_fDiffAngleX;
  float m_fDstAngleY;
  float m_fStartAngleY;
  float m_fDiffAngleY;
};

/// Turns the node by an angle.
class CCRotateBy : public CCActionInterval {
 public:
  CCRotateBy();
  static CCRotateBy* create(float fDuration, float fDeltaAngle);
  static CCRotateBy* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float fDuration, float fDeltaAngle);
  bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;
  CCActionInterval* reverse() override;

 protected:
  float m_fAngleX;
  float m_fStartAngleX;
  float m_fAngleY;
  float m_fStartAngleY;
};

/// Moves the node by a distance. Other position changes made while it runs
/// add up with it.
class CCMoveBy : public CCActionInterval {
 public:
  CCMoveBy();
  static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, const CCPoint& deltaPosition);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;
  CCActionInterval* reverse() override;

 protected:
  CCPoint m_positionDelta;
  CCPoint m_startPosition;
  CCPoint m_previousPosition;
};

/// Moves the node to a position.
class CCMoveTo : public CCMoveBy {
 public:
  CCMoveTo();
  static CCMoveTo* create(float duration, const CCPoint& position);
  using CCMoveBy::initWithDuration;
  bool initWithDuration(float duration, const CCPoint& position);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;

 protected:
  CCPoint m_endPosition;
};

/// Skews the node to angles, by the shorter way round.
class CCSkewTo : public CCActionInterval {
 public:
  CCSkewTo();
  static CCSkewTo* create(float t, float sx, float sy);
  using CCActionInterval::initWithDuration;
  virtual bool initWithDuration(float t, float sx, float sy);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  float m_fSkewX;
  float m_fSkewY;
  float m_fStartSkewX;
  float m_fStartSkewY;
  float m_fEndSkewX;
  float m_fEndSkewY;
  float m_fDeltaX;
  float m_fDeltaY;
};

/// Skews the node by angles.
class CCSkewBy : public CCSkewTo {
 public:
  static CCSkewBy* create(float t, float deltaSkewX, float deltaSkewY);
  using CCSkewTo::initWithDuration;
  bool initWithDuration(float t, float sx, float sy) override;

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  CCActionInterval* reverse() override;
};

/// Moves the node by a distance in a number of parabolic jumps.
class CCJumpBy : public CCActionInterval {
 public:
  CCJumpBy();
  static CCJumpBy* create(float duration, const CCPoint& position, float height,
                          unsigned int jumps);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;
  CCActionInterval* reverse() override;

 protected:
  CCPoint m_startPosition;
  CCPoint m_delta;
  float m_height;
  unsigned int m_nJumps;
  CCPoint m_previousPos;
};

/// A cubic Bezier curve: end point and two control points.
typedef struct _ccBezierConfig {
  CCPoint endPosition;
  CCPoint controlPoint_1;
  CCPoint controlPoint_2;
} ccBezierConfig;

/// Moves the node along a cubic Bezier curve relative to its start.
class CCBezierBy : public CCActionInterval {
 public:
  CCBezierBy();
  static CCBezierBy* create(float t, const ccBezierConfig& c);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float t, const ccBezierConfig& c);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;
  CCActionInterval* reverse() override;

 protected:
  ccBezierConfig m_sConfig;
  CCPoint m_startPosition;
  CCPoint m_previousPosition;
};

/// Moves the node along a cubic Bezier curve given in the parent's space.
class CCBezierTo : public CCBezierBy {
 public:
  CCBezierTo();
  static CCBezierTo* create(float t, const ccBezierConfig& c);
  using CCBezierBy::initWithDuration;
  bool initWithDuration(float t, const ccBezierConfig& c);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;

 protected:
  ccBezierConfig m_sToConfig;
};

/// Scales the node to a scale.
class CCScaleTo : public CCActionInterval {
 public:
  CCScaleTo();
  static CCScaleTo* create(float duration, float s);
  static CCScaleTo* create(float duration, float sx, float sy);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, float s);
  bool initWithDuration(float duration, float sx, float sy);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  float m_fScaleX;
  float m_fScaleY;
  float m_fStartScaleX;
  float m_fStartScaleY;
  float m_fEndScaleX;
  float m_fEndScaleY;
  float m_fDeltaX;
  float m_fDeltaY;
};

/// Multiplies the node's scale by a factor.
class CCScaleBy : public CCScaleTo {
 public:
  static CCScaleBy* create(float duration, float s);
  static CCScaleBy* create(float duration, float sx, float sy);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  CCActionInterval* reverse() override;
};

/// Hides and shows the node a number of times; the visibility found at the
/// start comes back when it stops.
class CCBlink : public CCActionInterval {
 public:
  CCBlink();
  static CCBlink* create(float duration, unsigned int uBlinks);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, unsigned int uBlinks);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void stop() override;
  void update(float time) override;
  CCActionInterval* reverse() override;

 protected:
  unsigned int m_nTimes;
  bool m_bOriginalState;
};

/// Opacity from 0 to 255. Nodes without a colour are left alone.
class CCFadeIn : public CCActionInterval {
 public:
  static CCFadeIn* create(float d);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Opacity from 255 to 0. Nodes without a colour are left alone.
class CCFadeOut : public CCActionInterval {
 public:
  static CCFadeOut* create(float d);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Opacity from the node's current one to a value.
class CCFadeTo : public CCActionInterval {
 public:
  CCFadeTo();
  static CCFadeTo* create(float duration, GLubyte opacity);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, GLubyte opacity);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  GLubyte m_toOpacity;
  GLubyte m_fromOpacity;
};

/// Colour from the node's current one to a value.
class CCTintTo : public CCActionInterval {
 public:
  CCTintTo();
  static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
  using CCActionInterval::initWithDuration;
  bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void update(float time) override;

 protected:
  ccColor3B m_to;
  ccColor3B m_from;
};

/// Waits.
class CCDelayTime : public CCActionInterval {
 public:
  static CCDelayTime* create(float d);
  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
  CCActionInterval* reverse() override;
};

/// Plays an action backwards in time.
class CCReverseTime : public CCActionInterval {
 public:
  CCReverseTime();
  ~CCReverseTime() override;

  /// Null when the action is null.
  static CCReverseTime* create(CCFiniteTimeAction* pAction);
  bool initWithAction(CCFiniteTimeAction* pAction);

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  void stop() override;
  void update(float time) override;
  /// A copy of the inner action.
  CCActionInterval* reverse() override;

 protected:
  CCFiniteTimeAction* m_pOther;
};

/// The empty partner of a lone action in a sequence or a spawn: duration 0,
/// does nothing, done at once.
class ExtraAction : public CCFiniteTimeAction {
 public:
  static ExtraAction* create();
  CCObject* copyWithZone(CCZone* pZone) override;
  ExtraAction* reverse() override;
  void update(float time) override;
  void step(float dt) override;
};

NS_CC_END
