/*
 * Implements actions that spread their effect over a duration: CCActionInterval::step turns frame
 * deltas into a normalised time in [0, 1] and hands it to update(). The property actions read the
 * target's state in startWithTarget() and write interpolated values in update(); the move, jump
 * and bezier actions also follow moves made by others between frames. The composites (sequence,
 * repeat, repeat forever, spawn, reverse time) retain their child actions and forward start,
 * update and stop to them, so a child is started with the target before it is updated and stopped
 * once its part is over. Copies are deep: each composite copies its children, and most reverse()
 * methods build a new autoreleased action.
 */
#include "actions/CCActionInterval.h"

#include <cfloat>
#include <cmath>

#include "actions/CCActionCopyHelper.h"
#include "actions/CCActionInstant.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

namespace {

// Returns the same pointer after handing it to the autorelease pool, so a factory can release and
// return in one statement.
template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

// A copy owned by the autorelease pool, for handing to a new container,
// which retains it.
template <class T>
T* autoreleasedCopy(T* action) {
  // The copy is cast back to the static type of the source, so it is only as exact as that type;
  // the container's own retain is what keeps it alive past the pool.
  return static_cast<T*>(action->copy()->autorelease());
}

// A byte property computed in float: truncated toward zero, low byte kept.
// The wrap is taken before the conversion to int, so values beyond its range
// (an easing with a hostile rate gives them) wrap too; a value that is not a
// number at all, or infinite, gives 0.
inline GLubyte toByte(float value) {
  // NaN or infinity would make the conversion to int undefined, so they map to 0 before any
  // arithmetic.
  if (!std::isfinite(value)) {
    return 0;
  }
  // Truncation first, then fmod in double: 127.5 gives 127, 300 gives 44, and -1 stays -1 here and
  // becomes 255 after masking the low byte.
  const double wrapped = std::fmod(std::trunc(static_cast<double>(value)), 256.0);
  return static_cast<GLubyte>(static_cast<unsigned int>(static_cast<int>(wrapped)) & 0xffu);
}

// An angle difference folded into [-180, 180].
inline float shortestTurn(float diff) {
  // One fold of 360 each way, which is enough while both angles lie within one period of each
  // other; for example 270 becomes -90 and -340 becomes 20.
  if (diff > 180.0f) {
    diff -= 360.0f;
  }
  if (diff < -180.0f) {
    diff += 360.0f;
  }
  return diff;
}

// An angle reduced by a period, keeping its sign.
inline float reduced(float angle, float period) {
  // fmodf already takes the sign of its first argument, so 370 gives 10 and -370 gives -10 either
  // way.
  return angle > 0.0f ? fmodf(angle, period) : fmodf(angle, -period);
}

// Null for a node that does not implement the colour protocol, and for a null node, since
// dynamic_cast of a null pointer yields null; the fade and tint actions then do nothing.
inline CCRGBAProtocol* colourOf(CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node); }

// The nesting of the list forms: ((A, B), C), D; a lone action gets an empty
// partner. `next` yields the following action or null at the end.
template <class Pair, class Next>
Pair* nestFromTheLeft(CCFiniteTimeAction* first, Next next) {
  // A null first action means an empty list, which builds nothing.
  if (first == nullptr) {
    return nullptr;
  }
  // Each further action wraps the pair built so far, so A, B, C, D gives Pair(Pair(Pair(A, B), C),
  // D).
  CCFiniteTimeAction* result = first;
  bool alone = true;
  while (CCFiniteTimeAction* now = next()) {
    result = Pair::createWithTwoActions(result, now);
    // A failed pair aborts the whole build; pairs built so far are left to the autorelease pool.
    if (result == nullptr) {
      return nullptr;
    }
    alone = false;
  }
  // A single action still yields a Pair, with an ExtraAction as a partner that does nothing.
  if (alone) {
    result = Pair::createWithTwoActions(result, ExtraAction::create());
  }
  return static_cast<Pair*>(result);
}

template <class Pair>
Pair* nestArray(CCArray* actions) {
  // Null or empty arrays give no action rather than an empty pair.
  if (actions == nullptr || actions->count() == 0) {
    return nullptr;
  }
  // The generator starts at the second element because the first is passed as `first`; the
  // captured index advances once per call until it reaches the count.
  unsigned int i = 1;
  return nestFromTheLeft<Pair>(
      static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(0)), [&]() -> CCFiniteTimeAction* {
        if (i >= actions->count()) {
          return nullptr;
        }
        return static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(i++));
      });
}

// Cubic Bernstein form: t = 0 yields a and t = 1 yields d, with b and c pulling the curve between
// them.
inline float bezierAt(float a, float b, float c, float d, float t) {
  const float u = 1.0f - t;
  return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

}  // namespace

// ---------------------------------------------------------------------------
// CCActionInterval

CCActionInterval::CCActionInterval() : m_elapsed(0.0f), m_bFirstTick(true) {}

bool CCActionInterval::initWithDuration(float d) {
  m_fDuration = d;
  // A duration of 0 would divide by zero in step().
  if (m_fDuration == 0.0f) {
    m_fDuration = FLT_EPSILON;
  }
  // Re-initialising resets the clock so the next step() counts as a first tick again.
  m_elapsed = 0.0f;
  m_bFirstTick = true;
  return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* pZone) {
  // The base copy runs on the helper's zone and object first, then the duration is set on that
  // object.
  ActionCopy<CCActionInterval> copy(pZone);
  CCFiniteTimeAction::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration);
  return copy.object;
}

// Elapsed time is never clamped, so it can run past the duration; CCRepeatForever reads that
// overshoot.
bool CCActionInterval::isDone() { return m_elapsed >= m_fDuration; }

void CCActionInterval::startWithTarget(CCNode* pTarget) {
  // Restarting clears the clock, so an action reused after stop() begins from time 0.
  CCFiniteTimeAction::startWithTarget(pTarget);
  m_elapsed = 0.0f;
  m_bFirstTick = true;
}

