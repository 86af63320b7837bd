/*
 * Maps the platform frame onto the game's design resolution and turns platform touch reports into
 * CCTouch sets for the touch delegate. setDesignResolutionSize derives the scale factors and a
 * centred viewport rectangle from the frame size and the policy, and the viewport, scissor and
 * touch conversions all multiply or divide by those values, so the frame size must be set first.
 * Touches live in kMaxTouches process-wide slots tracked by a bitmask and a map from platform id
 * to slot: created on begin, updated in place on move, released on end or cancel. Each report
 * handler sets a report time through a scoped object that receivers read through
 * touchReportTimeMs.
 */
#include "platform/CCEGLViewProtocol.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "CCDirector.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchTime.h"
#include "platform/CCTime.h"
#include "shaders/ccQuadBatch.h"

NS_CC_BEGIN

namespace {

// Touch bookkeeping shared by every view of the process. A touch occupies one
// slot from its began report to its end or cancel report; its slot number is
// the id the engine sees.
unsigned int g_indexBitsUsed = 0;
// For touches placed by a begin report, g_touches[i] is non-null exactly while bit i of
// g_indexBitsUsed is set.
CCTouch* g_touches[kMaxTouches] = {};
// Platform touch id -> slot.
std::map<int, int>& touchIdToSlot() {
  static std::map<int, int> map;
  return map;
}

// Lowest free slot, marked as used; -1 when all are taken.
int takeFreeSlot() {
  // Example: with slots 0 and 2 used (mask 0b101) the loop returns 1 and the mask becomes 0b111.
  for (int i = 0; i < kMaxTouches; ++i) {
    const unsigned int bit = 1u << i;
    if ((g_indexBitsUsed & bit) == 0) {
      g_indexBitsUsed |= bit;
      return i;
    }
  }
  return -1;
}

void freeSlot(int slot) {
  // Out-of-range slots, including -1, leave the mask untouched.
  if (slot >= 0 && slot < kMaxTouches) {
    g_indexBitsUsed &= ~(1u << slot);
  }
}

// Viewport and scissor values are truncated toward zero.
GLint toGLint(float v) { return static_cast<GLint>(v); }

}  // namespace

CCEGLViewProtocol::CCEGLViewProtocol()
    : m_pDelegate(nullptr),
      m_obScreenSize(0, 0),
      m_obDesignResolutionSize(0, 0),
      m_obViewPortRect(0, 0, 0, 0),
      m_szViewName(),
      m_fScaleX(1.0f),
      m_fScaleY(1.0f),
      m_eResolutionPolicy(kResolutionUnKnown) {}

CCEGLViewProtocol::~CCEGLViewProtocol() {}

const CCSize& CCEGLViewProtocol::getFrameSize() const { return m_obScreenSize; }

void CCEGLViewProtocol::setFrameSize(float width, float height) {
  m_obScreenSize = CCSize(width, height);
  // Scale factors and the viewport keep their old values until setDesignResolutionSize recomputes
  // them.
  m_obDesignResolutionSize = m_obScreenSize;
}

