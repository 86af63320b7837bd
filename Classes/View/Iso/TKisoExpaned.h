#pragma once
// A locked land patch (an expansion patch): a rectangle of grass drawn over
// the map and framed by boundary wall pieces. Tapped on the own farm, it
// offers its purchase when it touches land the player already has; bought,
// it leaves the map with the walls along its edges.

#include <vector>

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKGarbages;

class TKisoExpaned : public TKIsoEntity {
 public:
  static constexpr int kGrassTag = 1;
  static constexpr int kHighlightTag = 2;

  static TKisoExpaned* create();
  ~TKisoExpaned() override;

  bool init() override;
  void draw() override;
  void initData(TKEntity* model) override;
  void initSkin() override;
  void onClick() override;
  /// Unmarks the covered cells (their owners stay).
  void clearTiles() override;
  /// Marks the covered cells as this patch's (their owners stay).
  void setMapTileOwnership() override;

  /// Shows the highlight grass while the finger is on the patch (own farm).
  void setHightlight(bool on);
  /// Does a cell right outside one of the patch's sides belong to the farm?
  bool checkCanExpaned();
  /// The patch was bought: the cells become farm land, the walls go, the
  /// patch leaves the map.
  void onExpaned();
  /// Undoes onExpaned (the purchase was refused): back on `parent` with its
  /// cells and walls.
  void putBack(engine2d::CCNode* parent);
  /// Puts up a wall piece on every grid point of the border (once).
  void addWalls();
  TKGarbages* getGarbageModel();

  bool getHighlight() const { return m_highlight; }
  /// The border points of the walls this patch added, in order.
  const std::vector<std::pair<int, int>>& getWallPoints() const { return m_wallPoints; }

 protected:
  bool m_highlight = false;
  std::vector<std::pair<int, int>> m_wallPoints;
};

}  // namespace TillKeep
