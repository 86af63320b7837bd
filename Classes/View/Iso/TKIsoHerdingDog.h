#pragma once
// The farm's herding dog: a walking animal that roams near the zoo-animal
// house by the rules of its animal row (how often it walks, runs or rests,
// how far from the house it may go). It never goes home when the animals
// are called, has no product, and a tap on it offers the guard dog while the
// guard feature is enabled.

#include <functional>
#include <string>

#include "View/Iso/TKIsoPet.h"

namespace TillKeep {

class TKIsoHerdingDog : public TKIsoPet {
 public:
  /// Where the dog first stands.
  static constexpr int kHomeX = 29;
  static constexpr int kHomeY = 32;

  static TKIsoHerdingDog* create();

  /// The source of the dog's random draws (rand()-like, 0 to 2^31 - 1);
  /// null restores rand().
  static void setRandomSource(std::function<int()> source);

  bool init() override;
  void onClick() override;
  void onDoubleClick() override {}
  void onGameTick() override {}
  /// The model's remaining time (the dog never produces) and its row's
  /// "grow_second".
  int getLeftTime() override;
  int getTotalTime() override;
  /// The dog stays out when the animals are called home.
  void runToHouse(int, int) override {}
  /// Roams: mode 1 walk, 3 run, 5 rest, below 0 a choice by the row's
  /// "moveRate" thresholds; the target lies within the row's distance of
  /// the zoo-animal house.
  void runFree(int mode) override;
  std::string getState() override { return ""; }
  bool getIsSelected() override { return dogSelected; }
  void setIsSelected(bool selected) override { dogSelected = selected; }
  /// A point drawn within "moveDis_single" cells up and left of (34, 42),
  /// drawn again (up to ten draws) while it lies left of x 28 and above y 32.
  engine2d::CCPoint runFreeTarget() override;
  /// The dog's first cell, (29, 32).
  void constructor() override;
  /// The row's ranges, after the base binding (which already chose the
  /// first move with the thresholds 0 and 0).
  void initData(TKEntity* model) override;
  /// Rests no more: roams on.
  void sleep(engine2d::CCObject* sender) override;

  int getMoveDisMin() const { return moveDisMin; }
  int getMoveDisMax() const { return moveDisMax; }
  int getMoveRateLow() const { return moveRateLow; }
  int getMoveRateHigh() const { return moveRateHigh; }

 protected:
  TKIsoHerdingDog() = default;
  /// The cell the distance rule measures from: the zoo-animal house, or the
  /// dog's first cell on a farm without one.
  void centre(int& x, int& y);

  bool dogSelected = false;
  int moveDisMin = 0;
  int moveDisMax = 10;
  int moveRateLow = 0;
  int moveRateHigh = 0;
};

}  // namespace TillKeep
