/*
 * Grid actions that hide a target's tiles over time. For each tile, update asks testFunc for a
 * value from the tile's grid position and the time: exactly 0 clears the tile's quad, values below
 * 1 shrink the original quad by half a grid step times (1 − value), and 1 or more restores the
 * original quad. The Up variant changes only the measure and shrinks vertically; the Down variant
 * keeps Up's shrink and measures from the top. All three build through one factory template that
 * gives null when initialisation fails.
 */
#include "actions/CCActionTiledGrid.h"

#include <cmath>

#include "actions/CCActionCopyHelper.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGrid.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

namespace {

template <class T>
T* createTiles(float duration, const CCSize& gridSize) {
  // A failed init releases the new action and gives null; a successful one is handed out
  // autoreleased.
  T* action = new T();
  if (action->initWithDuration(duration, gridSize)) {
    action->autorelease();
    return action;
  }
  action->release();
  return nullptr;
}

// The step of the target's grid (zero without one).
CCPoint stepOf(CCNode* target) {
  CCGridBase* grid = target ? target->getGrid() : nullptr;
  return grid ? grid->getStep() : CCPointZero;
}

}  // namespace

// CCFadeOutTRTiles

CCFadeOutTRTiles* CCFadeOutTRTiles::create(float duration, const CCSize& gridSize) {
  return createTiles<CCFadeOutTRTiles>(duration, gridSize);
}

CCObject* CCFadeOutTRTiles::copyWithZone(CCZone* pZone) {
  ActionCopy<CCFadeOutTRTiles> copy(pZone);
  CCGridAction::copyWithZone(copy.zone);
  return copy.object;
}

float CCFadeOutTRTiles::testFunc(const CCSize& pos, float time) {
  // Grid 4×4 at time 0.5: nx + ny = 4, so tile (3,3) gives (6/4)^6 ≈ 11.4 and shows whole, tile
  // (1,1) gives (2/4)^6 ≈ 0.016 and is nearly gone, and tile (0,0) gives 0 and is hidden. At time
  // 1 the sum is 8 and even tile (3,3) shrinks to (6/8)^6 ≈ 0.18.
  const float nx = m_sGridSize.width * time;
  const float ny = m_sGridSize.height * time;
  // At time 0, or on an empty grid, every tile shows whole, and the division below never sees
  // zero.
  if (nx + ny == 0.0f) {
    return 1.0f;
  }
  return powf((pos.width + pos.height) / (nx + ny), 6);
}

void CCFadeOutTRTiles::turnOnTile(const CCPoint& pos) { setTile(pos, originalTile(pos)); }

void CCFadeOutTRTiles::turnOffTile(const CCPoint& pos) {
  // Value-initialised, so every corner is zero and the tile has no area.
  const ccQuad3 coords{};
  setTile(pos, coords);
}

void CCFadeOutTRTiles::transformTile(const CCPoint& pos, float distance) {
  ccQuad3 coords = originalTile(pos);
  const CCPoint step = stepOf(m_pTarget);
  // Step 20×20 and distance 0.5 give dx = dy = 5: each corner moves 5 toward the centre and the
  // 20-point tile becomes 10×10; as distance nears 0 the corners meet at the centre.
  const float dx = step.x / 2.0f * (1.0f - distance);
  const float dy = step.y / 2.0f * (1.0f - distance);
  coords.bl.x += dx;
  coords.bl.y += dy;
  coords.br.x -= dx;
  coords.br.y += dy;
  coords.tl.x += dx;
  coords.tl.y -= dy;
  coords.tr.x -= dx;
  coords.tr.y -= dy;
  setTile(pos, coords);
}

void CCFadeOutTRTiles::update(float time) {
  // Every tile is set on every update, so a tile whose value rises back to 1 or more gets its
  // original quad again.
  for (int i = 0; i < m_sGridSize.width; ++i) {
    for (int j = 0; j < m_sGridSize.height; ++j) {
      const CCPoint pos(static_cast<float>(i), static_cast<float>(j));
      const float distance = testFunc(CCSize(static_cast<float>(i), static_cast<float>(j)), time);
      // Only an exact zero hides a tile; the sixth power makes small positive values shrink the
      // tile almost to nothing instead.
      if (distance == 0.0f) {
        turnOffTile(pos);
      } else if (distance < 1.0f) {
        transformTile(pos, distance);
      } else {
        turnOnTile(pos);
      }
    }
  }
}

// CCFadeOutUpTiles

CCFadeOutUpTiles* CCFadeOutUpTiles::create(float duration, const CCSize& gridSize) {
  return createTiles<CCFadeOutUpTiles>(duration, gridSize);
}

CCObject* CCFadeOutUpTiles::copyWithZone(CCZone* pZone) {
  ActionCopy<CCFadeOutUpTiles> copy(pZone);
  CCGridAction::copyWithZone(copy.zone);
  return copy.object;
}

float CCFadeOutUpTiles::testFunc(const CCSize& pos, float time) {
  // Only the row counts: height 4 at time 0.5 gives n = 2, so row 3 gives (3/2)^6 ≈ 11.4 and shows
  // whole, row 1 gives 0.016 and row 0 is hidden.
  const float n = m_sGridSize.height * time;
  if (n == 0.0f) {
    return 1.0f;
  }
  return powf(pos.height / n, 6);
}

void CCFadeOutUpTiles::transformTile(const CCPoint& pos, float distance) {
  ccQuad3 coords = originalTile(pos);
  // Only y moves, so a tile keeps its width and flattens onto its middle line; step.y 20 and
  // distance 0.5 move each edge 5.
  const float h = stepOf(m_pTarget).y / 2.0f * (1.0f - distance);
  coords.bl.y += h;
  coords.br.y += h;
  coords.tl.y -= h;
  coords.tr.y -= h;
  setTile(pos, coords);
}

// CCFadeOutDownTiles

CCFadeOutDownTiles* CCFadeOutDownTiles::create(float duration, const CCSize& gridSize) {
  return createTiles<CCFadeOutDownTiles>(duration, gridSize);
}

CCObject* CCFadeOutDownTiles::copyWithZone(CCZone* pZone) {
  ActionCopy<CCFadeOutDownTiles> copy(pZone);
  CCGridAction::copyWithZone(copy.zone);
  return copy.object;
}

float CCFadeOutDownTiles::testFunc(const CCSize& pos, float time) {
  // Row 0 would divide by zero; it always shows whole.
  if (pos.height == 0.0f) {
    return 1.0f;
  }
  // Measured from the top: height 4 at time 0.5 makes the numerator 2, so row 1 gives 2^6 = 64 and
  // shows whole while row 3 gives (2/3)^6 ≈ 0.09 and is nearly gone; at time 1 every row but row 0
  // reaches 0 and hides.
  return powf(m_sGridSize.height * (1.0f - time) / pos.height, 6);
}

NS_CC_END
