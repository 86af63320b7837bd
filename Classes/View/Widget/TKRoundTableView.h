#pragma once
// A list whose cells ride on a circular arc: as the list scrolls every
// visible cell is pushed sideways (vertical list) or up and down (horizontal
// list) onto an arc whose middle lies on a line across the view, and in a
// vertical list with a radius of 0 or more a cell also shrinks with its
// distance from that line, like the rim of a wheel turning past the viewer.
// Dragging can be frozen; a programmatic scroll runs regardless.

#include "View/Dlg/TableViewExt/TKTableView.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKRoundTableView : public TKTableView {
 public:
  TKRoundTableView();

  virtual float getRadius() const { return m_radius; }
  virtual void setRadius(float radius) { m_radius = radius; }
  virtual float getCenterPercent() const { return m_centerPercent; }
  virtual void setCenterPercent(float percent) { m_centerPercent = percent; }
  virtual bool getStopMove() const { return m_stopMove; }
  virtual void setStopMove(bool stopMove) { m_stopMove = stopMove; }

  /// Puts one cell on the arc.
  void fitRoundPos(engine2d::extension::CCTableViewCell* cell);
  /// fitRoundPos for every cell in use.
  void fitRoundPosAll();

  /// An animated scroll that runs whether or not a finger drags.
  void setContentOffsetNotByDrag(engine2d::CCPoint offset, float seconds);
  void performedAnimatedScroll2(float dt);
  void stoppedAnimatedScroll2(engine2d::CCNode* node);

  /// The first cell in use under the touch (strictly inside its extent).
  engine2d::extension::CCTableViewCell* getTouchedCell(engine2d::CCTouch* touch);
  using engine2d::extension::CCTableView::getTouchedCell;

  /// The engine's list drag, unless dragging is frozen; unlike the plain
  /// list, a drag here leaves the item tip alone.
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// The scroll distance of the last finger move (coasting speed).
  engine2d::CCPoint getScrollDistance() const { return m_tScrollDistance; }
  bool isCoasting() const { return m_bDeaccelerating; }

 protected:
  void _setIndexForCell(unsigned int index, engine2d::extension::CCTableViewCell* cell) override;
  /// Every move of the container puts the cells back on the arc.
  void didScroll() override;

 private:
  float m_radius = 0;
  float m_centerPercent = 0.5f;
  bool m_stopMove = false;
};

}  // namespace TillKeep
