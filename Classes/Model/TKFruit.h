#pragma once
// A fruit tree: it produces fruit in cycles of the row's "second_to_output"
// seconds, its fruit is picked slot by slot, it ages through stages as fruit
// is picked and withers unless a friend revives it.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKFruit : public TKEntity {
 public:
  CREATE_FUNC(TKFruit);
  ~TKFruit() override;

  bool init() override;
  bool isProducing() override;
  bool isProductingHalfPassed() override;
  bool isWithered() override;
  bool isReadyToHarvest() override;

  /// Harvest counts that end the stages (2, 5, 9, 13).
  engine2d::CCArray* getFruitProduceArray();
  int getMaxshowState() const { return 3; }
  /// The row's "fruitposition" list.
  engine2d::CCArray* getFruitpositionArray();
  /// The cycle time T in seconds.
  int millisToHarvest();
  /// The tree's stage, 1 to 5, from the fruit picked so far.
  int treeStates();
  /// Slot indices (CCInteger) of the fruit still hanging this cycle.
  engine2d::CCArray* fruitstringArray();
  /// Picks the fruit of `slot`; true when that ended the cycle.
  bool harvestFruit(int slot);
  /// A friend revives the withered tree.
  void relive();
  /// Makes the fruit ripe at once.
  void speedUp();
  /// Writes the tree's building state; true when it changed since the last
  /// state reported.
  bool setTreeState();
  /// The item that clears the tree (first "input_id"), or null.
  engine2d::CCString* getDestoryItem();

  int helpSignShown = 0;
  engine2d::CCArray* stageTable = nullptr;
  engine2d::CCArray* fruitPositions = nullptr;
  engine2d::CCArray* hangingFruit = nullptr;

 protected:
  TKFruit() = default;
  // Seconds since the cycle began; a tree without a start begins now.
  int elapsed();
  int stageEntry(int position);
};

}  // namespace TillKeep
