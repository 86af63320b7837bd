#pragma once
// A crop plot: a seed planted at plantTime ripens after the seed's grow time.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKFarm : public TKEntity {
 public:
  CREATE_FUNC(TKFarm);

  bool init() override;
  /// Only buildState changes; previousBuildState is left alone.
  void setBuildingState(BuildingState newState) override;
  bool isWaittingProducing() override;
  bool isProducing() override;
  bool isProductingHalfPassed() override;
  bool isReadyToHarvest() override;
  void setState() override;

  /// Plants the seed `seedId` now (nothing for seed 0).
  void startProduce(const std::string& seedId);
  /// Makes the crop ripe at once, 20 seconds over.
  void speedUp();
  /// Seconds until the crop is ripe (negative when overdue); 0 without seed.
  int getProductTimeLeft();
  /// The growth picture: 0 at planting, 5 when ripe.
  int getCacheKeyNum();

 protected:
  TKFarm() = default;
  int growSeconds();
};

}  // namespace TillKeep
