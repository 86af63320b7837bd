#pragma once
// A boxed 32-bit float for the engine's containers.

#include "cocoa/CCObject.h"

namespace engine2d {

class CCFloat : public CCObject {
 public:
  explicit CCFloat(float v) : m_fValue(v) {}
  float getValue() const { return m_fValue; }

  void acceptVisitor(CCDataVisitor& visitor) override;

 private:
  float m_fValue;
};

}  // namespace engine2d
