#include "Model/TKFarm.h"

#include <algorithm>
#include <cstdlib>

#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"

namespace TillKeep {

bool TKFarm::init() { return true; }

int TKFarm::growSeconds() {
  return productRow == nullptr ? 0 : TKModelRows::growSecondOf(productRow);
}

void TKFarm::setBuildingState(BuildingState newState) {
  if (newState != buildState) {
    buildState = newState;
  }
}

void TKFarm::startProduce(const std::string& seedId) {
  plantId = CommUtil::toInt(seedId);
  if (plantId == 0) {
    return;
  }
  productRow = TKModelRows::item(plantId);
  plantTime = CommUtil::getCurrentTime();
}

void TKFarm::speedUp() {
  plantTime =
      CommUtil::clampToInt(static_cast<long long>(CommUtil::getCurrentTime()) - 20 - growSeconds());
}

int TKFarm::getProductTimeLeft() {
  if (productRow == nullptr) {
    return 0;
  }
  // A plant time ahead of this clock (the server's clock ran ahead) never
  // makes a crop take longer than its grow time.
  const long long grow = growSeconds();
  return CommUtil::clampToInt(
      std::min(grow, grow + plantTime - static_cast<long long>(CommUtil::getCurrentTime())));
}

int TKFarm::getCacheKeyNum() {
  if (productRow == nullptr) {
    return 0;
  }
  float grow = static_cast<float>(growSeconds());
  if (grow <= 0.0f) {
    return 5;  // a crop without grow time is ripe at once
  }
  float left = static_cast<float>(getProductTimeLeft());
  float picture = (grow - left) / grow * 5.0f;
  // Far-off plant times give pictures beyond the int range on either side.
  if (picture >= 2147483520.0f) return 2147483647;
  if (picture <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(picture);
}

bool TKFarm::isReadyToHarvest() { return productRow != nullptr && getProductTimeLeft() < 1; }

bool TKFarm::isProducing() { return productRow != nullptr && !isReadyToHarvest(); }

bool TKFarm::isProductingHalfPassed() {
  return productRow != nullptr &&
         static_cast<float>(getProductTimeLeft()) < static_cast<float>(growSeconds()) * 0.5f;
}

bool TKFarm::isWaittingProducing() { return placeTime >= 1 && plantId == 0 && dataId > 0; }

void TKFarm::setState() {
  if (isWaittingProducing()) {
    setBuildingState(kWaitingToProduce);
  } else if (isProducing()) {
    setBuildingState(isProductingHalfPassed() ? kProducingHalfPassed : kProducing);
  } else if (dataId < 0) {
    setBuildingState(kNew);
  } else if (isReadyToHarvest()) {
    setBuildingState(kReadyToHarvest);
  }
}

}  // namespace TillKeep
