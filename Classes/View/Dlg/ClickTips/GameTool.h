#pragma once
// What the finger carries when a tool is dragged out of the tap menu: the
// tool's kind, its item row and the object it came from, and the cursor node
// that follows the finger (the item's icon, with a count badge for countable
// items, or with a box listing a workshop product's materials and time, or
// a lock panel while the product is still locked). The box stays inside the
// window: each move tries eight placements around the icon.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKItemDefault;

class GameTool : public engine2d::CCObject {
 public:
  /// Tags inside a cursor: the information box and the lock panel.
  static constexpr int kInfoTag = 888;
  static constexpr int kLockTag = 999;

  static GameTool* create();
  ~GameTool() override = default;
  virtual bool init();
  virtual bool getStart() { return start; }
  virtual void setStart(bool value) { start = value; }

  /// The cursor for a tool of `kind`, or null for kinds that make none.
  engine2d::CCNode* makeCursor(const std::string& entityTypeName, const std::string& entityName,
                               const std::string& id, int count, int kind);
  /// The icon with the product's information box (or the lock panel).
  engine2d::CCNode* createMakeInfoNode(const std::string& id);
  /// The icon with a count badge.
  engine2d::CCNode* createCountInfoNode(const std::string& id, int count);
  /// The panel shown while the product is above the player's level.
  engine2d::CCNode* makeUnlockedPanel();
  /// Moves an information box or lock panel to the first placement around
  /// the icon that keeps it inside the window.
  void adjustInfoNodePosition(engine2d::CCNode* infoNode);
  /// The production time text: whole hours and whole minutes, no seconds.
  static std::string timeText(int seconds);

  TKItemDefault* item = nullptr;
  int kind = 0;
  TKIsoEntity* target = nullptr;
  engine2d::CCLabelTTF* countLabel = nullptr;
  std::string imageName;
  engine2d::CCSprite* countBg = nullptr;
  engine2d::CCNode* infoTip = nullptr;
  /// Above, below, left, right, above-left, above-right, below-left,
  /// below-right of the cursor's origin.
  engine2d::CCPoint infoPos[8];

 protected:
  GameTool() = default;

 private:
  bool start = false;
};

}  // namespace TillKeep