CCSize CCEGLViewProtocol::getVisibleSize() const {
  if (m_eResolutionPolicy == kResolutionNoBorder) {
    // Example: frame 1136x640, design 960x640, scale max(1.183, 1.0) = 1.183 gives a visible size
    // of about 960x540.9.
    return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
  }
  return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const {
  if (m_eResolutionPolicy == kResolutionNoBorder) {
    // Same example: the origin is (0, (640 - 540.9) / 2), about (0, 49.6), centring the visible
    // part inside the design area.
    return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                   (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
  }
  return CCPoint(0, 0);
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height,
                                                ResolutionPolicy resolutionPolicy) {
  // A zero side would divide by zero in the scales below, so the call is ignored and the earlier
  // state stays.
  if (width == 0.0f || height == 0.0f) {
    return;
  }
  m_obDesignResolutionSize.setSize(width, height);
  m_fScaleX = m_obScreenSize.width / width;
  m_fScaleY = m_obScreenSize.height / height;

  switch (resolutionPolicy) {
    case kResolutionNoBorder:
      m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
      break;
    case kResolutionShowAll:
      // Example: frame 1136x640, design 960x640 gives scale 1.0, so the viewport is 960x640 with x
      // origin (1136 - 960) / 2 = 88.
      m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
      break;
    case kResolutionFixedHeight:
      m_fScaleX = m_fScaleY;
      // Example: frame 1136x640, design 960x640 gives scale 1.0 and a design width of ceil(1136 /
      // 1.0) = 1136, so no border remains.
      m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
      break;
    case kResolutionFixedWidth:
      m_fScaleY = m_fScaleX;
      m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
      break;
    default:
      // ExactFit and any other value keep the two independent ratios.
      break;
  }

  // The design area in frame points, centred; under NoBorder it is larger than the frame, so its
  // origin goes negative.
  const float viewWidth = m_obDesignResolutionSize.width * m_fScaleX;
  const float viewHeight = m_obDesignResolutionSize.height * m_fScaleY;
  m_obViewPortRect.setRect((m_obScreenSize.width - viewWidth) / 2,
                           (m_obScreenSize.height - viewHeight) / 2, viewWidth, viewHeight);
  m_eResolutionPolicy = resolutionPolicy;

  // The director draws at the new resolution from now on.
  CCDirector* director = CCDirector::sharedDirector();
  // The window size is set before the statistics label and the GL defaults are rebuilt, so both
  // follow the new resolution.
  director->m_obWinSizeInPoints = m_obDesignResolutionSize;
  director->createStatsLabel();
  director->setGLDefaultValues();
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const {
  return m_obDesignResolutionSize;
}

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* pDelegate) { m_pDelegate = pDelegate; }

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
  // Quads already queued are flushed first, so they are drawn with the viewport they were queued
  // under.
  ccQuadBatchFlush();
  // Example: with scale 1.0 and viewport origin x 88, a design rectangle at x 0 and width 960
  // becomes glViewport x 88, width 960.
  glViewport(toGLint(x * m_fScaleX + m_obViewPortRect.origin.x),
             toGLint(y * m_fScaleY + m_obViewPortRect.origin.y), toGLint(w * m_fScaleX),
             toGLint(h * m_fScaleY));
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
  ccQuadBatchFlush();
  glScissor(toGLint(x * m_fScaleX + m_obViewPortRect.origin.x),
            toGLint(y * m_fScaleY + m_obViewPortRect.origin.y), toGLint(w * m_fScaleX),
            toGLint(h * m_fScaleY));
}

bool CCEGLViewProtocol::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

CCRect CCEGLViewProtocol::getScissorRect() {
  GLfloat box[4] = {0, 0, 0, 0};
  glGetFloatv(GL_SCISSOR_BOX, box);
  // Inverse of setScissorInPoints: subtracts the viewport origin and divides by the scale; the
  // integer truncation there can make the result differ slightly from what was set.
  return CCRect((box[0] - m_obViewPortRect.origin.x) / m_fScaleX,
                (box[1] - m_obViewPortRect.origin.y) / m_fScaleY, box[2] / m_fScaleX,
                box[3] / m_fScaleY);
}

void CCEGLViewProtocol::setViewName(const char* pszViewName) {
  // A null or empty name leaves the earlier name in place.
  if (pszViewName == nullptr || pszViewName[0] == '\0') {
    return;
  }
  // Always terminated: a longer name is cut to the buffer.
  std::strncpy(m_szViewName, pszViewName, sizeof(m_szViewName) - 1);
  m_szViewName[sizeof(m_szViewName) - 1] = '\0';
}

namespace {
double g_reportTimeMs = 0;
double g_nextReportTimeMs = 0;

// The time of one report for as long as its receivers handle it.
class TimedReport {
 public:
  // Saves the time of any report already being handled, so a report raised inside a receiver gives
  // the outer time back when it ends.
  TimedReport() : m_outer(g_reportTimeMs) {
    double at = g_nextReportTimeMs;
    g_nextReportTimeMs = 0;
    // A time set through setNextTouchReportTimeMs is used once and cleared; zero or below means
    // the wall clock, e.g. 2 s and 500000 µs give 2500 ms.
    if (at <= 0) {
      cc_timeval now{};
      CCTime::gettimeofdayEngine2d(&now, nullptr);
      at = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_usec / 1000.0;
    }
    g_reportTimeMs = at;
  }
  ~TimedReport() { g_reportTimeMs = m_outer; }
  TimedReport(const TimedReport&) = delete;
  TimedReport& operator=(const TimedReport&) = delete;

 private:
  double m_outer;  // a report handed on while another is handled
};
}  // namespace

double touchReportTimeMs() { return g_reportTimeMs; }
void setTouchReportTimeMs(double ms) { g_reportTimeMs = ms; }
// Affects only the next report, because the next TimedReport reads and clears it.
void setNextTouchReportTimeMs(double ms) { g_nextReportTimeMs = ms; }

void CCEGLViewProtocol::placeTouch(CCTouch* touch, int slot, float x, float y) {
  // Frame points to design points: x 100 with viewport origin x 88 and scale 1.0 gives 12.
  touch->setTouchInfo(slot, (x - m_obViewPortRect.origin.x) / m_fScaleX,
                      (y - m_obViewPortRect.origin.y) / m_fScaleY);
}

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
  // Held for the whole handler, so receivers see this report's time through touchReportTimeMs.
  const TimedReport timed;
  CCSet set;
  auto& idMap = touchIdToSlot();
  for (int i = 0; i < num; ++i) {
    // An id already being followed is skipped, so a repeated begin report does not take a second
    // slot.
    if (idMap.count(ids[i]) != 0) {
      continue;
    }
    const int slot = takeFreeSlot();
    // With every slot taken the touch is dropped, and later move, end or cancel reports for its id
    // find no entry and are ignored.
    if (slot < 0) {
      continue;
    }
    // The slot owns this reference until an end or cancel report releases it.
    CCTouch* touch = new CCTouch();
    g_touches[slot] = touch;
    placeTouch(touch, slot, xs[i], ys[i]);
    idMap[ids[i]] = slot;
    set.addObject(touch);
  }
  // Receivers are not called when the report produced no new touch.
  if (set.count() == 0) {
    return;
  }
  if (m_pDelegate != nullptr) {
    m_pDelegate->touchesBegan(&set, nullptr);
  }
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
  const TimedReport timed;
  CCSet set;
  auto& idMap = touchIdToSlot();
  for (int i = 0; i < num; ++i) {
    auto it = idMap.find(ids[i]);
    // Ids never begun, or dropped for lack of a slot, are skipped.
    if (it == idMap.end()) {
      continue;
    }
    const int slot = it->second;
    CCTouch* touch = g_touches[slot];
    if (touch == nullptr) {
      return;  // the bookkeeping is broken: drop the whole report
    }
    placeTouch(touch, slot, xs[i], ys[i]);
    set.addObject(touch);
  }
  // As in begin, an empty set reaches no receiver.
  if (set.count() == 0) {
    return;
  }
  if (m_pDelegate != nullptr) {
    m_pDelegate->touchesMoved(&set, nullptr);
  }
}

