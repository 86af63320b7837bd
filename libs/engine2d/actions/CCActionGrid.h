#pragma once
// Actions that draw their target through a grid: the base that installs the
// grid when it starts, the tiled base, and the instant that switches a grid
// off.

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCGridBase;

/// Installs its grid on the target when it starts (replacing an active one)
/// and leaves it active when it ends.
class CCGridAction : public CCActionInterval {
 public:
  CCGridAction();

  using CCActionInterval::initWithDuration;
  virtual bool initWithDuration(float duration, const CCSize& gridSize);
  /// The grid this action needs (autoreleased); the base needs none.
  virtual CCGridBase* getGrid();

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
  CCActionInterval* reverse() override;

  const CCSize& getGridSize() const { return m_sGridSize; }

 protected:
  CCSize m_sGridSize;
};

/// A grid action over a mesh of independent tiles (a CCTiledGrid3D).
class CCTiledGrid3DAction : public CCGridAction {
 public:
  CCGridBase* getGrid() override;

  /// Tile (column, row) of the target's grid as drawn / undeformed.
  ccQuad3 tile(const CCPoint& position);
  ccQuad3 originalTile(const CCPoint& position);
  void setTile(const CCPoint& position, const ccQuad3& coords);
};

/// Switches off the target's active grid (restoring the director's
/// projection); nothing when the target has none.
class CCStopGrid : public CCActionInstant {
 public:
  static CCStopGrid* create();

  CCObject* copyWithZone(CCZone* pZone) override;
  void startWithTarget(CCNode* pTarget) override;
};

NS_CC_END