void CCActionInterval::step(float dt) {
  // The first tick after a start ignores dt and reports time 0; with duration 2 and steps of 0.5
  // the updates are 0, 0.25, 0.5 and so on.
  if (m_bFirstTick) {
    m_bFirstTick = false;
    m_elapsed = 0.0f;
  } else {
    m_elapsed += dt;
  }
  // The divisor never drops below FLT_EPSILON, a second guard next to the one in
  // initWithDuration().
  float t = m_elapsed / (m_fDuration > FLT_EPSILON ? m_fDuration : FLT_EPSILON);
  // 1 or more (and NaN) become exactly 1.
  if (!(t < 1.0f)) {
    t = 1.0f;
  } else if (t < 0.0f) {
    t = 0.0f;
  }
  update(t);
}

// The plain interval has no reverse and returns null; the concrete actions below supply their own.
CCActionInterval* CCActionInterval::reverse() { return nullptr; }

// ---------------------------------------------------------------------------
// CCSequence

CCSequence::CCSequence() : m_split(0.0f), m_last(-1) { m_pActions[0] = m_pActions[1] = nullptr; }

CCSequence::~CCSequence() {
  // Both parts were retained by initWithTwoActions(), so they are released here.
  CC_SAFE_RELEASE(m_pActions[0]);
  CC_SAFE_RELEASE(m_pActions[1]);
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* pActionOne,
                                             CCFiniteTimeAction* pActionTwo) {
  CCSequence* sequence = new CCSequence();
  // A failed initialiser means a null part; the half-built object is released and null returned.
  if (!sequence->initWithTwoActions(pActionOne, pActionTwo)) {
    sequence->release();
    return nullptr;
  }
  return autoreleased(sequence);
}

CCSequence* CCSequence::create(CCFiniteTimeAction* pAction1, ...) {
  // The variadic list is read until a null pointer, so callers end it with one.
  va_list params;
  va_start(params, pAction1);
  CCSequence* result = createWithVariableList(pAction1, params);
  va_end(params);
  return result;
}

CCSequence* CCSequence::createWithVariableList(CCFiniteTimeAction* pAction1, va_list args) {
  return nestFromTheLeft<CCSequence>(pAction1, [&]() {
    return static_cast<CCFiniteTimeAction*>(va_arg(args, CCFiniteTimeAction*));
  });
}

CCSequence* CCSequence::create(CCArray* arrayOfActions) {
  return nestArray<CCSequence>(arrayOfActions);
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* pActionOne,
                                    CCFiniteTimeAction* pActionTwo) {
  CCAssert(pActionOne != nullptr && pActionTwo != nullptr, "a sequence needs two actions");
  // Checked again after the assertion so a build without assertions still refuses null parts.
  if (pActionOne == nullptr || pActionTwo == nullptr) {
    return false;
  }
  // The sequence lasts as long as both parts together, for example 1 and 3 seconds give 4.
  initWithDuration(pActionOne->getDuration() + pActionTwo->getDuration());
  // Retaining the new parts before releasing the old ones keeps a part alive when the same action
  // is passed in again.
  pActionOne->retain();
  pActionTwo->retain();
  CC_SAFE_RELEASE(m_pActions[0]);
  CC_SAFE_RELEASE(m_pActions[1]);
  m_pActions[0] = pActionOne;
  m_pActions[1] = pActionTwo;
  return true;
}

CCObject* CCSequence::copyWithZone(CCZone* pZone) {
  ActionCopy<CCSequence> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // Each part is copied too, so the copy never shares running state with this sequence.
  copy.object->initWithTwoActions(autoreleasedCopy(m_pActions[0]), autoreleasedCopy(m_pActions[1]));
  return copy.object;
}

void CCSequence::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  // The fraction of normalised time given to the first part; durations 1 and 3 give 0.25.
  m_split = m_pActions[0]->getDuration() / m_fDuration;
  // -1 marks that neither part has been started in this run.
  m_last = -1;
}

void CCSequence::stop() {
  // Only the action that ran last is still running.
  if (m_last != -1) {
    m_pActions[m_last]->stop();
  }
  CCActionInterval::stop();
}

// Maps the sequence's time onto one part: with split 0.25, t = 0.5 picks the second part at (0.5 -
// 0.25) / 0.75 = 1/3.
void CCSequence::update(float t) {
  int found = 0;
  float newT = 0.0f;

  if (t < m_split) {
    found = 0;
    // A split of 0 means the first part lasts no time; it is then treated as already at its end.
    newT = m_split != 0.0f ? t / m_split : 1.0f;
    if (m_last == 1) {
      // Time ran backwards: the second action is undone and stopped.
      m_pActions[1]->update(0.0f);
      m_pActions[1]->stop();
    }
  } else {
    found = 1;
    // A split of 1 means the second part lasts no time, so it is put straight at its end.
    newT = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
    if (m_last == -1) {
      // The first action was skipped over: it still runs to its end.
      m_pActions[0]->startWithTarget(m_pTarget);
      m_pActions[0]->update(1.0f);
      m_pActions[0]->stop();
    } else if (m_last == 0) {
      // Leaving the first part for the second finishes it at time 1 and stops it, so its final
      // state is applied exactly once.
      m_pActions[0]->update(1.0f);
      m_pActions[0]->stop();
    }
  }

  // Nothing is left to do when the same part as last time is already done.
  if (found == m_last && m_pActions[found]->isDone()) {
    return;
  }

  if (found != m_last) {
    // A part is only started with a real target; without one this frame updates nothing but still
    // records the part.
    if (m_pTarget != nullptr) {
      m_pActions[found]->startWithTarget(m_pTarget);
      m_pActions[found]->update(newT);
    }
  } else {
    // Same part as last frame: it is already started and only needs the new time.
    m_pActions[found]->update(newT);
  }
  m_last = found;
}

