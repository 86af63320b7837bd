/*
 * Bends a one-direction list onto a circular arc. Each cell is first set at its straight list
 * offset, then fitRoundPos shifts it across the list by the arc's depth at its distance from a
 * centre line at m_centerPercent of the view. didScroll refits every cell in use after any
 * container move. setContentOffsetNotByDrag moves the container with an action and refits the
 * cells every frame until the action ends.
 */
#include "View/Widget/TKRoundTableView.h"

#include <algorithm>
#include <cmath>

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

/// cos(asin(x)) for the arc, with the ratio kept on the circle: a cell
/// farther from the middle line than the radius sits at the arc's end.
double arcCos(double ratio) {
  // Without the clamp asin gives NaN beyond ±1, and so would the cell's position.
  ratio = std::max(-1.0, std::min(1.0, ratio));
  return std::cos(std::asin(ratio));
}

}  // namespace

TKRoundTableView::TKRoundTableView() = default;

void TKRoundTableView::fitRoundPos(CCTableViewCell* cell) {
  if (cell == nullptr || m_pContainer == nullptr) return;
  if (m_eDirection != kCCScrollViewDirectionVertical &&
      m_eDirection != kCCScrollViewDirectionHorizontal) {
    return;  // a list scrolling both ways is not put on an arc
  }
  const bool vertical = m_eDirection == kCCScrollViewDirectionVertical;
  const double i = cell->getIdx();
  const double w = m_fPageWidth;
  const double h = m_fPageHeight;
  CCPoint centre = vertical
                       ? CCPoint(0, static_cast<float>(m_pContainer->getContentSize().height -
                                                       i * h - h / 2))
                       : CCPoint(static_cast<float>(w / 2 + i * w), 0);
  const CCPoint inView = convertToNodeSpace(m_pContainer->convertToWorldSpace(centre));
  const double d = vertical ? inView.y - m_tViewSize.height * m_centerPercent
                            : inView.x - m_tViewSize.width * m_centerPercent;
  const double r = m_radius;
  double s = 0;
  double scale = 1;
  // A radius of 0 is a plain straight list.
  if (r != 0) {
    const double c = arcCos(d / r);
    // This is the arc's depth at d: with r = 445 and d = 200, c = cos(asin(0.449)) ≈ 0.893 and s ≈
    // 47.5, and a vertical list also scales that cell to 0.893.
    s = r * (1 - c);
    if (r < 0) {
      const double across = vertical ? m_tViewSize.width : m_tViewSize.height;
      // A negative radius makes s negative, so the arc is shifted out by its depth at half the
      // view's cross size. For example r = -445 over a 130-wide view adds about 4.75, which puts
      // the middle cell at 4.75 and a cell 65 away at 0.
      s += std::fabs(r) * (1 - arcCos(across / 2 / std::fabs(r)));
    } else {
      scale = c;
    }
  }
  if (vertical) {
    cell->setScale(static_cast<float>(scale));
    cell->setPositionX(static_cast<float>(s));
  } else {
    cell->setPositionY(static_cast<float>(s));
  }
}

void TKRoundTableView::fitRoundPosAll() {
  if (m_pCellsUsed == nullptr) return;
  for (unsigned int k = 0; k < m_pCellsUsed->count(); ++k) {
    fitRoundPos(static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(k)));
  }
}

void TKRoundTableView::_setIndexForCell(unsigned int index, CCTableViewCell* cell) {
  cell->setAnchorPoint(CCPoint(0, 0));
  cell->setPosition(_offsetFromIndex(index));
  // The index is set before fitRoundPos because fitRoundPos reads it back through getIdx.
  cell->setIdx(index);
  fitRoundPos(cell);
}

void TKRoundTableView::didScroll() {
  CCTableView::didScroll();
  fitRoundPosAll();
}

void TKRoundTableView::setContentOffsetNotByDrag(CCPoint offset, float seconds) {
  // Any earlier move and its per-frame refit are dropped first.
  m_pContainer->stopAllActions();
  unschedule(schedule_selector(TKRoundTableView::performedAnimatedScroll2));
  m_pContainer->runAction(CCSequence::create(
      CCMoveTo::create(seconds, offset),
      CCCallFuncN::create(this, callfuncN_selector(TKRoundTableView::stoppedAnimatedScroll2)),
      nullptr));
  schedule(schedule_selector(TKRoundTableView::performedAnimatedScroll2));
}

void TKRoundTableView::performedAnimatedScroll2(float) { didScroll(); }

void TKRoundTableView::stoppedAnimatedScroll2(CCNode*) {
  unschedule(schedule_selector(TKRoundTableView::performedAnimatedScroll2));
  didScroll();
}

CCTableViewCell* TKRoundTableView::getTouchedCell(CCTouch* touch) {
  if (touch == nullptr || m_pCellsUsed == nullptr) return nullptr;
  for (unsigned int k = 0; k < m_pCellsUsed->count(); ++k) {
    auto* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(k));
    const CCPoint p = cell->convertTouchToNodeSpace(touch);
    // The bounds are strict, so a touch exactly on an edge picks no cell; the page size stands for
    // every cell's extent.
    if (p.x > 0 && p.x < m_fPageWidth && p.y > 0 && p.y < m_fPageHeight) return cell;
  }
  return nullptr;
}

void TKRoundTableView::ccTouchMoved(CCTouch* touch, CCEvent* event) {
  if (m_stopMove) return;
  CCTableView::ccTouchMoved(touch, event);
}

}  // namespace TillKeep
