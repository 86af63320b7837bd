#pragma once
// The base of the pictures on the farm stage.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoSprite : public engine2d::CCNode {
 public:
  /// Records the view's class name.
  void setClassName(const std::string& name) { m_className = name; }
  const std::string& getClassName() const { return m_className; }
  /// The view's bounding rectangle on the stage.
  engine2d::CCRect getBoundBox();

 private:
  std::string m_className;
};

}  // namespace TillKeep