void CCEGLViewProtocol::getSetOfTouchesEndOrCancel(CCSet& set, int num, int ids[], float xs[],
                                                   float ys[]) {
  auto& idMap = touchIdToSlot();
  for (int i = 0; i < num; ++i) {
    auto it = idMap.find(ids[i]);
    if (it == idMap.end()) {
      continue;
    }
    const int slot = it->second;
    CCTouch* touch = g_touches[slot];
    if (touch == nullptr) {
      return;  // the bookkeeping is broken: deliver what was collected
    }
    placeTouch(touch, slot, xs[i], ys[i]);
    // The set keeps the touch alive until the receivers are done with it.
    set.addObject(touch);
    touch->release();
    // Clearing the pointer, the mask bit and the id entry together lets a later begin report reuse
    // both the slot and the platform id.
    g_touches[slot] = nullptr;
    freeSlot(slot);
    idMap.erase(it);
  }
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
  const TimedReport timed;
  CCSet set;
  getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
  // Unlike begin and move, the delegate is called even when the set is empty.
  if (m_pDelegate != nullptr) {
    m_pDelegate->touchesEnded(&set, nullptr);
  }
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
  const TimedReport timed;
  CCSet set;
  getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
  if (m_pDelegate != nullptr) {
    m_pDelegate->touchesCancelled(&set, nullptr);
  }
}

NS_CC_END
