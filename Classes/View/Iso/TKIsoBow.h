#pragma once
// A food bowl in front of a pet house: one picture, empty or with food.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoBow : public engine2d::CCNode {
 public:
  // States: no picture yet, empty, filled, reserved by a pet on its way.
  static const int kNone = -1;
  static const int kEmpty = 0;
  static const int kFilled = 1;
  static const int kReserved = 2;

  static TKIsoBow* create();
  bool init() override;

  /// Keeps the house's picture name and shows the empty bowl.
  void initSkin(const std::string& name);
  /// A new state shows its picture; the same state changes nothing.
  void setState(int state);
  int getState() const { return bowState; }
  /// Shows picture 0 (empty) or 1 (food).
  void setImage(int index);
  engine2d::CCSprite* getImage() { return image; }
  const std::string& getSkinName() const { return skinName; }

 private:
  std::string skinName;
  int bowState = kNone;
  engine2d::CCSprite* image = nullptr;
};

}  // namespace TillKeep
