#pragma once
// "panMap": scrolls the map to a named spot (grid point by screen aspect
// class) or to the building of an item id. Done on every performance.

#include <string>

#include "Tutorial/TKTAction.h"

namespace TillKeep {

class TKTAPanMap : public TKTAction {
 public:
  static TKTAPanMap* create();
  void enterAction() override;
  void initData(std::string args) override;
  bool checkAction(std::string args) override;
  /// The map layer position to scroll to; sets the duration.
  engine2d::CCPoint getTargetPos();

  int getGridX() const { return gridX; }
  int getGridY() const { return gridY; }
  float getDuration() const { return duration; }
  const std::string& getSpotName() const { return spotName; }
  const std::string& getItemTarget() const { return itemTarget; }

 private:
  std::string args;
  std::string spotName;
  std::string itemTarget;
  int gridX = 0;
  int gridY = 0;
  float duration = 0;
};

}  // namespace TillKeep
