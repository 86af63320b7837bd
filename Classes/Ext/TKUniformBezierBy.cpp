/*
 * Moves a node along a cubic Bezier curve that is offset from where the action starts. Time is
 * mapped to arc length, so the node covers equal distances in equal times. setCurve stores the
 * control points relative to a zero origin and computes the total length once. update turns the
 * time fraction into a curve parameter with beze_even, evaluates the curve and adds the result to
 * a start position. That start position follows any movement that other code gives the target
 * between updates.
 */
#include "Ext/TKUniformBezierBy.h"

#include <cmath>

using namespace engine2d;

namespace TillKeep {

namespace {
// One coordinate of B(s) = P0 q^3 + 3 P1 s q^2 + 3 P2 s^2 q + P3 s^3.
float curveAt(float p0, float p1, float p2, float p3, float s) {
  // Float powers; slopeAt works in double because its values feed the Newton iteration.
  const float q = 1.0f - s;
  return p0 * std::pow(q, 3.0f) + 3.0f * p1 * s * std::pow(q, 2.0f) +
         3.0f * p2 * std::pow(s, 2.0f) * q + p3 * std::pow(s, 3.0f);
}

// One coordinate of B'(s).
double slopeAt(double p0, double p1, double p2, double p3, double s) {
  const double q = 1.0 - s;
  return -3.0 * p0 * q * q + 3.0 * p1 * (q * q - 2.0 * s * q) + 3.0 * p2 * (2.0 * s * q - s * s) +
         3.0 * p3 * s * s;
}
}  // namespace

TKUniformBezierBy* TKUniformBezierBy::create(float duration, const ccBezierConfig& config) {
  TKUniformBezierBy* action = new TKUniformBezierBy();
  if (!action->initWithDuration(duration, config)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

bool TKUniformBezierBy::initWithDuration(float duration, const ccBezierConfig& config) {
  if (!CCBezierBy::initWithDuration(duration, config)) return false;
  // The curve is set after the base initialisation, which also stores the configuration that
  // reverse and copyWithZone read back.
  setCurve(config);
  return true;
}

void TKUniformBezierBy::setCurve(const ccBezierConfig& config) {
  // P0 is the origin because the move is relative; update adds the start position.
  m_p0 = CCPoint(0, 0);
  m_p1 = config.controlPoint_1;
  m_p2 = config.controlPoint_2;
  m_p3 = config.endPosition;
  // The full length is computed here once; beze_even needs it on every update.
  m_length = beze_length(1.0);
}

CCObject* TKUniformBezierBy::copyWithZone(CCZone* zone) {
  TKUniformBezierBy* copy = nullptr;
  CCZone ownZone;
  if (zone != nullptr && zone->m_pCopyObject != nullptr) {
    copy = static_cast<TKUniformBezierBy*>(zone->m_pCopyObject);
  } else {
    copy = new TKUniformBezierBy();
    ownZone.m_pCopyObject = copy;
    zone = &ownZone;
  }
  CCActionInterval::copyWithZone(zone);
  // Re-initialising the copy rebuilds its control points and length from the same configuration.
  copy->initWithDuration(m_fDuration, m_sConfig);
  return copy;
}

void TKUniformBezierBy::startWithTarget(CCNode* target) {
  CCActionInterval::startWithTarget(target);
  if (target != nullptr) m_previousPosition = m_startPosition = target->getPosition();
}

void TKUniformBezierBy::update(float time) {
  if (m_pTarget == nullptr) return;
  const float s = static_cast<float>(beze_even(time));
  const CCPoint& current = m_pTarget->getPosition();
  // If something else moved the target by (10, 0) since the last update, the whole curve shifts by
  // (10, 0) instead of snapping back.
  m_startPosition = m_startPosition + (current - m_previousPosition);
  const CCPoint offset(curveAt(m_p0.x, m_p1.x, m_p2.x, m_p3.x, s),
                       curveAt(m_p0.y, m_p1.y, m_p2.y, m_p3.y, s));
  const CCPoint position = m_startPosition + offset;
  m_pTarget->setPosition(position);
  m_previousPosition = position;
}

CCActionInterval* TKUniformBezierBy::reverse() {
  ccBezierConfig r;
  r.endPosition = -m_sConfig.endPosition;
  // The reversed curve starts at the old end. Example: end (100, 0) and control point 2 at (80,
  // 50) give the new control point 1 at (-20, 50).
  r.controlPoint_1 = m_sConfig.controlPoint_2 + (-m_sConfig.endPosition);
  r.controlPoint_2 = m_sConfig.controlPoint_1 + (-m_sConfig.endPosition);
  return create(m_fDuration, r);
}

double TKUniformBezierBy::beze_speed_x(double s) const {
  return slopeAt(m_p0.x, m_p1.x, m_p2.x, m_p3.x, s);
}

double TKUniformBezierBy::beze_speed_y(double s) const {
  return slopeAt(m_p0.y, m_p1.y, m_p2.y, m_p3.y, s);
}

double TKUniformBezierBy::beze_length(double s) const {
  // Simpson's rule needs an even number of intervals. For s = 0.37: 37 rounds up to 38; for s = 1:
  // 100. Below s = 0.01, n is 0 and the length is 0.
  int n = static_cast<int>(s * 100.0);
  if (n % 2 != 0) ++n;
  if (n == 0) return 0.0;
  const double h = s / n;
  auto speed = [this](double at) { return std::hypot(beze_speed_x(at), beze_speed_y(at)); };
  double odd = 0.0;
  double even = 0.0;
  for (int k = 1; k < n; ++k) {
    if (k % 2 != 0) {
      odd += speed(k * h);
    } else {
      even += speed(k * h);
    }
  }
  // Simpson weights: 1 at the ends, 4 at odd sample points, 2 at even interior ones.
  return h / 3.0 * (speed(0.0) + speed(s) + 4.0 * odd + 2.0 * even);
}

double TKUniformBezierBy::beze_even(double u) const {
  const double goal = u * m_length;
  double s = u;
  double next = s;
  for (int step = 0; step < 101; ++step) {
    double speed = std::hypot(beze_speed_x(s), beze_speed_y(s));
    // The floor on the speed keeps the Newton step finite where the curve stands still.
    if (speed < 0.000001) speed = 0.000001;
    // Newton step on length(s) - goal; the derivative of the covered length is the speed. For a
    // curve of zero length every length is 0, so the first step returns u unchanged.
    next = s - (beze_length(s) - goal) / speed;
    // Stops once the parameter moves by less than 0.01, or after 101 steps.
    if (std::fabs(s - next) < 0.01) return next;
    s = next;
  }
  return next;
}

}  // namespace TillKeep