CCActionInterval* CCSequence::reverse() {
  // Parts swap order and each is reversed; a null reverse of either part fails the initialiser's
  // null check and gives no sequence.
  return CCSequence::createWithTwoActions(m_pActions[1]->reverse(), m_pActions[0]->reverse());
}

// ---------------------------------------------------------------------------
// CCRepeat

CCRepeat::CCRepeat()
    : m_uTimes(0), m_uTotal(0), m_fNextDt(0.0f), m_bActionInstant(false), m_pInnerAction(nullptr) {}

// The inner action was retained by initWithAction().
CCRepeat::~CCRepeat() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeat* CCRepeat::create(CCFiniteTimeAction* pAction, unsigned int times) {
  CCRepeat* repeat = new CCRepeat();
  if (!repeat->initWithAction(pAction, times)) {
    repeat->release();
    return nullptr;
  }
  return autoreleased(repeat);
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* pAction, unsigned int times) {
  CCAssert(pAction != nullptr, "a repeat needs an action");
  if (pAction == nullptr) {
    return false;
  }
  // Total time is the inner duration times the count; a count of 0 gives duration 0, which becomes
  // FLT_EPSILON.
  initWithDuration(pAction->getDuration() * static_cast<float>(times));
  m_uTimes = times;
  // Retain before release, so passing the held inner action again keeps it alive.
  pAction->retain();
  CC_SAFE_RELEASE(m_pInnerAction);
  m_pInnerAction = pAction;
  // An instant action runs once per repetition, each run being its
  // update(1) when its repetition is passed.
  m_bActionInstant = dynamic_cast<CCActionInstant*>(pAction) != nullptr;
  m_uTotal = 0;
  return true;
}

CCObject* CCRepeat::copyWithZone(CCZone* pZone) {
  ActionCopy<CCRepeat> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // The inner action is copied, so the copy repeats its own instance.
  copy.object->initWithAction(autoreleasedCopy(m_pInnerAction), m_uTimes);
  return copy.object;
}

void CCRepeat::startWithTarget(CCNode* pTarget) {
  // Counters reset before the base start so a restarted repeat begins from its first repetition.
  m_uTotal = 0;
  // The first repetition boundary in normalised time: 3 repeats of 1 second give 1/3.
  m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
  CCActionInterval::startWithTarget(pTarget);
  m_pInnerAction->startWithTarget(pTarget);
}

void CCRepeat::stop() {
  // The inner action is stopped before the repeat itself.
  m_pInnerAction->stop();
  CCActionInterval::stop();
}

void CCRepeat::update(float t) {
  // One repetition's share of the normalised time.
  const float slice = m_pInnerAction->getDuration() / m_fDuration;

  if (t < m_fNextDt) {
    // Before the first boundary the inner time is just t scaled by the count.
    m_pInnerAction->update(fmodf(t * static_cast<float>(m_uTimes), 1.0f));
    return;
  }

  // Every repetition passed in this frame ends and the next one starts.
  while (t > m_fNextDt && m_uTotal < m_uTimes) {
    m_pInnerAction->update(1.0f);
    m_uTotal++;
    m_pInnerAction->stop();
    m_pInnerAction->startWithTarget(m_pTarget);
    m_fNextDt += slice;
  }

  // The loop needs t to pass the boundary strictly, so at t = 1 exactly the last repetition is
  // counted here instead, which lets isDone() become true.
  if (t >= 1.0f && m_uTotal < m_uTimes) {
    m_uTotal++;
  }

  // Instant inner actions do all their work in the update(1) of the loop above, so no partial
  // update follows.
  if (m_bActionInstant) {
    return;
  }
  if (m_uTotal == m_uTimes) {
    // The last repetition is finished and the inner action stopped; this runs on every later
    // update too.
    m_pInnerAction->update(1.0f);
    m_pInnerAction->stop();
  } else {
    // The time into the current repetition, in the inner action's own scale.
    float local = (t - (m_fNextDt - slice)) / slice;
    // Rounding can put the local time just outside [0, 1], so it is clamped like the base step().
    if (!(local < 1.0f)) {
      local = 1.0f;
    } else if (local < 0.0f) {
      local = 0.0f;
    }
    m_pInnerAction->update(local);
  }
}

// Done only once every repetition has been counted, not by elapsed time.
bool CCRepeat::isDone() { return m_uTotal == m_uTimes; }

CCActionInterval* CCRepeat::reverse() {
  // The same count of repetitions of the reversed inner action; a null reverse gives no repeat.
  return CCRepeat::create(m_pInnerAction->reverse(), m_uTimes);
}

// ---------------------------------------------------------------------------
// CCRepeatForever

CCRepeatForever::CCRepeatForever() : m_pInnerAction(nullptr) {}

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_pInnerAction); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* pAction) {
  CCRepeatForever* repeat = new CCRepeatForever();
  if (!repeat->initWithAction(pAction)) {
    repeat->release();
    return nullptr;
  }
  return autoreleased(repeat);
}

bool CCRepeatForever::initWithAction(CCActionInterval* pAction) {
  CCAssert(pAction != nullptr, "a repeat needs an action");
  if (pAction == nullptr) {
    return false;
  }
  // Retain before release, so passing the held action again keeps it alive.
  pAction->retain();
  CC_SAFE_RELEASE(m_pInnerAction);
  m_pInnerAction = pAction;
  return true;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* pZone) {
  ActionCopy<CCRepeatForever> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // The inner action is copied so the copy loops its own instance.
  copy.object->initWithAction(autoreleasedCopy(m_pInnerAction));
  return copy.object;
}

void CCRepeatForever::startWithTarget(CCNode* pTarget) {
  // The inner action is started with the same target so its first step can run.
  CCActionInterval::startWithTarget(pTarget);
  m_pInnerAction->startWithTarget(pTarget);
}

