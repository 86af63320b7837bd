#pragma once
// Decorations that join their neighbours of the same kind (fence pieces,
// road tiles): a piece with a partner of the same kind exactly three cells
// away towards smaller y, smaller x, or both, shows a joining look and takes
// the two cells in between. The controller keeps the joinable pieces by item
// id, picks each one's look and hands those cells over or frees them.
//
// Looks: 0 alone, 1 joined towards smaller x, 2 towards smaller y, 3 both.
// Pieces are of one kind when their building rows share the "name".

#include <map>

#include "engine2d.h"

namespace TillKeep {

class TKIsoDecoration;
class TKIsoEntity;
class TKTile;

class TKIsoDecLinkController : public engine2d::CCNode {
 public:
  /// Made on first use, lives for the process.
  static TKIsoDecLinkController* shared();

  /// Registers `dec` under its row's item id (no check for doubles).
  void addIsoEntity(TKIsoDecoration* dec);
  /// Unregisters `dec`, then re-tests the looks and cells of its kind.
  void deleteIsoEntity(TKIsoDecoration* dec);
  /// Picks and applies the look of `dec` from the models (at skin
  /// creation, when the partners may not hold their cells yet) and claims
  /// the cells in between.
  void decIsochangSkin(TKIsoDecoration* dec);
  /// Picks again the looks of the visible pieces of `entity`'s kind from the
  /// tile grid; cells are not touched.
  void refreshIsoDec(TKIsoEntity* entity);
  /// Re-tests every piece of `entity`'s kind and gives the cells in between
  /// to each joined piece, or frees them when `release`; looks stay.
  void endRefreshIso(TKIsoEntity* entity, bool release);
  /// Forgets every piece (the shown world is cleared).
  void stop();

  /// Is there a partner of `dec`'s kind at (gx, gy) in the player's models,
  /// with no model on the two cells between it and `dec`?
  bool grid_judge(TKIsoDecoration* dec, int gx, int gy, bool towardsY);
  /// Is `tile` held by another piece of `dec`'s kind, with the two cells
  /// after it (towards `dec`) free or held by `dec`?
  bool tile_judge(TKTile* tile, TKIsoDecoration* dec, bool towardsY);
  /// Gives (or frees) the cells between `entity` and its partners.
  void setIsoTile(bool linkY, bool linkX, TKIsoEntity* entity, bool release);

  /// The registered pieces of an item id, or null.
  engine2d::CCArray* getLinkDecorations(int itemId);
  const std::map<int, engine2d::CCArray*>& getAllLinkDecorations() const {
    return m_linkDecorations;
  }

 private:
  TKIsoDecLinkController() = default;
  // The look the tile grid asks for.
  int skinFromTiles(TKIsoDecoration* dec);

  std::map<int, engine2d::CCArray*> m_linkDecorations;
};

}  // namespace TillKeep
