#pragma once
// Tiles that shrink to nothing: toward the top-right corner, upward, or row
// by row from the top down.

#include "actions/CCActionGrid.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Each tile's progress comes from testFunc: 0 hides it, 1 or more shows it
/// whole, values between shrink it through transformTile.
class CCFadeOutTRTiles : public CCTiledGrid3DAction {
 public:
  static CCFadeOutTRTiles* create(float duration, const CCSize& gridSize);

  /// Tiles nearer the top-right corner fade first.
  virtual float testFunc(const CCSize& pos, float time);
  /// Shrinks the tile toward its centre.
  virtual void transformTile(const CCPoint& pos, float distance);
  virtual void turnOnTile(const CCPoint& pos);
  virtual void turnOffTile(const CCPoint& pos);

  CCObject* copyWithZone(CCZone* pZone) override;
  void update(float time) override;
};

/// Higher rows fade first; tiles shrink toward their middle line.
class CCFadeOutUpTiles : public CCFadeOutTRTiles {
 public:
  static CCFadeOutUpTiles* create(float duration, const CCSize& gridSize);

  float testFunc(const CCSize& pos, float time) override;
  void transformTile(const CCPoint& pos, float distance) override;
  CCObject* copyWithZone(CCZone* pZone) override;
};

/// Rows fade from the top down; the bottom row never fades.
class CCFadeOutDownTiles : public CCFadeOutUpTiles {
 public:
  static CCFadeOutDownTiles* create(float duration, const CCSize& gridSize);

  float testFunc(const CCSize& pos, float time) override;
  CCObject* copyWithZone(CCZone* pZone) override;
};

NS_CC_END