// Time is driven by the inner action's own clock; this action's elapsed time is not advanced.
void CCRepeatForever::step(float dt) {
  m_pInnerAction->step(dt);
  if (m_pInnerAction->isDone()) {
    // The time past the end carries into the next round.
    const float overshoot = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
    // Restarting makes the next step a first tick, which ignores its dt; step(0) spends that tick
    // so the overshoot in the following step is really added.
    m_pInnerAction->startWithTarget(m_pTarget);
    m_pInnerAction->step(0.0f);
    m_pInnerAction->step(overshoot);
  }
}

// Never done; it runs until stopped from outside.
bool CCRepeatForever::isDone() { return false; }

CCActionInterval* CCRepeatForever::reverse() {
  // Loops the reversed inner action; a null reverse gives no action.
  return CCRepeatForever::create(m_pInnerAction->reverse());
}

// ---------------------------------------------------------------------------
// CCSpawn

CCSpawn::CCSpawn() : m_pOne(nullptr), m_pTwo(nullptr) {}

CCSpawn::~CCSpawn() {
  // Both parts, padded or not, were retained by initWithTwoActions().
  CC_SAFE_RELEASE(m_pOne);
  CC_SAFE_RELEASE(m_pTwo);
}

CCSpawn* CCSpawn::create(CCFiniteTimeAction* pAction1, ...) {
  va_list params;
  va_start(params, pAction1);
  CCSpawn* result = createWithVariableList(pAction1, params);
  va_end(params);
  return result;
}

CCSpawn* CCSpawn::createWithVariableList(CCFiniteTimeAction* pAction1, va_list args) {
  return nestFromTheLeft<CCSpawn>(pAction1, [&]() {
    return static_cast<CCFiniteTimeAction*>(va_arg(args, CCFiniteTimeAction*));
  });
}

// Arrays nest from the left the same way as the variadic form.
CCSpawn* CCSpawn::create(CCArray* arrayOfActions) { return nestArray<CCSpawn>(arrayOfActions); }

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2) {
  CCSpawn* spawn = new CCSpawn();
  if (!spawn->initWithTwoActions(pAction1, pAction2)) {
    spawn->release();
    return nullptr;
  }
  return autoreleased(spawn);
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* pAction1, CCFiniteTimeAction* pAction2) {
  CCAssert(pAction1 != nullptr && pAction2 != nullptr, "a spawn needs two actions");
  if (pAction1 == nullptr || pAction2 == nullptr) {
    return false;
  }
  const float d1 = pAction1->getDuration();
  const float d2 = pAction2->getDuration();
  // The spawn lasts as long as its longer part, for example 2 and 5 seconds give 5.
  initWithDuration(d1 > d2 ? d1 : d2);

  CCFiniteTimeAction* one = pAction1;
  CCFiniteTimeAction* two = pAction2;
  // The shorter one waits out the rest of the time.
  if (d1 > d2) {
    // The shorter part is followed by a delay for the difference, so both parts get the same
    // normalised time; equal durations are left unpadded.
    two = CCSequence::createWithTwoActions(pAction2, CCDelayTime::create(d1 - d2));
  } else if (d1 < d2) {
    one = CCSequence::createWithTwoActions(pAction1, CCDelayTime::create(d2 - d1));
  }
  // Retaining the new parts before releasing the old keeps them alive when re-initialised with the
  // same actions.
  one->retain();
  two->retain();
  CC_SAFE_RELEASE(m_pOne);
  CC_SAFE_RELEASE(m_pTwo);
  m_pOne = one;
  m_pTwo = two;
  return true;
}

CCObject* CCSpawn::copyWithZone(CCZone* pZone) {
  ActionCopy<CCSpawn> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // The held parts, padding included, are copied; re-initialising with equal durations adds no
  // further padding.
  copy.object->initWithTwoActions(autoreleasedCopy(m_pOne), autoreleasedCopy(m_pTwo));
  return copy.object;
}

void CCSpawn::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  // Both parts run on the same target, started in order.
  m_pOne->startWithTarget(pTarget);
  m_pTwo->startWithTarget(pTarget);
}

void CCSpawn::stop() {
  m_pOne->stop();
  m_pTwo->stop();
  CCActionInterval::stop();
}

void CCSpawn::update(float t) {
  // Both parts share this action's normalised time directly, which is why their durations were
  // made equal.
  if (m_pOne) {
    m_pOne->update(t);
  }
  if (m_pTwo) {
    m_pTwo->update(t);
  }
}

CCActionInterval* CCSpawn::reverse() {
  // Each part is reversed in place, still side by side; the padded part's reverse is a reversed
  // sequence with the delay first.
  return CCSpawn::createWithTwoActions(m_pOne->reverse(), m_pTwo->reverse());
}

// ---------------------------------------------------------------------------
// CCRotateTo

CCRotateTo::CCRotateTo()
    : m_fDstAngleX(0.0f),
      m_fStartAngleX(0.0f),
      m_fDiffAngleX(0.0f),
      m_fDstAngleY(0.0f),
      m_fStartAngleY(0.0f),
      m_fDiffAngleY(0.0f) {}

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngle) {
  CCRotateTo* action = new CCRotateTo();
  // One angle serves both axes.
  action->initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
  return autoreleased(action);
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
  CCActionInterval::initWithDuration(fDuration);
  m_fDstAngleX = fDeltaAngleX;
  m_fDstAngleY = fDeltaAngleY;
  return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCRotateTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
  return copy.object;
}

void CCRotateTo::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  // A null target keeps the start and difference from the previous start.
  if (pTarget == nullptr) {
    return;
  }
  // The start is reduced to one turn and the difference folded so the node turns the short way:
  // from 350 to 10 the difference is -340, folded to 20.
  m_fStartAngleX = reduced(pTarget->getRotationX(), 360.0f);
  m_fDiffAngleX = shortestTurn(m_fDstAngleX - m_fStartAngleX);
  m_fStartAngleY = reduced(pTarget->getRotationY(), 360.0f);
  m_fDiffAngleY = shortestTurn(m_fDstAngleY - m_fStartAngleY);
}

