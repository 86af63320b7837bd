/*
 * Grid actions install a grid on their target when they start. CCGridAction asks getGrid for a
 * fresh grid, then either reuses the target's current grid or switches it off and activates its
 * own. The tiled kind supplies a CCTiledGrid3D and reads and writes tiles through the target's
 * grid. CCStopGrid deactivates whatever grid is active, and copies go through ActionCopy.
 */
#include "actions/CCActionGrid.h"

#include "actions/CCActionCopyHelper.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGrid.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

// CCGridAction

CCGridAction::CCGridAction() : m_sGridSize(CCSizeZero) {}

bool CCGridAction::initWithDuration(float duration, const CCSize& gridSize) {
  // The base init's result is not checked; this always reports success.
  CCActionInterval::initWithDuration(duration);
  m_sGridSize = gridSize;
  return true;
}

CCGridBase* CCGridAction::getGrid() { return nullptr; }

CCObject* CCGridAction::copyWithZone(CCZone* pZone) {
  ActionCopy<CCGridAction> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  copy.object->initWithDuration(m_fDuration, m_sGridSize);
  return copy.object;
}

void CCGridAction::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);

  CCGridBase* newGrid = getGrid();
  // pTarget is dereferenced without a check, so it must be non-null.
  CCGridBase* targetGrid = pTarget->getGrid();
  // A target grid with a positive reuse count is kept rather than replaced. It is reused only if
  // it is active and the same size, and in either case no new grid is installed.
  if (targetGrid && targetGrid->getReuseGrid() > 0) {
    const CCSize& size = targetGrid->getGridSize();
    if (targetGrid->isActive() && size.width == m_sGridSize.width &&
        size.height == m_sGridSize.height) {
      targetGrid->reuse();
    }
    return;
  }
  // An active grid that is being replaced is switched off first.
  if (targetGrid && targetGrid->isActive()) {
    targetGrid->setActive(false);
  }
  if (newGrid == nullptr) {
    // No grid could be made: the target is drawn as it is.
    CCLog("grid action: no grid for the target; it is drawn undeformed");
    pTarget->setGrid(nullptr);
    return;
  }
  pTarget->setGrid(newGrid);
  newGrid->setActive(true);
}

CCActionInterval* CCGridAction::reverse() { return CCReverseTime::create(this); }

// CCTiledGrid3DAction

CCGridBase* CCTiledGrid3DAction::getGrid() { return CCTiledGrid3D::create(m_sGridSize); }

namespace {

CCTiledGrid3D* tiledGridOf(CCNode* target) {
  // dynamic_cast gives null when the target's grid is not tiled, so tile and originalTile then
  // return a zeroed quad and setTile does nothing.
  return target ? dynamic_cast<CCTiledGrid3D*>(target->getGrid()) : nullptr;
}

}  // namespace

ccQuad3 CCTiledGrid3DAction::tile(const CCPoint& position) {
  CCTiledGrid3D* grid = tiledGridOf(m_pTarget);
  return grid ? grid->tile(position) : ccQuad3{};
}

ccQuad3 CCTiledGrid3DAction::originalTile(const CCPoint& position) {
  CCTiledGrid3D* grid = tiledGridOf(m_pTarget);
  return grid ? grid->originalTile(position) : ccQuad3{};
}

void CCTiledGrid3DAction::setTile(const CCPoint& position, const ccQuad3& coords) {
  if (CCTiledGrid3D* grid = tiledGridOf(m_pTarget)) {
    grid->setTile(position, coords);
  }
}

// CCStopGrid

CCStopGrid* CCStopGrid::create() {
  CCStopGrid* action = new CCStopGrid();
  action->autorelease();
  return action;
}

CCObject* CCStopGrid::copyWithZone(CCZone* pZone) {
  ActionCopy<CCStopGrid> copy(pZone);
  CCActionInstant::copyWithZone(copy.zone);
  return copy.object;
}

void CCStopGrid::startWithTarget(CCNode* pTarget) {
  CCActionInstant::startWithTarget(pTarget);
  CCGridBase* grid = pTarget->getGrid();
  // Only an active grid is touched; the grid stays attached to the target.
  if (grid && grid->isActive()) {
    grid->setActive(false);
  }
}

NS_CC_END
