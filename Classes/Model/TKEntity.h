#pragma once
// The data model of one object on a farm map (a crop plot, a tree, a
// workshop, a decoration, a pet house ...) and the base of the player model.
// It holds what the server sent for the object, the configuration row of its
// kind and its building state. Views and managers read and write the fields
// directly, so they are public.

#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKBuildingDefault;
class TKGarbageDefault;
class TKActivityGarbageDefault;
class TKItemDefault;

class TKEntity : public engine2d::CCObject {
 public:
  /// The building state that views draw and act on.
  enum BuildingState {
    kConstructing = 0,
    kConstructionComplete = 1,
    kReadyToHarvest = 2,
    kNew = 3,
    kWaitingToProduce = 4,
    kProducing = 5,
    kProducingHalfPassed = 6,
    kWithered = 7,
  };

  /// One production slot of a work-info queue.
  struct ProducingInfo {
    std::string itemIdText;  // the product's item id as written in the queue
    int time = 0;            // start of the production (server seconds)
    int index = 0;           // position of the entry in the queue text
    int extra = 0;           // fourth number (wishing well only)
  };
  using ProducingList = std::vector<ProducingInfo>;

  CREATE_FUNC(TKEntity);
  ~TKEntity() override;

  virtual bool init();
  /// Overwrites every keyed field from a server entry; absent keys read as 0
  /// or the empty text. The building state is not recomputed.
  virtual void setData(engine2d::CCDictionary* dict);
  /// previousBuildState takes the current state, then the state changes.
  virtual void setBuildingState(BuildingState state);
  virtual bool isConstructing();
  virtual bool isConstructionComplete();
  virtual bool isWaittingProducing();
  virtual bool isProducing();
  virtual bool isProductingHalfPassed();
  virtual bool isWithered();
  virtual bool isReadyToHarvest();
  virtual bool isPlaced();
  /// Derives the building state from the queries (the first that holds).
  virtual void setState();

  BuildingState getBuildState() const { return buildState; }
  /// A new autoreleased string holding workInfoText.
  engine2d::CCString* getWorkInfo();

  TKGarbageDefault* garbageRow = nullptr;
  TKActivityGarbageDefault* activityGarbageRow = nullptr;
  TKBuildingDefault* buildingRow = nullptr;
  int gridWidth = 1;
  int gridHeight = 1;
  int gameuid = 0;
  int dataId = -1;
  int isoX = 0;
  int isoY = 0;
  int itemId = 0;
  int placeTime = 0;
  int state = 0;
  std::string direction;
  int plantId = 0;
  int plantTime = 0;
  int harvestTime = 0;
  int harvestCnt = 0;
  int helpedUid = 0;
  std::string harvestState;
  int helpedState = 0;
  std::string workInfo;
  std::string pet1;
  std::string pet2;
  std::string pet3;
  std::string feedInfo;
  int movingState = 0;
  int level = 0;
  int lv = 0;
  int grids = 0;
  int foodCount = 0;
  std::string reserve1;
  std::string reserve2;
  bool aimedByThief = false;
  BuildingState previousBuildState = kConstructing;
  BuildingState buildState = kNew;
  ProducingList* producedList = nullptr;
  ProducingList* producingList = nullptr;
  int updateTime = 0;
  int chestItemId = 0;
  std::string name;
  std::string workInfoText;
  TKItemDefault* productRow = nullptr;

 protected:
  TKEntity() = default;
  /// Empties both production lists, creating the missing ones.
  void resetProductionLists();
};

}  // namespace TillKeep
