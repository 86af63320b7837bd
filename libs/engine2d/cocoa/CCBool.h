#pragma once
// A boxed flag for the engine's containers.

#include "cocoa/CCObject.h"

namespace engine2d {

class CCBool : public CCObject {
 public:
  explicit CCBool(bool v) : m_bValue(v) {}
  bool getValue() const { return m_bValue; }

  static CCBool* create(bool v);
  void acceptVisitor(CCDataVisitor& visitor) override;

 private:
  bool m_bValue;
};

}  // namespace engine2d