void CCRotateTo::update(float time) {
  if (m_pTarget) {
    // Interpolates linearly from the reduced start, so the node's rotation is written back
    // reduced.
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * time);
  }
}

// ---------------------------------------------------------------------------
// CCRotateBy

CCRotateBy::CCRotateBy()
    : m_fAngleX(0.0f), m_fStartAngleX(0.0f), m_fAngleY(0.0f), m_fStartAngleY(0.0f) {}

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngle) {
  CCRotateBy* action = new CCRotateBy();
  action->initWithDuration(fDuration, fDeltaAngle);
  return autoreleased(action);
}

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
  CCRotateBy* action = new CCRotateBy();
  action->initWithDuration(fDuration, fDeltaAngleX, fDeltaAngleY);
  return autoreleased(action);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngle) {
  return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
  CCActionInterval::initWithDuration(fDuration);
  m_fAngleX = fDeltaAngleX;
  m_fAngleY = fDeltaAngleY;
  return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* pZone) {
  ActionCopy<CCRotateBy> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
  return copy.object;
}

void CCRotateBy::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (pTarget) {
    // The start is read unreduced, so the rotation keeps adding to the current value.
    m_fStartAngleX = pTarget->getRotationX();
    m_fStartAngleY = pTarget->getRotationY();
  }
}

void CCRotateBy::update(float time) {
  if (m_pTarget) {
    // At time 1 the node has turned by exactly the given angles from where it started.
    m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * time);
  }
}

CCActionInterval* CCRotateBy::reverse() {
  // Negated angles with the same duration undo the turn.
  return CCRotateBy::create(m_fDuration, -m_fAngleX, -m_fAngleY);
}

// ---------------------------------------------------------------------------
// CCMoveBy, CCMoveTo

CCMoveBy::CCMoveBy() {}

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition) {
  CCMoveBy* action = new CCMoveBy();
  action->initWithDuration(duration, deltaPosition);
  return autoreleased(action);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition) {
  CCActionInterval::initWithDuration(duration);
  m_positionDelta = deltaPosition;
  return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* pZone) {
  ActionCopy<CCMoveBy> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // The qualified call runs this class's initialiser even when the copy is of a subclass, which
  // then sets its own values.
  copy.object->CCMoveBy::initWithDuration(m_fDuration, m_positionDelta);
  return copy.object;
}

void CCMoveBy::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (pTarget) {
    // Both start and previous position begin at the node's position, so the first update sees no
    // outside drift.
    m_previousPosition = m_startPosition = pTarget->getPosition();
  }
}

void CCMoveBy::update(float time) {
  if (m_pTarget) {
    // Moves made by others since the last frame shift the path.
    const CCPoint& current = m_pTarget->getPosition();
    // Moves made by others shift the start: if something moved the node by (5, 0) since the last
    // frame, the whole path moves by (5, 0).
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint newPosition = m_startPosition + m_positionDelta * time;
    m_pTarget->setPosition(newPosition);
    // The position written here is remembered so the next frame can tell outside moves from its
    // own.
    m_previousPosition = newPosition;
  }
}

// The negated delta with the same duration moves back.
CCActionInterval* CCMoveBy::reverse() { return CCMoveBy::create(m_fDuration, -m_positionDelta); }

CCMoveTo::CCMoveTo() {}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
  CCMoveTo* action = new CCMoveTo();
  action->initWithDuration(duration, position);
  return autoreleased(action);
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
  CCActionInterval::initWithDuration(duration);
  m_endPosition = position;
  return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCMoveTo> copy(pZone);
  // The base copy first copies the delta, then the end position is set.
  CCMoveBy::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_endPosition);
  return copy.object;
}

void CCMoveTo::startWithTarget(CCNode* pTarget) {
  CCMoveBy::startWithTarget(pTarget);
  if (pTarget) {
    // The delta is taken from wherever the node is at start, so a restart moves to the same end
    // from the new place.
    m_positionDelta = m_endPosition - pTarget->getPosition();
  }
}

// ---------------------------------------------------------------------------
// CCSkewTo, CCSkewBy

CCSkewTo::CCSkewTo()
    : m_fSkewX(0.0f),
      m_fSkewY(0.0f),
      m_fStartSkewX(0.0f),
      m_fStartSkewY(0.0f),
      m_fEndSkewX(0.0f),
      m_fEndSkewY(0.0f),
      m_fDeltaX(0.0f),
      m_fDeltaY(0.0f) {}

CCSkewTo* CCSkewTo::create(float t, float sx, float sy) {
  CCSkewTo* action = new CCSkewTo();
  action->initWithDuration(t, sx, sy);
  return autoreleased(action);
}

bool CCSkewTo::initWithDuration(float t, float sx, float sy) {
  CCActionInterval::initWithDuration(t);
  m_fEndSkewX = sx;
  m_fEndSkewY = sy;
  return true;
}

CCObject* CCSkewTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCSkewTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
  return copy.object;
}

void CCSkewTo::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (pTarget == nullptr) {
    return;
  }
  // Each start skew is reduced by its period and the difference folded into [-180, 180] as with
  // rotation.
  m_fStartSkewX = reduced(pTarget->getSkewX(), 180.0f);
  m_fDeltaX = shortestTurn(m_fEndSkewX - m_fStartSkewX);
  m_fStartSkewY = reduced(pTarget->getSkewY(), 360.0f);
  m_fDeltaY = shortestTurn(m_fEndSkewY - m_fStartSkewY);
}

void CCSkewTo::update(float time) {
  if (m_pTarget) {
    // Linear from the reduced start values.
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * time);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * time);
  }
}

CCSkewBy* CCSkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
  CCSkewBy* action = new CCSkewBy();
  action->initWithDuration(t, deltaSkewX, deltaSkewY);
  return autoreleased(action);
}

bool CCSkewBy::initWithDuration(float t, float sx, float sy) {
  // The base initialiser stores the deltas as end values, which startWithTarget() replaces; they
  // are kept separately in m_fSkewX and m_fSkewY.
  CCSkewTo::initWithDuration(t, sx, sy);
  m_fSkewX = sx;
  m_fSkewY = sy;
  return true;
}

