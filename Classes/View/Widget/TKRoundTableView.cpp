#include "View/Widget/TKRoundTableView.h"

#include <algorithm>
#include <cmath>

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

const float kBounceSeconds = 0.15f;
const float kCoastRate = 0.95f;
const float kCoastStop = 1.0f;
const float kMoveInch = 7.0f / 160.0f;

float pointsToInches(float points) {
  CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
  if (view == nullptr) view = CCEGLView::existingOpenGLView();
  const float scale = view != nullptr ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
  return points * scale / static_cast<float>(CCDevice::getDPI());
}

/// cos(asin(x)) for the arc, with the ratio kept on the circle: a cell
/// farther from the middle line than the radius sits at the arc's end.
double arcCos(double ratio) {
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
    s = r * (1 - c);
    if (r < 0) {
      const double across = vertical ? m_tViewSize.width : m_tViewSize.height;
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
  cell->setIdx(index);
  fitRoundPos(cell);
}

void TKRoundTableView::tellDelegate() {
  if (m_pDelegate != nullptr) m_pDelegate->scrollViewDidScroll(this);
}

void TKRoundTableView::setContentOffset(CCPoint offset, bool animated) {
  if (animated) {
    setContentOffsetInDuration(offset, kBounceSeconds);
    return;
  }
  if (!m_bBounceable) {
    const CCPoint minOffset = minContainerOffset();
    const CCPoint maxOffset = maxContainerOffset();
    offset.x = std::max(minOffset.x, std::min(maxOffset.x, offset.x));
    offset.y = std::max(minOffset.y, std::min(maxOffset.y, offset.y));
  }
  m_pContainer->setPosition(offset);
  tellDelegate();
  fitRoundPosAll();
}

void TKRoundTableView::setContentOffsetForMove(CCPoint offset, bool animated) {
  setContentOffset(offset, animated);
}

void TKRoundTableView::setContentOffsetInDuration(CCPoint offset, float seconds) {
  m_pContainer->runAction(CCSequence::create(
      CCMoveTo::create(seconds, offset),
      CCCallFuncN::create(this, callfuncN_selector(TKRoundTableView::stoppedAnimatedScroll)),
      nullptr));
  schedule(schedule_selector(TKRoundTableView::performedAnimatedScroll));
}

void TKRoundTableView::performedAnimatedScroll(float) {
  if (m_bDragging) {
    unschedule(schedule_selector(TKRoundTableView::performedAnimatedScroll));
    return;
  }
  tellDelegate();
  fitRoundPosAll();
}

void TKRoundTableView::stoppedAnimatedScroll(CCNode*) {
  unschedule(schedule_selector(TKRoundTableView::performedAnimatedScroll));
  tellDelegate();
  fitRoundPosAll();
}

void TKRoundTableView::setContentOffsetNotByDrag(CCPoint offset, float seconds) {
  m_pContainer->stopAllActions();
  unschedule(schedule_selector(TKRoundTableView::performedAnimatedScroll2));
  m_pContainer->runAction(CCSequence::create(
      CCMoveTo::create(seconds, offset),
      CCCallFuncN::create(this, callfuncN_selector(TKRoundTableView::stoppedAnimatedScroll2)),
      nullptr));
  schedule(schedule_selector(TKRoundTableView::performedAnimatedScroll2));
}

void TKRoundTableView::performedAnimatedScroll2(float) {
  tellDelegate();
  fitRoundPosAll();
}

void TKRoundTableView::stoppedAnimatedScroll2(CCNode*) {
  unschedule(schedule_selector(TKRoundTableView::performedAnimatedScroll2));
  tellDelegate();
  fitRoundPosAll();
}

void TKRoundTableView::relocateContainer(bool animated) {
  const CCPoint old = m_pContainer->getPosition();
  const CCPoint minOffset = minContainerOffset();
  const CCPoint maxOffset = maxContainerOffset();
  float x = old.x;
  float y = old.y;
  if (m_eDirection == kCCScrollViewDirectionBoth ||
      m_eDirection == kCCScrollViewDirectionHorizontal) {
    x = std::min(std::max(x, minOffset.x), maxOffset.x);
  }
  if (m_eDirection == kCCScrollViewDirectionBoth ||
      m_eDirection == kCCScrollViewDirectionVertical) {
    y = std::max(std::min(y, maxOffset.y), minOffset.y);
  }
  if (x != old.x || y != old.y) setContentOffset(CCPoint(x, y), animated);
}

void TKRoundTableView::deaccelerateScrolling(float) {
  if (m_bDragging) {
    unschedule(schedule_selector(TKRoundTableView::deaccelerateScrolling));
    m_coasting = false;
    return;
  }
  m_pContainer->setPosition(m_pContainer->getPosition() + m_tScrollDistance);
  const CCPoint maxInset = m_bBounceable ? m_fMaxInset : maxContainerOffset();
  const CCPoint minInset = m_bBounceable ? m_fMinInset : minContainerOffset();
  m_tScrollDistance = m_tScrollDistance * kCoastRate;
  setContentOffset(m_pContainer->getPosition(), false);
  const CCPoint pos = m_pContainer->getPosition();
  if ((std::fabs(m_tScrollDistance.x) <= kCoastStop &&
       std::fabs(m_tScrollDistance.y) <= kCoastStop) ||
      pos.y >= maxInset.y || pos.y <= minInset.y || pos.x >= maxInset.x || pos.x <= minInset.x) {
    unschedule(schedule_selector(TKRoundTableView::deaccelerateScrolling));
    m_coasting = false;
    relocateContainer(true);
  }
}

CCTableViewCell* TKRoundTableView::getTouchedCell(CCTouch* touch) {
  if (touch == nullptr || m_pCellsUsed == nullptr) return nullptr;
  for (unsigned int k = 0; k < m_pCellsUsed->count(); ++k) {
    auto* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(k));
    const CCPoint p = cell->convertTouchToNodeSpace(touch);
    if (p.x > 0 && p.x < m_fPageWidth && p.y > 0 && p.y < m_fPageHeight) return cell;
  }
  return nullptr;
}

