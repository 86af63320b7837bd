#pragma once
// The animal house (zoo): its animals as animal texts (entity "feed_info"),
// its friends' animals as friend-animal texts ("reserve2"), its level and
// with it its capacity.

#include "Model/TKPetBuilding.h"

namespace TillKeep {

class TKNewAnimalHouse : public TKPetBuilding {
 public:
  CREATE_FUNC(TKNewAnimalHouse);
  ~TKNewAnimalHouse() override;

  bool init() override { return true; }
  void setData(engine2d::CCDictionary* dict) override;
  /// Number of animals in the house.
  int getAnimalCount() override;
  /// Number of the house's animals of item `itemId`.
  virtual int getAnimalCount(int itemId);
  virtual engine2d::CCArray* getFanimalArray() { return fanimalArray; }

  /// Appends every entry of the comma-joined animal texts.
  void setFeedIndo(const std::string& text);
  /// Appends every entry of the comma-joined friend-animal texts (not on
  /// the non-player farm).
  void setFAnimalData(const std::string& text);
  void addAnimal(const std::string& text);
  void removepet(int index);
  engine2d::CCArray* getAnimalArray() { return animalArray; }
  int getCapacity() const { return 3 * houseLevel + 6; }

  engine2d::CCArray* fanimalArray = nullptr;
  engine2d::CCArray* animalArray = nullptr;

 protected:
  TKNewAnimalHouse();
};

}  // namespace TillKeep