CCObject* CCSkewBy::copyWithZone(CCZone* pZone) {
  ActionCopy<CCSkewBy> copy(pZone);
  CCSkewTo::copyWithZone(copy.zone);
  // The given skews, not the end values of the last start.
  copy.object->initWithDuration(m_fDuration, m_fSkewX, m_fSkewY);
  return copy.object;
}

void CCSkewBy::startWithTarget(CCNode* pTarget) {
  CCSkewTo::startWithTarget(pTarget);
  // The given deltas replace the folded differences the base computed, so no shortest-turn folding
  // applies.
  m_fDeltaX = m_fSkewX;
  m_fDeltaY = m_fSkewY;
  // End values follow from the start, kept in step with the deltas.
  m_fEndSkewX = m_fStartSkewX + m_fDeltaX;
  m_fEndSkewY = m_fStartSkewY + m_fDeltaY;
}

CCActionInterval* CCSkewBy::reverse() {
  // Negated deltas with the same duration undo the skew.
  return CCSkewBy::create(m_fDuration, -m_fSkewX, -m_fSkewY);
}

// ---------------------------------------------------------------------------
// CCJumpBy

CCJumpBy::CCJumpBy() : m_height(0.0f), m_nJumps(0) {}

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height,
                           unsigned int jumps) {
  CCJumpBy* action = new CCJumpBy();
  action->initWithDuration(duration, position, height, jumps);
  return autoreleased(action);
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height,
                                unsigned int jumps) {
  CCActionInterval::initWithDuration(duration);
  m_delta = position;
  m_height = height;
  m_nJumps = jumps;
  return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* pZone) {
  ActionCopy<CCJumpBy> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
  return copy.object;
}

void CCJumpBy::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (pTarget) {
    // Start and previous position are equal, so the first update sees no outside drift.
    m_previousPos = m_startPosition = pTarget->getPosition();
  }
}

void CCJumpBy::update(float time) {
  if (m_pTarget) {
    // The time is split into one fraction per jump; with 2 jumps, time 0.25 gives fraction 0.5.
    const float frac = fmodf(time * static_cast<float>(m_nJumps), 1.0f);
    // A parabola 4h f(1-f) is 0 at both ends of each jump and h at its middle.
    float y = m_height * 4.0f * frac * (1.0f - frac);
    // The vertical part of the delta is added on top of the arc linearly; at time 1 the fraction
    // is 0 and y equals the delta's y.
    y += m_delta.y * time;
    const float x = m_delta.x * time;
    const CCPoint& current = m_pTarget->getPosition();
    // Outside moves since the last frame shift the start, as in CCMoveBy.
    m_startPosition = (current - m_previousPos) + m_startPosition;
    const CCPoint newPosition = m_startPosition + CCPoint(x, y);
    m_pTarget->setPosition(newPosition);
    m_previousPos = newPosition;
  }
}

CCActionInterval* CCJumpBy::reverse() {
  // Same height and jump count, opposite delta.
  return CCJumpBy::create(m_fDuration, CCPoint(-m_delta.x, -m_delta.y), m_height, m_nJumps);
}

// ---------------------------------------------------------------------------
// CCBezierBy, CCBezierTo

CCBezierBy::CCBezierBy() : m_sConfig() {}

CCBezierBy* CCBezierBy::create(float t, const ccBezierConfig& c) {
  CCBezierBy* action = new CCBezierBy();
  action->initWithDuration(t, c);
  return autoreleased(action);
}

bool CCBezierBy::initWithDuration(float t, const ccBezierConfig& c) {
  CCActionInterval::initWithDuration(t);
  m_sConfig = c;
  return true;
}

CCObject* CCBezierBy::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBezierBy> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // Qualified so a subclass copy still runs this initialiser before its own.
  copy.object->CCBezierBy::initWithDuration(m_fDuration, m_sConfig);
  return copy.object;
}

void CCBezierBy::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (pTarget) {
    // Start and previous position match, so the first frame adds no drift.
    m_previousPosition = m_startPosition = pTarget->getPosition();
  }
}

void CCBezierBy::update(float time) {
  if (m_pTarget) {
    // The curve starts at 0, so the config is relative to the start position.
    const float x = bezierAt(0.0f, m_sConfig.controlPoint_1.x, m_sConfig.controlPoint_2.x,
                             m_sConfig.endPosition.x, time);
    const float y = bezierAt(0.0f, m_sConfig.controlPoint_1.y, m_sConfig.controlPoint_2.y,
                             m_sConfig.endPosition.y, time);
    const CCPoint& current = m_pTarget->getPosition();
    // Outside moves since the last frame shift the curve's origin, as in CCMoveBy.
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint newPosition = m_startPosition + CCPoint(x, y);
    m_pTarget->setPosition(newPosition);
    m_previousPosition = newPosition;
  }
}

CCActionInterval* CCBezierBy::reverse() {
  ccBezierConfig r;
  // The reverse runs the curve backwards from the end: end (10, 0) with controls (2, 5) and (8, 5)
  // gives end (-10, 0) with controls (-2, 5) and (-8, 5).
  r.endPosition = -m_sConfig.endPosition;
  r.controlPoint_1 = m_sConfig.controlPoint_2 + (-m_sConfig.endPosition);
  r.controlPoint_2 = m_sConfig.controlPoint_1 + (-m_sConfig.endPosition);
  return CCBezierBy::create(m_fDuration, r);
}

CCBezierTo::CCBezierTo() : m_sToConfig() {}

CCBezierTo* CCBezierTo::create(float t, const ccBezierConfig& c) {
  CCBezierTo* action = new CCBezierTo();
  action->initWithDuration(t, c);
  return autoreleased(action);
}

bool CCBezierTo::initWithDuration(float t, const ccBezierConfig& c) {
  CCActionInterval::initWithDuration(t);
  m_sToConfig = c;
  return true;
}

