#pragma once
// The chance ring of one possible young in the breeding dialog: a radial
// ring counted in whole steps (12 make a full ring), the pair's rate row
// giving the base steps and each rate item one step more, up to 8 steps.
// Below 30 % it is red, below 63 % yellow, from 63 % green.

#include "engine2d.h"

namespace TillKeep {

class TKPetChooseProgressNode : public engine2d::CCProgressTimer {
 public:
  static constexpr int kTopSteps = 8;

  /// A ring over `sprite` with `maxPercent` steps to the full ring; null
  /// when the sprite cannot be used.
  static TKPetChooseProgressNode* create(engine2d::CCSprite* sprite, int maxPercent);

  /// Starts again at `base` steps (none added), filling up in 2 s.
  void initPercent(int base);
  /// One step more: false once the ring holds more than 7 steps.
  bool addPercent();
  int getNowPercent() const { return basePercent + addedPercent; }
  virtual int getaddPercent() { return addedPercent; }
  virtual int getAnimalID() { return animalId; }
  virtual void setAnimalID(int id) { animalId = id; }
  virtual int getMaxPercent() { return maxPercent; }
  virtual void setMaxPercent(int steps) { maxPercent = steps > 0 ? steps : 1; }
  /// Clamps to 0..100 and colours the ring by its band.
  void setPercentage(float percentage) override;

  /// The ring's colour at `percentage`.
  static engine2d::ccColor3B colourOf(float percentage);

 private:
  TKPetChooseProgressNode() = default;

  int addedPercent = 0;
  int basePercent = 0;
  int animalId = 0;
  int maxPercent = 1;
};

}  // namespace TillKeep
