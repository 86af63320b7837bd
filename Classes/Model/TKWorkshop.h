#pragma once
// A production building: built over the row's "build_time", then turning its
// queue (the work-info text "itemId:start,itemId:start,...") into products
// one after another, each taking the product's "second_to_output" times the
// workshop's reduce-time rate.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKWorkshop : public TKEntity {
 public:
  CREATE_FUNC(TKWorkshop);

  bool init() override;
  /// Fills the entity, then parses the work info.
  void setData(engine2d::CCDictionary* dict) override;
  /// Posts "WORKSHOP_STATE_CHANGE" with the new state when it changes.
  void setBuildingState(BuildingState newState) override;
  bool isConstructing() override;
  bool isConstructionComplete() override;
  bool isWaittingProducing() override;
  bool isProducing() override;
  bool isProductingHalfPassed() override;
  bool isReadyToHarvest() override;
  bool isPlaced() override;
  void setState() override;

  /// Splits the queue into finished and running products. A product is
  /// finished once productionSeconds() have passed since its start; a
  /// queued product starts when the one before it ends.
  virtual void setWorkInfo(const std::string& text);
  /// The factor (at most 1) that shortens every production time.
  float calculateReduceTimeRate();
  /// How long the product of `row` takes in this workshop now: its
  /// "second_to_output" times the reduce-time rate, truncated to whole
  /// seconds (0 for a null row). Views count down with the same number.
  int productionSeconds(TKItemDefault* row);
  /// The same for a given rate.
  static int productionSeconds(TKItemDefault* row, float rate);

  TKBuildingDefault* workshopRow = nullptr;

 protected:
  TKWorkshop() = default;
  int buildSeconds();
};

}  // namespace TillKeep