CCObject* CCBezierTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBezierTo> copy(pZone);
  // The base copy fills the relative config, which the next start recomputes anyway.
  CCBezierBy::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_sToConfig);
  return copy.object;
}

void CCBezierTo::startWithTarget(CCNode* pTarget) {
  CCBezierBy::startWithTarget(pTarget);
  if (pTarget) {
    const CCPoint& start = pTarget->getPosition();
    // The absolute points become relative to the node's position at start, which the base update
    // then follows.
    m_sConfig.controlPoint_1 = m_sToConfig.controlPoint_1 - start;
    m_sConfig.controlPoint_2 = m_sToConfig.controlPoint_2 - start;
    m_sConfig.endPosition = m_sToConfig.endPosition - start;
  }
}

// ---------------------------------------------------------------------------
// CCScaleTo, CCScaleBy

CCScaleTo::CCScaleTo()
    : m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_fStartScaleX(1.0f),
      m_fStartScaleY(1.0f),
      m_fEndScaleX(1.0f),
      m_fEndScaleY(1.0f),
      m_fDeltaX(0.0f),
      m_fDeltaY(0.0f) {}

CCScaleTo* CCScaleTo::create(float duration, float s) {
  CCScaleTo* action = new CCScaleTo();
  action->initWithDuration(duration, s);
  return autoreleased(action);
}

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy) {
  CCScaleTo* action = new CCScaleTo();
  action->initWithDuration(duration, sx, sy);
  return autoreleased(action);
}

bool CCScaleTo::initWithDuration(float duration, float s) {
  return initWithDuration(duration, s, s);
}

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
  CCActionInterval::initWithDuration(duration);
  m_fEndScaleX = sx;
  m_fEndScaleY = sy;
  return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCScaleTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
  return copy.object;
}

void CCScaleTo::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  // A null target keeps the start scales from the previous start, or 1 if never started.
  if (pTarget) {
    m_fStartScaleX = pTarget->getScaleX();
    m_fStartScaleY = pTarget->getScaleY();
  }
  // The deltas are worked out even without a target, from whatever start scales are held.
  m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
  m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float time) {
  if (m_pTarget) {
    // At time 1 each axis is at its end scale.
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * time);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * time);
  }
}

CCScaleBy* CCScaleBy::create(float duration, float s) {
  CCScaleBy* action = new CCScaleBy();
  action->initWithDuration(duration, s);
  return autoreleased(action);
}

CCScaleBy* CCScaleBy::create(float duration, float sx, float sy) {
  CCScaleBy* action = new CCScaleBy();
  action->initWithDuration(duration, sx, sy);
  return autoreleased(action);
}

CCObject* CCScaleBy::copyWithZone(CCZone* pZone) {
  ActionCopy<CCScaleBy> copy(pZone);
  // The base copy re-initialises with the end values, which here are the factors.
  CCScaleTo::copyWithZone(copy.zone);
  return copy.object;
}

void CCScaleBy::startWithTarget(CCNode* pTarget) {
  CCScaleTo::startWithTarget(pTarget);
  // End values act as factors: a start of 2 with factor 1.5 gives a delta of 1 and an end scale of
  // 3.
  m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
  m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

CCActionInterval* CCScaleBy::reverse() {
  // Reciprocal factors undo the scaling.
  return CCScaleBy::create(m_fDuration, 1.0f / m_fEndScaleX, 1.0f / m_fEndScaleY);
}

// ---------------------------------------------------------------------------
// CCBlink

CCBlink::CCBlink() : m_nTimes(0), m_bOriginalState(true) {}

CCBlink* CCBlink::create(float duration, unsigned int uBlinks) {
  CCBlink* action = new CCBlink();
  action->initWithDuration(duration, uBlinks);
  return autoreleased(action);
}

bool CCBlink::initWithDuration(float duration, unsigned int uBlinks) {
  CCActionInterval::initWithDuration(duration);
  m_nTimes = uBlinks;
  return true;
}

CCObject* CCBlink::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBlink> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_nTimes);
  return copy.object;
}

void CCBlink::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (pTarget) {
    // The visibility at start is what stop() puts back.
    m_bOriginalState = pTarget->isVisible();
  }
}

void CCBlink::stop() {
  if (m_pTarget) {
    // Visibility is restored whether the blink ran out or was stopped early.
    m_pTarget->setVisible(m_bOriginalState);
  }
  CCActionInterval::stop();
}

void CCBlink::update(float time) {
  // The last frame leaves the visibility to stop(), which restores it.
  if (m_pTarget && !isDone()) {
    // One slice per blink; each slice is hidden in its first half and shown in its second, so with
    // 2 blinks time 0.1 hides and 0.3 shows.
    const float slice = 1.0f / static_cast<float>(m_nTimes);
    const float m = fmodf(time, slice);
    m_pTarget->setVisible(m > slice / 2.0f);
  }
}

// A blink reads the same backwards, so the reverse has the same duration and count.
CCActionInterval* CCBlink::reverse() { return CCBlink::create(m_fDuration, m_nTimes); }

// ---------------------------------------------------------------------------
// CCFadeIn, CCFadeOut, CCFadeTo, CCTintTo

CCFadeIn* CCFadeIn::create(float d) {
  CCFadeIn* action = new CCFadeIn();
  action->initWithDuration(d);
  return autoreleased(action);
}

CCObject* CCFadeIn::copyWithZone(CCZone* pZone) {
  ActionCopy<CCFadeIn> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  return copy.object;
}

void CCFadeIn::update(float time) {
  if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) {
    // Opacity rises linearly from 0; time 0.5 gives 127.
    rgba->setOpacity(toByte(255.0f * time));
  }
}

// Its reverse is a fade out of the same duration.
CCActionInterval* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCFadeOut* CCFadeOut::create(float d) {
  CCFadeOut* action = new CCFadeOut();
  action->initWithDuration(d);
  return autoreleased(action);
}

