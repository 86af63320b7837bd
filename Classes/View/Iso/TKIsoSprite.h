#pragma once
// The base of the pictures on the farm stage: a class name for cheap kind
// tests, a display rectangle in stage points that culls the node against the
// stage's viewport, and the footprint-grid and highlight flags.

#include <string>

#include "View/Iso/TKNode.h"
#include "engine2d.h"

namespace TillKeep {

class TKIsoSprite : public TKNode {
 public:
  bool init() override;

  /// False (and the node hidden) when the display rectangle lies outside the
  /// stage's viewport; always true for a node without a display size or one
  /// lifted into the movable layer (tag 1500).
  virtual bool isInViewPort();
  virtual std::string getClassName() const { return className; }
  virtual void setClassName(std::string name) { className = std::move(name); }
  /// The display rectangle in stage points (lower-left origin).
  virtual engine2d::CCRect getBoundBox() const { return boundBox; }
  virtual bool getIsDrawGrid() const { return isDrawGrid; }
  virtual void setIsDrawGrid(bool draw) { isDrawGrid = draw; }
  virtual bool getIsGridToRed() const { return isGridToRed; }
  virtual void setIsGridToRed(bool red) { isGridToRed = red; }
  virtual bool getIsHighlighted() const { return isHighlighted; }
  virtual void setIsHighlighted(bool highlighted) { isHighlighted = highlighted; }
  /// True exactly when the class name is `name` (no inheritance).
  virtual bool instanceof (const char* name);
  /// Sizes the display rectangle after `node` and places it at this node's
  /// position plus the node's offset; `adjust` also applies its anchor point.
  virtual void setDisplayContentSize(engine2d::CCNode* node, bool adjust);
  /// Draws the footprint grid; nothing here.
  virtual void drawIsoGrid() {}

  void setDisplayContentSize(float width, float height);
  void setDisplayContentSize(const engine2d::CCSize& size);
  void setDisplayContentRect(const engine2d::CCRect& rect);
  void setContentPosition(float x, float y);
  void setContentPosition(const engine2d::CCPoint& point);
  void setContentPositionOffset(engine2d::CCNode* node);
  void setContentPositionOffset(float x, float y, bool subtractHeight);
  void adjustByAnchorPoint(const engine2d::CCPoint& anchor);
  const engine2d::CCPoint& getContentOffset() const { return contentOffset; }
  bool getHasDisplaySize() const { return hasDisplaySize; }
  const std::string& getAnimationName() const { return animationName; }
  void setAnimationName(const std::string& name) { animationName = name; }

  void setPosition(const engine2d::CCPoint& position) override;
  void setPosition(float x, float y) override;
  void setPositionX(float x) override;
  void setPositionY(float y) override;
  void draw() override;
  void visit() override;

 protected:
  std::string className;
  engine2d::CCRect boundBox;
  bool isDrawGrid = false;
  bool isGridToRed = false;
  bool isHighlighted = false;
  std::string animationName;
  bool hasDisplaySize = false;
  engine2d::CCPoint contentOffset;
};

}  // namespace TillKeep
