#pragma once
// A boxed 64-bit float for the engine's containers.

#include "cocoa/CCObject.h"

namespace engine2d {

class CCDouble : public CCObject {
 public:
  explicit CCDouble(double v) : m_dValue(v) {}
  double getValue() const { return m_dValue; }

  void acceptVisitor(CCDataVisitor& visitor) override;

 private:
  double m_dValue;
};

}  // namespace engine2d