CCObject* CCFadeOut::copyWithZone(CCZone* pZone) {
  ActionCopy<CCFadeOut> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  return copy.object;
}

void CCFadeOut::update(float time) {
  if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) {
    // Opacity falls linearly from 255 to 0.
    rgba->setOpacity(toByte(255.0f * (1.0f - time)));
  }
}

// Its reverse is a fade in of the same duration.
CCActionInterval* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCFadeTo::CCFadeTo() : m_toOpacity(0), m_fromOpacity(0) {}

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity) {
  CCFadeTo* action = new CCFadeTo();
  action->initWithDuration(duration, opacity);
  return autoreleased(action);
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity) {
  CCActionInterval::initWithDuration(duration);
  m_toOpacity = opacity;
  return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCFadeTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_toOpacity);
  return copy.object;
}

void CCFadeTo::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (CCRGBAProtocol* rgba = colourOf(pTarget)) {
    // A target without the colour protocol keeps the previous start opacity.
    m_fromOpacity = rgba->getOpacity();
  }
}

void CCFadeTo::update(float time) {
  if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) {
    // The difference is taken in int after promotion, so fading down works: from 200 to 50 at time
    // 0.5 gives 200 - 150 * 0.5 = 125.
    rgba->setOpacity(toByte(static_cast<float>(m_fromOpacity) +
                            static_cast<float>(m_toOpacity - m_fromOpacity) * time));
  }
}

CCTintTo::CCTintTo() : m_to(ccWHITE), m_from(ccWHITE) {}

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
  CCTintTo* action = new CCTintTo();
  action->initWithDuration(duration, red, green, blue);
  return autoreleased(action);
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
  CCActionInterval::initWithDuration(duration);
  m_to = ccc3(red, green, blue);
  return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCTintTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
  return copy.object;
}

void CCTintTo::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  if (CCRGBAProtocol* rgba = colourOf(pTarget)) {
    // A target without the colour protocol keeps the previous start colour, white at first.
    m_from = rgba->getColor();
  }
}

void CCTintTo::update(float time) {
  if (CCRGBAProtocol* rgba = colourOf(m_pTarget)) {
    auto channel = [time](GLubyte from, GLubyte to) {
      // Each channel is interpolated on its own with a signed difference, as in CCFadeTo.
      return toByte(static_cast<float>(from) + static_cast<float>(to - from) * time);
    };
    rgba->setColor(
        ccc3(channel(m_from.r, m_to.r), channel(m_from.g, m_to.g), channel(m_from.b, m_to.b)));
  }
}

// ---------------------------------------------------------------------------
// CCDelayTime

CCDelayTime* CCDelayTime::create(float d) {
  CCDelayTime* action = new CCDelayTime();
  action->initWithDuration(d);
  return autoreleased(action);
}

CCObject* CCDelayTime::copyWithZone(CCZone* pZone) {
  ActionCopy<CCDelayTime> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  return copy.object;
}

// Only time passes; the target is never touched.
void CCDelayTime::update(float time) { CC_UNUSED_PARAM(time); }

// Waiting reads the same backwards.
CCActionInterval* CCDelayTime::reverse() { return CCDelayTime::create(m_fDuration); }

// ---------------------------------------------------------------------------
// CCReverseTime

CCReverseTime::CCReverseTime() : m_pOther(nullptr) {}

// The inner action was retained by initWithAction().
CCReverseTime::~CCReverseTime() { CC_SAFE_RELEASE(m_pOther); }

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* pAction) {
  CCReverseTime* action = new CCReverseTime();
  if (!action->initWithAction(pAction)) {
    action->release();
    return nullptr;
  }
  return autoreleased(action);
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* pAction) {
  CCAssert(pAction != nullptr, "a reverse time needs an action");
  if (pAction == nullptr) {
    return false;
  }
  initWithDuration(pAction->getDuration());
  // Retain before release, so passing the held action again keeps it alive.
  pAction->retain();
  CC_SAFE_RELEASE(m_pOther);
  m_pOther = pAction;
  return true;
}

CCObject* CCReverseTime::copyWithZone(CCZone* pZone) {
  ActionCopy<CCReverseTime> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // The inner action is copied so the copy runs its own instance.
  copy.object->initWithAction(autoreleasedCopy(m_pOther));
  return copy.object;
}

void CCReverseTime::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  // The inner action is started with the same target so its update can run.
  m_pOther->startWithTarget(pTarget);
}

void CCReverseTime::stop() {
  // The inner action is stopped before this action.
  m_pOther->stop();
  CCActionInterval::stop();
}

void CCReverseTime::update(float time) {
  if (m_pOther) {
    // Time runs backwards through the inner action: time 0.25 puts it at 0.75.
    m_pOther->update(1.0f - time);
  }
}

CCActionInterval* CCReverseTime::reverse() {
  // Reversing a reverse gives a copy of the inner action playing forwards.
  CCFiniteTimeAction* inner = autoreleasedCopy(m_pOther);
  if (CCActionInterval* interval = dynamic_cast<CCActionInterval*>(inner)) {
    return interval;
  }
  // An instant action is not an interval: it runs as the only part of a
  // sequence, which is.
  return CCSequence::createWithTwoActions(inner, ExtraAction::create());
}

// ---------------------------------------------------------------------------
// ExtraAction

ExtraAction* ExtraAction::create() { return autoreleased(new ExtraAction()); }

CCObject* ExtraAction::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  // Ignores the zone and returns a new instance that is not autoreleased.
  return new ExtraAction();
}

// Doing nothing reads the same backwards, so the reverse is another ExtraAction.
ExtraAction* ExtraAction::reverse() { return ExtraAction::create(); }

// Used as a filler partner; updating it changes nothing.
void ExtraAction::update(float time) { CC_UNUSED_PARAM(time); }

// Stepping does nothing either, so no elapsed time is kept.
void ExtraAction::step(float dt) { CC_UNUSED_PARAM(dt); }

NS_CC_END
