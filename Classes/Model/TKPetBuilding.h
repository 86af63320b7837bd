#pragma once
// The pet house: up to three pets, each held as a pet text
// ("itemId:feedTime:collectTime"), and its filled food bowls.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKPetBuilding : public TKEntity {
 public:
  CREATE_FUNC(TKPetBuilding);
  ~TKPetBuilding() override;

  bool init() override { return true; }
  /// Fills the house; the pet slots are refilled from "pet1" to "pet3".
  void setData(engine2d::CCDictionary* dict) override;
  virtual int getAnimalCount() { return petCount; }

  /// Puts a pet text into slot 1 (2, 3); an empty text changes nothing.
  void setPet1(const std::string& text) { setPet(1, text); }
  void setPet2(const std::string& text) { setPet(2, text); }
  void setPet3(const std::string& text) { setPet(3, text); }
  /// Empties slot 1 (2, 3).
  void clearPet(int slot);

  int bowlCount = 0;
  int houseLevel = 0;
  engine2d::CCDictionary* petSlots = nullptr;  // slot 1..3 -> CCString pet text
  int petCount = 0;

 protected:
  TKPetBuilding();
  void setPet(int slot, const std::string& text);
};

}  // namespace TillKeep
