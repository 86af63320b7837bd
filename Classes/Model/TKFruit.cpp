/*
 * Models a fruit tree's growth and harvest. A fixed table of cumulative harvest counts sets the
 * tree's stage from harvestCnt. fruitstringArray lists the slots still hanging in that stage, and
 * harvestFruit removes them until the stage empties and a new cycle starts. The growth queries
 * compare seconds since plantTime with the row's output time, and setTreeState turns them into a
 * building state. elapsed writes now into a zero plantTime.
 */
#include "Model/TKFruit.h"

#include <vector>

#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCString;

TKFruit::~TKFruit() {
  CC_SAFE_RELEASE(stageTable);
  CC_SAFE_RELEASE(fruitPositions);
  CC_SAFE_RELEASE(hangingFruit);
}

bool TKFruit::init() {
  helpSignShown = 0;
  getFruitProduceArray();
  return true;
}

CCArray* TKFruit::getFruitProduceArray() {
  if (stageTable == nullptr) {
    stageTable = CCArray::create(CCInteger::create(2), CCInteger::create(5), CCInteger::create(9),
                                 CCInteger::create(13), nullptr);
    stageTable->retain();
  }
  return stageTable;
}

CCArray* TKFruit::getFruitpositionArray() {
  if (fruitPositions == nullptr && buildingRow != nullptr) {
    fruitPositions = TKModelRows::fruitPositionOf(buildingRow);
    CC_SAFE_RETAIN(fruitPositions);
  }
  return fruitPositions;
}

int TKFruit::millisToHarvest() {
  return buildingRow == nullptr ? 0 : TKModelRows::secondToOutputOf(buildingRow);
}

int TKFruit::elapsed() {
  int now = CommUtil::secondNow();
  if (plantTime == 0) {
    plantTime = now;
  }
  return CommUtil::clampToInt(static_cast<long long>(now) - plantTime);
}

int TKFruit::stageEntry(int position) {
  // position is 1-based; an entry that is not a CCInteger reads as 0.
  auto* entry = dynamic_cast<CCInteger*>(getFruitProduceArray()->objectAtIndex(position - 1));
  return entry == nullptr ? 0 : entry->getValue();
}

// The stage is the first position whose cumulative count exceeds harvestCnt. For harvestCnt 6,
// entries 2 and 5 are passed and 9 is not, so the stage is 3; a count of 13 or more gives 5.
int TKFruit::treeStates() {
  int count = static_cast<int>(getFruitProduceArray()->count());
  for (int position = 1; position <= count; ++position) {
    if (stageEntry(position) > harvestCnt) {
      return position;
    }
  }
  return count + 1;
}

bool TKFruit::isProducing() {
  int passed = elapsed();
  if (plantTime == 0) {
    return false;
  }
  int stage = treeStates();
  int stages = static_cast<int>(getFruitProduceArray()->count());
  // Growth runs until the output time, and only in stages 1 to 3, or in stage 4 after a revival
  // (helpedState 3).
  return passed < millisToHarvest() && (stage < stages || (stage == stages && helpedState == 3));
}

bool TKFruit::isProductingHalfPassed() {
  return isProducing() && elapsed() > millisToHarvest() / 2;
}

bool TKFruit::isWithered() {
  elapsed();
  int stage = treeStates();
  // Stage 5 is always withered; stage 4 is withered unless the tree was revived.
  return stage == 5 || (stage == 4 && helpedState != 3);
}

bool TKFruit::isReadyToHarvest() {
  int passed = elapsed();
  return static_cast<long long>(passed) - millisToHarvest() >= 1 && !isWithered() && plantTime != 0;
}

CCArray* TKFruit::fruitstringArray() {
  if (hangingFruit != nullptr) {
    return hangingFruit;
  }
  int stage = treeStates();
  int stages = static_cast<int>(getFruitProduceArray()->count());
  int fruit = 0;
  // A stage's fruit count is the step between cumulative entries. Stage 3 has 9 - 5 = 4 fruits,
  // stage 1 has 2, and stage 5 has none.
  if (stage == 1) {
    fruit = stageEntry(1);
  } else if (stage <= stages) {
    fruit = stageEntry(stage) - stageEntry(stage - 1);
  }
  std::vector<std::string> picked;
  CommUtil::splitStr(harvestState, ",", picked);
  hangingFruit = CCArray::create();
  hangingFruit->retain();
  for (int slot = 0; slot < fruit; ++slot) {
    // harvestState holds one picked flag per slot; a slot marked "1" is skipped.
    if (static_cast<size_t>(slot) < picked.size() && picked[slot] == "1") {
      continue;
    }
    hangingFruit->addObject(CCInteger::create(slot));
  }
  return hangingFruit;
}

bool TKFruit::harvestFruit(int slot) {
  CCArray* hanging = fruitstringArray();
  for (unsigned int i = 0; i < hanging->count(); ++i) {
    auto* entry = dynamic_cast<CCInteger*>(hanging->objectAtIndex(i));
    if (entry != nullptr && entry->getValue() == slot) {
      hanging->removeObjectAtIndex(i);
      break;
    }
  }
  harvestCnt = CommUtil::clampToInt(static_cast<long long>(harvestCnt) + 1);
  // An emptied stage restarts the cycle now and drops the cached list, so the next stage's fruit
  // is recomputed.
  if (hanging->count() == 0) {
    plantTime = CommUtil::secondNow();
    harvestState.clear();
    CC_SAFE_RELEASE_NULL(hangingFruit);
    return true;
  }
  return false;
}

void TKFruit::relive() {
  helpedState = 3;
  plantTime = CommUtil::secondNow();
  CC_SAFE_RELEASE_NULL(hangingFruit);
  // helpedState 3 is the value that keeps stage 4 growing rather than withered.
  harvestState = "0,0,0,0";
}

void TKFruit::speedUp() {
  // Puts plantTime 120 seconds past the output time, so the tree reads ready to harvest at once.
  plantTime =
      CommUtil::clampToInt(static_cast<long long>(CommUtil::secondNow()) - 120 - millisToHarvest());
}

bool TKFruit::setTreeState() {
  if (isProducing()) {
    buildState = isProductingHalfPassed() ? kProducingHalfPassed : kProducing;
  } else if (isWithered()) {
    buildState = kWithered;
  } else if (isReadyToHarvest()) {
    buildState = kReadyToHarvest;
  }
  // True only when the state differs from the last one reported.
  if (buildState != previousBuildState) {
    previousBuildState = buildState;
    return true;
  }
  return false;
}

CCString* TKFruit::getDestoryItem() {
  CCArray* inputs = buildingRow == nullptr ? nullptr : TKModelRows::inputIdsOf(buildingRow);
  if (inputs == nullptr || inputs->count() == 0) {
    return nullptr;
  }
  return dynamic_cast<CCString*>(inputs->objectAtIndex(0));
}

}  // namespace TillKeep
