#pragma once
// A relative cubic Bezier move at constant speed along the curve: the
// action's time fraction becomes the curve parameter that has covered the
// same fraction of the curve's length (Simpson's rule for lengths, Newton's
// method for the parameter).

#include "engine2d.h"

namespace TillKeep {

class TKUniformBezierBy : public engine2d::CCBezierBy {
 public:
  static TKUniformBezierBy* create(float duration, const engine2d::ccBezierConfig& config);

  using engine2d::CCBezierBy::initWithDuration;
  /// The interval's duration and the configuration (end position and
  /// control points, relative to the start); false when the interval
  /// initialisation fails.
  bool initWithDuration(float duration, const engine2d::ccBezierConfig& config);

  engine2d::CCObject* copyWithZone(engine2d::CCZone* zone) override;
  void update(float time) override;
  void startWithTarget(engine2d::CCNode* target) override;
  engine2d::CCActionInterval* reverse() override;

  /// Components of the curve's derivative at parameter s.
  double beze_speed_x(double s) const;
  double beze_speed_y(double s) const;
  /// Length of the curve from parameter 0 to s.
  double beze_length(double s) const;
  /// The parameter at which the covered length is u times the whole length.
  double beze_even(double u) const;

  double getLength() const { return m_length; }

 private:
  void setCurve(const engine2d::ccBezierConfig& config);

  engine2d::CCPoint m_p0;
  engine2d::CCPoint m_p1;
  engine2d::CCPoint m_p2;
  engine2d::CCPoint m_p3;
  double m_length = 0.0;
};

}  // namespace TillKeep
