#pragma once
// A node that draws the outline of its content rectangle, one pixel wide, in
// a solid colour (red unless set), with its own small GLES2 program and the
// current matrices: a known shape on screen for render checks.
//
//   auto* outline = testkit::OutlineNode::create();
//   outline->setContentSize(CCSize(10, 10));
//   outline->setAnchorPoint(CCPoint(0.5f, 0.5f));
//   outline->setPosition(CCPoint(100, 50));   // spans pixels 95..104 x 45..54
//   scene->addChild(outline);
//
// or, the same, testkit::OutlineNode::createCentered(CCPoint(100, 50)).
//
// Needs a current GL context when it draws (testkit::ensureGLView()).
#include <GLES2/gl2.h>

#include "base_nodes/CCNode.h"

namespace testkit {

class OutlineNode : public engine2d::CCNode {
 public:
  static OutlineNode* create();
  /// A 10 x 10 outline anchored at its middle, placed at `center`.
  static OutlineNode* createCentered(const engine2d::CCPoint& center);
  ~OutlineNode() override;

  void draw() override;

  /// RGBA, 0..1 each.
  void setOutlineColor(float r, float g, float b, float a);

  /// Calls of draw() so far.
  int draws = 0;

 private:
  GLuint program_ = 0;
  float color_[4] = {1, 0, 0, 1};
};

}  // namespace testkit
