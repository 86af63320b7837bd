#pragma once
// A boxed integer for the engine's containers.

#include "cocoa/CCObject.h"

namespace engine2d {

class CCInteger : public CCObject {
 public:
  explicit CCInteger(int v) : m_nValue(v) {}
  int getValue() const { return m_nValue; }

  static CCInteger* create(int v);
  void acceptVisitor(CCDataVisitor& visitor) override;

 private:
  int m_nValue;
};

}  // namespace engine2d