bool TKRoundTableView::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  // The engine's rules for taking a finger, a pinch and the touched cell.
  return CCTableView::ccTouchBegan(touch, event);
}

void TKRoundTableView::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (m_stopMove) return;
  if (!isVisible() || m_pTouches == nullptr || !m_pTouches->containsObject(touch)) return;
  if (m_pTouches->count() == 1 && m_bDragging) {
    const CCPoint newPoint = convertTouchToNodeSpace(touch);
    CCPoint move = newPoint - m_tTouchPoint;
    float distance = 0;
    if (m_eDirection == kCCScrollViewDirectionVertical) {
      distance = move.y;
    } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
      distance = move.x;
    } else {
      distance = std::sqrt(move.x * move.x + move.y * move.y);
    }
    if (!m_bTouchMoved) {
      if (std::fabs(pointsToInches(distance)) < kMoveInch) return;
      move = CCPoint(0, 0);  // the first accepted move does not jump
    }
    m_tTouchPoint = newPoint;
    m_bTouchMoved = true;
    if (getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
      if (m_eDirection == kCCScrollViewDirectionVertical) {
        move = CCPoint(0, move.y);
      } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
        move = CCPoint(move.x, 0);
      }
      m_tScrollDistance = move;
      setContentOffsetForMove(m_pContainer->getPosition() + move, false);
    }
  } else if (m_pTouches->count() == 2 && !m_bDragging) {
    CCTouch* t0 = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
    CCTouch* t1 = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
    const float length = ccpDistance(m_pContainer->convertTouchToNodeSpace(t0),
                                     m_pContainer->convertTouchToNodeSpace(t1));
    if (m_fTouchLength != 0) setZoomScale(getZoomScale() * length / m_fTouchLength);
  }
  // Unlike the plain list, a drag here leaves the item tip alone.
  if (m_pTouchedCell != nullptr && m_bTouchMoved) {
    if (m_pTableViewDelegate != nullptr) {
      m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
    }
    m_pTouchedCell = nullptr;
  }
}

void TKRoundTableView::ccTouchEnded(CCTouch* touch, CCEvent*) {
  if (!isVisible()) return;
  if (m_pTouchedCell != nullptr) {
    CCRect box = boundingBox();
    if (m_pParent != nullptr) box.origin = m_pParent->convertToWorldSpace(box.origin);
    if (box.containsPoint(touch->getLocation()) && m_pTableViewDelegate != nullptr) {
      CCTableViewCell* cell = m_pTouchedCell;
      m_pTableViewDelegate->tableCellUnhighlight(this, cell);
      m_pTableViewDelegate->tableCellTouched(this, cell);
    }
    m_pTouchedCell = nullptr;
  }
  if (m_pTouches == nullptr) return;
  if (m_pTouches->containsObject(touch)) {
    if (m_pTouches->count() == 1 && m_bTouchMoved) {
      m_coasting = true;
      schedule(schedule_selector(TKRoundTableView::deaccelerateScrolling));
    }
    m_pTouches->removeObject(touch);
  }
  if (m_pTouches->count() == 0) {
    m_bDragging = false;
    m_bTouchMoved = false;
  }
}

void TKRoundTableView::ccTouchCancelled(CCTouch* touch, CCEvent*) {
  if (isVisible() && m_pTouches != nullptr) {
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
      m_bDragging = false;
      m_bTouchMoved = false;
    }
  }
  if (m_pTouchedCell != nullptr) {
    if (m_pTableViewDelegate != nullptr) {
      m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
    }
    m_pTouchedCell = nullptr;
  }
}

}  // namespace TillKeep
