#pragma once
// "showArrow": a bouncing down-arrow over a building of an item id (in a
// build state, or any), over the tutorial's zoo animal, or over a fixed map
// spot ("Bush", "OrderTruck", "train", ...). One arrow at a time; it waits
// while the player visits a friend, places or moves an object, has the tap
// menu, a drag cursor or a popup open, or while animals mate.

#include <string>
#include <vector>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKIsoEntity;

class TKTAShowArrow : public TKTAction {
 public:
  /// Tag and z-order of the arrow in the stage's animation container.
  static const int kArrowTag = 1400;

  static TKTAShowArrow* create();
  ~TKTAShowArrow() override;
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;

  /// Cells added to the building's grid position, by target.
  void setOffsetPoint();
  /// Sets the arrow's grid point from the target (a fixed spot, a building
  /// in the wanted state, or the tutorial animal).
  void findEntityPosition(std::string& target);
  /// An arrow on a building of a given state (a ripe plot) moves on to the
  /// next building in that state once the one it points at has left it.
  void followTarget();
  void showArrow();
  /// Takes the arrow away and forgets what it showed.
  void removeArrow();

  /// The part of the window, at each edge, where a spot the arrow points at
  /// is too near the edge: the map moves to bring the spot out of it.
  static constexpr float kEdgeShare = 1.0f / 6.0f;
  /// The window point the map is moved by so that `spot` (a window point)
  /// leaves the edge bands of a `window`-sized window: just enough, no more;
  /// (0, 0) when it lies inside them already.
  static engine2d::CCPoint shiftIntoMiddle(const engine2d::CCPoint& spot,
                                           const engine2d::CCSize& window);

  /// The map object of the target's item id the shown arrow stands before,
  /// or null (a fixed spot, the zoo animal, no arrow).
  TKIsoEntity* pointedObject();
  /// The window box of the drawn picture of the object the arrow points
  /// at; false when there is none.
  bool pointedPictureRect(engine2d::CCRect& out);
  /// The window boxes of what the arrow shows: the arrow itself and the
  /// picture it points at. Empty while no arrow shows.
  std::vector<engine2d::CCRect> pointedWindowRects();

  int getGridX() const { return gridX; }
  int getGridY() const { return gridY; }
  int getOffsetX() const { return offsetX; }
  int getOffsetY() const { return offsetY; }
  const std::string& getTarget() const { return target; }
  const std::string& getLastArgs() const { return lastArgs; }
  engine2d::CCSprite* getArrow() { return arrow; }

 private:
  std::string lastArgs;
  std::string target;
  int buildState = 0;
  int gridX = 0;
  int gridY = 0;
  int offsetX = 0;
  int offsetY = 0;
  engine2d::CCSprite* arrow = nullptr;
};

}  // namespace TillKeep
