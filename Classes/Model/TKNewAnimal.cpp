/*
 * Turns the colon-separated texts of an animal into pet state and answers care, breeding and
 * timing questions about it. Each animal holds a retained property row: row 90001 from
 * construction, replaced through assignRetained when a text is bound, released in the destructor.
 * All timers derive from feedTime, collectTime and growSeconds: the wait ends grow seconds after
 * collectTime, or after feedTime when collectTime is not above 0. Caress and mate counts are
 * compared with the animal row's care value, which reads 0 while no row is bound.
 */
#include "Model/TKNewAnimal.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Controller/TKGameController.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimalHouse.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"

namespace TillKeep {

namespace {

// Used when a text gives no property. A text's property part is an offset from 90000.
const int kDefaultProperty = 90001;
// Mate counts above this read as 0.
const int kMaxMateCount = 3600;

// A missing part reads 0, so shorter texts still parse.
int intAt(const std::vector<std::string>& parts, size_t i) {
  return i < parts.size() ? CommUtil::toInt(parts[i]) : 0;
}

}  // namespace

TKNewAnimal::TKNewAnimal() {
  itemId = 0;
  dataId = 0;
  animalProperty = TKModelRows::animalProperty(kDefaultProperty);
  TKModelRows::retainRow(animalProperty);
}

TKNewAnimal::~TKNewAnimal() { TKModelRows::releaseRow(animalProperty); }

int TKNewAnimal::careValue() {
  return animalRow == nullptr ? 0 : TKModelRows::careValueOf(animalRow);
}

void TKNewAnimal::setAnimalProperty(TKAnimalPropertyDefault* property) {
  assignRetained(animalProperty, property);
}

void TKNewAnimal::setNewAnimal(const std::string& text, int id, TKPetBuilding* house) {
  if (text.empty()) {
    return;
  }
  std::vector<std::string> parts;
  CommUtil::splitStr(text, ":", parts);
  animalRow = TKModelRows::animal(intAt(parts, 0));
  if (animalRow == nullptr) {
    return;
  }
  itemId = TKModelRows::idOf(animalRow);
  dataId = id;
  setHouse(house);
  feedTime = intAt(parts, 1);
  collectTime = intAt(parts, 2);
  caressCount = intAt(parts, 3);
  int mates = intAt(parts, 4);
  // Example: a mate count of 4000 becomes 0.
  if (mates > kMaxMateCount) {
    mates = 0;
  }
  mateCount = mates;
  // Reaching the care value marks the animal dirty and sets swimTimes to -1.
  if (mates >= careValue()) {
    isDirty = true;
    swimTimes = -1;
  } else {
    isDirty = false;
  }
  int property = kDefaultProperty;
  if (parts.size() >= 6) {
    // Example: part "5" selects row 90005. clampToInt keeps the sum within int.
    property = CommUtil::clampToInt(90000LL + intAt(parts, 5));
  }
  if (parts.size() >= 7) {
    mateState = intAt(parts, 6);
    // While visiting, only mate state 1 is kept and every other state reads 0.
    if (TKGameController::shared()->isVisitFriendHome() && mateState != 1) {
      mateState = 0;
    }
  }
  // Horses take the row 5 higher: 90005 becomes 90010, and the default becomes 90006.
  if (TKModelRows::breedOf(animalRow) == "horse") {
    property = CommUtil::clampToInt(static_cast<long long>(property) + 5);
  }
  setAnimalProperty(TKModelRows::animalProperty(property));
  // There is a product when the animal was collected before its last feeding.
  hasProduct = collectTime != 0 && collectTime < feedTime;
  updateTime = collectTime;
}

void TKNewAnimal::setNewAnimal(const std::string& text, int id, TKPetBuilding* house, bool) {
  if (text.empty()) {
    return;
  }
  std::vector<std::string> parts;
  CommUtil::splitStr(text, ":", parts);
  // Friend texts put the end time first, then the friend's uid, then the item id.
  animalRow = TKModelRows::animal(intAt(parts, 2));
  if (animalRow == nullptr) {
    return;
  }
  itemId = TKModelRows::idOf(animalRow);
  dataId = id;
  setHouse(house);
  endTime = intAt(parts, 0);
  fgameuid = intAt(parts, 1);
  // The picture address is the rest of the text: an address holds ":" too.
  iconUrl.clear();
  for (size_t i = 7; i < parts.size(); ++i) {
    // Parts 7 onward are joined back with ":", so the parts "a" and "b" give "a:b".
    iconUrl += (i > 7 ? ":" : "") + parts[i];
  }
  isFAni = true;
  hasProduct = true;
  collectTime = endTime;
}

void TKNewAnimal::setNewAnimal(const std::string& text, int id, TKPetBuilding* house, bool,
                               bool mateFlag) {
  // Parses as an own animal, then clears the friend-animal mark.
  setNewAnimal(text, id, house);
  isFAni = false;
  isFMateAni = mateFlag;
}

bool TKNewAnimal::isFullCaress() { return caressCount >= careValue(); }

bool TKNewAnimal::canBreed() {
  return caressCount >= careValue() && collectTime >= 1 && mateState == 0;
}

void TKNewAnimal::doCaress() {
  if (caressCount < careValue()) {
    caressCount += 1;
  }
}

void TKNewAnimal::setMateCount(int count) {
  if (count < 0) {
    count = 0;
  }
  mateCount = count;
  if (count >= careValue()) {
    isDirty = true;
    swimTimes = -1;
  } else {
    isDirty = false;
  }
}

int TKNewAnimal::getRemainHarvestTime() {
  // Example: collectTime 1000, growSeconds 300 and now 1200 leave 100 seconds. A past end reads 0.
  long long base = collectTime > 0 ? collectTime : feedTime;
  long long left = base + growSeconds() - CommUtil::getCurrentTime();
  return left < 0 ? 0 : CommUtil::clampToInt(left);
}

void TKNewAnimal::eatFood() {
  int now = CommUtil::getCurrentTime();
  feedTime = now;
  if (collectTime <= 0) {
    // An animal that has not grown gets collectTime = now - grow, e.g. 5000 - 300 = 4700, so its
    // remaining time is at once 0.
    collectTime = CommUtil::clampToInt(static_cast<long long>(now) - growSeconds());
  }
  hasProduct = true;
}

bool TKNewAnimal::isFeedable() { return getRemainHarvestTime() <= 0 && !hasProduct; }

int TKNewAnimal::getSpeedPoint() {
  int left = getRemainHarvestTime();
  // Waits under 10 seconds are free.
  if (left < 10 || animalRow == nullptr) {
    return 0;
  }
  float grow = static_cast<float>(growSeconds());
  if (grow <= 0.0f) {
    return 0;
  }
  float cash = static_cast<float>(TKModelRows::speedCashOf(animalRow));
  // Example: speed cash 20, 150 seconds left of 300 gives ceil(20 * 0.5) = 10.
  return static_cast<int>(std::ceil(cash * (static_cast<float>(left) / grow)));
}

void TKNewAnimal::speedup() {
  // Example: now 5000 and grow 300 give target 4680. The extra 20 seconds make the remaining time
  // read 0.
  int target =
      CommUtil::clampToInt(static_cast<long long>(CommUtil::getCurrentTime()) - growSeconds() - 20);
  if (collectTime >= 1) {
    // A grown animal moves both times back by the same shift, keeping their gap: collect 4900 and
    // feed 4950 shift by 220 to 4680 and 4730.
    long long shift = static_cast<long long>(collectTime) - target;
    collectTime = target;
    feedTime = CommUtil::clampToInt(feedTime - shift);
  } else {
    feedTime = target;
  }
  updateTime = collectTime;
}

// Null when the pet's house is not an animal house.
TKNewAnimalHouse* TKNewAnimal::getNewHouse() { return dynamic_cast<TKNewAnimalHouse*>(petHouse); }

}  // namespace TillKeep
